// The scan-line flood fill with its seed stack, and the rainbow shade that
// grows with the distance from the start point.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>
#include "gfx/primitives.h"
#include "state/random.h"
#include "state/workspace.h"

namespace {

constexpr size_t SEED_SLOTS = 501;

struct Seed {
  int x, y;
};

// Pending seeds, last in first out.  The first 501 live in the call's own
// array and nothing is allocated for them; a region with more pockets than
// that spills the rest onto the heap instead of dropping them.  The spans
// therefore run in the same order as with a stack of only 501 entries for as
// long as that stack would have held them, and so do the rainbow's random
// draws.  Each painted pixel pushes at most two seeds, which bounds the spill.
class SeedStack {
 public:
  bool empty() const { return depth_ == 0; }
  void push(int x, int y) {
    if (depth_ < SEED_SLOTS) {
      fixed_[depth_] = {x, y};
    } else {
      spilled_.push_back({x, y});
    }
    ++depth_;
  }
  Seed pop() {
    --depth_;
    if (depth_ < SEED_SLOTS) return fixed_[depth_];
    const Seed top = spilled_.back();
    spilled_.pop_back();
    return top;
  }

 private:
  Seed fixed_[SEED_SLOTS];
  std::vector<Seed> spilled_;
  size_t depth_ = 0;
};

// The shade of a fill pixel at (px, py): one palette step per r / 2.5 pixels
// from the start, dithered by a random bit; a shade not above the target is
// drawn again unless a 2 % chance gives up first.
uint8_t rainbow_shade(int px, int py, int sx, int sy, uint8_t target) {
  const double ddx = px - sx;
  const double ddy = py - sy;
  const double d = std::sqrt(ddx * ddx + ddy * ddy);
  const int r = std::abs(edit.rainbow_last - edit.rainbow_first);
  const int w = r == 0 ? 0 : static_cast<uint8_t>(static_cast<int>(d / r * 2.5));
  const int base = edit.rainbow_first < edit.rainbow_last ? edit.rainbow_first : edit.rainbow_last;
  for (;;) {
    const auto shade = static_cast<uint8_t>(base + w + random_number() % 2);
    if (shade > target) return shade;
    if (random_number() % 100 >= 98) return shade;
  }
}

}  // namespace

void flood_fill(int x, int y, uint8_t colour, bool rainbow) {
  // Outside the clip rectangle every pixel reads as 0, so a fill started there
  // would scan rows that do not exist and cross walls; it fills nothing.
  if (x < screen.clip_left || x > screen.clip_right || y < screen.clip_top ||
      y > screen.clip_bottom) {
    return;
  }
  const uint8_t target = get_pixel(x, y);
  if (target == colour) return;
  const int sx = x;
  const int sy = y;
  SeedStack stack;
  for (;;) {
    while (x >= 0 && get_pixel(x, y) == target) --x;
    ++x;
    bool above = false;
    bool below = false;
    while (x <= screen.clip_right && get_pixel(x, y) == target) {
      const bool was_above = above;
      above = y > 0 && get_pixel(x, y - 1) == target;
      if (above && !was_above) stack.push(x, y - 1);
      const bool was_below = below;
      below = y < screen.clip_bottom && get_pixel(x, y + 1) == target;
      if (below && !was_below) stack.push(x, y + 1);
      put_pixel(x, y, rainbow ? rainbow_shade(x, y, sx, sy, target) : colour);
      ++x;
    }
    if (stack.empty()) return;
    const Seed next = stack.pop();
    x = next.x;
    y = next.y;
  }
}
