// The undo blocks of a command's update area, folded into the repeat.
#include <gtest/gtest.h>

#include "plugins/base/round_up.h"
#include "plugins/base/undo_blocks.h"

namespace veyra::plugin {
namespace {

using Blocks = std::vector<UndoBlock>;

TEST(UndoBlocks, RectangleInsideTheDesignIsOneBlock) {
  EXPECT_EQ(undoBlocks(UpdateMode_Rect, 10, 20, 5, 8, 100, 100), (Blocks{{5, 8, 6, 13}}));
}

TEST(UndoBlocks, NoneAllAndAnEmptyRepeat) {
  EXPECT_TRUE(undoBlocks(UpdateMode_None, 0, 0, 5, 5, 100, 100).empty());
  EXPECT_EQ(undoBlocks(UpdateMode_All, 0, 0, 0, 0, 24, 16), (Blocks{{0, 0, 24, 16}}));
  EXPECT_TRUE(undoBlocks(UpdateMode_Rect, 0, 0, 5, 5, 0, 16).empty());
}

// Corners outside the design go on at the opposite edge; no piece leaves the design.
TEST(UndoBlocks, AreaPastTheEdgesIsFoldedIntoPieces) {
  EXPECT_EQ(undoBlocks(UpdateMode_Rect, -2, 3, 1, 4, 10, 8), (Blocks{{8, 3, 2, 2}, {0, 3, 2, 2}}));
  EXPECT_EQ(undoBlocks(UpdateMode_Rect, 8, 6, 11, 9, 10, 8),
            (Blocks{{8, 6, 2, 2}, {8, 0, 2, 2}, {0, 6, 2, 2}, {0, 0, 2, 2}}));
  // Wider than the repeat: the whole width once.
  EXPECT_EQ(undoBlocks(UpdateMode_Rect, -5, 0, 30, 0, 10, 8), (Blocks{{5, 0, 5, 1}, {0, 0, 5, 1}}));
  EXPECT_EQ(undoBlocks(UpdateMode_Rect, -25, 0, -21, 0, 10, 8), (Blocks{{5, 0, 5, 1}}));
}

TEST(UndoBlocks, ExtremeCornersStayInside) {
  for (const UndoBlock& b : undoBlocks(UpdateMode_Rect, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 7, 5)) {
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + int(b.width), 7);
    EXPECT_LE(b.y + int(b.height), 5);
  }
}

TEST(RoundUp, MultiplesIn64Bits) {
  EXPECT_EQ(roundUpToMultiple(0, 8), 0u);
  EXPECT_EQ(roundUpToMultiple(9, 8), 16u);
  EXPECT_EQ(roundUpToMultiple(16, 8), 16u);
  EXPECT_EQ(roundUpToMultiple(0x1'0000'0001ull, 4096), 0x1'0000'1000ull);
  EXPECT_EQ(roundUpToMultiple(5, 0), 5u);
}

}  // namespace
}  // namespace veyra::plugin
