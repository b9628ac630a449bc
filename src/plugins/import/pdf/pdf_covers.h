#pragma once
// What the pictures of a page cover, as a survey of the page finds it, for both drawings of
// the page: the vector objects lie above the design's picture, so a path painted before a
// picture must not show above it. Paint steps (each stroke, fill and shown string outside a
// soft mask's group) are counted alike by both devices.
#include <QPainterPath>
#include <cstdint>
#include <vector>

namespace veyra::import::pdf {

struct PageCover {
  std::uint64_t stepsBefore = 0;  // paint steps of the page before the picture
  // What this and every later cover hide of the steps before it. Of that, what the picture
  // drawing paints those steps into, beneath the pictures, as the page shows them: where a
  // picture lets what lies beneath show through (a mask, a soft mask, transparency).
  QPainterPath rasters;
};

// The covers of a page in painting order, in the page's default user space; covers after the
// last one that paints steps into the picture are left out.
using PageCovers = std::vector<PageCover>;

}  // namespace veyra::import::pdf
