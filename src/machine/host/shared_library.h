// Libraries loaded by name when first needed (the music and quantizer
// libraries), so that a start that does not use them does not pay for them.
#pragma once
#include <dlfcn.h>
#include <cstring>

// The library, or nullptr; `error` then says why.
inline void* open_shared_library(const char* name, const char** error) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  *error = library == nullptr ? dlerror() : nullptr;
  return library;
}

// Sets `out` (a function pointer or a pointer to data) to the library's
// symbol `name`; false when the library has none.
template <typename T>
bool find_symbol(void* library, const char* name, T& out) {
  void* address = dlsym(library, name);
  static_assert(sizeof out == sizeof address);
  std::memcpy(&out, &address, sizeof out);
  return address != nullptr;
}

// What went wrong with the last open or lookup.
inline const char* shared_library_error() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

inline void close_shared_library(void* library) { dlclose(library); }
