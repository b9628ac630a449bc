// Folding a position into the design's repeat. Kept apart: the arithmetic library names the
// drop kinds itself, so its header cannot meet the interface headers in one file.
#include "funclib/numbrel/repeat.h"

namespace veyra::pattern {

void foldIntoRepeat(int x, int y, unsigned int width, unsigned int height, double dropMM, double resX, double resY,
                    int kind, int* outX, int* outY) {
  SetInRappDb(x, y, width, height, dropMM, resX, resY, static_cast<_EDropKind>(kind), outX, outY);
}

}  // namespace veyra::pattern
