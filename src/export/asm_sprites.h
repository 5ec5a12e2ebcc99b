// SAVE ASMSPRITES: marked objects of the current picture written as
// assembler source of compiled sprites, one drawing routine of immediate
// moves per object, with its width and height as data words.
#pragma once
#include <cstddef>
#include <cstdint>
#include "machine/dos/dos_files.h"

// The output stream and whether every write to it so far succeeded.
struct AsmOutput {
  DosFile* file;
  bool ok;
};

// The command on key G.
void save_asm_sprites();

// The symbol prefix from the chosen path: the name after its last backslash
// without its last four characters (when it has four), in lower case.
void sprite_prefix(const char* path, char* prefix, size_t size);

// printf-style text into the output; a failed or cut write clears out.ok.
void asm_print(AsmOutput& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The header lines before the first object, and the trailer after the last.
void write_asm_header(AsmOutput& out, const char* prefix);
void write_asm_trailer(AsmOutput& out);
// Object n: its size words and its routine around the moves of the
// rectangle (x1, y1) of w x h in the work buffer.
void write_sprite_object(AsmOutput& out, const char* prefix, int n, int x1, int y1, int w, int h);

// The move instructions of the object's non-zero pixels, four at a time.
void write_sprite_moves(AsmOutput& out, int x1, int y1, int w, int h);
