// The load/save dispatch: one table of rows from a text found in the file
// name to a reader or writer, the bounded reader over a looked-up stream, and
// the save that replaces a file only once the new one is complete.
#include "files/picture.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include "files/bmp.h"
#include "files/lbm.h"
#include "files/lookup.h"
#include "files/pcx.h"
#include "files/pi1.h"
#include "files/pix.h"
#include "files/tga.h"
#include "files/replace_file.h"

namespace {
const PictureReaderRow reader_rows[] = {
    {".TGA", read_tga},
    {".LBM", read_lbm},
    {".PI1", read_pi1},
    {".BMP", read_bmp},
    {".PCX", read_pcx},
    {".PIC", read_raw},
    {".GIF", read_nothing},
    {".PIX", read_pix},
};

const PictureWriterRow writer_rows[] = {
    {".PCX", write_pcx},
    {".BMP", write_bmp},
    {".PIX", write_pix},
    {nullptr, write_raw},
};

// The new file is written under this name beside the one it replaces.
constexpr const char* SAVE_TEMP_NAME = "PIXSAVE.$$$";

void upper_case(char* name) {
  for (char* c = name; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
}

// Bytes the member still holds past what has been fetched, read into dst.
size_t fetch(FileReader& in, uint8_t* dst, size_t want) {
  long left = in.length - in.fetched;
  if (left <= 0 || want == 0) return 0;
  want = std::min(want, static_cast<size_t>(left));
  size_t got = dos_read(dst, 1, want, in.file);
  in.fetched += static_cast<long>(got);
  return got;
}
}  // namespace

FileReader make_reader(DosFile* file) {
  FileReader in{};
  in.file = file;
  in.start = member_offset;
  in.length = member_length;
  return in;
}

size_t read_bytes(FileReader& in, void* buffer, size_t n) {
  uint8_t* dst = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    if (in.buffer_next == in.buffer_end) {
      if (n - done >= sizeof in.buffer) {
        size_t got = fetch(in, dst + done, n - done);
        done += got;
        if (got == 0) break;
        continue;
      }
      in.buffer_next = 0;
      in.buffer_end = fetch(in, in.buffer, sizeof in.buffer);
      if (in.buffer_end == 0) break;
    }
    size_t take = std::min(n - done, in.buffer_end - in.buffer_next);
    std::memcpy(dst + done, in.buffer + in.buffer_next, take);
    in.buffer_next += take;
    done += take;
  }
  if (done < n) in.past_end = true;
  return done;
}

uint8_t read_u8(FileReader& in) {
  uint8_t b = 0;
  read_bytes(in, &b, 1);
  return b;
}

uint16_t read_u16(FileReader& in) {
  uint8_t b[2] = {0, 0};
  read_bytes(in, b, 2);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t read_u32(FileReader& in) {
  uint8_t b[4] = {0, 0, 0, 0};
  read_bytes(in, b, 4);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

long reader_position(const FileReader& in) {
  return in.fetched - static_cast<long>(in.buffer_end - in.buffer_next);
}

void seek_reader(FileReader& in, long position) {
  in.buffer_next = in.buffer_end = 0;
  // A position before the member or a failed seek leaves nothing to read.
  if (position < 0 || dos_seek(in.file, in.start + position, 0) != 0) {
    in.fetched = in.length;
    return;
  }
  in.fetched = position;
}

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
  upper_case(name);
  DosFile* file = open_data_file(name);
  if (file == nullptr) return false;
  FileReader in = make_reader(file);
  const PictureReaderRow* row = find_reader_row(name);
  bool result = row == nullptr || row->read(in, pixels, capacity, palette);
  dos_close(file);
  return result;
}

void save_picture(char* name, const uint8_t* pixels, const Palette& palette) {
  upper_case(name);
  char temp[1100];
  if (!temp_name_beside(name, SAVE_TEMP_NAME, temp, sizeof temp)) return;
  DosFile* file = dos_open(temp, "wb");
  if (file == nullptr) return;
  bool written = find_writer_row(name)->write(file, pixels, palette);
  bool closed = dos_close(file) == 0;
  if (written && closed) {
    replace_file(temp, name);
  } else {
    dos_remove(temp);
  }
}

bool read_nothing(FileReader&, uint8_t*, size_t, Palette&) { return true; }

bool write_nothing(DosFile*, const uint8_t*, const Palette&) { return false; }

bool write_bytes(DosFile* file, const void* data, size_t n) {
  return n == 0 || dos_write(data, 1, n, file) == n;
}
