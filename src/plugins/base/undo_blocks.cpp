/*
 * Reduces an update rectangle to one or two spans on each axis and pairs each horizontal span with
 * each vertical one, horizontal outermost. Corners are widened to 64 bits before any arithmetic,
 * so extreme int values cannot overflow.
 */
#include "undo_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace veyra::plugin {
namespace {

struct Span {
  unsigned int start;
  unsigned int length;
};

// One axis of the area: from `from` for `length` pixels, folded into [0, size).
std::vector<Span> fold(long long from, unsigned long long length, unsigned int size) {
  const long long s = size;
  // The second modulo lifts a negative remainder: -2 in a size of 10 gives -2, then 8.
  const auto start = static_cast<unsigned int>(((from % s) + s) % s);
  const auto total = static_cast<unsigned int>(std::min<unsigned long long>(length, size));
  // From 8 for 4 pixels in a size of 10: 2 fit before the edge, the other 2 start again at 0.
  const unsigned int first = std::min(total, size - start);
  std::vector<Span> spans{{start, first}};
  if (total > first) spans.push_back({0, total - first});
  return spans;
}

}  // namespace

std::vector<UndoBlock> undoBlocks(_EUpdateMode mode, int x1, int y1, int x2, int y2, unsigned int designWidth,
                                  unsigned int designHeight) {
  if (mode == UpdateMode_None || designWidth == 0 || designHeight == 0) return {};
  if (mode == UpdateMode_All) return {{0, 0, designWidth, designHeight}};
  const long long left = std::min(x1, x2), bottom = std::min(y1, y2);
  // Both corners count, so equal ones still give a width of 1.
  const auto width = static_cast<unsigned long long>(std::llabs(static_cast<long long>(x2) - x1)) + 1;
  const auto height = static_cast<unsigned long long>(std::llabs(static_cast<long long>(y2) - y1)) + 1;
  std::vector<UndoBlock> blocks;
  for (const Span& sx : fold(left, width, designWidth))
    for (const Span& sy : fold(bottom, height, designHeight))
      blocks.push_back({static_cast<int>(sx.start), static_cast<int>(sy.start), sx.length, sy.length});
  return blocks;
}

}  // namespace veyra::plugin
