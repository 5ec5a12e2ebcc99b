// The load/save dispatch: one table of rows from a text found in the file
// name to a reader or writer, and the save that replaces a file only once
// the new one is complete.
#include "files/picture.h"
#include <cstring>
#include <iterator>
#include "files/bmp.h"
#include "files/lbm.h"
#include "files/lookup.h"
#include "files/pcx.h"
#include "files/pi1.h"
#include "files/pix.h"
#include "files/replace_file.h"
#include "files/tga.h"
#include "machine/dos.h"

namespace {
// The rows are tried from the top and the first hit wins, so their order decides for a name
// holding two of these texts: A.PCX.BMP is read as BMP because that row stands above .PCX.
const PictureReaderRow reader_rows[] = {
    {".TGA", read_tga, nullptr},
    {".LBM", read_lbm, nullptr},
    {".PI1", read_pi1, nullptr},
    {".BMP", read_bmp, show_bmp},
    {".PCX", read_pcx, nullptr},
    {".PIC", read_raw, nullptr},
    {".GIF", read_nothing, nullptr},
    {".PIX", read_pix, nullptr},
};

// The nullptr row must stay last: the search stops at it, so a row placed after it would not be
// reached. A name such as A.TGA, which matches no text here, is written raw.
const PictureWriterRow writer_rows[] = {
    {".PCX", write_pcx},
    {".BMP", write_bmp},
    {".PIX", write_pix},
    {nullptr, write_raw},
};

// The new file is written under this name beside the one it replaces.
constexpr const char* SAVE_TEMP_NAME = "PIXSAVE.$$$";

}  // namespace

const PictureReaderRow* find_reader_row(const char* name) {
  for (const PictureReaderRow& row : reader_rows) {
    if (std::strstr(name, row.text) != nullptr) return &row;
  }
  return nullptr;
}

const PictureWriterRow* find_writer_row(const char* name) {
  for (const PictureWriterRow& row : writer_rows) {
    if (row.text == nullptr || std::strstr(name, row.text) != nullptr) return &row;
  }
  return &writer_rows[std::size(writer_rows) - 1];
}

// Only the start addresses of the two work areas are recognised; a pointer further into one of
// them gets PICTURE_BYTES.
size_t picture_capacity(const uint8_t* pixels) {
  if (pixels == screen.work_area || pixels == screen.work_buffer) {
    return static_cast<size_t>(screen.work_width) * static_cast<size_t>(screen.work_height);
  }
  return PICTURE_BYTES;
}

bool load_picture(char* name, uint8_t* pixels, Palette& palette) {
  return load_picture_sized(name, pixels, picture_capacity(pixels), palette);
}

bool load_picture_sized(char* name, uint8_t* pixels, size_t capacity, Palette& palette) {
  dos_strupr(name);
  DataFile found = open_data_file(name);
  if (found.file == nullptr) return false;
  FileReader in = make_reader(found);
  const PictureBuffer out{pixels, capacity, screen.work_width, screen.work_height};
  const PictureReaderRow* row = find_reader_row(name);
  // A name that matches no row counts as a successful load, with pixels and palette left as they
  // were; a file that cannot be opened has already returned false.
  bool result = row == nullptr || row->read(in, out, palette);
  if (result && row != nullptr && row->show != nullptr) row->show(in, out, palette);
  dos_close(found.file);
  return result;
}

bool save_picture(char* name, const uint8_t* pixels, const Palette& palette) {
  dos_strupr(name);
  char temp[1100];
  // Both checks come before anything is opened, so a refusal here leaves no temporary file behind.
  if (!may_replace(name) || !temp_name_beside(name, SAVE_TEMP_NAME, temp, sizeof temp)) return false;
  DosFile* file = dos_open(temp, "wb");
  if (file == nullptr) return false;
  const PictureImage image{pixels, screen.work_width, screen.work_height};
  bool written = find_writer_row(name)->write(file, image, palette);
  bool closed = dos_close(file) == 0;
  // A nonzero result from the close fails the save just as a failed write does. The close also
  // comes before the replacement, so the temporary file is no longer open when it takes the old
  // one's place; on failure it is removed and the old file stays.
  if (written && closed) return replace_file(temp, name);
  dos_remove(temp);
  return false;
}

// Returning true makes the load succeed with the buffer and palette untouched.
bool read_nothing(FileReader&, const PictureBuffer&, Palette&) { return true; }

bool write_nothing(DosFile*, const PictureImage&, const Palette&) { return false; }

