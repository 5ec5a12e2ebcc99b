// Pictures in and out: the load/save dispatch by file name, and raw pictures.
// Pictures are laid out for the current display.
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/lookup/file_reader.h"
#include "files/picture/picture_buffer.h"
#include "files/picture/read_result.h"
#include "video/screen.h"

// name is converted to upper case in place.  pixels: PICTURE_BYTES or
// work_width x work_height bytes.  A file that cannot be read leaves pixels
// and palette as they were and gives one line on standard error; so does a
// picture read only in part, which is kept.  false when nothing was loaded.
bool load_picture(char* name, uint8_t* pixels, Palette& palette);
// What every save does around its writer: name upper-cased in place, the
// file written whole in place of the old one (machine/dos/dos_files.h:
// through a link of that name unless `links` says otherwise).  write gets
// the open file and `context`; true when every write succeeded.  none when
// saved, else why not, said on standard error, the old file left as it was.
using FileWriteFn = bool (*)(DosFile* file, const void* context);
SaveError save_file(char* name, FileWriteFn write, const void* context, SaveLinks links = SaveLinks::follow);
// save_file with the writer the name's extension picks.
SaveError save_picture(char* name, const uint8_t* pixels, const Palette& palette, SaveLinks links = SaveLinks::follow);

// load_picture into a buffer of capacity bytes (at least work_width x
// work_height); readers never write past it.
bool load_picture_sized(char* name, uint8_t* pixels, size_t capacity, Palette& palette);
// The bytes load_picture may write: work_width x work_height for the work
// buffer, PICTURE_BYTES for every other buffer.
size_t picture_capacity(const uint8_t* pixels);

// A reader decodes into out (a scratch area for the destination, cleared,
// at least RELAYOUT_BYTES, in the display's geometry) and palette (a copy of
// the destination's); the load keeps them unless the result is a refusal.
using PictureReadFn = ReadResult (*)(FileReader& in, const PictureBuffer& out, Palette& palette);
// A writer writes the image and the palette; true when every write succeeded.
using PictureWriteFn = bool (*)(DosFile* file, const PictureImage& image, const Palette& palette);
struct PictureReaderRow {
  const char* text;  // found anywhere in the name
  PictureReadFn read;
  bool viewed;  // the load shows it through picture_viewer after reading (BMP: its view is read from the file)
};
struct PictureWriterRow {
  const char* text;  // nullptr: the fallback row
  PictureWriteFn write;
  bool at_end;  // the text must end the name
};
// The row chosen for an upper-case name: the first whose text occurs in it;
// nullptr (reader) when none does, the fallback row (writer).
const PictureReaderRow* find_reader_row(const char* name);
const PictureWriterRow* find_writer_row(const char* name);

// The step a load takes after reading a row marked viewed, or a picture
// kept whole in out.whole (one larger than the display), with the stream
// still open: the program installs the picture viewer
// (show/picture_viewer.h), which shows the palette and lets the user scroll
// over a picture larger than the screen; it may change out and palette
// further.  nullptr (the default): a load only reads, and keeps no picture
// whole.
using PictureViewFn = void (*)(FileReader& in, const PictureReaderRow& row, const PictureBuffer& out,
                               Palette& palette);
extern PictureViewFn picture_viewer;

// Reads a picture with the row's reader into a cleared scratch area for
// pixels (capacity bytes) and a copy of palette, views it, and keeps it
// unless it was refused.
ReadResult read_picture(FileReader& in, const PictureReaderRow& row, uint8_t* pixels, size_t capacity,
                        Palette& palette);

// The lines a load gives on standard error: "pixorra: NAME: reason".
struct PictureMessages {
  bool quiet;          // none are written (the fuzz targets)
  bool missing_quiet;  // a picture not found is not told (see OwnPictures)
  const char* shown_name;  // the NAME told instead of the file's own (the command line's path as typed)
  char last[1400];  // the last one, without the newline
};
extern PictureMessages picture_messages;

// The reason for a file whose name picks no reader.
constexpr char NOT_A_PICTURE[] = "not a picture Pixorra reads";
// Why a file could not be opened at all: "is a folder" or "not found".
const char* unopened_reason(const char* name);
// One line on standard error about the file, as a load that fails gives it.
void tell_picture(const char* name, const char* reason);

// While one lives, a picture that is not found is not told: the program's
// own artwork, whose archive start-up names once when it is missing.
class OwnPictures {
 public:
  OwnPictures() : saved_(picture_messages.missing_quiet) { picture_messages.missing_quiet = true; }
  ~OwnPictures() { picture_messages.missing_quiet = saved_; }
  OwnPictures(const OwnPictures&) = delete;
  OwnPictures& operator=(const OwnPictures&) = delete;

 private:
  bool saved_;
};

// Raw pictures: width x height pixel bytes, then the palette.
ReadResult read_raw(FileReader& in, const PictureBuffer& out, Palette& palette);
bool write_raw(DosFile* file, const PictureImage& image, const Palette& palette);
