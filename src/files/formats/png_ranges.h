// The cycling ranges in a PNG: the private chunk pxRg (files/cycle_chunks.h)
// kept by libpng on reading and set before writing.
#pragma once
#include <png.h>

// Before png_read_info: libpng keeps pxRg chunks for take_png_ranges.
void keep_png_ranges(png_structp png);
// After png_read_info: the first pxRg chunk's ranges, if it has any.
void take_png_ranges(png_structp png, png_infop info);
// Before png_write_info: a pxRg chunk after the PLTE for file_ranges.to_write
// (nothing when it has no ranges).
void put_png_ranges(png_structp png, png_infop info);
