// Frames in a slot: the commands against a model of the strip, with every
// step going back and forward through the history; a new frame, deleting,
// stepping round and the name line; the onion skin over the work buffer
// only; the display switch and the palette's compaction on every frame.
#include "state/frames.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "app/commands.h"
#include "gfx/onion.h"
#include "history/history.h"
#include "machine/pc/pc.h"
#include "paint/frame_commands.h"
#include "paint/tools.h"
#include "palette/palette_editor.h"
#include "program_fixture.h"
#include "ui/panel.h"

namespace {
using Picture = std::vector<uint8_t>;

// What the strip should hold: every frame's pixels and which is current.
struct Strip {
  std::vector<Picture> frames;
  int current = 0;
  bool operator==(const Strip&) const = default;
};

Strip strip_now(int slot = 0) {
  Strip s;
  for (int i = 0; i < frame_count(slot); ++i)
    s.frames.emplace_back(frame_pixels(slot, i), frame_pixels(slot, i) + PICTURE_BYTES);
  s.current = current_frame(slot);
  return s;
}

class FramesTest : public HistoryProgramTest {
 protected:
  static uint8_t* pixels() { return current_picture().pixels; }
  // A mark of colour c on row y of the current frame, committed as a tool commits.
  static void mark(int y, uint8_t c) {
    std::memset(pixels() + y * screen.work_width + 10, c, 40);
    history_step();
  }
  static std::string name_line() {
    char text[32];
    frame_name_line(0, text, sizeof text);
    return text;
  }
};
}  // namespace

TEST_F(FramesTest, ARandomRunOfFrameCommandsMatchesTheModelAndGoesBackAndForth) {
  std::mt19937 random(7);
  Strip model = strip_now();
  std::vector<Strip> states = {model};
  for (int step = 0; step < 120; ++step) {
    const int count = static_cast<int>(model.frames.size());
    switch (random() % 5) {
      case 0:  // N: a copy after the current frame, which it becomes
        new_frame();
        model.frames.insert(model.frames.begin() + model.current + 1, model.frames[model.current]);
        ++model.current;
        break;
      case 1:  // X: the frame after takes the deleted one's place (after the last, the one before)
        delete_frame();
        if (count > 1) {
          model.frames.erase(model.frames.begin() + model.current);
          if (model.current == count - 1) --model.current;
        }
        break;
      case 2:
        next_frame();
        model.current = (model.current + 1) % count;
        break;
      case 3:
        previous_frame();
        model.current = (model.current + count - 1) % count;
        break;
      default: {
        const int y = static_cast<int>(random() % 200);
        const uint8_t c = static_cast<uint8_t>(random());
        mark(y, c);
        std::memset(model.frames[model.current].data() + y * screen.work_width + 10, c, 40);
      }
    }
    ASSERT_EQ(strip_now(), model) << "after step " << step;
    ASSERT_EQ(current_picture().pixels, frame_pixels(0, model.current));
    if (states.back().frames != model.frames) states.push_back(model);
  }
  // Back through every change of the frames, then forward again; stepping
  // through the frames is no step, so only the frames are compared.
  for (size_t i = states.size() - 1; i-- > 0;) {
    ASSERT_TRUE(history_back()) << "back to state " << i;
    ASSERT_EQ(strip_now().frames, states[i].frames) << "back to state " << i;
  }
  EXPECT_FALSE(history_back());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(history_forward()) << "forward to state " << i;
    ASSERT_EQ(strip_now().frames, states[i].frames) << "forward to state " << i;
  }
  EXPECT_FALSE(history_forward());
}

TEST_F(FramesTest, GoingBackShowsTheFrameThatChanged) {
  mark(5, 1);
  new_frame();
  mark(6, 2);
  next_frame();  // round to the first frame
  ASSERT_EQ(current_frame(0), 0);
  EXPECT_TRUE(history_back()) << "the mark on the second frame";
  EXPECT_EQ(current_frame(0), 1);
  EXPECT_EQ(pixels()[6 * screen.work_width + 10], 0);
  EXPECT_TRUE(history_back()) << "the new frame";
  EXPECT_EQ(frame_count(0), 1);
  EXPECT_EQ(pixels()[5 * screen.work_width + 10], 1);
  EXPECT_TRUE(history_forward());
  EXPECT_EQ(frame_count(0), 2);
  EXPECT_EQ(current_frame(0), 1);
}

