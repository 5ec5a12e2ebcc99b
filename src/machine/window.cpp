// The window front end on SDL2: video memory through the DAC in a scaled,
// resizable window, host input as BIOS keys and mouse-driver counts, the
// interval timer in a thread of its own.  A query that finds nothing new
// sleeps until the next host event, tick or retrace, so that an idle program
// costs next to nothing.
#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <ctime>
#include "machine/dos.h"
#include "machine/exit_hook.h"
#include "machine/frontend.h"
#include "machine/keymap.h"
#include "machine/screen_image.h"
#include "machine/state.h"

namespace {

// The front end's whole state. timer_thread itself reads only timer_running, which is atomic for
// that reason, and start, which is set before the thread begins.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_width = 0, texture_height = 0;
  bool fullscreen = false;

  std::chrono::steady_clock::time_point start;
  std::thread timer;
  std::atomic<bool> timer_running{false};

  // The screen as last shown.
  uint8_t shown[VRAM_BYTES] = {};
  // Together with mode -1 and force_redraw this makes the first comparison fail, so that the first
  // refresh draws.
  uint32_t shown_dac = 0xFFFFFFFF;
  int shown_mode = -1;
  bool force_redraw = true;
  int64_t next_refresh_us = 0;
  ScreenImage image;
  uint32_t argb[SCREEN_MAX_WIDTH * SCREEN_MAX_HEIGHT];

  // The host pointer in work-buffer pixels, and what the last read saw.
  int host_x = 0, host_y = 0;
  bool pointer_inside = false;
  int host_buttons = 0;
  // No real position or button state is -1, so the first read counts as a change.
  int read_x = -1, read_y = -1, read_buttons = -1;

  // Queries in a row that found nothing; window_query sleeps on the second.
  int idle_streak = 0;
  bool ticks_wanted = false;  // the program read the tick count since the last sleep
  int64_t last_pump_us = -1000000;
};

Window win;

// Microseconds since win.start, by a clock that does not jump when the host's time of day is set.
int64_t window_now() {
  auto d = std::chrono::steady_clock::now() - win.start;
  return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

constexpr int64_t PUMP_INTERVAL_US = 1000;

int64_t next_frame_us(int64_t t) { return retrace_frame_start(retrace_frame_of(t) + 1); }

// ---- Showing the screen ------------------------------------------------------

bool screen_changed(int bytes) {
  // The cheap tests come first; the memory comparison runs only when mode and DAC are unchanged.
  return win.force_redraw || machine.video_mode != win.shown_mode ||
         machine.dac_version != win.shown_dac ||
         (machine.video_mode != 3 && std::memcmp(win.shown, machine.vram, bytes) != 0) ||
         machine.video_mode == 3;
}

// Draws only when something differs from the last picture. win.shown holds rendered pixels in text
// mode and raw video memory in the other modes, so its contents mean something only together with
// shown_mode.
void show_screen() {
  int w = 0, h = 0;
  screen_size(&w, &h);
  int bytes = w * h;
  if (machine.video_mode == 3) {
    // The text page is small; compare its rendering instead.
    capture_screen(win.image);
    // Without the mode test, bytes kept from a graphics mode would be compared with rendered text.
    // The DAC needs no test here, since text colours come from a fixed table.
    if (!win.force_redraw && win.shown_mode == 3 && std::memcmp(win.shown, win.image.pixels, bytes) == 0)
      return;
    std::memcpy(win.shown, win.image.pixels, bytes);
  } else {
    if (!screen_changed(bytes)) return;
    capture_screen(win.image);
    std::memcpy(win.shown, machine.vram, bytes);
  }
  win.shown_mode = machine.video_mode;
  win.shown_dac = machine.dac_version;
  win.force_redraw = false;

  if (w != win.texture_width || h != win.texture_height) {
    if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
    win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, w, h);
    win.texture_width = w;
    win.texture_height = h;
    // With a logical size SDL scales the picture to the window and reports mouse events in the
    // picture's own pixels, which is what host_x and host_y hold.
    SDL_RenderSetLogicalSize(win.renderer, w, h);
  }
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    lut[i] = 0xFF000000u | (uint32_t{win.image.palette[i][0]} << 16) |
             (uint32_t{win.image.palette[i][1]} << 8) | win.image.palette[i][2];
  }
  for (int i = 0; i < bytes; ++i) win.argb[i] = lut[win.image.pixels[i]];
  SDL_UpdateTexture(win.texture, nullptr, win.argb, w * 4);
  SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
  SDL_RenderClear(win.renderer);
  SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
  SDL_RenderPresent(win.renderer);
}

void refresh_if_due() {
  int64_t now = window_now();
  if (now < win.next_refresh_us) return;
  // Moving the deadline on before drawing limits the comparison to one per frame, however often
  // queries call this.
  win.next_refresh_us = next_frame_us(now);
  show_screen();
}

// ---- Host events -------------------------------------------------------------

