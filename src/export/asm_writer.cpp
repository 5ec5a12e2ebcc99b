// The text of the assembler source around the moves: header, one routine
// and two size words per object, trailer.  Every line ends in a line feed
// alone.
#include <cstdarg>
#include <cstdio>
#include "export/asm_sprites.h"

// Formats text into a fixed buffer and writes it out; the functions below build the source from
// such pieces, the header opening the segment that the trailer closes. A failure clears out.ok but
// later calls still write, and nothing here sets it again, so one check at the end covers the
// whole file.
void asm_print(AsmOutput& out, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // n excludes the terminator, so 255 characters is the longest text that fits; a longer one is
  // dropped whole.
  if (n < 0 || static_cast<size_t>(n) >= sizeof line) {
    out.ok = false;
    return;
  }
  if (dos_write(line, 1, static_cast<size_t>(n), out.file) != static_cast<size_t>(n)) out.ok = false;
}

void write_asm_header(AsmOutput& out, const char* prefix) {
  asm_print(out, "_TEXT\tSEGMENT BYTE PUBLIC 'CODE'\n");
  asm_print(out, "\tASSUME CS:_TEXT, DS:_DATA\n");
  // Only object 0 is declared, however many objects follow.
  asm_print(out, "\tPUBLIC rleobjput_%s%d_,\n", prefix, 0);
  // Continues the PUBLIC list after the comma ending the previous line.
  asm_print(out, "\t       _%sobj%d_width, _%sobj%d_height\n", prefix, 0, prefix, 0);
  asm_print(out, "\tEXTERN _screen_addr: DWORD\n");
  asm_print(out, "\tEXTERN _screen_width: WORD\n");
  asm_print(out, "\n");
  asm_print(out, "; *** START OF RLE-OBJECTS ***");
  asm_print(out, "\n");
}

void write_sprite_object(AsmOutput& out, const char* prefix, int n, int x1, int y1, int w, int h) {
  asm_print(out, "_%sobj%d_width DW %d\n", prefix, n, w);
  asm_print(out, "_%sobj%d_height DW %d\n", prefix, n, h);
  asm_print(out, "\n");
  asm_print(out, "rleobjput_%s%d_ PROC NEAR\t; void rleobjput_%s%d(int x, int y);\n", prefix, n, prefix, n);
  asm_print(out, "\tpush edi\n");
  asm_print(out, "\n");
  asm_print(out, "\tmov edi, _screen_addr\n");
  // x must be added before eax is reused for the row offset: with a width of 320, x = 10 and y = 2
  // give 10 + 640 = 650.
  asm_print(out, "\tadd edi, eax\t; x\n");
  // The next move fills only the low 16 bits, so the upper half must be zero before the
  // multiplication.
  asm_print(out, "\txor eax, eax\n");
  asm_print(out, "\tmov ax, _screen_width\n");
  asm_print(out, "\tmul edx\t; y\n");
  asm_print(out, "\tadd edi, eax\n");
  asm_print(out, "\n");
  // The moves address rows from edi using screen.work_width at export time, so _screen_width must
  // equal it at run time for rows to line up.
  write_sprite_moves(out, x1, y1, w, h);
  asm_print(out, "\n");
  asm_print(out, "\tpop edi\n");
  asm_print(out, "\tret\n");
  asm_print(out, "rleobjput_%s%d_ ENDP\n", prefix, n);
}

void write_asm_trailer(AsmOutput& out) {
  asm_print(out, "\n");
  asm_print(out, "_TEXT ENDS\n");
  asm_print(out, "\n");
  asm_print(out, "\tEND\n");
}
