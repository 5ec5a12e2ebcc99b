// The window front end's record and the calls its files share.  The window
// is a module of its own (pixorra-window.so, loaded by ../window_loader.cpp),
// the only code that sees SDL; it uses the machine of the executable that
// loads it.
#pragma once
#include <SDL.h>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include "machine/frontend/window/screen_layout.h"
#include "machine/pc/pc.h"
#include "machine/pc/screen_image.h"

struct WindowOptions;

constexpr int64_t NEVER = INT64_MAX;
constexpr int NOT_READ = -1000000;  // read_x before the first mouse read
// A delay that starts within this time of the last one's end follows on
// from it: loops of short delays keep time through the host's hiccups.
constexpr int64_t DELAY_CHAIN_US = 10000;

struct Window {
  SDL_Window* window;
  SDL_Surface* surface;  // the window's own pixels; nullptr: fetch again
  bool fullscreen;
  bool aspect;  // 200- and 400-line screens 1.2 times taller
  std::chrono::steady_clock::time_point start;

  // The timer thread fires the ticks as they fall due while the 1Ch hook
  // asks for them on time; otherwise it sleeps on timer_wake.
  std::thread timer;
  std::mutex timer_mutex;
  std::condition_variable timer_wake;
  bool timer_on_time, timer_quit;

  // Showing the screen: the layout, and when the next refresh may come.
  ScreenLayout layout;
  bool layout_valid;
  int64_t next_refresh_us;
  // The smallest window the screen fits at scale 1, and how many times in a
  // row the window was made larger again after it was made smaller.
  int min_width, min_height;
  int size_corrections;

  // The host pointer in screen pixels, whether it is in the window and on
  // the picture, and what the last mouse read saw.
  int host_x, host_y;
  bool pointer_inside, pointer_on_screen;
  int read_x, read_y;
  bool arrow_shown;

  // The sleeping rule: queries in a row that found nothing new, and
  // whether the program watched the ticks or the clock since it last slept.
  int idle_queries;
  bool watching_ticks, watching_clock;
  int64_t ticks_seen;
  int shift_seen;
  int64_t last_pump_us;
  int64_t delay_end_us;  // where the last delay ended

  // A keypad key already gave its character; the text event that follows
  // it is not typed again.
  int text_to_swallow;
};

extern Window win;

int64_t window_now();
// Sleeps until time t or the next host event, whichever comes first; the
// events that came are handled.  Without to_the_microsecond it may end up to
// a millisecond late.
void sleep_until(int64_t t, bool to_the_microsecond);
// Handles every waiting host event.
void pump_events();
void handle_event(const SDL_Event& e);
// The front end's calls, for the machine.
void window_query(Query q);
void window_delay(int ms);
void window_wait_until(int64_t t);

// window_screen.cpp: shows the screen if it changed and the refresh is due;
// true when something on it was new.  show_screen shows it now.
bool refresh_if_due();
bool show_screen(bool everything);
// Whether the program may have changed the screen since it was last shown.
bool screen_pending();
// Whether what the screen holds now differs from what is shown; when it
// does not, it counts as shown.
bool screen_differs();
// The window's size or surface changed: lay out and draw everything again.
void invalidate_surface();
// The window no smaller than the screen at scale 1 (w x h rows as shown).
void keep_minimum_size(int w, int h);
// The window was made w x h: smaller than the screen at scale 1, it grows back.
void window_resized(int w, int h);
// Host window pixels to screen pixels and back (the middle of the pixel).
void window_to_screen(int wx, int wy, int* x, int* y);
void screen_to_window(int x, int y, int* wx, int* wy);
bool on_screen(int x, int y);
