// SAVE GETBLOCKS: the user picks a text file and marks rectangles on the
// current picture; the file is rewritten with a header, the count, its old
// entries and the new ones, every line ending in CR LF.
#include "export/block_list.h"
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include "files/picture/picture.h"
#include "files/picture/save_failure.h"
#include "paint/tools.h"
#include "state/workspace.h"
#include "ui/file_selector.h"
#include "ui/panel.h"
#include "video/display.h"

namespace {
constexpr char HEADER[] = "File saved by Pixorra Save-Blocks!\r\n";
constexpr char SEPARATOR[] = "#####\r\n";

// The selector's starting path from the slot's directory; false when the
// directory leaves no room for the pattern.
bool start_from_slot(const PictureSlot& slot, char* path) {
  return selector_start_path(slot.directory, "*.TXT", path);
}

bool write_text(DosFile* out, const std::string& text) {
  return write_bytes(out, text.data(), text.size());
}

bool write_rect(DosFile* out, const BlockRect& r) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%d, %d - %d, %d\r\n", r.x1, r.y1, r.x2, r.y2);
  return write_bytes(out, line, static_cast<size_t>(n));
}

// The entry count line 2 states; 0 when it has no leading number or a negative one.
int stated_count(const std::string& line) {
  const char* p = line.c_str();
  int value = 0;
  return scan_list_number(p, value) && value > 0 ? value : 0;
}

// Reads the two header lines; false when the file has fewer.
bool skip_header(DosFile* in) {
  std::string line;
  return read_list_line(in, line) && read_list_line(in, line);
}

// Copies up to limit complete entries (separator, name and rectangle lines)
// from in, standing after its header, to out; with out nullptr it only counts
// them.  The number of entries; ok becomes false when a write fails.
int copy_old_entries(DosFile* in, DosFile* out, int limit, bool& ok) {
  std::string separator, name, rect_line;
  int copied = 0;
  while (copied < limit && read_list_line(in, separator) && read_list_line(in, name) &&
         read_list_line(in, rect_line)) {
    if (out != nullptr) {
      BlockRect rect;
      scan_list_rect(rect_line.c_str(), rect);
      ok = ok && write_text(out, SEPARATOR) && write_text(out, name) && write_rect(out, rect);
    }
    ++copied;
  }
  return copied;
}

// How many entries the old file holds: as many as line 2 states, as far as
// they are there.  Leaves in after its header.
int count_old_entries(DosFile* in) {
  std::string first, second;
  if (!read_list_line(in, first) || !read_list_line(in, second)) return 0;
  bool ok = true;
  const int available = copy_old_entries(in, nullptr, stated_count(second), ok);
  return dos_seek(in, 0, 0) == 0 && skip_header(in) ? available : 0;
}

// Writes the whole list into out; true when every write succeeded.
bool write_entries(DosFile* out, DosFile* old, const char* picture_name, const BlockRect* rects,
                   int count) {
  const int old_count = old != nullptr ? count_old_entries(old) : 0;
  char line[48];
  std::snprintf(line, sizeof line, "%lld, 1\r\n", static_cast<long long>(old_count) + count);
  bool ok = write_text(out, HEADER) && write_text(out, line);
  if (old != nullptr && copy_old_entries(old, out, old_count, ok) != old_count) return false;
  const std::string name_line = std::string(SEPARATOR) + picture_name + "\r\n";
  for (int i = 0; ok && i < count; ++i) {
    ok = write_text(out, name_line) && write_rect(out, rects[i]);
  }
  return ok;
}
}  // namespace

bool read_list_line(DosFile* file, std::string& line) {
  line.clear();
  bool any = false, cr = false, ended = false;
  uint8_t c = 0;
  while (dos_read(&c, 1, 1, file) == 1) {
    any = true;
    if (c == '\n') {
      ended = true;
      break;
    }
    // A CR counts as the line end only right before the LF.
    if (cr && line.size() < BLOCK_LIST_LINE_CHARS) line += '\r';
    cr = c == '\r';
    if (!cr && line.size() < BLOCK_LIST_LINE_CHARS) line += static_cast<char>(c);
  }
  if (ended) {
    line += cr ? "\r\n" : "\n";
  } else if (cr && line.size() < BLOCK_LIST_LINE_CHARS) {
    line += '\r';
  }
  return any;
}

bool scan_list_number(const char*& p, int& value) {
  const char* q = p;
  while (std::isspace(static_cast<unsigned char>(*q))) ++q;
  const bool negative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  long long n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) {
    if (n <= INT_MAX) n = n * 10 + (*q - '0');
  }
  if (negative) n = -n;
  value = static_cast<int>(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n);
  p = q;
  return true;
}

int scan_list_rect(const char* line, BlockRect& rect) {
  rect = BlockRect{0, 0, 0, 0};
  int* const values[4] = {&rect.x1, &rect.y1, &rect.x2, &rect.y2};
  // What must stand before each number: nothing, ",", "-", ",".
  const char before[4] = {'\0', ',', '-', ','};
  const char* p = line;
  for (int i = 0; i < 4; ++i) {
    if (before[i] != '\0') {
      while (std::isspace(static_cast<unsigned char>(*p))) ++p;
      if (*p != before[i]) return i;
      ++p;
    }
    if (!scan_list_number(p, *values[i])) return i;
  }
  return 4;
}

SaveError finish_block_list(DosSave* save, const char* file, const char* picture_name, const BlockRect* rects,
                            int count) {
  DosFile* old = dos_open(file, "rb");
  const bool ok = write_entries(dos_save_file(save), old, picture_name, rects, count);
  if (old != nullptr) dos_close(old);
  return dos_save_finish(save, ok);
}

SaveError write_block_list(const char* file, const char* picture_name, const BlockRect* rects, int count) {
  SaveError error = SaveError::none;
  DosSave* save = dos_save_begin(file, SaveLinks::follow, &error);
  return save != nullptr ? finish_block_list(save, file, picture_name, rects, count) : error;
}

void save_block_list() {
  PictureSlot& slot = current_picture();
  char path[SELECTOR_PATH_BYTES];
  char name[SELECTOR_NAME_BYTES] = "";
  if (!start_from_slot(slot, path)) return;
  if (!file_selector("- SAVE INFODATATXT -", path, name)) return;
  // A file that cannot be saved (read-only, no such folder) is said before
  // anything is marked.
  SaveError error = SaveError::none;
  DosSave* save = dos_save_begin(name, SaveLinks::follow, &error);
  if (save != nullptr) {
    load_work(slot.pixels);
    set_palette(slot.palette);
    present();
    BlockRect rects[MAX_BLOCK_RECTS];
    int count = 0;
    while (count < MAX_BLOCK_RECTS && select_rect(rects[count].x1, rects[count].y1, rects[count].x2, rects[count].y2)) {
      ++count;
    }
    error = finish_block_list(save, name, slot.name, rects, count);
  }
  if (error == SaveError::none) return;
  panel.notice = save_notice(error);
  tell_save_failure(name, error);
}