void quit_program() {
  // The hook runs while window and timer are still up. The flag must fall before the join, or the
  // thread would never end; the join must precede exit, because destroying win with a joinable
  // thread terminates the process.
  machine_run_exit_hook();
  win.timer_running = false;
  if (win.timer.joinable()) win.timer.join();
  SDL_Quit();
  std::fflush(stdout);
  std::exit(0);
}

void key_event(const SDL_KeyboardEvent& e, bool down) {
  if (down && e.keysym.sym == SDLK_F11) {
    win.fullscreen = !win.fullscreen;
    SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    win.force_redraw = true;
    return;
  }
  // Bit 3 is Alt in the BIOS shift state. It is updated before the paths part, so it holds for
  // hooked and BIOS keyboards alike.
  if (e.keysym.sym == SDLK_LALT || e.keysym.sym == SDLK_RALT) {
    machine.shift_state = down ? (machine.shift_state | 0x08) : (machine.shift_state & ~0x08);
  }
  if (machine_keyboard_hooked()) {
    int scan = pc_scan_code(e.keysym.scancode);
    // A hooked program gets one code per press and one per release; host key repeats are dropped.
    if (scan == 0 || (down && e.repeat)) return;
    // Codes from 128 up stand for extended keys, sent with an E0h prefix and the low seven bits:
    // C8h goes out as E0h 48h when pressed and E0h C8h when released.
    if (scan >= 128) machine_keyboard_irq(0xE0);
    machine_keyboard_irq(static_cast<uint8_t>((scan & 0x7F) | (down ? 0 : 0x80)));
    return;
  }
  // The BIOS queue knows only presses; here host repeats do pass, as further key words.
  if (!down) return;
  uint16_t word = bios_key_word(e.keysym.sym, e.keysym.mod);
  if (word != 0) machine_push_key(word);
}

void set_host_pointer(int x, int y) {
  win.host_x = x;
  win.host_y = y;
}

// The mouse driver's bits differ from SDL's numbering, in which the middle button comes before the
// right.
int button_bit(uint8_t b) {
  if (b == SDL_BUTTON_LEFT) return 1;
  if (b == SDL_BUTTON_RIGHT) return 2;
  if (b == SDL_BUTTON_MIDDLE) return 4;
  return 0;
}

void handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_program(); break;
    case SDL_KEYDOWN: key_event(e.key, true); break;
    case SDL_KEYUP: key_event(e.key, false); break;
    case SDL_MOUSEMOTION:
      set_host_pointer(e.motion.x, e.motion.y);
      win.pointer_inside = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      win.host_buttons |= button_bit(e.button.button);
      set_host_pointer(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP: win.host_buttons &= ~button_bit(e.button.button); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) win.pointer_inside = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) win.pointer_inside = true;
      // Releases that happen while another window has the focus never arrive here, so buttons and
      // Alt would otherwise stay down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        win.host_buttons = 0;
        machine.shift_state &= ~0x08;
      }
      // Exposing or resizing can spoil the window although video memory is unchanged, so the
      // comparison has to be bypassed.
      win.force_redraw = true;
      break;
    default: break;
  }
}

void pump_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);
  win.last_pump_us = window_now();
}

// Asking the X server for events costs system calls; a loop that queries
// many times in a row needs them only every so often.
void pump_events_if_due() {
  if (window_now() - win.last_pump_us >= PUMP_INTERVAL_US) pump_events();
}

// Sleeps until t, the next host event coming first.
void sleep_until(int64_t t) {
  for (;;) {
    refresh_if_due();
    int64_t now = window_now();
    if (now >= t) return;
    // A long wait is cut at each refresh, so the picture keeps up while the program sleeps.
    int64_t until = std::min(t, win.next_refresh_us);
    // Rounded up to whole milliseconds (1001 us waits 2 ms), since rounding down would wake early
    // and spin on zero waits.
    int ms = static_cast<int>((until - now + 999) / 1000);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, std::max(ms, 1))) {
      handle_event(e);
      pump_events();
      // Returns before t after an event; callers that need the full time call again in a loop.
      return;
    }
  }
}

// ---- The machine's calls -----------------------------------------------------

bool read_mouse() {
  // Adds the pointer's distance from the hint to the counters, x doubled: from 100 to 103 adds 6.
  // The hint then moves along, so the same motion is not counted twice. With the pointer outside,
  // the counters stand still.
  if (win.pointer_inside) {
    machine.mouse_x += 2 * (win.host_x - machine.hint_x);
    machine.mouse_y += win.host_y - machine.hint_y;
    machine.hint_x = win.host_x;
    machine.hint_y = win.host_y;
  }
  machine.mouse_buttons = win.host_buttons;
  bool changed = win.host_x != win.read_x || win.host_y != win.read_y || win.host_buttons != win.read_buttons;
  win.read_x = win.host_x;
  win.read_y = win.host_y;
  win.read_buttons = win.host_buttons;
  return changed;
}

