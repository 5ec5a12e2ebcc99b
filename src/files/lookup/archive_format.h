// The resource archive format, shared by the reader and the packer.
//   header: 'O', 'O', int32 entry_count (little-endian)
//   entry_count entries of 1032 bytes: 1024 bytes stored_name (scrambled,
//   ended by a 0 byte that is not scrambled), int32 offset, int32 length.
#pragma once
#include <cstdint>

constexpr int ARCHIVE_HEADER_BYTES = 6;
constexpr int ARCHIVE_NAME_BYTES = 1024;
constexpr int ARCHIVE_ENTRY_BYTES = 1032;

// The name transform: two's-complement negation of the byte.  It is its own
// inverse and maps every character (1-255) to a character, never to 0.
inline uint8_t archive_name_byte(uint8_t c) { return static_cast<uint8_t>(256 - c); }

struct FileReader;
// The window of the archive's first entry named `name` (ignoring case) that
// lies inside the archive; false when there is none or the archive is not one.
bool find_archive_member(FileReader& archive, const char* name, int32_t* offset, int32_t* length);
