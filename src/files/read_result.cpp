// The outcomes of a picture reader, with their reasons.
#include "files/read_result.h"

// Builds a reader's outcomes: a status with a printf-style reason, which vsnprintf cuts to the
// size of the result's buffer.
ReadResult refuse(const char* format, ...) {
  ReadResult r;
  r.status = ReadStatus::refused;
  va_list args;
  va_start(args, format);
  std::vsnprintf(r.reason, sizeof r.reason, format, args);
  va_end(args);
  return r;
}

ReadResult partial(const char* format, ...) {
  ReadResult r;
  r.status = ReadStatus::partial;
  va_list args;
  va_start(args, format);
  std::vsnprintf(r.reason, sizeof r.reason, format, args);
  va_end(args);
  return r;
}

// The byte named is the reader's length, not a count of bytes consumed.
ReadResult truncated(const FileReader& in) { return partial("truncated at byte %ld", in.length); }
