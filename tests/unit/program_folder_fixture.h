// The started program (program_fixture.h) in a host folder of its own as the
// current directory, removed afterwards, with helpers to put files there and
// to load and save pictures through the dispatch; keys left waiting (for a
// viewer that did not take them) are taken out at the end.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "input/input.h"
#include "program_fixture.h"
#include "temp_dir.h"

class ProgramFolderTest : public ProgramTest {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    ProgramTest::SetUp();
    host_dir = make_temp_dir("programfolder");
    ASSERT_FALSE(host_dir.empty());
    ASSERT_TRUE(enter_host_dir(host_dir));
  }
  void TearDown() override {
    while (key_waiting()) read_key();
    ProgramTest::TearDown();
    std::filesystem::remove_all(host_dir);
  }

  void put_file(const char* name, const Bytes& bytes) const {
    std::ofstream(host_dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes file(const char* name) const {
    std::ifstream in(host_dir + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static bool load(const char* name, uint8_t* pixels, Palette& palette) {
    std::string n = name;
    return load_picture(n.data(), pixels, palette);
  }
  static void save(const char* name, const uint8_t* pixels, const Palette& palette) {
    std::string n = name;
    save_picture(n.data(), pixels, palette);
  }

  std::string host_dir;
};
