// The library's MREADER over the member window of open_data_file: Seek and
// Tell count from the member's first byte, Read is all or nothing and never
// crosses the member's end, Eof is the end of the member.
#include "sound/module_reader.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "files/lookup/lookup.h"

namespace {
ModuleReader& self(MREADER* r) { return *reinterpret_cast<ModuleReader*>(r); }

long position(ModuleReader& r) { return dos_tell(r.file) - r.start; }

int reader_seek(MREADER* core, long offset, int whence) {
  ModuleReader& r = self(core);
  long target = offset;
  if (whence == SEEK_CUR) target += position(r);
  if (whence == SEEK_END) target += r.length;
  if (target < 0) return -1;
  return dos_seek(r.file, r.start + target, 0) == 0 ? 0 : -1;
}

long reader_tell(MREADER* core) { return position(self(core)); }

// Takes the bytes the member still holds, up to size; a short read leaves
// zeros in the rest and fails.
BOOL reader_read(MREADER* core, void* buffer, size_t size) {
  ModuleReader& r = self(core);
  long left = r.length - position(r);
  size_t wanted = left <= 0 ? 0 : std::min<size_t>(size, static_cast<size_t>(left));
  size_t got = wanted == 0 ? 0 : dos_read(buffer, 1, wanted, r.file);
  if (got < size) std::memset(static_cast<char*>(buffer) + got, 0, size - got);
  return got == size ? 1 : 0;
}

int reader_get(MREADER* core) {
  unsigned char byte;
  return reader_read(core, &byte, 1) ? byte : EOF;
}

BOOL reader_eof(MREADER* core) {
  ModuleReader& r = self(core);
  return position(r) >= r.length ? 1 : 0;
}
}  // namespace

void attach_module_reader(ModuleReader& reader, DosFile* file, long start, long length) {
  reader = ModuleReader{};
  reader.core.Seek = reader_seek;
  reader.core.Tell = reader_tell;
  reader.core.Read = reader_read;
  reader.core.Get = reader_get;
  reader.core.Eof = reader_eof;
  reader.file = file;
  reader.start = start;
  reader.length = length;
}

bool open_module_reader(ModuleReader& reader, const char* name) {
  DataFile found = open_data_file(name);
  if (found.file == nullptr) return false;
  attach_module_reader(reader, found.file, found.member_offset, found.member_length);
  return true;
}

void close_module_reader(ModuleReader& reader) {
  if (reader.file != nullptr) dos_close(reader.file);
  reader.file = nullptr;
}
