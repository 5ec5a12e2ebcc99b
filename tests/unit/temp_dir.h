// A fresh host directory for one test, made the machine's current directory.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include "machine/dos/dos_files.h"

// Sets an environment variable for its lifetime (nullptr unsets it), then
// puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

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

// A test that runs in a fresh host directory `root` (DOS form `dos_root`),
// made the current directory; the old one is restored and `root` removed after.
class HostDirTest : public ::testing::Test {
 protected:
  explicit HostDirTest(const char* prefix) : prefix_(prefix) {}
  std::string root;
  std::string dos_root;
  char saved_cwd[4096] = "";

  void SetUp() override {
    root = make_temp_dir(prefix_);
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(dos_getcwd(saved_cwd, sizeof saved_cwd));
    ASSERT_TRUE(enter_host_dir(root, &dos_root));
  }
  void TearDown() override {
    dos_chdir(saved_cwd);
    std::string command = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Paths starting with '/' are taken as they are, others below `root`.
  std::string host_path(const std::string& path) const { return path[0] == '/' ? path : root + "/" + path; }
  void write_host(const std::string& path, const std::string& text) {
    std::ofstream(host_path(path), std::ios::binary) << text;
  }
  std::string read_host(const std::string& path) {
    std::ifstream in(host_path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void make_dir(const std::string& path) { ASSERT_EQ(mkdir(host_path(path).c_str(), 0755), 0); }

 private:
  const char* prefix_;
};
