// The run-length packing of PIX picture data.  A control byte 1-127 is
// followed by that many literal bytes; 129-255 by one byte written
// (control - 128) times; 0 and 128 write nothing.
#pragma once
#include <cstddef>
#include <cstdint>

// Room the packer's output buffer has beyond the input's length.
constexpr size_t RLE_PACK_SLACK = 1024;

// Packs n bytes into output (n + RLE_PACK_SLACK bytes); the packed length, or
// 0 when packing would not make the data shorter than n.
size_t rle_pack(const uint8_t* input, size_t n, uint8_t* output);
// Unpacks n packed bytes into output, writing at most capacity bytes; the
// number of bytes written.
size_t rle_unpack(const uint8_t* input, size_t n, uint8_t* output, size_t capacity);
