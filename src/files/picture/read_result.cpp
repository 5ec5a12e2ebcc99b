// The outcomes of a picture reader, with their reasons.
#include "files/picture/read_result.h"

namespace {
ReadResult with_reason(ReadStatus status, const char* format, va_list args) {
  ReadResult r;
  r.status = status;
  // A reason longer than 159 characters is cut there and still ends in a zero byte.
  std::vsnprintf(r.reason, sizeof r.reason, format, args);
  return r;
}
}  // namespace

ReadResult refuse(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ReadResult r = with_reason(ReadStatus::refused, format, args);
  va_end(args);
  return r;
}

ReadResult partial(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ReadResult r = with_reason(ReadStatus::partial, format, args);
  va_end(args);
  return r;
}

// Being partial, the result lets a load keep the pixels decoded so far; ended() turns it into a
// refusal when the header itself is cut short.
ReadResult truncated(const FileReader& in) { return partial("truncated at byte %ld", in.length); }
