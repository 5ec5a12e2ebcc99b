// The kept session's list of names, directories and the current slot: what
// is written reads back the same, awkward characters included, and a
// damaged or hostile list gives what it holds soundly and nothing else.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "app/session/session_list.h"

TEST(SessionList, ReadsBackWhatWasWrittenWithAwkwardCharacters) {
  Workspace w{};
  // Slots count from 0 in memory but from 1 in the text: the next test reads CURRENT 5 as 4.
  w.current_slot = 3;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    std::snprintf(w.slots[i].name, sizeof w.slots[i].name, "PIC%d.PIX", i);
    std::snprintf(w.slots[i].directory, sizeof w.slots[i].directory, "C:\\A B\\%d", i);
  }
  // A raw line feed or carriage return would split or cut the line, so these characters have to
  // survive the round trip in escaped form.
  std::strcpy(w.slots[1].directory, "C:\\50%\nNEXT\rLINE\x01");
  // The percent sign itself must be escaped on writing; otherwise %41 would be decoded on reading
  // and the name would come back as A.PIX.
  std::strcpy(w.slots[2].name, "%41.PIX");
  // 1023 characters and the closing NUL are the longest directory the parser takes; the next test
  // has 1024 refused.
  std::memset(w.slots[4].directory, 'D', 1023);
  w.slots[4].directory[1023] = '\0';

  SessionFacts facts;
  facts.serial = 123456789012345678;
  facts.time = 1767559938;
  facts.fingerprinted = true;
  // The top bit is set, so reading this back through a signed 64-bit number would not do.
  facts.fingerprint = 0xfedcba9876543210;
  // A file of length 0 with a zero hash is still a file and must not be taken for a missing entry.
  facts.files = {{"slot1.pix", 7175, 0x0123456789abcdef}, {"history.bin", 0, 0}};

  const std::string text = format_session_list(w, facts);
  SessionList list;
  ASSERT_TRUE(parse_session_list(text.data(), text.size(), list));
  EXPECT_EQ(list.facts.serial, facts.serial);
  EXPECT_EQ(list.facts.time, facts.time);
  EXPECT_TRUE(list.facts.fingerprinted);
  EXPECT_EQ(list.facts.fingerprint, facts.fingerprint);
  ASSERT_EQ(list.facts.files.size(), 2u);
  EXPECT_EQ(list.facts.files[0].name, "slot1.pix");
  EXPECT_EQ(list.facts.files[0].length, 7175u);
  EXPECT_EQ(list.facts.files[0].hash, 0x0123456789abcdefu);
  EXPECT_EQ(list.facts.files[1].name, "history.bin");
  EXPECT_EQ(list.current_slot, 3);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    EXPECT_TRUE(list.named[i] && list.placed[i]) << i;
    EXPECT_STREQ(list.names[i], w.slots[i].name) << i;
    EXPECT_STREQ(list.directories[i], w.slots[i].directory) << i;
  }
}

