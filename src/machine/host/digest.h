// A 64-bit digest in the manner of FNV-1a, taken over 8-byte words (the last
// few bytes one by one): the fingerprints by which kept sessions are told
// apart, and the check that a kept file holds the bytes written into it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint64_t DIGEST_START = 0xCBF29CE484222325ull;

// The digest h continued over n bytes.  Taken in pieces, it gives the same
// value as in one piece as long as every piece but the last is a multiple
// of 8 bytes long.
uint64_t digest(uint64_t h, const void* data, size_t n);
