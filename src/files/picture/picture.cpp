// The load/save dispatch: one table of rows from a text found in the file
// name to a reader or writer; the load that keeps a picture only once it has
// been read, and the save that replaces a file only once the new one is
// complete (dos_save_begin) and says so when it fails.
#include "files/picture/picture.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>
#include "files/formats/bmp.h"
#include "files/formats/cycle_chunks.h"
#include "files/formats/gif.h"
#include "files/formats/lbm.h"
#include "files/formats/pcx.h"
#include "files/formats/pi1.h"
#include "files/formats/pix.h"
#include "files/formats/png.h"
#include "files/formats/tga.h"
#include "files/lookup/lookup.h"
#include "files/picture/canvas.h"
#include "files/picture/relayout.h"
#include "files/picture/save_failure.h"
#include "machine/dos/dos.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/printable.h"
#include "machine/pc/records.h"

PIXORRA_RECORD(options, PictureMessages, picture_messages);
PIXORRA_RECORD(program, PictureViewFn, picture_viewer) = nullptr;

namespace {
const PictureReaderRow reader_rows[] = {
    {".TGA", read_tga, false},
    {".LBM", read_lbm, false},
    {".PI1", read_pi1, false},
    {".BMP", read_bmp, true},
    {".PCX", read_pcx, false},
    {".PIC", read_raw, false},
    {".GIF", read_gif, false},
    {".PIX", read_pix, false},
    {".PNG", read_png, false},
    {".IFF", read_lbm, false},
};

const PictureWriterRow writer_rows[] = {
    {".PCX", write_pcx, false},
    {".BMP", write_bmp, false},
    {".PIX", write_pix, false},
    {".PNG", write_png, true},
    {nullptr, write_raw, false},
};

bool ends_with(const char* name, const char* text) {
  size_t n = std::strlen(name), m = std::strlen(text);
  return n >= m && std::strcmp(name + n - m, text) == 0;
}

// A file is named as the user knows it: as the user typed it when that is
// known (the command line), else by its host path when it is a file of its
// own, else (a member of an archive) by the name asked for.
void tell(const char* name, const ReadResult& r) {
  char host[1024];
  if (picture_messages.shown_name != nullptr) {
    name = picture_messages.shown_name;
  } else if (dos_host_path(name, host, sizeof host)) {
    name = host;
  }
  std::snprintf(picture_messages.last, sizeof picture_messages.last, "pixorra: %s: %s%s", printable(name).c_str(),
                r.reason, r.status == ReadStatus::partial ? "; loaded as far as it goes" : "");
  if (!picture_messages.quiet) std::fprintf(stderr, "%s\n", picture_messages.last);
}
}  // namespace

const char* unopened_reason(const char* name) {
  uint8_t attributes = 0;
  return dos_get_attributes(name, &attributes) == 0 && (attributes & DOS_ATTR_DIRECTORY) != 0 ? "is a folder"
                                                                                              : "not found";
}

void tell_picture(const char* name, const char* reason) { tell(name, refuse(reason)); }

const PictureReaderRow* find_reader_row(const char* name) {
  for (const PictureReaderRow& row : reader_rows) {
    if (std::strstr(name, row.text) != nullptr) return &row;
  }
  return nullptr;
}

const PictureWriterRow* find_writer_row(const char* name) {
  for (const PictureWriterRow& row : writer_rows) {
    if (row.text == nullptr) return &row;
    if (row.at_end ? ends_with(name, row.text) : std::strstr(name, row.text) != nullptr) return &row;
  }
  return &writer_rows[std::size(writer_rows) - 1];
}

size_t picture_capacity(const uint8_t* pixels) {
  if (pixels == screen.work_area || pixels == screen.work_buffer) {
    return static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height);
  }
  return PICTURE_BYTES;
}

bool load_picture(char* name, uint8_t* pixels, Palette& palette) {
  return load_picture_sized(name, pixels, picture_capacity(pixels), palette);
}

