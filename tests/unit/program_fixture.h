// A started program on the null front end: display in 320 x 200, five slots,
// the undo buffer and the editing defaults, as start-up leaves them.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "app/program.h"
#include "history/history.h"
#include "machine/frontend/frontend.h"
#include "state/frames.h"
#include "state/workspace.h"
#include "video/display.h"

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_start_null();
    ASSERT_TRUE(startup());
  }
  void TearDown() override {
    release_frames();
    for (PictureSlot& slot : workspace.slots) {
      free_zeroed_buffer(slot.pixels);
      slot.pixels = nullptr;
    }
    free_zeroed_buffer(workspace.undo_buffer);
    workspace.undo_buffer = nullptr;
    shut_down();
  }
  // Starts the program afresh with its input from a script, which must
  // outlast every input the code under test asks for.
  void start_with_script(const std::string& script) {
    ASSERT_TRUE(machine_load_script_text(script.c_str()));
    machine_start_script();
    ASSERT_TRUE(startup());
  }
  static size_t visible() { return static_cast<size_t>(screen.work_width) * screen.work_height; }
};

// The same with the slots' history started.
class HistoryProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(history_start(HISTORY_DEFAULT_LIMIT));
  }
  void TearDown() override {
    history = History{};
    ProgramTest::TearDown();
  }
};
