// Pictures in and out: the load/save dispatch by file name, and raw pictures.
// Pictures are laid out for the current display.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/file_reader.h"
#include "files/picture_buffer.h"
#include "video/screen.h"

// name is converted to upper case in place.  pixels: PICTURE_BYTES or
// work_width x work_height bytes.
bool load_picture(char* name, uint8_t* pixels, Palette& palette);
// True when the file was written; a read-only file is left alone (false).
bool save_picture(char* name, const uint8_t* pixels, const Palette& palette);

// load_picture into a buffer of capacity bytes (at least work_width x
// work_height); readers never write past it.
bool load_picture_sized(char* name, uint8_t* pixels, size_t capacity, Palette& palette);
// The bytes load_picture may write: work_width x work_height for the work
// buffer, PICTURE_BYTES for every other buffer.
size_t picture_capacity(const uint8_t* pixels);

// A reader fills out and palette as far as the file allows; false only when
// it could not allocate its work area.
using PictureReadFn = bool (*)(FileReader& in, const PictureBuffer& out, Palette& palette);
// What a load does after reading, with the stream still open (the BMP's
// scrolling view).
using PictureShowFn = void (*)(FileReader& in, const PictureBuffer& out, Palette& palette);
// A writer writes the image and the palette; true when every write succeeded.
using PictureWriteFn = bool (*)(DosFile* file, const PictureImage& image, const Palette& palette);
struct PictureReaderRow {
  const char* text;  // found anywhere in the name
  PictureReadFn read;
  PictureShowFn show;  // nullptr for none
};
struct PictureWriterRow {
  const char* text;  // nullptr: the fallback row
  PictureWriteFn write;
};
// The row chosen for an upper-case name: the first whose text occurs in it;
// nullptr (reader) when none does, the fallback row (writer).
const PictureReaderRow* find_reader_row(const char* name);
const PictureWriterRow* find_writer_row(const char* name);

// Raw pictures: width x height pixel bytes, then the palette.
bool read_raw(FileReader& in, const PictureBuffer& out, Palette& palette);
bool write_raw(DosFile* file, const PictureImage& image, const Palette& palette);
// Rows whose format has no reader or writer yet: nothing is read, and nothing
// is saved (false, so no file is replaced).
bool read_nothing(FileReader& in, const PictureBuffer& out, Palette& palette);
bool write_nothing(DosFile* file, const PictureImage& image, const Palette& palette);
