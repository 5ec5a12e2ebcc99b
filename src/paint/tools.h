// The painting tools and the two routines they share with other commands:
// the per-frame cross-hair, label and keys (tool_frame) and the rubber-band
// rectangle (select_rect).
#pragma once
#include <cstddef>

// The tool commands, bound to "0" ... "5" and "A" in the command table.
void freehand();
void line_tool();
void box_tool();
void ellipse_tool();
void fill_tool();
void spray();
void antialias();

// Shows the current picture's palette, loads it and takes the undo snapshot.
void enter_tool();
// poll_mouse for the loops of the tools: a left press made with Ctrl held
// takes the colour of the picture's pixel under the pointer as the drawing
// colour and is waited out, so that the tool sees no press.
void poll_tool_mouse();
// The frame loop of FREEHAND, LINE, BOX and ELLIPSE: enter_tool, then until
// the right button ends a frame, each frame polls the mouse, reloads the
// picture, runs press while the left button is down and calls tool_frame.
void run_tool(void (*press)());
// How the frames of a dragged shape end: tool_frame without or with the press
// point as anchor, or only present.
enum class DragFrame { crosshair, anchored, bare };
// While the left button is down, the shape from the press point (ax, ay) to
// the pointer is drawn into the work buffer every frame; on release it is
// drawn once more into the slot (committed).
void drag_shape(void (*shape)(int ax, int ay, bool committed), DragFrame frame);
// Points the drawing target at the current slot's pixels / back at the work buffer.
void target_slot();
void target_work();
// How many commands started from tool_frame are running one inside the
// other; a key that would start one more is dropped.
constexpr int MAX_NESTED_COMMANDS = 4;

// Cross-hair, size or position label with a swatch of draw_colour, the hint
// line if one is set, present, and the keys of every tool; -1: no anchor.
void tool_frame(int anchor_x, int anchor_y);
// The label with the swatch of the drawing colour, at the top left.
void draw_tool_label(const char* label);

// tool_frame's state: the line of keys it shows beside its label (nullptr:
// none), the commands it started that are running one inside the other, and
// whether the left button was down at poll_tool_mouse's last poll.
struct ToolFrameState {
  const char* hint = nullptr;
  int nested_commands = 0;
  bool left_held = false;
  bool shows_picture = true;  // the onion skin goes over the screen
};
extern ToolFrameState tool_frame_state;

// While one lives, tool_frame's screen shows something else than the
// current picture (a block alone), and the onion skin stays off it.
class NotThePicture {
 public:
  NotThePicture() : saved_(tool_frame_state.shows_picture) { tool_frame_state.shows_picture = false; }
  ~NotThePicture() { tool_frame_state.shows_picture = saved_; }
  NotThePicture(const NotThePicture&) = delete;
  NotThePicture& operator=(const NotThePicture&) = delete;

 private:
  bool saved_;
};

// Sets tool_frame's hint while it lives, then puts back the one before: a
// command started from inside another brings its own (or none).
class ToolHint {
 public:
  explicit ToolHint(const char* hint) : saved_(tool_frame_state.hint) { tool_frame_state.hint = hint; }
  ~ToolHint() { tool_frame_state.hint = saved_; }
  ToolHint(const ToolHint&) = delete;
  ToolHint& operator=(const ToolHint&) = delete;

 private:
  const char* saved_;
};
// Ctrl+Z / Ctrl+Y inside a tool: the current slot a history step back or
// forward, shown with its palette.  false for every other key.
bool tool_history_key(int key);
// A stroke held with the left button (FILL, SPRAY, painting in the lens,
// stamping text or a block) is one history step, taken when it ends.
struct Stroke {
  bool held = false;
};
// Called once a frame after polling: true at the first frame after the left
// button was let go.
bool stroke_ended(Stroke& stroke);
// The label text "A-B" for the pointer (x, y) and the anchor (ax, ay).
void format_tool_label(int x, int y, int ax, int ay, char* out, size_t size);
// Lets the user drag a rectangle; false if the right button came before a press.
bool select_rect(int& x0, int& y0, int& x1, int& y1);
// Smooths the rectangle in the current slot's pixels (ALT: per-component match).
void smooth_rect(int x0, int y0, int x1, int y1, bool alt);
