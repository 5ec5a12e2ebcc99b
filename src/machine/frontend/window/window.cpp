// The window front end on SDL2 (see window.h): the window at a whole scale
// that fits the desktop, host events as BIOS keys, mouse-driver counts and
// latched button changes, the timer's thread for ticks that must come on
// time, and starting and stopping.  Built as a module of its own, so that a
// run without a window never loads SDL.
#include "machine/frontend/window/window.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include "machine/frontend/exit_hook.h"
#include "machine/frontend/frontend.h"
#include "machine/frontend/window/keymap.h"
#include "machine/pc/key_codes.h"

Window win;

int64_t window_now() {
  auto d = std::chrono::steady_clock::now() - win.start;
  return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

namespace {
// Host keys the window keeps for itself.
constexpr SDL_Keycode FULLSCREEN_KEY = SDLK_F11;
constexpr SDL_Keycode ASPECT_KEY = SDLK_F10;

// ---- The timer ---------------------------------------------------------------

void timer_thread() {
  std::unique_lock<std::mutex> lock(win.timer_mutex);
  while (!win.timer_quit) {
    if (!win.timer_on_time) {
      win.timer_wake.wait(lock);
      continue;
    }
    int64_t next = machine_next_tick_us();
    win.timer_wake.wait_until(lock, win.start + std::chrono::microseconds(next));
    if (win.timer_quit || !win.timer_on_time) continue;
    lock.unlock();
    machine_run_timer(window_now());
    lock.lock();
  }
}

void window_ticks_on_time(bool on_time) {
  {
    std::lock_guard<std::mutex> hold(win.timer_mutex);
    win.timer_on_time = on_time;
    if (on_time && !win.timer.joinable()) win.timer = std::thread(timer_thread);
  }
  win.timer_wake.notify_all();
}

void stop_timer_thread() {
  {
    std::lock_guard<std::mutex> hold(win.timer_mutex);
    win.timer_quit = true;
  }
  win.timer_wake.notify_all();
  if (win.timer.joinable()) win.timer.join();
}

// ---- Host events -------------------------------------------------------------

void close_window() {
  if (win.window != nullptr) SDL_DestroyWindow(win.window);
  win.window = nullptr;
  win.surface = nullptr;
}

// The window's close button is QUIT.
[[noreturn]] void quit_program() {
  machine_run_exit_hook();
  close_window();
  stop_timer_thread();
  SDL_Quit();
  std::fflush(stdout);
  std::exit(0);
}

void window_key(SDL_Keycode key) {
  if (key == FULLSCREEN_KEY) {
    win.fullscreen = !win.fullscreen;
    SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else {
    win.aspect = !win.aspect;
  }
  invalidate_surface();
}

void key_event(const SDL_KeyboardEvent& e, bool down) {
  const SDL_Keycode key = e.keysym.sym;
  if (key == FULLSCREEN_KEY || key == ASPECT_KEY) {
    if (down && !e.repeat) window_key(key);
    return;
  }
  if (e.keysym.sym == SDLK_LALT || e.keysym.sym == SDLK_RALT) {
    machine.shift_state = down ? (machine.shift_state | 0x08) : (machine.shift_state & ~0x08);
  }
  if (e.keysym.sym == SDLK_LCTRL || e.keysym.sym == SDLK_RCTRL) {
    // Held while either Ctrl key is.
    const bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    machine.shift_state = ctrl ? (machine.shift_state | 0x04) : (machine.shift_state & ~0x04);
  }
  win.text_to_swallow = 0;
  if (machine_keyboard_hooked()) {
    int scan = pc_scan_code(e.keysym.scancode);
    if (scan == 0 || (down && e.repeat)) return;
    if (scan >= 128) machine_keyboard_irq(0xE0);
    machine_keyboard_irq(static_cast<uint8_t>((scan & 0x7F) | (down ? 0 : 0x80)));
    return;
  }
  if (!down || typed_as_text(key, e.keysym.mod)) return;  // the character comes as text
  uint16_t word = bios_key_word(key, e.keysym.mod);
  if (word == 0) return;
  machine_push_key(word);
  // A keypad key gives its character itself; the text that follows is the same.
  int character = word & 0xFF;
  if (character >= 32 && character < 127) win.text_to_swallow = character;
}

// Typed text, in the host's keyboard layout: each ASCII character with the
// scan code of the US key that gives it.  With Ctrl or the left Alt held the
// key itself gave its code; other characters have no code page here.
void text_event(const char* text) {
  if (machine_keyboard_hooked()) return;
  SDL_Keymod mods = SDL_GetModState();
  if ((mods & (KMOD_LALT | KMOD_CTRL)) != 0) return;
  for (const char* p = text; *p != '\0'; ++p) {
    int c = static_cast<unsigned char>(*p);
    if (c == win.text_to_swallow) {
      win.text_to_swallow = 0;
      continue;
    }
    uint16_t word = bios_word_of_character(c);
    if (word != 0) machine_push_key(word);
  }
  win.text_to_swallow = 0;
}

void set_host_pointer(int wx, int wy) {
  window_to_screen(wx, wy, &win.host_x, &win.host_y);
  win.pointer_on_screen = on_screen(win.host_x, win.host_y);
  win.pointer_inside = true;
}

int button_bit(uint8_t b) {
  if (b == SDL_BUTTON_LEFT) return 1;
  if (b == SDL_BUTTON_RIGHT) return 2;
  if (b == SDL_BUTTON_MIDDLE) return 4;
  return 0;
}

void window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_LEAVE: win.pointer_inside = false; break;
    case SDL_WINDOWEVENT_ENTER: win.pointer_inside = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      machine_mouse_buttons(0);
      machine.shift_state &= ~0x0C;  // Alt and Ctrl
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: window_resized(e.data1, e.data2); break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (win.surface != nullptr) SDL_UpdateWindowSurface(win.window);
      break;
    default: break;
  }
}
}  // namespace

void handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_program();
    case SDL_KEYDOWN: key_event(e.key, true); break;
    case SDL_KEYUP: key_event(e.key, false); break;
    case SDL_TEXTINPUT: text_event(e.text.text); break;
    case SDL_MOUSEMOTION: set_host_pointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
      set_host_pointer(e.button.x, e.button.y);
      machine_mouse_buttons(machine.mouse_buttons | button_bit(e.button.button));
      break;
    case SDL_MOUSEBUTTONUP: machine_mouse_buttons(machine.mouse_buttons & ~button_bit(e.button.button)); break;
    case SDL_MOUSEWHEEL:
      // SDL counts away from the user; the driver towards.
      machine_mouse_wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y);
      break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    default: break;
  }
}

namespace {
// The program moved its pointer: the host's follows.
void window_pointer_moved(int x, int y) {
  if (win.pointer_inside && win.window != nullptr) {
    int wx = 0, wy = 0;
    screen_to_window(x, y, &wx, &wy);
    SDL_WarpMouseInWindow(win.window, wx, wy);
  }
  win.host_x = win.read_x = x;
  win.host_y = win.read_y = y;
}

// The machine's clock starts at the host's local time of day.
void set_clock_from_host() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  machine_set_time_of_day(((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 100);
}

bool fail(const char* what) {
  std::fprintf(stderr, "pixorra: cannot open the window: %s: %s\n", what, SDL_GetError());
  if (win.window != nullptr) SDL_DestroyWindow(win.window);
  win.window = nullptr;
  SDL_Quit();
  return false;
}

// With its frame known once it is shown, the window shrinks to a scale
// whose framed size fits the desktop's usable area.
void fit_the_frame(int scale, const SDL_Rect& usable) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(win.window, &top, &left, &bottom, &right) != 0) return;
  int fits = scale_that_fits(usable.w, usable.h, left + right, top + bottom);
  if (fits >= scale) return;
  SDL_SetWindowSize(win.window, WINDOW_UNIT_WIDTH * fits, WINDOW_UNIT_HEIGHT * fits);
  SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}
}  // namespace

namespace {
// Cuts the window's sleep short: any event ends SDL's wait.
void wake_window() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}
}  // namespace

extern "C" bool pixorra_window_start(const WindowOptions* options) {
  machine_reset();
  // The display's frames start with the first frame the program shows: the
  // palettes and modes it sets up before that wait for no retrace.
  machine.frames_running = false;
  set_clock_from_host();
  // No renderer: the window's own surface takes the scaled pixels, so that
  // nothing starts OpenGL (under Xvfb Mesa runs a thread per core).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Without a session bus SDL's D-Bus client would start one (dbus-launch)
  // and leave it running; the program needs none.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // The display named, and no other: without this SDL goes on to drivers
  // that open no window (KMSDRM, offscreen) when the display cannot be reached.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen == nullptr || chosen[0] == '\0') {
    const char* x11 = std::getenv("DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 != nullptr && x11[0] != '\0' ? "x11" : "wayland");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
  SDL_Rect usable{0, 0, WINDOW_UNIT_WIDTH, WINDOW_UNIT_HEIGHT};
  bool usable_known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  int scale = options->scale;
  if (scale == 0) scale = usable_known ? scale_that_fits(usable.w, usable.h, 0, 0) : 1;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (options->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  win.window = SDL_CreateWindow("Pixorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                WINDOW_UNIT_WIDTH * scale, WINDOW_UNIT_HEIGHT * scale, flags);
  if (win.window == nullptr) return fail("SDL_CreateWindow");
  SDL_ShowWindow(win.window);
  if (options->scale == 0 && usable_known) fit_the_frame(scale, usable);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  win.fullscreen = options->fullscreen;
  win.aspect = options->aspect;
  win.surface = nullptr;
  win.layout_valid = false;
  win.min_width = win.min_height = 0;
  win.size_corrections = 0;
  win.read_x = win.read_y = NOT_READ;
  win.start = std::chrono::steady_clock::now();
  win.delay_end_us = -DELAY_CHAIN_US;  // no delay yet: the first one starts afresh
  frontend = Frontend{window_now,           window_query,         window_delay, window_wait_until,
                      window_pointer_moved, window_ticks_on_time};
  machine_set_signal_waker(wake_window);
  return true;
}

extern "C" void pixorra_window_stop() {
  machine_set_signal_waker(nullptr);
  if (win.window == nullptr) return;
  close_window();
  stop_timer_thread();
  SDL_Quit();
}
