// The index of a model's cache blocks by first line, against a plain map.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "document/models/block_index_p.h"

namespace veyra::models::test {
namespace block_index_test {
namespace {

// Blocks move to other first lines at random, as evictions move them, with first lines drawn
// from a narrow range so that runs of probes form and are cut by removals.
TEST(BlockIndex, FindsWhatAMapFindsWhileBlocksMoveAndLeave) {
  for (const int blocks : {1, 3, 55, 64}) {
    BlockIndex index;
    index.reset(static_cast<std::size_t>(blocks));
    std::vector<int> keyOf(static_cast<std::size_t>(blocks), -1);
    std::map<int, int> expected;
    std::mt19937 rng(static_cast<unsigned>(blocks));
    for (int step = 0; step < 20000; ++step) {
      const int g = static_cast<int>(rng() % static_cast<unsigned>(blocks));
      int& key = keyOf[static_cast<std::size_t>(g)];
      if (key >= 0) {
        index.erase(key);
        expected.erase(key);
        key = -1;
      }
      if (rng() % 4 != 0) {
        int first = static_cast<int>(rng() % 200);
        while (expected.count(first)) first = (first + 1) % 200;
        key = first;
        index.insert(first, g);
        expected[first] = g;
      }
      const int probe = static_cast<int>(rng() % 200);
      const auto it = expected.find(probe);
      ASSERT_EQ(index.find(probe), it == expected.end() ? -1 : it->second) << "blocks " << blocks << " step " << step;
    }
    for (const auto& [first, g] : expected) EXPECT_EQ(index.find(first), g);
  }
}

TEST(BlockIndex, AnEmptyOrResetIndexFindsNothing) {
  BlockIndex index;
  EXPECT_EQ(index.find(0), -1);
  index.erase(0);
  index.reset(8);
  index.insert(5, 2);
  EXPECT_EQ(index.find(5), 2);
  index.reset(8);
  EXPECT_EQ(index.find(5), -1);
}

}  // namespace
}  // namespace block_index_test
}  // namespace veyra::models::test
