// The script front end: no window; input comes from a script, time is
// virtual and moves only by the program's own waiting and polling, and
// screenshots go to PNG files.  Every input or timing query costs 1 ms of
// virtual time, a delay its length, a retrace wait runs to the retrace.
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "machine/frontend/exit_hook.h"
#include "machine/frontend/frontend.h"
#include "machine/pc/pc.h"
#include "machine/pc/screen_image.h"

namespace {

enum class Step { MouseTo, Move, Press, Release, Wheel, Key, AltDown, AltUp, Hold, Unhold, Wait, Shot };

// One step of the script; each kind of step has a field of its own.
struct Line {
  Step step = Step::Wait;
  int x = 0, y = 0;   // MouseTo: the work-buffer pixel; Move: the motion in pixels
  int buttons = 0;    // Press: bit 0 left, 1 right, 2 middle
  int notches = 0;    // Wheel: +1 down (towards the user), -1 up
  uint16_t key = 0;   // Key: the BIOS key word (scan code << 8 | character)
  int held = 0;       // Hold, Unhold: the index in the held-key table
  int ms = 0;         // Wait: milliseconds of virtual time
  std::string file;   // Shot: the PNG file
  int number = 0;     // the line of the script it came from
};

Line make_line(Step step) {
  Line l;
  l.step = step;
  return l;
}

constexpr int64_t QUERY_COST_US = 1000;
constexpr int STALE_QUERIES = 100000;  // unless machine_script_patience says otherwise

struct Script {
  std::vector<Line> lines;
  size_t next = 0;        // the line the script stands at
  bool started = false;   // that line has been reached (key pushed, wait begun)
  uint64_t key_serial = 0;
  int64_t wait_until = 0;
  int stale = 0;          // queries since the line was reached without a taker
  int64_t clock_us = 0;
  int patience = STALE_QUERIES;  // queries a pending mouse line or key waits for a taker
  int ctrl_keys = 0;             // the Ctrl keys held: bit 0 left, bit 1 right
};

Script script;

struct KeyName {
  const char* name;
  uint16_t word;
};

const KeyName KEY_NAMES[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B},  {"Tab", 0x0F09},   {"Backspace", 0x0E08},
    {"Space", 0x3920}, {"Up", 0x4800},   {"Down", 0x5000},  {"Left", 0x4B00},
    {"Right", 0x4D00}, {"Home", 0x4700}, {"End", 0x4F00},   {"PgUp", 0x4900},
    {"PgDn", 0x5100},  {"Ins", 0x5200},  {"Del", 0x5300},   {"F1", 0x3B00},
    {"F2", 0x3C00},    {"F3", 0x3D00},   {"F4", 0x3E00},    {"F5", 0x3F00},
    {"F6", 0x4000},    {"F7", 0x4100},   {"F8", 0x4200},    {"F9", 0x4300},
    {"F10", 0x4400},   {"F11", 0x8500},  {"F12", 0x8600},
};

struct HoldName {
  const char* name;
  int index;
};

constexpr int LEFT_CTRL = 29, RIGHT_CTRL = 157;
const HoldName HOLD_NAMES[] = {{"Esc", 1}, {"Space", 57}, {"Enter", 28}, {"LCtrl", LEFT_CTRL}, {"RCtrl", RIGHT_CTRL}};

