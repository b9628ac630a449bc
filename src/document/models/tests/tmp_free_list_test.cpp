// The temporary companion's free list against the plain list it stands for: first fit from
// the front, empty regions dropped where the walk meets them, space given back at the front.
#include <gtest/gtest.h>

#include <list>
#include <random>

#include "document/models/tmp_free_list.h"

namespace tmp_free_list_test {

namespace {

using veyra::models::_TmpFileRegion;
using veyra::models::TmpFreeList;

class PlainFreeList {
 public:
  PlainFreeList() { regions_.push_back(TmpFreeList::kInitial); }
  std::optional<std::uint64_t> take(std::uint64_t bytes) {
    for (auto it = regions_.begin(); it != regions_.end();) {
      if (it->ui64Size == 0) {
        it = regions_.erase(it);
        continue;
      }
      if (it->ui64Size >= bytes) {
        const std::uint64_t at = it->ui64Position;
        it->ui64Position += bytes;
        it->ui64Size -= bytes;
        return at;
      }
      ++it;
    }
    return std::nullopt;
  }
  void giveBack(std::uint64_t position, std::uint64_t bytes) {
    if (bytes) regions_.push_front({position, bytes});
  }
  std::vector<_TmpFileRegion> regions() const {
    std::vector<_TmpFileRegion> out;
    for (const auto& r : regions_)
      if (r.ui64Size) out.push_back(r);
    return out;
  }

 private:
  std::list<_TmpFileRegion> regions_;
};

void expectSameRegions(const TmpFreeList& a, const PlainFreeList& b) {
  const auto x = a.regions(), y = b.regions();
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i].ui64Position, y[i].ui64Position) << "region " << i;
    EXPECT_EQ(x[i].ui64Size, y[i].ui64Size) << "region " << i;
  }
}

// Lines leaving the cache and coming back in every order: thousands of regions given back,
// takes that fit only an older one, takes that use a region up, takes that fit nowhere
// but the end of the file. Each answer equals the plain list's.
TEST(TmpFreeList, AnswersAsTheFirstFitFromTheFrontOfThePlainList) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    TmpFreeList fast;
    PlainFreeList plain;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> taken;
    for (int step = 0; step < 6000; ++step) {
      if (taken.empty() || rng() % 3 != 0) {
        const std::uint64_t bytes = rng() % 4 == 0 ? 1 + rng() % 4000 : 1 + rng() % 64;
        const auto a = fast.take(bytes), b = plain.take(bytes);
        ASSERT_EQ(a, b) << "step " << step;
        taken.emplace_back(*a, bytes);
      } else {
        const std::size_t k = rng() % taken.size();
        fast.giveBack(taken[k].first, taken[k].second);
        plain.giveBack(taken[k].first, taken[k].second);
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
    expectSameRegions(fast, plain);
    EXPECT_TRUE(fast.anyTaken());
  }
}

TEST(TmpFreeList, ARegionUsedUpIsDroppedAndTheNextFitAnswers) {
  TmpFreeList places;
  EXPECT_FALSE(places.anyTaken());
  const auto a = places.take(100), b = places.take(400);  // 1..100, 101..500
  ASSERT_EQ(a, 1u);
  ASSERT_EQ(b, 101u);
  places.giveBack(*b, 400);
  places.giveBack(*a, 100);  // front: 100 bytes at 1, then 400 at 101, then the rest
  EXPECT_EQ(places.take(100), 1u);
  EXPECT_EQ(places.take(50), 101u) << "the used-up region is gone; the next fit answers";
  EXPECT_EQ(places.take(0x7FFFFFFFFFFFFFFEull), std::nullopt);
  const auto left = places.regions();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].ui64Position, 151u);
  EXPECT_EQ(left[0].ui64Size, 350u);
  EXPECT_EQ(left[1].ui64Position, 501u);
}

TEST(TmpFreeList, TakingBelowAnEndKeepsOnlyWhatLiesBeyondIt) {
  TmpFreeList places;
  places.take(1000);
  places.giveBack(1, 100);
  places.giveBack(401, 200);  // 401..600 straddles the end at 500
  places.takeBelow(500);
  const auto left = places.regions();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].ui64Position, 500u);
  EXPECT_EQ(left[0].ui64Size, 101u);
  EXPECT_EQ(left[1].ui64Position, 1001u);
  EXPECT_EQ(places.take(101), 500u);
}

}  // namespace

}  // namespace tmp_free_list_test
