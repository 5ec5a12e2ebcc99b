// The unit tests' entry: every test starts from power-on state, whatever the
// one before it changed: the machine with a null front end, then every
// record of the host entry's options and of the program (the records list
// them all, machine/pc/records.h).  The program's data directory is the
// build's, so that no start-up falls back to searching the disk for DATA.ONE.
#include <gtest/gtest.h>
#include <cstdlib>
#include "files/picture/picture.h"
#include "machine/frontend/frontend.h"
#include "machine/pc/records.h"

namespace {
void reset_all_records() {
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
  setenv("PIXORRA_DATA", PIXORRA_DATA_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return RUN_ALL_TESTS();
}
