// For the picture-format tests: a fresh host directory as the machine's
// current directory, the screen record saved and given back, and small
// helpers to put files there, read them back, and load or save through the
// dispatch.  The geometry starts at 320 x 200 with no work buffer.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "machine/frontend/frontend.h"
#include "state/workspace.h"
#include "temp_dir.h"

class PictureFileTest : public ::testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    machine_start_null();
    host_dir = make_temp_dir("picturetest");
    ASSERT_FALSE(host_dir.empty());
    ASSERT_TRUE(enter_host_dir(host_dir));
    saved_screen = screen;
    screen.work_area = screen.work_buffer = nullptr;
    set_geometry(320, 200);
  }
  void TearDown() override {
    screen = saved_screen;
    std::filesystem::remove_all(host_dir);
  }

  void put_file(const char* name, const Bytes& bytes) {
    std::ofstream(host_dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes file(const char* name) {
    std::ifstream in(host_dir + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  bool load(const char* name, uint8_t* pixels, Palette& palette) {
    std::string n = name;
    return load_picture(n.data(), pixels, palette);
  }
  void save(const char* name, const uint8_t* pixels, const Palette& palette) {
    std::string n = name;
    save_picture(n.data(), pixels, palette);
  }
  static void set_geometry(int w, int h) {
    screen.work_width = w;
    screen.work_height = h;
    screen.work_dwords = w * h / 4;
  }

  std::string host_dir;
  Screen saved_screen;
};
