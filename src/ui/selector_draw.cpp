// Drawing the file selector over its artwork: title, path and name lines,
// the file count and the 13 visible rows of the list.  While the cursor is
// on an entry listed by its 8.3 alias, the path line shows the host's own
// name of it instead, so the user sees which file the alias stands for.
#include <algorithm>
#include <cstring>
#include <string>
#include "gfx/primitives.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/font.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr uint8_t BAR_COLOUR = 15;
constexpr uint8_t CARET_INK = 255, CARET_SHADOW = 32;  // the colours of SCHRIFT.PIX's glyphs
constexpr int FIELD_PIXELS = 144;
constexpr int ENTRY_CHARS = 14;

// The text cut or padded with spaces to n characters.
std::string fitted(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

// A host name as the font can show it, cut in the middle to n characters so
// that its start and its extension stay in view.
std::string shown_long_name(const std::string& name, size_t n) {
  constexpr size_t TAIL = 6;
  std::string s = name;
  for (char& c : s) {
    if (c < 32 || c > 126) c = '?';
  }
  if (s.size() <= n || n < TAIL + 3) return s.substr(0, n);
  return s.substr(0, n - TAIL - 2) + ".." + s.substr(s.size() - TAIL);
}

// The path line: the path, or the long name of the aliased entry under the
// list's cursor.
std::string path_line(size_t n) {
  const int cursor = selector.list_cursor;
  if (selector.dialog_focus == DialogFocus::list && cursor >= 0 && cursor < static_cast<int>(selector.entries.size())) {
    const std::string& long_name = selector.entries[static_cast<size_t>(cursor)].long_name;
    if (!long_name.empty()) return fitted(shown_long_name(long_name, n), n);
  }
  return fitted(shortened_path(selector.path, n), n);
}

// The caret after the last character of the name field, as thin as a
// glyph's stroke, in the font's ink with its shadow.
void draw_caret(int x, int y) {
  fill_rect(x, y, x, y + 6, CARET_INK);
  fill_rect(x + 1, y + 1, x + 1, y + 7, CARET_SHADOW);
}

// Text on a colour-15 bar when highlighted, else on colour-0 cells.
void draw_field(int x, int y, int right, const std::string& text, bool highlighted) {
  if (highlighted) {
    fill_rect(x, y, right, y + 7, BAR_COLOUR);
    draw_text(ui_font, x, y, text.c_str());
  } else {
    draw_text_boxed(ui_font, x, y, text.c_str());
  }
}

void draw_file_list() {
  const bool list_focus = selector.dialog_focus == DialogFocus::list;
  for (int k = 0; k < visible_rows; ++k) {
    const int i = selector.list_top + k;
    if (i < 0 || i >= static_cast<int>(selector.entries.size())) break;
    const FileEntry& entry = selector.entries[static_cast<size_t>(i)];
    const int y = 60 + 8 * k;
    if (!is_file_entry(entry)) draw_text_boxed(ui_font, 86, y, "-");
    draw_field(92, y, 215, fitted(entry.name, ENTRY_CHARS), list_focus && i == selector.list_cursor);
  }
}
}  // namespace

std::string shortened_path(const std::string& path, size_t n) {
  if (path.size() <= n) return path;
  // A pattern of several kinds shows its first and that more follow, so
  // that the folder stays in view.
  const size_t last = path.rfind('\\');
  const size_t more = path.find(';', last == std::string::npos ? 0 : last);
  if (more != std::string::npos && more + 3 < path.size()) return shortened_path(path.substr(0, more) + ";..", n);
  if (n <= 3) return path.substr(path.size() - n);
  std::string tail = path.substr(path.size() - (n - 3));
  // From a backslash on, so that no name shows cut.
  const size_t slash = tail.find('\\');
  if (slash != std::string::npos) tail = tail.substr(slash);
  return "..." + tail;
}

void draw_selector() {
  put_block(screen.clip_left, screen.clip_top, selector.dialog_art);
  // Without a font there is no cell width, and no text is drawn.
  if (ui_font.cell_width > 0) {
    const size_t n = static_cast<size_t>(FIELD_PIXELS / ui_font.cell_width);
    draw_text_boxed(ui_font, 86, 22, selector.title);
    draw_text_boxed(ui_font, 86, 37, path_line(n).c_str());
    // A long name shows its end, where the typing goes on, and while it is
    // typed into, the caret after it.
    const std::string name = selector.name;
    const bool typing = selector.dialog_focus == DialogFocus::name_field;
    const size_t shown = typing && n > 0 ? n - 1 : n;
    draw_field(86, 45, 232, name.size() > shown ? fitted(name.substr(name.size() - shown), n) : fitted(name, n),
               typing);
    if (typing) draw_caret(86 + static_cast<int>(std::min(name.size(), shown)) * ui_font.cell_width, 45);
    // Three digits fit before " FILES"; a bigger count shows as "999+",
    // and " FILES" moves one cell to the right.
    const int count = file_entry_count(selector.entries);
    const bool fits = count <= 999;
    draw_text_boxed(ui_font, 86, 169, fits ? std::to_string(count).c_str() : "999+");
    draw_text_boxed(ui_font, fits ? 110 : 118, 169, " FILES");
    draw_file_list();
  }
  store_work(selector.saved_screen);
  draw_cursor();
  present();
}
