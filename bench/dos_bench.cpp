// Speed of the DOS file services on a large directory: 65 536 empty files
// with 8.3 names or with long names (listed by their aliases), searched in
// full, read into the file selector's list, and opened by an alias the run
// has already seen or by one it has not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "machine/dos/dos_files.h"
#include "machine/frontend/frontend.h"
#include "ui/file_selector.h"

namespace {
constexpr int FILES = 65536;

// A directory of FILES files; long names share one alias basis, the worst
// case for numbering.
struct BigDirectory {
  std::string host;
  std::string dos;
  explicit BigDirectory(bool long_names) {
    // A name of eight letters and digits, so that the folder's DOS name is its
    // own and not an alias numbered among the other folders of /tmp.
    char pattern[] = "/tmp/pxXXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    host = pattern;
    for (int i = 0; i < FILES; ++i) {
      char name[64];
      if (long_names) {
        std::snprintf(name, sizeof name, "/picture number %05d.pcx", i);
      } else {
        std::snprintf(name, sizeof name, "/p%05x.pcx", i);
      }
      int fd = open((host + name).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd < 0) std::abort();
      close(fd);
    }
    char buffer[1024];
    host_to_dos_path(host.c_str(), buffer, sizeof buffer);
    dos = buffer;
  }
  ~BigDirectory() { std::filesystem::remove_all(host); }
};

BigDirectory& directory(bool long_names) {
  static BigDirectory short_one(false);
  static BigDirectory long_one(true);
  return long_names ? long_one : short_one;
}

void BM_FindAll(benchmark::State& state) {
  const BigDirectory& d = directory(state.range(0) != 0);
  const std::string pattern = d.dos + "\\*.*";
  for (auto _ : state) {
    DosFindData data;
    int n = 0;
    for (int r = dos_find_first(pattern.c_str(), 0x10, &data); r == 0; r = dos_find_next(&data)) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FindAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildFileList(benchmark::State& state) {
  const BigDirectory& d = directory(state.range(0) != 0);
  const std::string path = d.dos + "\\*.*";
  for (auto _ : state) {
    build_file_list(path.c_str());
    benchmark::DoNotOptimize(selector.entries.size());
  }
  selector.entries.clear();
}
BENCHMARK(BM_BuildFileList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 1: the alias was listed before (remembered); 0: a fresh run each time,
// which has to number the whole directory.
void BM_OpenByAlias(benchmark::State& state) {
  const BigDirectory& d = directory(true);
  const bool seen = state.range(0) != 0;
  std::string path = d.dos + "\\PICT~999.PCX";
  if (seen) {
    DosFindData data;
    for (int r = dos_find_first((d.dos + "\\*.*").c_str(), 0, &data); r == 0; r = dos_find_next(&data)) {
    }
  }
  for (auto _ : state) {
    if (!seen) {
      state.PauseTiming();
      machine_start_null();
      char dos[1024];
      host_to_dos_path((d.host + "/picture number 00998.pcx").c_str(), dos, sizeof dos);
      path = dos;
      machine_start_null();
      host_to_dos_path(d.host.c_str(), dos, sizeof dos);  // the directory's alias, not the file's
      state.ResumeTiming();
    }
    DosFile* f = dos_open(path.c_str(), "rb");
    if (f == nullptr) state.SkipWithError("alias did not open");
    dos_close(f);
  }
}
BENCHMARK(BM_OpenByAlias)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
