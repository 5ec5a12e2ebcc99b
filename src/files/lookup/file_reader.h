// The bounded reader every picture reader uses, over a looked-up stream or
// over bytes in memory: positions are within the member, nothing is read past
// the member's end, and a read that comes short gives zeros and sets
// past_end.  And the one write every writer uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "files/lookup/lookup.h"
#include "machine/dos/dos_files.h"

struct FileReader {
  DosFile* file;
  const uint8_t* memory;  // the member's bytes when read from memory, else nullptr
  long start;    // the member's offset in the stream
  long length;   // the member's length
  long fetched;  // member bytes taken from the stream so far
  bool past_end;
  uint8_t buffer[4096];
  size_t buffer_next, buffer_end;
};
// A reader over a looked-up stream, at the member's first byte.
FileReader make_reader(const DataFile& found);
// A reader over n bytes in memory (they must outlive it), at the first byte.
FileReader make_memory_reader(const uint8_t* data, size_t n);
// A reader over `length` bytes of in's member from `offset` on (cut to what
// the member holds), at their first byte.  It shares in's stream: in must
// seek before it reads again.
FileReader sub_reader(const FileReader& in, long offset, long length);
// Reads up to n bytes; the bytes not available are left as they were.  The
// number of bytes read.  (read_bytes takes them from the buffered block when
// it holds them all, else calls read_bytes_on.)
size_t read_bytes_on(FileReader& in, void* buffer, size_t n);
inline size_t read_bytes(FileReader& in, void* buffer, size_t n) {
  if (n == 0) return 0;
  if (in.buffer_end - in.buffer_next < n) return read_bytes_on(in, buffer, n);
  std::memcpy(buffer, in.buffer + in.buffer_next, n);
  in.buffer_next += n;
  return n;
}
// Refills the buffer; false at the end of the member.
bool refill_reader(FileReader& in);
inline uint8_t read_u8(FileReader& in) {
  if (in.buffer_next == in.buffer_end && !refill_reader(in)) {
    in.past_end = true;
    return 0;
  }
  return in.buffer[in.buffer_next++];
}
uint16_t read_u16(FileReader& in);  // little-endian
uint32_t read_u32(FileReader& in);  // little-endian
// Seeks to a position within the member.
void seek_reader(FileReader& in, long position);
// The position within the member.
long reader_position(const FileReader& in);

// Writes n bytes; true when every byte was written.
bool write_bytes(DosFile* file, const void* data, size_t n);
