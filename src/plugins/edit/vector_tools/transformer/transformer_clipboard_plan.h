#pragma once
// The arithmetic of a clipboard shape, without a design: the shape's size and origin from the
// selection's rectangles, its screen sequence reduced to the screens the copy uses, and how
// a source screen number becomes a model or a touch-fit screen of the shape.
#include <cstdint>
#include <vector>

namespace veyra::vector_tools {

struct RectMM {
  float x = 0, y = 0, width = 0, height = 0;
};

// The millimetre point of the source that becomes the shape's (0, 0), one pixel outside the
// union of the rectangles, and the shape's size in pixels, one pixel of margin on each side.
struct ShapeExtent {
  double originX = 0, originY = 0;
  unsigned int width = 0, height = 0;
};
// rects holds at least one rectangle.
ShapeExtent ExtentOfRects(const std::vector<RectMM>& rects, double resX, double resY);

// The source's inverse screen sequence (entry 0 first, without the background) reduced to
// entry 0 and the used screens, renumbered 1..k in their old order, with the count of kept
// entries appended for the background. usedSorted ascends.
std::vector<unsigned short> CompactScreenSequence(const std::vector<unsigned short>& inverse,
                                                  const std::vector<short>& usedSorted);

// The shape's model for a source screen: the k-th used screen (from 0) is model k, or k + 1
// behind a picture model; a screen below 1, or one the copy does not use, is model 0.
unsigned short ShapeModelOfScreen(short screen, const std::vector<short>& usedSorted, bool picture);
// The shape's touch-fit screen for a source one: used screen k (from 0) becomes k + 1, an
// unused one -2 (none); 0 and the negative values stay.
short ShapeTouchFitScreen(short screen, const std::vector<short>& usedSorted);

}  // namespace veyra::vector_tools