bool parse_int(const std::string& text, long low, long high, int* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

uint16_t printable_key(unsigned char c) { return c; }

bool parse_key(const std::string& k, uint16_t* word) {
  if (k.size() == 1 && k[0] > 32 && k[0] < 127) {
    *word = printable_key(static_cast<unsigned char>(k[0]));
    return true;
  }
  for (const KeyName& n : KEY_NAMES) {
    if (k == n.name) {
      *word = n.word;
      return true;
    }
  }
  return false;
}

bool parse_hold(const std::string& k, int* index) {
  for (const HoldName& n : HOLD_NAMES) {
    if (k == n.name) {
      *index = n.index;
      return true;
    }
  }
  return parse_int(k, 0, 255, index);
}

bool parse_buttons(const std::string& b, int* mask) {
  if (b == "left") *mask = 1;
  else if (b == "right") *mask = 2;
  else if (b == "both") *mask = 3;
  else if (b == "middle") *mask = 4;
  else return false;
  return true;
}

// Parses one line into steps; an error message otherwise.
std::string parse_line(const std::string& raw, std::vector<Line>& out) {
  std::istringstream in(raw);
  std::string command;
  in >> command;
  std::vector<std::string> args;
  for (std::string a; in >> a;) args.push_back(a);
  auto coords = [&](Step step, long low) -> std::string {
    Line l = make_line(step);
    if (args.size() != 2 || !parse_int(args[0], low, 32767, &l.x) || !parse_int(args[1], low, 32767, &l.y))
      return "bad coordinates";
    out.push_back(l);
    return "";
  };
  if (command == "mouse") return coords(Step::MouseTo, -32768);
  if (command == "move") return coords(Step::Move, -32768);
  if (command == "press") {
    Line l = make_line(Step::Press);
    if (args.size() != 1 || !parse_buttons(args[0], &l.buttons)) return "bad button";
    out.push_back(l);
    return "";
  }
  if (command == "wheel") {
    Line l = make_line(Step::Wheel);
    if (args.size() != 1 || (args[0] != "up" && args[0] != "down")) return "wheel takes up or down";
    l.notches = args[0] == "down" ? 1 : -1;
    out.push_back(l);
    return "";
  }
  if (command == "release") {
    if (!args.empty()) return "release takes no argument";
    out.push_back(make_line(Step::Release));
    return "";
  }
  if (command == "click") {
    int mask = 0;
    if ((args.size() != 1 && args.size() != 3) || !parse_buttons(args[0], &mask) || mask > 2)
      return "bad click";
    if (args.size() == 3) {
      Line m = make_line(Step::MouseTo);
      if (!parse_int(args[1], -32768, 32767, &m.x) || !parse_int(args[2], -32768, 32767, &m.y))
        return "bad coordinates";
      out.push_back(m);
    }
    Line p = make_line(Step::Press);
    p.buttons = mask;
    out.push_back(p);
    out.push_back(make_line(Step::Release));
    return "";
  }
  if (command == "key") {
    Line l = make_line(Step::Key);
    uint16_t word = 0;
    if (args.size() != 1 || !parse_key(args[0], &word)) return "unknown key";
    l.key = word;
    out.push_back(l);
    return "";
  }
  if (command == "code" || command == "ext") {
    Line l = make_line(Step::Key);
    int n = 0;
    if (args.size() != 1 || !parse_int(args[0], 0, 255, &n)) return "bad number";
    l.key = static_cast<uint16_t>(command == "code" ? n : n << 8);
    out.push_back(l);
    return "";
  }
  if (command == "type") {
    size_t at = raw.find("type") + 4;
    if (at < raw.size() && raw[at] == ' ') ++at;
    std::string text = raw.substr(at);
    if (text.empty()) return "nothing to type";
    for (unsigned char c : text) {
      if (c < 32 || c > 126) return "not a printable character";
      Line l = make_line(Step::Key);
      l.key = c == ' ' ? 0x3920 : printable_key(c);
      out.push_back(l);
    }
    return "";
  }
  if (command == "alt") {
    if (args.size() != 1 || (args[0] != "down" && args[0] != "up")) return "alt takes down or up";
    out.push_back(make_line(args[0] == "down" ? Step::AltDown : Step::AltUp));
    return "";
  }
  if (command == "hold" || command == "unhold") {
    Line l = make_line(command == "hold" ? Step::Hold : Step::Unhold);
    if (args.size() != 1 || !parse_hold(args[0], &l.held)) return "unknown key";
    out.push_back(l);
    return "";
  }
  if (command == "wait") {
    Line l = make_line(Step::Wait);
    if (args.size() != 1 || !parse_int(args[0], 0, 100000000, &l.ms)) return "bad number";
    out.push_back(l);
    return "";
  }
  if (command == "shot") {
    if (args.size() != 1) return "shot takes a file name";
    Line l = make_line(Step::Shot);
    l.file = args[0];
    out.push_back(l);
    return "";
  }
  return "unknown command '" + command + "'";
}

bool parse_script(std::istream& in) {
  script = Script{};
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    raw = raw.substr(first);
    const size_t before = script.lines.size();
    std::string error = parse_line(raw, script.lines);
    for (size_t i = before; i < script.lines.size(); ++i) script.lines[i].number = number;
    if (!error.empty()) {
      std::fprintf(stderr, "pixorra: script line %d: %s\n", number, error.c_str());
      return false;
    }
  }
  return true;
}

