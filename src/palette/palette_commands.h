// The commands on whole palettes and the pictures that use them: copying a
// picture or a palette to another slot, merging two pictures' palettes,
// reducing a palette, and converting the current block to the current palette.
// The four that prompt for a number do nothing when the prompt is cancelled
// with Esc or answered with an empty line.
#pragma once
#include <cstdint>
#include "state/workspace.h"

// The longest answers the prompts take, terminator included.
constexpr int COPY_ANSWER_BYTES = 80;
constexpr int COUNT_ANSWER_BYTES = 20;

// COPY PIC TO PIC ("*"): the current picture's pixels into the slot asked for.
void copy_picture();
// COPY PAL TO PIC ("/"): the current palette into the slot asked for.
void copy_palette();
// MERGE PAL WITH PIC ("M"): asks for the other picture, then merges with it.
void merge_palette();
// The current palette made of the most used colours of itself and slot `other` (0-4).
void merge_palette_with(int other);
// REDUCE PAL ("R"): asks for the number of colours, then reduces to it.
void reduce_palette();
// Cuts the current palette down to n used colours, compacted, the rest (63, 0, 63).
void reduce_palette_to(uint16_t n);
// BLOCK TO PAL ("#"): the current block's pixels remapped to the current palette.
void block_to_palette();
// The entry of target closest to entry s of source (black goes to black_index).
uint8_t nearest_colour(uint8_t s, const Palette& source, const Palette& target);