void window_query(Query q) {
  pump_events_if_due();
  refresh_if_due();
  bool something_new = false;
  switch (q) {
    case Query::Mouse: something_new = read_mouse(); break;
    case Query::KeyTest:
    case Query::KeyRead: something_new = !machine.keys.empty(); break;
    case Query::Shift:
    case Query::Clock:
    // These return at once and leave the idle streak as it is, so they neither sleep nor break up
    // a run of empty queries.
    case Query::Retrace: return;
    case Query::Idle: win.ticks_wanted = true; break;
  }
  if (something_new) {
    win.idle_streak = 0;
    return;
  }
  // The first empty query returns at once, so a single poll costs no time; the second in a row
  // sleeps. KeyRead sleeps on the first.
  if (++win.idle_streak < 2 && q != Query::KeyRead) return;
  win.idle_streak = 0;
  // Input can only change with a host event; only a loop that watches the
  // tick count needs waking at the next tick as well.
  int64_t wake = next_frame_us(window_now());
  if (win.ticks_wanted) wake = std::min(wake, machine_next_tick_us());
  win.ticks_wanted = false;
  sleep_until(wake);
}

// Events that arrive meanwhile are handled, but the delay lasts its full time.
void window_delay(int ms) {
  win.idle_streak = 0;
  // Widened before multiplying, as an int would overflow beyond 2147483 ms.
  int64_t end = window_now() + int64_t{ms} * 1000;
  while (window_now() < end) sleep_until(end);
}

void window_wait_until(int64_t t) {
  win.idle_streak = 0;
  while (window_now() < t) sleep_until(t);
}

void window_pointer_moved(int x, int y) {
  int wx = 0, wy = 0;
  // Aims at the middle of the pixel: at scale 3 pixel 10 covers 30 to 32, and 10.5 gives 31.5, so
  // rounding stays inside it.
  SDL_RenderLogicalToWindow(win.renderer, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                            &wx, &wy);
  if (win.pointer_inside) SDL_WarpMouseInWindow(win.window, wx, wy);
  set_host_pointer(x, y);
  // Recorded as already read, so that the program's own move does not count as new input.
  win.read_x = x;
  win.read_y = y;
}

void timer_thread() {
  while (win.timer_running) {
    int64_t next = machine_next_tick_us();
    int64_t now = window_now();
    // A late tick is run without sleeping. The running flag is looked at once per round, so a join
    // may wait for the tick in progress.
    if (next > now) std::this_thread::sleep_for(std::chrono::microseconds(next - now));
    machine_run_timer(window_now());
  }
}

int pick_scale(const WindowOptions& options) {
  if (options.scale > 0) return options.scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  // Leaves room for borders and title, and divides down to whole scales: 1920 x 1080 gives min(2,
  // 2) = 2. A desktop too small for 1 still gets 1.
  int scale = std::min((usable.w - 64) / 640, (usable.h - 96) / 480);
  return std::clamp(scale, 1, 4);
}

}  // namespace

// The machine's clock starts at the host's local time of day.
static void set_clock_from_host() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  dos_set_time(DosTime{static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
                       static_cast<uint8_t>(local.tm_sec), 0});
}

bool machine_start_window(const WindowOptions& options) {
  machine_reset();
  set_clock_from_host();
  // Hints have to be set before the window and renderer that read them are created.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Without this SDL backs the software renderer's window surface with an
  // OpenGL texture, which under Xvfb starts Mesa and a thread per core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "pixorra: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  int scale = pick_scale(options);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  win.window = SDL_CreateWindow("Pixorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                640 * scale, 480 * scale, flags);
  if (win.window != nullptr) win.renderer = SDL_CreateRenderer(win.window, -1, 0);
  // The renderer also stays null when the window failed, so one test covers both.
  if (win.renderer == nullptr) {
    std::fprintf(stderr, "pixorra: cannot open the window: %s\n", SDL_GetError());
    SDL_Quit();
    return false;
  }
  win.fullscreen = options.fullscreen;
  SDL_RenderSetIntegerScale(win.renderer, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);
  // The clock's zero must be set before the front end and the timer thread use window_now.
  win.start = std::chrono::steady_clock::now();
  frontend = Frontend{window_now, window_query, window_delay, window_wait_until, window_pointer_moved};
  // Set before the thread starts, whose loop would otherwise end at once.
  win.timer_running = true;
  win.timer = std::thread(timer_thread);
  return true;
}

void machine_stop() {
  // The timer stops before the window goes. Without a window, or on a second call, both tests fail
  // and nothing happens.
  if (win.timer_running) {
    win.timer_running = false;
    if (win.timer.joinable()) win.timer.join();
  }
  if (win.renderer != nullptr) {
    // Destroying the renderer frees its texture too, so that pointer is only cleared.
    SDL_DestroyRenderer(win.renderer);
    SDL_DestroyWindow(win.window);
    SDL_Quit();
    win.renderer = nullptr;
    win.window = nullptr;
    win.texture = nullptr;
  }
}
