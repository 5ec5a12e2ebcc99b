// Blocks: ownership of the pixel store, taking a block from the drawing
// target, and the opaque, see-through and additive puts.
#include "gfx/block.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "state/workspace.h"

namespace {

// The part of a width x height rectangle at (x, y) that lies inside the clip
// rectangle, and where it starts in the block.
struct ClippedPut {
  int dst_x, dst_y;
  int src_x, src_y;
  int columns, rows;
};

bool clip_put(int64_t x, int64_t y, int64_t width, int64_t height, ClippedPut& put) {
  const int64_t left = std::max<int64_t>(x, screen.clip_left);
  const int64_t top = std::max<int64_t>(y, screen.clip_top);
  const int64_t right = std::min<int64_t>(x + width - 1, screen.clip_right);
  const int64_t bottom = std::min<int64_t>(y + height - 1, screen.clip_bottom);
  if (left > right || top > bottom) return false;
  put.dst_x = static_cast<int>(left);
  put.dst_y = static_cast<int>(top);
  put.src_x = static_cast<int>(left - x);
  put.src_y = static_cast<int>(top - y);
  put.columns = static_cast<int>(right - left + 1);
  put.rows = static_cast<int>(bottom - top + 1);
  return true;
}

uint8_t* target_row(int x, int y) {
  return screen.work_buffer + static_cast<size_t>(y) * screen.work_width + x;
}

const uint8_t* source_row(const Block& block, int x, int y) {
  return block.pixels.get() + static_cast<size_t>(y) * block.width + x;
}

// Every index to itself: the colours of a put without a table.
struct Identity {
  uint8_t index[256];
  Identity() {
    for (int i = 0; i < 256; ++i) index[i] = static_cast<uint8_t>(i);
  }
};

}  // namespace

const uint8_t* identity_colours() {
  static const Identity identity;
  return identity.index;
}

Block::Block(const Block& other) { *this = other; }

Block& Block::operator=(const Block& other) {
  if (this == &other) return *this;
  release_block(*this);
  if (other.pixels == nullptr) return *this;
  const size_t size = static_cast<size_t>(other.width) * other.height;
  pixels.reset(new (std::nothrow) uint8_t[size]);
  if (pixels == nullptr) return *this;
  std::memcpy(pixels.get(), other.pixels.get(), size);
  width = other.width;
  height = other.height;
  return *this;
}

void release_block(Block& block) {
  block.pixels.reset();
  block.width = 0;
  block.height = 0;
}

void get_block(int x0, int y0, int x1, int y1, Block& block) {
  release_block(block);
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x0 < screen.clip_left || y0 < screen.clip_top || x1 > screen.clip_right ||
      y1 > screen.clip_bottom) {
    return;
  }
  const int width = x1 - x0 + 1;
  const int height = y1 - y0 + 1;
  block.pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * height]);
  if (block.pixels == nullptr) return;
  block.width = width;
  block.height = height;
  for (int row = 0; row < height; ++row) {
    std::memcpy(block.pixels.get() + static_cast<size_t>(row) * width, target_row(x0, y0 + row),
                static_cast<size_t>(width));
  }
}

void put_block(int x, int y, const Block& block) {
  ClippedPut put;
  if (block.pixels == nullptr || !clip_put(x, y, block.width, block.height, put)) return;
  for (int row = 0; row < put.rows; ++row) {
    std::memcpy(target_row(put.dst_x, put.dst_y + row),
                source_row(block, put.src_x, put.src_y + row), static_cast<size_t>(put.columns));
  }
}

// The panel, the cursor and pasted objects come through here.  Position and
// size are taken as signed 16-bit values; rows still advance by the block's
// real width, so a wrapped size can only draw less.
void draw_block(int x, int y, const Block& block, const uint8_t* colours) {
  ClippedPut put;
  if (block.pixels == nullptr ||
      !clip_put(static_cast<int16_t>(x), static_cast<int16_t>(y),
                static_cast<int16_t>(block.width), static_cast<int16_t>(block.height), put)) {
    return;
  }
  const uint8_t* map = colours != nullptr ? colours : identity_colours();
  for (int row = 0; row < put.rows; ++row) {
    uint8_t* dst = target_row(put.dst_x, put.dst_y + row);
    const uint8_t* src = source_row(block, put.src_x, put.src_y + row);
    for (int column = 0; column < put.columns; ++column) {
      if (src[column] != 0) dst[column] = map[src[column]];
    }
  }
}

void put_block_additive(int x, int y, const Block& block) {
  ClippedPut put;
  if (block.pixels == nullptr || !clip_put(x, y, block.width, block.height, put)) return;
  for (int row = 0; row < put.rows; ++row) {
    uint8_t* dst = target_row(put.dst_x, put.dst_y + row);
    const uint8_t* src = source_row(block, put.src_x, put.src_y + row);
    for (int column = 0; column < put.columns; ++column) {
      if (src[column] != 0) dst[column] = static_cast<uint8_t>(dst[column] + src[column]);
    }
  }
}
