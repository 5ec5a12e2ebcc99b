// A fresh host directory for one test, made the machine's current directory.
#pragma once
#include <cstdlib>
#include <string>
#include "machine/dos_files.h"

// Creates a new directory under /tmp; "" when it cannot.
inline std::string make_temp_dir(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Makes the host directory the machine's current directory; its DOS form goes
// to `dos` when asked for.
inline bool enter_host_dir(const std::string& host, std::string* dos = nullptr) {
  char buffer[4096];
  host_to_dos_path(host.c_str(), buffer, sizeof buffer);
  if (dos != nullptr) *dos = buffer;
  return dos_chdir(buffer);
}