TEST_F(FramesTest, OneFrameStaysAndTheNameLineCountsFrames) {
  EXPECT_EQ(name_line(), "NONAME1.PIX");
  delete_frame();
  EXPECT_EQ(frame_count(0), 1) << "the last frame is never deleted";
  next_frame();
  previous_frame();
  EXPECT_EQ(current_frame(0), 0);
  for (int i = 0; i < 11; ++i) new_frame();
  previous_frame();
  previous_frame();
  EXPECT_EQ(name_line(), "NONAME1.PIX 10/12");
  for (int i = 0; i < 3; ++i) next_frame();
  EXPECT_EQ(name_line(), "NONAME1.PIX 1/12") << "round from the last to the first";
}

TEST_F(FramesTest, NoFrameBeyondTheLimit) {
  history = History{};  // a thousand frames of history are not what is tested
  for (int i = 1; i < MAX_FRAMES; ++i) new_frame();
  ASSERT_EQ(frame_count(0), MAX_FRAMES);
  panel.notice = nullptr;
  new_frame();
  EXPECT_EQ(frame_count(0), MAX_FRAMES);
  EXPECT_NE(panel.notice, nullptr);
}

TEST_F(FramesTest, ArrivingAtAFrameTakesItsUndoSnapshot) {
  mark(5, 1);
  new_frame();
  mark(6, 2);
  previous_frame();
  undo();
  EXPECT_EQ(pixels()[6 * screen.work_width + 10], 0) << "Backspace does not bring the other frame's mark";
  EXPECT_EQ(pixels()[5 * screen.work_width + 10], 1);
}

TEST_F(FramesTest, TheFrameKeysWorkInsideATool) {
  struct Case {
    uint16_t key;
    int count, current;
    bool onion;
  } cases[] = {{'N', 2, 1, false}, {'[', 2, 0, false}, {']', 2, 1, false}, {'U', 2, 1, true}, {'X', 2, 1, true}};
  for (const Case& c : cases) {
    machine_push_key(c.key);
    tool_frame(-1, -1);
    EXPECT_EQ(frame_count(0), c.count) << char(c.key);
    EXPECT_EQ(current_frame(0), c.current) << char(c.key);
    EXPECT_EQ(frame_state.onion_skin, c.onion) << char(c.key);
  }
}

TEST_F(FramesTest, TheOnionSkinShowsTheFrameBeforeOnTheBackgroundOnly) {
  // Entry 0 black (the background), 10 white, 20 red; 30 a dark red, 40 grey.
  Palette p = {};
  auto set = [&](int i, int r, int g, int b) {
    p.rgb[3 * i] = static_cast<uint8_t>(r), p.rgb[3 * i + 1] = static_cast<uint8_t>(g),
              p.rgb[3 * i + 2] = static_cast<uint8_t>(b);
  };
  for (int i = 1; i < 256; ++i) set(i, 63, 63, 63);
  set(0, 0, 0, 0), set(10, 63, 63, 63), set(20, 63, 0, 0), set(30, 32, 0, 0), set(40, 31, 31, 31);
  current_picture().palette = p;
  const int w = screen.work_width;
  pixels()[0] = 20;  // only in the frame before
  pixels()[1] = 10;  // in both frames
  pixels()[2] = 20;  // under a pixel of the current frame
  new_frame();
  pixels()[0] = 0;
  pixels()[2] = 10;
  pixels()[3 * w] = 10;  // only in the current frame
  const Strip frames = strip_now();
  frame_state.onion_skin = true;
  load_work(pixels());
  screen.work_buffer[1 * w] = 0;  // something drawn over the picture in the background's colour
  draw_onion_skin(p);
  const uint8_t* work = screen.work_buffer;
  EXPECT_EQ(work[0], 30) << "the red of the frame before, halfway to the black background";
  EXPECT_EQ(work[1], 10);
  EXPECT_EQ(work[2], 10) << "the current frame's own pixel stays";
  EXPECT_EQ(work[3 * w], 10);
  EXPECT_EQ(work[5], 0) << "where neither frame has anything";
  EXPECT_EQ(strip_now(), frames) << "no frame changes";
  frame_state.onion_skin = false;
  load_work(pixels());
  draw_onion_skin(p);
  EXPECT_EQ(screen.work_buffer[0], 0) << "off: nothing";
}

TEST_F(FramesTest, TheOnionSkinIsNeverTheBackgroundItself) {
  // A palette with no colour between black and the frame's blue: the faint
  // colour must still show, so it is never entry 0.
  Palette p = {};
  p.rgb[3 * 5 + 2] = 63;
  for (int i = 6; i < 256; ++i) p.rgb[3 * i + 2] = 63;
  const uint8_t* faint = onion_colours(p, 0);
  EXPECT_NE(faint[5], 0);
}

