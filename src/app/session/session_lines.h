// What the kept session's text files share: a heading line, then lines of
// words, and whole numbers in them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

// Calls line(text) for every line after the heading (at most `most`
// characters of each, a carriage return at its end dropped); false when the
// first line is not the heading.
template <typename Line>
bool each_session_line(const char* text, size_t n, const char* heading, size_t most, Line&& line) {
  size_t at = 0;
  bool first = true;
  while (at < n) {
    const char* start = text + at;
    const void* nl = std::memchr(start, '\n', n - at);
    const size_t length = nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - start) : n - at;
    at += length + 1;
    std::string text_line(start, std::min(length, most));
    if (!text_line.empty() && text_line.back() == '\r') text_line.pop_back();
    if (first) {
      if (text_line != heading) return false;
      first = false;
      continue;
    }
    line(text_line);
  }
  return !first;
}

// A whole decimal number of at most six characters in [low, high].
inline bool session_number(const std::string& word, long low, long high, long& value) {
  if (word.empty() || word.size() > 6) return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high;
}