// The heading alone decides the return value. Below a good one, a line that makes no sense is
// skipped and the rest still counts.
TEST(SessionList, DamagedListsGiveWhatTheyHoldSoundly) {
  // Declared before the table because one row keeps a pointer into this string.
  const std::string d1023(1023, 'D');
  struct Case {
    const char* what;
    // The row with a NUL gives its length, 29, because a string built from the bare literal would
    // end at the NUL after 26 characters.
    std::string text;
    bool ok;
    // Counted from 0, so CURRENT 5 gives 4. Numbers out of range, such as 9 and 12, leave it at 0.
    int current;
    const char* name1;       // nullptr: no name read for slot 1
    // An empty string differs from nullptr: "DIRECTORY 1 " with its trailing blank sets an empty
    // directory, while "NAME 1" without one sets no name.
    const char* directory1;  // nullptr: no directory read
  } cases[] = {
      {"empty", "", false, 0, nullptr, nullptr},
      {"another heading", "PIXORRA SESSION 2\nNAME 1 A.PIX\n", false, 0, nullptr, nullptr},
      {"heading only, no line end", "PIXORRA SESSION 1", true, 0, nullptr, nullptr},
      {"CRLF lines", "PIXORRA SESSION 1\r\nCURRENT 5\r\nNAME 1 A.PIX\r\n", true, 4, "A.PIX", nullptr},
      {"slot 0 and 6 and current 9", "PIXORRA SESSION 1\nNAME 0 X\nNAME 6 X\nCURRENT 9\nCURRENT 12\n", true,
       0, nullptr, nullptr},
      {"a name too long", "PIXORRA SESSION 1\nNAME 1 THIRTEENCHARS\n", true, 0, nullptr, nullptr},
      {"the longest directory", "PIXORRA SESSION 1\nDIRECTORY 1 " + d1023 + "\n", true, 0, nullptr,
       d1023.c_str()},
      {"a directory one too long", "PIXORRA SESSION 1\nDIRECTORY 1 " + d1023 + "D\n", true, 0, nullptr,
       nullptr},
      {"an escaped NUL", "PIXORRA SESSION 1\nNAME 1 A%00B\n", true, 0, nullptr, nullptr},
      {"a broken escape stays", "PIXORRA SESSION 1\nNAME 1 A%ZZ%4\n", true, 0, "A%ZZ%4", nullptr},
      {"a NUL inside the text", std::string("PIXORRA SESSION 1\nNAME 1 A\0B\n", 29), true, 0, nullptr,
       nullptr},
      {"no value", "PIXORRA SESSION 1\nNAME 1\nNAME\nDIRECTORY 1 \n", true, 0, nullptr, ""},
      {"unknown lines", "PIXORRA SESSION 1\nZOOM 3\n\n\nNAME 1 B.PIX\n", true, 0, "B.PIX", nullptr},
  };
  for (const Case& c : cases) {
    // A fresh list for each row, so that nothing read from an earlier text can satisfy a check.
    SessionList list;
    EXPECT_EQ(parse_session_list(c.text.data(), c.text.size(), list), c.ok) << c.what;
    EXPECT_EQ(list.current_slot, c.current) << c.what;
    EXPECT_EQ(list.named[0], c.name1 != nullptr) << c.what;
    // Where no name is expected only the flag is checked, not what the buffer holds.
    if (c.name1 != nullptr) {
      EXPECT_STREQ(list.names[0], c.name1) << c.what;
    }
    EXPECT_EQ(list.placed[0], c.directory1 != nullptr) << c.what;
    if (c.directory1 != nullptr) {
      EXPECT_STREQ(list.directories[0], c.directory1) << c.what;
    }
  }
}

TEST(SessionList, FactsThatAreNotNumbersOrNamesAreSkipped) {
  struct Case {
    const char* what;
    const char* line;
    size_t files;
    // 0 also stands for a serial that was refused, as in the row with -1.
    uint64_t serial;
    bool fingerprinted;
  } cases[] = {
      {"a file", "FILE slot1.pix 12 00000000000000ff", 1, 0, false},
      {"a file name with a slash", "FILE ../slot1.pix 12 00000000000000ff", 0, 0, false},
      {"a file name in capitals", "FILE SLOT1.PIX 12 00000000000000ff", 0, 0, false},
      {"a digest too short", "FILE slot1.pix 12 ff", 0, 0, false},
      {"a length that is no number", "FILE slot1.pix 1x 00000000000000ff", 0, 0, false},
      {"a length of 19 digits", "FILE slot1.pix 1234567890123456789 00000000000000ff", 0, 0, false},
      {"a serial", "SERIAL 42", 0, 42, false},
      {"a negative serial", "SERIAL -1", 0, 0, false},
      {"a fingerprint", "FINGERPRINT 0123456789ABCDEF", 0, 0, true},
      {"a fingerprint of 15 digits", "FINGERPRINT 0123456789abcde", 0, 0, false},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("PIXORRA SESSION 1\n") + c.line + "\n";
    SessionList list;
    // A refused fact never makes the whole list fail; it only leaves its field as it was.
    ASSERT_TRUE(parse_session_list(text.data(), text.size(), list)) << c.what;
    EXPECT_EQ(list.facts.files.size(), c.files) << c.what;
    EXPECT_EQ(list.facts.serial, c.serial) << c.what;
    EXPECT_EQ(list.facts.fingerprinted, c.fingerprinted) << c.what;
  }
  std::string many = "PIXORRA SESSION 1\n";
  // All the lines name the same file, so this also shows that duplicates are counted one by one up
  // to the limit, and that the surplus is dropped without an error.
  for (int i = 0; i < 20; ++i) many += "FILE a.pix 1 0000000000000001\n";
  SessionList list;
  ASSERT_TRUE(parse_session_list(many.data(), many.size(), list));
  EXPECT_EQ(list.facts.files.size(), MOST_KEPT_FILES);
}
