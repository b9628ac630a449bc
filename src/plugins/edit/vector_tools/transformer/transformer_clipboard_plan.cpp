// The arithmetic of a clipboard shape.
#include "transformer_clipboard_plan.h"

#include <algorithm>
#include <cmath>

namespace veyra::vector_tools {

namespace {
// The position of the screen in the ascending list, or -1.
std::ptrdiff_t usedPosition(short screen, const std::vector<short>& used) {
  const auto it = std::lower_bound(used.begin(), used.end(), screen);
  return it != used.end() && *it == screen ? it - used.begin() : -1;
}
}  // namespace

ShapeExtent ExtentOfRects(const std::vector<RectMM>& rects, double resX, double resY) {
  float left = rects.front().x, top = rects.front().y;
  float right = left + rects.front().width, bottom = top + rects.front().height;
  for (const RectMM& r : rects) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  ShapeExtent e;
  e.originX = left - 1.0 / resX;
  e.originY = top - 1.0 / resY;
  // The cast drops the fraction, so a partial last pixel comes out of the right margin: 10.05 mm
  // at 10 pixels per mm is 100.5 + 2, which gives 102.
  e.width = static_cast<unsigned int>(resX * (right - left) + 2);
  e.height = static_cast<unsigned int>(resY * (bottom - top) + 2);
  return e;
}

// Each dropped entry closes the gap it leaves: inverse {0, 3, 1, 2} with screens 1 and 3 used
// keeps {0, 3, 2}, drops 1, lowers the kept entries to {0, 2, 1} and appends 3.
std::vector<unsigned short> CompactScreenSequence(const std::vector<unsigned short>& inverse,
                                                  const std::vector<short>& usedSorted) {
  std::vector<unsigned short> kept{0}, dropped;
  for (std::size_t i = 1; i < inverse.size(); ++i) {
    // An index above 0x7FFF does not fit a short, so it counts as unused before the cast is
    // reached.
    const bool used = i <= 0x7FFF && usedPosition(static_cast<short>(i), usedSorted) >= 0;
    (used ? kept : dropped).push_back(inverse[i]);
  }
  // Ascending order means the later dropped entries are not below the current one, so they can be
  // lowered along with the kept ones.
  std::sort(dropped.begin(), dropped.end());
  for (std::size_t d = 0; d < dropped.size(); ++d) {
    bool lowered = false;
    for (std::size_t k = 1; k < kept.size(); ++k) {
      if (kept[k] <= dropped[d]) continue;
      --kept[k];
      lowered = true;
    }
    if (!lowered) continue;
    for (std::size_t later = d + 1; later < dropped.size(); ++later) --dropped[later];
  }
  kept.push_back(static_cast<unsigned short>(kept.size()));
  return kept;
}

unsigned short ShapeModelOfScreen(short screen, const std::vector<short>& usedSorted, bool picture) {
  if (screen < 1) return 0;
  const std::ptrdiff_t at = usedPosition(screen, usedSorted);
  if (at < 0) return 0;
  // With screens 1 and 3 used, screen 3 is model 1, or model 2 behind a picture model.
  return static_cast<unsigned short>(at + (picture ? 1 : 0));
}

short ShapeTouchFitScreen(short screen, const std::vector<short>& usedSorted) {
  if (screen <= 0) return screen;
  const std::ptrdiff_t at = usedPosition(screen, usedSorted);
  return at < 0 ? short{-2} : static_cast<short>(at + 1);
}

}  // namespace veyra::vector_tools
