#pragma once
// The blocks a command stores before it changes its design: its update area, folded into
// the repeat. An area that runs past an edge of the repeat goes on at the opposite edge,
// so it is stored as up to four pieces, each inside the design.
#include <vector>

#include "framework/interfaces/cmd_types.h"

namespace veyra::plugin {

struct UndoBlock {
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  friend bool operator==(const UndoBlock&, const UndoBlock&) = default;
};

// (x1, y1) and (x2, y2) are the corners in design pixels, either order, both included;
// designWidth and designHeight the repeat in pixels. UpdateMode_None and an empty repeat
// give no block, UpdateMode_All the whole repeat.
std::vector<UndoBlock> undoBlocks(_EUpdateMode mode, int x1, int y1, int x2, int y2, unsigned int designWidth,
                                  unsigned int designHeight);

}  // namespace veyra::plugin
