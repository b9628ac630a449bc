// The transformer's answers that need no object handler: its valid modes, and the candidate
// order of a click against the wrap formula of the click order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "framework/interfaces/edit_settings.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"

namespace veyra::vector_tools {
namespace {

TEST(ShapewrightTransformer, ItWorksInAllFourteenModesAndTheOthersNot) {
  vector::CVectorObject* obj = newShape(kTransformer);
  char modes[16];
  std::memset(modes, 7, sizeof modes);
  ASSERT_EQ(obj->GetValidModes(modes, 16), S_OK);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modes[i], i < EditAlgorithm_Last ? 1 : 0) << i;
  EXPECT_EQ(obj->GetValidModes(nullptr, 1), E_POINTER);
  // Another tool keeps the framework's three drawing modes.
  vector::CVectorObject* line = newShape(kLine);
  ASSERT_EQ(line->GetValidModes(modes, 14), S_OK);
  EXPECT_EQ(std::count(modes, modes + 14, 1), 3);
  obj->FinalDestroy();
  line->FinalDestroy();
}

// The click order's formula: c = s - i, and for s - i < 0, c = n - ((i - s - 1) mod n) - 1.
std::uint32_t oracle(std::uint32_t n, std::int64_t s, std::uint32_t i) {
  if (s - std::int64_t{i} >= 0) return static_cast<std::uint32_t>(s - i);
  return static_cast<std::uint32_t>(n - ((std::int64_t{i} - s - 1) % n) - 1);
}

TEST(ShapewrightTransformer, ClickCandidatesFollowTheWrapFormulaOverEveryStack) {
  std::mt19937 rng(119120);
  for (int round = 0; round < 4000; ++round) {
    const std::uint32_t n = 1 + rng() % 40;
    const bool inPlace = rng() % 2;
    const std::uint32_t lastHit = rng() % 5 == 0 ? kNoHit : rng() % n;
    const std::int64_t s = ClickStartIndex(n, lastHit, inPlace);
    EXPECT_EQ(s, lastHit != kNoHit && inPlace ? std::int64_t{lastHit} - 1 : std::int64_t{n} - 1);
    std::set<std::uint32_t> seen;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t c = ClickCandidate(n, s, i);
      ASSERT_EQ(c, oracle(n, s, i)) << "n " << n << " s " << s << " i " << i;
      seen.insert(c);
    }
    EXPECT_EQ(seen.size(), n);  // each object of the stack is tried once
  }
}

TEST(ShapewrightTransformer, ClicksInPlaceOverThreeStackedObjectsCycleDownwards) {
  std::uint32_t lastHit = kNoHit;
  std::vector<std::uint32_t> hits;
  for (int click = 0; click < 5; ++click) {
    // Every object is under the point: the first candidate is hit.
    lastHit = ClickCandidate(3, ClickStartIndex(3, lastHit, click > 0), 0);
    hits.push_back(lastHit);
  }
  EXPECT_EQ(hits, (std::vector<std::uint32_t>{2, 1, 0, 2, 1}));
  // A click elsewhere starts at the top again, as does a last hit the list no longer holds.
  EXPECT_EQ(ClickCandidate(3, ClickStartIndex(3, 0, false), 0), 2u);
  EXPECT_EQ(ClickCandidate(3, ClickStartIndex(3, 7, true), 0), 2u);
}

}  // namespace
}  // namespace veyra::vector_tools