// Every frame is laid out anew, and the history's steps show whole frames
// in the new layout: the step back over the last frame's drawing gives it
// back as the copy of the frame before it, unfolded like the others.
TEST_F(FramesTest, TheDisplaySwitchLaysOutEveryFrameAndStepsStayWhole) {
  for (int i = 0; i < 3; ++i) {
    for (int p = 0; p < 64000; ++p) pixels()[p] = static_cast<uint8_t>(p * (i + 2) / 9);
    history_step();
    if (i < 2) new_frame();
  }
  const Strip before = strip_now();
  switch_display_mode();  // 320 x 200 -> 640 x 400: each frame's halves side by side
  auto unfolded = [](const Picture& folded) {
    Picture wide(PICTURE_BYTES, 0);
    for (size_t y = 0; y < 200; ++y) {
      std::memcpy(&wide[y * 640], &folded[y * 320], 320);
      std::memcpy(&wide[y * 640 + 320], &folded[64000 + y * 320], 320);
    }
    return wide;
  };
  for (int f = 0; f < 3; ++f) EXPECT_EQ(strip_now().frames[f], unfolded(before.frames[f])) << "frame " << f;
  EXPECT_TRUE(history_back());
  const Strip back = strip_now();
  ASSERT_EQ(back.frames.size(), 3u);
  EXPECT_EQ(back.frames[0], unfolded(before.frames[0]));
  EXPECT_EQ(back.frames[1], unfolded(before.frames[1]));
  EXPECT_EQ(back.frames[2], unfolded(before.frames[1])) << "the last frame before its drawing, in the new layout";
}

// From 640 x 480 to 320 x 200 the switch clears rows 200-239 of every frame;
// one step back brings them back in every frame, behind the folded picture.
TEST_F(FramesTest, TheRowsTheSwitchClearsComeBackInEveryFrame) {
  switch_display_mode();
  switch_display_mode();
  ASSERT_EQ(screen.work_width, 640);
  std::mt19937 random(4);
  for (int i = 0; i < 2; ++i) {
    for (size_t p = 0; p < PICTURE_BYTES; ++p) pixels()[p] = static_cast<uint8_t>(random());
    history_step();
    if (i == 0) new_frame();
  }
  const Strip wide = strip_now();
  switch_display_mode();  // 640 x 480 -> 320 x 200
  auto folded = [](const Picture& w, bool keep) {
    Picture f = w;
    for (size_t y = 0; y < 200; ++y) {
      std::memcpy(&f[y * 320], &w[y * 640], 320);
      std::memcpy(&f[64000 + y * 320], &w[y * 640 + 320], 320);
    }
    if (!keep) std::fill(f.begin() + 128000, f.begin() + 153600, 0);
    return f;
  };
  for (int f = 0; f < 2; ++f) EXPECT_EQ(strip_now().frames[f], folded(wide.frames[f], false)) << "frame " << f;
  EXPECT_TRUE(history_back());
  for (int f = 0; f < 2; ++f) EXPECT_EQ(strip_now().frames[f], folded(wide.frames[f], true)) << "frame " << f;
}

TEST_F(FramesTest, CompactingThePaletteRenumbersEveryFrame) {
  Palette& p = current_picture().palette;
  std::memset(p.rgb, 0, sizeof p.rgb);
  p.rgb[3 * 9] = 40;  // entry 9: the same red as entry 3
  p.rgb[3 * 3] = 40;
  p.rgb[3 * 12 + 1] = 50;  // entry 12: a green only the second frame shows
  pixels()[0] = 9;
  new_frame();
  pixels()[1] = 12;
  compact_palette();
  const uint8_t* red = p.rgb + 3 * frame_pixels(0, 0)[0];
  const uint8_t* green = p.rgb + 3 * frame_pixels(0, 1)[1];
  EXPECT_EQ(red[0], 40);
  EXPECT_EQ(green[1], 50) << "the second frame's green kept its colour";
  EXPECT_EQ(frame_pixels(0, 1)[0], frame_pixels(0, 0)[0]);
  history_step();
  EXPECT_TRUE(history_back());
  EXPECT_EQ(frame_pixels(0, 0)[0], 9);
  EXPECT_EQ(frame_pixels(0, 1)[1], 12);
}
