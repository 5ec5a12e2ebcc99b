// The screen record and the copies between the work buffer and a picture.
#include "video/screen.h"
#include <cstdlib>
#include <cstring>
#include "machine/pc/records.h"

// Copies and fills the work buffer as one unbroken run of bytes sized from the screen record, so a
// mode must have set the record and its buffer first.
PIXORRA_RECORD(program, Screen, screen);

void store_work(uint8_t* dst) {
  // The cast widens before the multiplication; in mode 101h the length is 640 * 480 = 307200,
  // exactly PICTURE_BYTES.
  std::memcpy(dst, screen.work_buffer, static_cast<size_t>(screen.work_width) * screen.work_height);
}

void load_work(const uint8_t* src) {
  std::memcpy(screen.work_buffer, src, static_cast<size_t>(screen.work_width) * screen.work_height);
}

void clear_work(uint8_t index) {
  std::memset(screen.work_buffer, index, static_cast<size_t>(screen.work_dwords) * 4);
}

uint8_t* new_zeroed_buffer(size_t bytes) { return static_cast<uint8_t*>(std::calloc(bytes, 1)); }

void free_zeroed_buffer(uint8_t* buffer) { std::free(buffer); }