ReadResult read_picture(FileReader& in, const PictureReaderRow& row, uint8_t* pixels, size_t capacity,
                        Palette& palette) {
  begin_file_ranges();
  if (in.length <= 0) return refuse("empty file");
  // The scratch copy is kept from one load to the next.  It starts cleared:
  // a picture replaces everything the destination held.  It comes zeroed
  // from calloc, as large as any destination, and is cleared only as far as
  // the read before may have written, so that pages no read reached are
  // never touched.
  static std::unique_ptr<uint8_t, decltype(&std::free)> scratch{nullptr, &std::free};
  static size_t scratch_size = 0, scratch_dirty = 0;
  const size_t scratch_bytes = std::max(capacity, RELAYOUT_BYTES);
  if (scratch_size < scratch_bytes) {
    const size_t size = std::max(scratch_bytes, static_cast<size_t>(PICTURE_BYTES));
    scratch.reset(static_cast<uint8_t*>(std::calloc(size, 1)));
    scratch_size = scratch == nullptr ? 0 : size;
    scratch_dirty = 0;
    if (scratch == nullptr) return refuse("not enough memory");
  }
  std::memset(scratch.get(), 0, scratch_dirty);
  scratch_dirty = scratch_bytes;
  Palette read_palette = palette;
  // A picture larger than the display is kept whole for the viewer.
  WholePicture whole;
  const PictureBuffer out{scratch.get(), scratch_bytes, screen.work_width, screen.work_height,
                          picture_viewer != nullptr ? &whole : nullptr};
  ReadResult r = row.read(in, out, read_palette);
  if (r.status == ReadStatus::refused) return r;
  if (picture_viewer != nullptr && (row.viewed || whole.held)) picture_viewer(in, row, out, read_palette);
  if (whole.too_large && r.status == ReadStatus::read) {
    r = partial("picture of %lld x %lld pixels, too large to scroll over: only its top-left part",
                static_cast<long long>(whole.width), static_cast<long long>(whole.height));
  }
  std::memcpy(pixels, scratch.get(), capacity);
  palette = read_palette;
  return r;
}

bool load_picture_sized(char* name, uint8_t* pixels, size_t capacity, Palette& palette) {
  dos_strupr(name);
  DataFile found = open_data_file(name);
  if (found.file == nullptr) {
    if (!picture_messages.missing_quiet) tell(name, refuse(unopened_reason(name)));
    return false;
  }
  const PictureReaderRow* row = find_reader_row(name);
  ReadResult r = refuse(NOT_A_PICTURE);
  if (row != nullptr) {
    FileReader in = make_reader(found);
    r = read_picture(in, *row, pixels, capacity, palette);
  }
  dos_close(found.file);
  if (r.status != ReadStatus::read) tell(name, r);
  return r.status != ReadStatus::refused;
}

SaveError save_file(char* name, FileWriteFn write, const void* context, SaveLinks links) {
  dos_strupr(name);
  SaveError error = SaveError::none;
  DosSave* save = dos_save_begin(name, links, &error);
  if (save != nullptr) error = dos_save_finish(save, write(dos_save_file(save), context));
  if (error != SaveError::none) tell_save_failure(name, error);
  return error;
}

namespace {
// A name that ends in the extension of a format the program reads but does
// not write (the picture came from A.TGA): a raw picture under it would
// replace that picture with bytes no program reads as one, itself included.
bool names_an_unwritten_format(const char* name) {
  for (const char* extension : {".TGA", ".LBM", ".IFF", ".PI1", ".FLI"}) {
    if (ends_with(name, extension)) return true;
  }
  return false;
}
}  // namespace

SaveError save_picture(char* name, const uint8_t* pixels, const Palette& palette, SaveLinks links) {
  dos_strupr(name);
  if (find_writer_row(name)->text == nullptr && names_an_unwritten_format(name)) {
    tell_save_failure(name, SaveError::unwritten_format);
    return SaveError::unwritten_format;
  }
  struct Saved {
    const char* name;
    const uint8_t* pixels;
    const Palette& palette;
  } saved{name, pixels, palette};
  return save_file(
      name,
      [](DosFile* file, const void* context) {
        const Saved& s = *static_cast<const Saved*>(context);
        const PictureImage image{s.pixels, screen.work_width, screen.work_height};
        return find_writer_row(s.name)->write(file, image, s.palette);
      },
      &saved, links);
}