// ---- Carrying the script out -------------------------------------------------

void send_scan(int index, bool release) {
  if (index >= 128) machine_keyboard_irq(0xE0);
  machine_keyboard_irq(static_cast<uint8_t>((index & 0x7F) | (release ? 0x80 : 0)));
}

// A Ctrl key held or let go is in the BIOS shift state too (bit 2, while
// either is held), as the keyboard BIOS keeps it.
void hold_ctrl(int index, bool held) {
  const int bit = index == LEFT_CTRL ? 1 : index == RIGHT_CTRL ? 2 : 0;
  if (bit == 0) return;
  script.ctrl_keys = held ? script.ctrl_keys | bit : script.ctrl_keys & ~bit;
  machine.shift_state = script.ctrl_keys != 0 ? machine.shift_state | 0x04 : machine.shift_state & ~0x04;
}

void apply_mouse(const Line& l) {
  switch (l.step) {
    case Step::MouseTo:
      machine.mouse_x += 2 * (l.x - machine.hint_x);
      machine.mouse_y += l.y - machine.hint_y;
      machine.hint_x = l.x;  // until the program says otherwise
      machine.hint_y = l.y;
      break;
    case Step::Move:
      machine.mouse_x += 2 * l.x;
      machine.mouse_y += l.y;
      break;
    case Step::Press: machine.mouse_buttons = l.buttons; break;
    case Step::Wheel: machine_mouse_wheel(l.notches); break;
    default: machine.mouse_buttons = 0; break;
  }
}

bool is_mouse_step(Step s) {
  return s == Step::MouseTo || s == Step::Move || s == Step::Press || s == Step::Release || s == Step::Wheel;
}

void take_shot(const Line& l) {
  static ScreenImage image;
  capture_screen(image);
  if (!write_png(l.file.c_str(), image)) std::fprintf(stderr, "pixorra: shot: cannot write %s\n", l.file.c_str());
}

void apply_immediate(const Line& l) {
  switch (l.step) {
    case Step::AltDown: machine.shift_state |= 0x08; break;
    case Step::AltUp: machine.shift_state &= ~0x08; break;
    case Step::Hold:
    case Step::Unhold:
      send_scan(l.held, l.step == Step::Unhold);
      hold_ctrl(l.held, l.step == Step::Hold);
      break;
    default: take_shot(l); break;
  }
}

void go_on() {
  ++script.next;
  script.started = false;
  script.stale = 0;
}

void advance_clock(int64_t to) {
  if (to > script.clock_us) script.clock_us = to;
  machine_run_timer(script.clock_us);
}

