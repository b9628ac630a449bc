// Folding a position into the design's repeat, whatever its drop. Kept apart: the arithmetic library names the
// drop kinds itself, so its header cannot meet the interface headers in one file.
#include "funclib/pixel_maths/repeat.h"

namespace veyra::pattern {

void foldIntoRepeat(int x, int y, unsigned int width, unsigned int height, double dropMM, double resX, double resY,
                    int kind, int* outX, int* outY) {
  veyra::pixel_maths::SetInRappDb(x, y, width, height, dropMM, resX, resY, static_cast<_EDropKind>(kind), outX, outY);
  // Without a drop the arithmetic leaves a position as it is; the design still repeats.
  if (width > 0 && height > 0) {
    const auto w = static_cast<long long>(width), h = static_cast<long long>(height);
    *outX = static_cast<int>(((*outX % w) + w) % w);
    *outY = static_cast<int>(((*outY % h) + h) % h);
  }
}

}  // namespace veyra::pattern
