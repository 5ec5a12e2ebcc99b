// The Block record, a rectangle of pixels cut out of the drawing target, and
// the ways of putting it back.  Every put writes into screen.work_buffer with
// the block's top-left pixel at (x, y), clipped to the clip rectangle; index 0
// is see-through in every put but the opaque one.
#pragma once
#include <cstdint>
#include <memory>

struct Block {
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint8_t[]> pixels;  // width x height bytes, row by row; null while empty

  Block() = default;
  // A copy owns a store of its own; it stays empty if that cannot be allocated.
  Block(const Block& other);
  Block& operator=(const Block& other);
  Block(Block&&) noexcept = default;
  Block& operator=(Block&&) noexcept = default;
  ~Block() = default;
};

// The table that leaves every index as it is.
const uint8_t* identity_colours();
// Frees the pixel store; the block is empty afterwards.
void release_block(Block& block);
// Takes the rectangle between the corners (inclusive, any order); the block
// stays empty if the rectangle is not wholly inside the clip rectangle.
void get_block(int x0, int y0, int x1, int y1, Block& block);
// Opaque copy.
void put_block(int x, int y, const Block& block);
// See-through copy (index 0 skipped), coordinates and sizes as 16-bit values.
// With `colours` (256 entries) every pixel put is colours[pixel] instead.
void draw_block(int x, int y, const Block& block, const uint8_t* colours = nullptr);
// Adds every nonzero source pixel to the byte under it, modulo 256.
void put_block_additive(int x, int y, const Block& block);
// Nearest-neighbour stretch to w x h pixels, see-through; `colours` as for draw_block.
void put_block_scaled(int x, int y, int w, int h, const Block& block, const uint8_t* colours = nullptr);
// Where the turned corners of a block land relative to its unturned origin,
// with the sine and cosine of the turn (16.16).
struct RotatedBounds {
  int64_t min_x, min_y, max_x, max_y;
  int64_t sine, cosine;
};
RotatedBounds rotated_bounds(const Block& block, int angle);
// Turned by angle degrees (counter-clockwise on screen), see-through; the
// turned shape's bounding box starts at (x, y).
void put_block_rotated(int x, int y, const Block& block, int angle);