// Retires the current line if it is done, then reaches lines until one needs
// a taker.
void run_script(Query q) {
  if (script.next < script.lines.size() && script.started) {
    const Line& l = script.lines[script.next];
    if ((l.step == Step::Key && machine.keys_read > script.key_serial) ||
        (l.step == Step::Wait && script.clock_us >= script.wait_until)) {
      go_on();
    }
  }
  for (;;) {
    if (script.next >= script.lines.size()) {
      if (is_input_query(q)) {
        machine_run_exit_hook();
        std::fprintf(stderr, "pixorra: script ended\n");
        std::fflush(stdout);
        std::exit(3);
      }
      return;
    }
    const Line& l = script.lines[script.next];
    if (l.step == Step::Wait) {
      if (!script.started) {
        script.started = true;
        script.wait_until = script.clock_us + int64_t{l.ms} * 1000;
      }
      if (script.clock_us < script.wait_until) return;
      go_on();
      continue;
    }
    if (l.step == Step::Key) {
      if (!script.started) {
        script.started = true;
        script.key_serial = machine.keys_read + machine.keys.size();
        machine_push_key(l.key);
      }
      if (++script.stale >= script.patience) go_on();
      return;
    }
    if (is_mouse_step(l.step)) {
      if (q == Query::Mouse || ++script.stale >= script.patience) {
        apply_mouse(l);
        go_on();
      }
      return;
    }
    apply_immediate(l);
    go_on();
  }
}

// ---- The watchdog ------------------------------------------------------------
// A run that makes no input query for `seconds` of real time is taken to
// hang: the line the script stands at goes to standard error and the
// program aborts where it is (SIGABRT on the one thread the script front
// end runs, so a sanitizer shows the place).
struct Watchdog {
  std::atomic<uint64_t> input_queries{0};
  std::atomic<int> line{0};
  int seconds = 0;
  uint64_t seen = 0;
  int quiet = 0;
};
Watchdog watchdog;

// Appends the decimal digits of n; for the signal handler, which may not printf.
size_t put_number(char* out, size_t at, long n) {
  char digits[24];
  size_t k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && k < sizeof digits);
  while (k > 0) out[at++] = digits[--k];
  return at;
}

size_t put_text(char* out, size_t at, const char* text) {
  while (*text != '\0') out[at++] = *text++;
  return at;
}

void on_watchdog_alarm(int) {
  const uint64_t queries = watchdog.input_queries.load(std::memory_order_relaxed);
  if (queries != watchdog.seen) {
    watchdog.seen = queries;
    watchdog.quiet = 0;
    return;
  }
  if (++watchdog.quiet < watchdog.seconds) return;
  char message[128];
  size_t n = put_text(message, 0, "script: no input query for ");
  n = put_number(message, n, watchdog.seconds);
  n = put_text(message, n, " s, at line ");
  n = put_number(message, n, watchdog.line.load(std::memory_order_relaxed));
  n = put_text(message, n, "\n");
  const ssize_t written = write(STDERR_FILENO, message, n);
  (void)written;
  abort();
}

int64_t script_now() { return script.clock_us; }

void script_query(Query q) {
  advance_clock(script.clock_us + QUERY_COST_US);
  if (is_input_query(q)) {
    watchdog.input_queries.fetch_add(1, std::memory_order_relaxed);
    if (script.next < script.lines.size()) {
      watchdog.line.store(script.lines[script.next].number, std::memory_order_relaxed);
    }
  }
  run_script(q);
}

void script_delay(int ms) {
  advance_clock(script.clock_us + int64_t{ms} * 1000);
  run_script(Query::Idle);
}

void script_wait_until(int64_t t) {
  advance_clock(t);
  run_script(Query::Retrace);
}

void script_pointer_moved(int, int) {}

// Virtual time: every tick fires as the clock passes it anyway.
void script_ticks_on_time(bool) {}

}  // namespace

bool machine_load_script(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "pixorra: script: cannot read %s\n", path);
    return false;
  }
  return parse_script(in);
}

bool machine_load_script_text(const char* text) {
  std::istringstream in(text);
  return parse_script(in);
}

void machine_script_patience(int queries) { script.patience = queries; }

void machine_script_watchdog(int seconds) {
  watchdog.seconds = seconds;
  struct sigaction action = {};
  action.sa_handler = on_watchdog_alarm;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  const itimerval every_second{{1, 0}, {1, 0}};
  setitimer(ITIMER_REAL, &every_second, nullptr);
}

void machine_start_script() {
  machine_reset();
  script.clock_us = 0;
  frontend = Frontend{script_now,        script_query,        script_delay,
                      script_wait_until, script_pointer_moved, script_ticks_on_time};
}
