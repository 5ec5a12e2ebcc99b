// The kept session's list of names, directories and the current slot: what
// is written reads back the same, awkward characters included, and a
// damaged or hostile list gives what it holds soundly and nothing else.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "app/session_list.h"

TEST(SessionList, ReadsBackWhatWasWrittenWithAwkwardCharacters) {
  Workspace w{};
  w.current_slot = 3;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    std::snprintf(w.slots[i].name, sizeof w.slots[i].name, "PIC%d.PIX", i);
    std::snprintf(w.slots[i].directory, sizeof w.slots[i].directory, "C:\\A B\\%d", i);
  }
  // A line feed or carriage return written as it is would end the line early, and a bare percent
  // sign could be taken for the start of an escape.
  std::strcpy(w.slots[1].directory, "C:\\50%\nNEXT\rLINE\x01");
  // If the percent sign were not escaped on writing, %41 would read back as the letter A and the
  // name would become "A.PIX".
  std::strcpy(w.slots[2].name, "%41.PIX");
  // 1023 characters and the closing NUL are the longest directory the list accepts; the next test
  // shows one more being refused.
  std::memset(w.slots[4].directory, 'D', 1023);
  w.slots[4].directory[1023] = '\0';

  const std::string text = format_session_list(w);
  SessionList list;
  ASSERT_TRUE(parse_session_list(text.data(), text.size(), list));
  EXPECT_EQ(list.current_slot, 3);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    EXPECT_TRUE(list.named[i] && list.placed[i]) << i;
    EXPECT_STREQ(list.names[i], w.slots[i].name) << i;
    EXPECT_STREQ(list.directories[i], w.slots[i].directory) << i;
  }
}

// Slots are numbered from 1 in the text and from 0 in the list, so "CURRENT 5" gives 4 and slot 1
// is index 0. A wrong heading rejects the whole text, while a bad line below a good heading is
// dropped alone and the parse still succeeds. A value that is too long is dropped whole, not cut.
// "DIRECTORY 1 " with nothing behind the blank is an empty directory, but "NAME 1" without the
// blank gives no name.
TEST(SessionList, DamagedListsGiveWhatTheyHoldSoundly) {
  // One case keeps a pointer into this string, so it has to outlive the table.
  const std::string d1023(1023, 'D');
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    int current;
    const char* name1;       // nullptr: no name read for slot 1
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
    // Each case gets its own list, so nothing read by the one before can show through.
    SessionList list;
    EXPECT_EQ(parse_session_list(c.text.data(), c.text.size(), list), c.ok) << c.what;
    EXPECT_EQ(list.current_slot, c.current) << c.what;
    // The flag tells "not read" from "read as empty"; the strings are compared only where one is
    // expected, as a null pointer must not reach EXPECT_STREQ.
    EXPECT_EQ(list.named[0], c.name1 != nullptr) << c.what;
    if (c.name1 != nullptr) {
      EXPECT_STREQ(list.names[0], c.name1) << c.what;
    }
    EXPECT_EQ(list.placed[0], c.directory1 != nullptr) << c.what;
    if (c.directory1 != nullptr) {
      EXPECT_STREQ(list.directories[0], c.directory1) << c.what;
    }
  }
}
