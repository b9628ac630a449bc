// The choice of a cache block to take, against the plain walk it replaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "document/models/farthest_free_p.h"

namespace veyra::models::test {
namespace farthest_free_test {
namespace {

int plainFarthestFree(const std::vector<int>& free, int start) {
  int victim = -1, farthest = 0;
  for (std::size_t g = 0; g < free.size(); ++g) {
    const int d = free[g] < 0 ? -1 : std::abs(free[g] - start);
    if (d >= farthest) farthest = d, victim = static_cast<int>(g);
  }
  return victim;
}

// Block counts around the lanes' width, lent blocks, equal first lines (ties go to the last
// block) and lines on both sides of the blocks.
TEST(FarthestFreeBlock, AnswersAsThePlainWalkDoes) {
  for (const int blocks : {0, 1, 3, 4, 5, 8, 63, 64, 65}) {
    std::mt19937 rng(static_cast<unsigned>(blocks) + 1);
    for (int round = 0; round < 2000; ++round) {
      std::vector<int> free(static_cast<std::size_t>(blocks));
      const unsigned lentEvery = 1 + rng() % 5;
      for (int& f : free) f = rng() % lentEvery == 0 ? -1 : static_cast<int>(rng() % 40);
      const int start = static_cast<int>(rng() % 50);
      EXPECT_EQ(farthestFreeBlock(free, start), plainFarthestFree(free, start)) << blocks << " blocks, round " << round;
    }
  }
}

TEST(FarthestFreeBlock, NoneWhenEveryBlockLends) {
  EXPECT_EQ(farthestFreeBlock(std::vector<int>(9, -1), 3), -1);
  EXPECT_EQ(farthestFreeBlock({}, 3), -1);
  // Equal distances on both sides: the last block.
  EXPECT_EQ(farthestFreeBlock({2, 8, -1, 2, 8, -1}, 5), 4);
}

}  // namespace
}  // namespace farthest_free_test
}  // namespace veyra::models::test
