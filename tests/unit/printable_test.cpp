// Names on standard error: what would reach a terminal as a command (an
// escape sequence, a control character, a byte of no character, a mark that
// turns the text around) is shown as \xNN, everything printable as it is.
#include "machine/dos/printable.h"
#include <gtest/gtest.h>
#include <string>

TEST(Printable, ControlsAndBrokenBytesAreShownAsCodes) {
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"a plain DOS path", "C:\\PICS\\A B.PCX", "C:\\PICS\\A B.PCX"},
      {"an escape sequence", "\x1b[2Jx.pix", "\\x1B[2Jx.pix"},
      {"a line feed and a bell", "a\nb\a", "a\\x0Ab\\x07"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"UTF-8 letters stay", "Ern\xc3\xa9 \xe5\x9b\xbe.png", "Ern\xc3\xa9 \xe5\x9b\xbe.png"},
      {"a C1 control as UTF-8", "a\xc2\x9b" "2J", "a\\xC2\\x9B2J"},
      {"a lone continuation byte", "a\x9b", "a\\x9B"},
      {"a sequence cut short", "a\xe5\x9b", "a\\xE5\\x9B"},
      {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"the mark that turns text right to left", "a\xe2\x80\xae" "b", "a\\xE2\\x80\\xAEb"},
      {"an emoji stays", "\xf0\x9f\x8e\xa8", "\xf0\x9f\x8e\xa8"},
      {"a NUL inside", std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.what;
}
