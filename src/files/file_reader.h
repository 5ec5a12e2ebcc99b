// The bounded reader every picture reader uses over a looked-up stream:
// positions are within the member, nothing is read past the member's end,
// and a read that comes short gives zeros and sets past_end.  And the one
// write every writer uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/lookup.h"
#include "machine/dos_files.h"

struct FileReader {
  DosFile* file;
  long start;    // the member's offset in the stream
  long length;   // the member's length
  long fetched;  // member bytes taken from the stream so far
  bool past_end;
  uint8_t buffer[512];
  size_t buffer_next, buffer_end;
};
// A reader over a looked-up stream, at the member's first byte.
FileReader make_reader(const DataFile& found);
uint8_t read_u8(FileReader& in);
uint16_t read_u16(FileReader& in);  // little-endian
uint32_t read_u32(FileReader& in);  // little-endian
// Reads up to n bytes; the bytes not available are left as they were.  The
// number of bytes read.
size_t read_bytes(FileReader& in, void* buffer, size_t n);
// Seeks to a position within the member.
void seek_reader(FileReader& in, long position);
// The position within the member.
long reader_position(const FileReader& in);

// Writes n bytes; true when every byte was written.
bool write_bytes(DosFile* file, const void* data, size_t n);
