// The block buffer of the soft frame: its layout and its refusals, before any line is read.
#include <gtest/gtest.h>

#include "framework/veyra_exception.h"
#include "plugins/colorinfo/block_jobs_p.h"

namespace veyra::colorinfo::test {
namespace {

int startError(unsigned int W, unsigned int L, int distance) {
  BlockPass blocks;
  try {
    blocks.Start({0, 1, distance}, W, L, 4, 0);
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

TEST(BlockPass, ADesignWithoutLinesOrPixelsIsRefusedAndAFrameBeyondTheBufferIsOutOfMemory) {
  EXPECT_EQ(startError(0, 32, 2), 6);
  EXPECT_EQ(startError(48, 0, 2), 6);
  EXPECT_EQ(startError(48, 32, 4000), CVeyraException::OutOfMemory);
  EXPECT_EQ(startError(48, 32, -2), 0);
}

// A block holds whole bands, one a sub-thread: the lines asked for are rounded up to them.
TEST(BlockPass, BlocksAreWholeBandsOfTheSubThreads) {
  BlockPass blocks;
  blocks.Start({0, 1, 2}, 48, 32, 4, 5);
  EXPECT_EQ(blocks.blockLines(), 8u);
  blocks.Start({0, 1, 2}, 47, 32, 3, 0);
  EXPECT_EQ(blocks.blockLines(), 48u);
}

}  // namespace
}  // namespace veyra::colorinfo::test
