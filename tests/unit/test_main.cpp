// The unit tests' entry: every test starts from power-on state, whatever the
// one before it changed: the machine with a null front end, then every
// record of the host entry's options and of the program (the records list
// them all, machine/pc/records.h), and the environment the program reads
// as the run began it: the build's data directory, so that no start-up falls
// back to searching the disk for DATA.ONE, settings and kept pictures in the
// build's own folders, never the user's, and no other PIXORRA_ variable,
// whatever a test before set or unset and from whichever folder the tests run.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "files/picture/picture.h"
#include "machine/frontend/frontend.h"
#include "machine/pc/records.h"

extern char** environ;

namespace {
void reset_environment() {
  std::vector<std::string> ours;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "PIXORRA_", 8) == 0) ours.emplace_back(*entry, std::strcspn(*entry, "="));
  }
  for (const std::string& name : ours) unsetenv(name.c_str());
  setenv("PIXORRA_DATA", PIXORRA_DATA_DIR, 1);
  setenv("XDG_CONFIG_HOME", PIXORRA_DATA_DIR "/test-home/config", 1);
  setenv("XDG_STATE_HOME", PIXORRA_DATA_DIR "/test-home/state", 1);
}

void reset_all_records() {
  reset_environment();
  reset_records(RecordGroup::options);
  machine_start_null();
  reset_records(RecordGroup::program);
  picture_messages.quiet = true;  // a test that wants the lines on standard error asks for them
}

class FreshState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset_all_records(); }
};
}  // namespace

int main(int argc, char** argv) {
  reset_environment();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return RUN_ALL_TESTS();
}
