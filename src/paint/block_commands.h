// The block commands: taking a rectangle of the current picture into the
// current block (cutting it out with ALT) and pasting it, and resizing,
// rotating and mirroring that block.  The block state lives for the whole run
// and survives slot changes and display switches.
#pragma once
#include "gfx/block.h"
#include "state/workspace.h"

struct BlockState {
  Block current_block;          // empty until a rectangle is taken
  Palette block_palette = {};   // the slot's palette when the block was taken
  bool block_taken = false;     // a take at least three pixels wide has happened
};

extern BlockState blocks;

enum class MirrorAxis { LeftToRight, TopToBottom };

// Back to the start-up state: no block grabbed.
void reset_block_state();
// Lets the user drag a rectangle into current_block; ALT at the release cuts it out.
void take_block();
// GET/CUT-ALT- BLOCK (Tab): take, then paste opaque (ALT: additive).
void get_cut_block();
// GET/CUT-ALT- OBJECT (Esc): take, then paste with index 0 see-through (ALT: additive).
void get_cut_object();
// ZOOM/SIZE-ALT- BLOCK ("Z"): scale the block to the pointer; ALT keeps W - H.
void zoom_block();
// ROTATE BLOCK ("D"): turn the block by pointer_x modulo 360 degrees.
void rotate_block();
// The far corner (maxx - minx, maxy - miny) of the block's bounding box turned by angle.
void rotated_extent(const Block& block, int angle, int& right, int& bottom);
// MIRROR BLOCK: reverse the block in place along the axis.
void mirror_block(MirrorAxis axis);
// Reverses the block's pixels without taking one first.
void mirror_pixels(Block& block, MirrorAxis axis);
// MIRROR BLOCK left to right ("<", Left, Right) and top to bottom (">", Up, Down).
void mirror_block_left_right();
void mirror_block_top_bottom();
