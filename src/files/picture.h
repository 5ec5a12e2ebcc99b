// Pictures in and out: the load/save dispatch by file name, PIX and raw.
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/workspace.h"
#include "machine/dos_files.h"

// name is converted to upper case in place.  pixels: PICTURE_BYTES or
// work_width x work_height bytes.
bool load_picture(char* name, uint8_t* pixels, Palette& palette);
void save_picture(char* name, const uint8_t* pixels, const Palette& palette);

// Converts between 320 x 200 and 640-wide layouts, by the current display width.
void relayout_picture(uint8_t* pixels);
// The same conversion through a caller's temporary area of RELAYOUT_BYTES,
// which is not cleared first (the display switch reuses one for every slot).
constexpr size_t RELAYOUT_BYTES = 640 * 240;
void relayout_with(uint8_t* pixels, uint8_t* area);

// load_picture into a buffer of capacity bytes (at least work_width x
// work_height); readers never write past it.
bool load_picture_sized(char* name, uint8_t* pixels, size_t capacity, Palette& palette);
// The bytes load_picture may write: work_width x work_height for the work
// buffer, PICTURE_BYTES for every other buffer.
size_t picture_capacity(const uint8_t* pixels);

// The bounded reader every picture reader uses over the looked-up stream:
// positions are within the member, nothing is read past the member's end,
// and a read that comes short gives zeros and sets past_end.
struct FileReader {
  DosFile* file;
  long start;    // member_offset of the lookup
  long length;   // member_length of the lookup
  long fetched;  // member bytes taken from the stream so far
  bool past_end;
  uint8_t buffer[512];
  size_t buffer_next, buffer_end;
};
// A reader over the stream just looked up, at the member's first byte.
FileReader make_reader(DosFile* file);
uint8_t read_u8(FileReader& in);
uint16_t read_u16(FileReader& in);  // little-endian
uint32_t read_u32(FileReader& in);  // little-endian
// Reads up to n bytes; the bytes not available are left as they were.  The
// number of bytes read.
size_t read_bytes(FileReader& in, void* buffer, size_t n);
// Seeks to a position within the member (member_offset + position in the stream).
void seek_reader(FileReader& in, long position);
// The position within the member.
long reader_position(const FileReader& in);

// A reader fills pixels (capacity bytes) and palette as far as the file allows;
// false only when it could not allocate its work area.
using PictureReadFn = bool (*)(FileReader& in, uint8_t* pixels, size_t capacity, Palette& palette);
// A writer writes work_width x work_height pixels and the palette; true when
// every write succeeded.
using PictureWriteFn = bool (*)(DosFile* file, const uint8_t* pixels, const Palette& palette);
struct PictureReaderRow {
  const char* text;  // found anywhere in the name
  PictureReadFn read;
};
struct PictureWriterRow {
  const char* text;  // nullptr: the fallback row
  PictureWriteFn write;
};
// The row chosen for an upper-case name: the first whose text occurs in it;
// nullptr (reader) when none does, the fallback row (writer).
const PictureReaderRow* find_reader_row(const char* name);
const PictureWriterRow* find_writer_row(const char* name);

// Writes n bytes; true when every byte was written.
bool write_bytes(DosFile* file, const void* data, size_t n);

// Raw pictures: work_width x work_height pixel bytes, then the palette.
bool read_raw(FileReader& in, uint8_t* pixels, size_t capacity, Palette& palette);
bool write_raw(DosFile* file, const uint8_t* pixels, const Palette& palette);
// Rows whose format has no reader or writer yet: nothing is read, and nothing
// is saved (false, so no file is replaced).
bool read_nothing(FileReader& in, uint8_t* pixels, size_t capacity, Palette& palette);
bool write_nothing(DosFile* file, const uint8_t* pixels, const Palette& palette);
