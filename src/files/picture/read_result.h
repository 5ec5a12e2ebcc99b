// What a picture reader made of a file: the whole picture, part of it (the
// file ends early or is damaged further on), or nothing, with the reason
// shown to the user.
#pragma once
#include <cstdarg>
#include <cstdio>
#include "files/lookup/file_reader.h"

enum class ReadStatus { read, partial, refused };

struct ReadResult {
  ReadStatus status = ReadStatus::read;
  char reason[160] = "";
};

#if defined(__GNUC__)
#define PIXORRA_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define PIXORRA_PRINTF(a, b)
#endif

// Nothing was taken from the file; the reason, printf-style.
ReadResult refuse(const char* format, ...) PIXORRA_PRINTF(1, 2);
// The picture as far as it could be read; the reason, printf-style.
ReadResult partial(const char* format, ...) PIXORRA_PRINTF(1, 2);
// The file ends before the picture does: "truncated at byte N", N its length.
ReadResult truncated(const FileReader& in);
// Refused when the file ends inside its header, else the picture so far.
inline ReadResult ended(const FileReader& in, bool in_header) {
  ReadResult r = truncated(in);
  if (in_header) r.status = ReadStatus::refused;
  return r;
}
