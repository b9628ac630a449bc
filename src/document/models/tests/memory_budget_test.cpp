// The memory budget: the estimate, the fit at load and on the memory manager's request, and
// a model larger than its budget whose cache stays within it while every line is read.
#include <gtest/gtest.h>

#include "document/models/error_numbers.h"
#include "document/models/memory_budget.h"
#include "framework/veyra_exception.h"
#include "model_fixture.h"
#include "platform/com_object.h"

namespace veyra::models::test {
namespace memory_budget_test {
namespace {

ModelMemoryItem screen(_EPixmapType type, std::uint64_t size, unsigned w, unsigned h,
                       _EHalftoneMode halftone = HalftoneMode_256) {
  ModelMemoryItem it;
  it.type = type;
  it.size = size;
  it.width = w;
  it.height = h;
  it.halftone = halftone;
  return it;
}

struct Budget {
  explicit Budget(unsigned base, unsigned minLines = 40) : b(base, minLines) {
    b.onLowPhysicalMemory = [this] { ++lowEvents; };
  }
  MemoryBudget b;
  ComPtr<CFakeMemMgr> mgr = makeComObject<CFakeMemMgr>();
  int lowEvents = 0;
};

TEST(MemoryBudget, AnExpandedScreenIsCountedWholeAndAFullGrantHoldsEveryLine) {
  Budget t(50);
  t.mgr->grantAll = true;
  const BudgetGeometry g{1000, 2000};
  const unsigned size =
      t.b.fitAtLoad({screen(PixmapType_L08Expanded, 2000000, 1000, 2000)}, g, {50, 1.0f}, t.mgr.Get());
  EXPECT_EQ(t.b.maxDemand, 52u);
  EXPECT_EQ(t.b.lowDemand, 51u);  // 40 lines of 2000 bytes, rounded up
  EXPECT_EQ(t.b.amount, 52u);
  EXPECT_EQ(size, 1000u);
  EXPECT_TRUE(t.b.fullModelInMemory);
  EXPECT_EQ(t.mgr->asked, 1u);  // what the low demand leaves open
}

TEST(MemoryBudget, WithoutLoadedModelsTheDemandIsTheBaseAndEveryLineFits) {
  Budget t(50);
  BudgetGeometry g{300, 200};
  g.hasBkgItem = true;
  g.bkgWidth = 450;  // the background package is wider: the reference width follows it
  g.bkgHeight = 10;
  EXPECT_EQ(t.b.fitAtLoad({}, g, {50, 1.0f}, t.mgr.Get()), 450u);
  EXPECT_EQ(t.b.maxDemand, 50u);
  EXPECT_EQ(t.b.lowDemand, 50u);
  EXPECT_EQ(t.mgr->asked, 0u);
}

TEST(MemoryBudget, NothingGrantedKeepsTheLowDemandAndNeverLeavesTheCacheEmpty) {
  struct Case {
    unsigned base, minLines;
    bool lowEvent;
  };
  // 8 MB of lines; 100 lines of the low demand take 1 MB (+ base), the rest is asked for.
  for (const Case c : {Case{0, 100, true}, Case{6, 100, false}}) {
    Budget t(c.base, c.minLines);
    const BudgetGeometry g{800, 10486};
    const unsigned size =
        t.b.fitAtLoad({screen(PixmapType_L08Expanded, 8388800, 800, 10486)}, g, {c.base, 1.0f}, t.mgr.Get());
    SCOPED_TRACE(c.base);
    EXPECT_EQ(t.b.maxDemand, 9 + c.base);
    EXPECT_EQ(t.b.lowDemand, 2 + c.base);
    EXPECT_EQ(t.b.amount, t.b.lowDemand);
    EXPECT_EQ(t.lowEvents, c.lowEvent ? 1 : 0);
    EXPECT_GE(size, 1u);
    EXPECT_EQ(size, 2u * 1048576 / 10486);  // the lines the 2 MB above the base hold
    EXPECT_FALSE(t.b.fullModelInMemory);
  }
}

TEST(MemoryBudget, ACompressedModelAsksLessTheLessItsLinesHold) {
  Budget t(0);
  t.mgr->grantAll = true;
  const BudgetGeometry g{4096, 1024};
  const std::uint64_t half = 4096 * 1024 / 2;
  // Power 0.5: factor sqrt(50), ratio 0.5 + 0.0707 of 4 MB.
  t.b.fitAtLoad({screen(PixmapType_L08Compressed, half, 4096, 1024)}, g, {0, 0.5f}, t.mgr.Get());
  EXPECT_EQ(t.b.maxDemand, 3u);
  // Two shades: 1024 lines' worth of 4096 × 0.0707 bytes on top of the size, whole megabytes.
  t.b.fitAtLoad({screen(PixmapType_L08Compressed, half, 4096, 1024, HalftoneMode_2)}, g, {0, 0.5f}, t.mgr.Get());
  EXPECT_EQ(t.b.maxDemand, 2u);
  // Power 1 makes every compressed model count whole.
  t.b.fitAtLoad({screen(PixmapType_L08Compressed, half, 4096, 1024)}, g, {0, 1.0f}, t.mgr.Get());
  EXPECT_EQ(t.b.maxDemand, 4u);
}

TEST(MemoryBudget, TheManagersRequestIsRefusedBelowTheLowDemandAndOtherwiseSetsTheLines) {
  Budget t(1, 16);
  const BudgetGeometry g{4096, 1024};
  const std::vector<ModelMemoryItem> items{screen(PixmapType_L08Expanded, 4194304, 4096, 1024)};
  t.b.fitAtLoad(items, g, {1, 1.0f}, t.mgr.Get());
  const unsigned low = t.b.lowDemand;
  long long extra = 0;
  try {
    t.b.runTimeFit(low - 1, items, g, {1, 1.0f}, t.mgr.Get(), &extra);
    ADD_FAILURE() << "a demand below the low demand was taken";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::MemDemandTooLow);
  }
  EXPECT_EQ(t.b.lowDemand, low);
  EXPECT_EQ(t.b.runTimeFit(3, items, g, {1, 1.0f}, t.mgr.Get(), &extra), 2048u);  // 2 MB above the base
  EXPECT_EQ(extra, 3 * 1048576 - 4194304 / 2);
  EXPECT_EQ(t.b.runTimeFit(9, items, g, {1, 1.0f}, t.mgr.Get(), &extra), 4096u);
  EXPECT_EQ(extra, 9 * 1048576 - 4194304);
}

TEST(MemoryBudget, AModelLargerThanItsBudgetKeepsItsCacheWithinTheBudgetWhileEveryLineIsRead) {
  constexpr unsigned W = 4096, H = 1024;  // 4 MB of 8-bit lines
  Design d(W, H);
  Budget t(0, 32);
  t.mgr->available = 1;  // 1 MB above the low demand of 1 MB
  const BudgetGeometry g{W, H};
  const unsigned lines =
      t.b.fitAtLoad({screen(PixmapType_L08Expanded, std::uint64_t{W} * H, W, H)}, g, {0, 1.0f}, t.mgr.Get());
  ASSERT_EQ(t.b.amount, 2u);
  ASSERT_LT(lines, W);
  auto c = d.container(lines);
  unsigned short index = 0;
  ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &index, 0), S_OK);
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), index);
  const std::uint64_t budget = std::uint64_t{t.b.amount} * 1048576;
  std::uint64_t peak = 0;
  for (unsigned x = 0; x < W; ++x) {
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(static_cast<int>(x), 1, &line), S_OK);
    line->Release();
    ASSERT_EQ(m->DiscardLines(static_cast<int>(x), 1), S_OK);
    if (x % 64 == 0) peak = std::max(peak, Design::impl(c.get())->model(index)->CachedBytes());
  }
  peak = std::max(peak, Design::impl(c.get())->model(index)->CachedBytes());
  EXPECT_GT(peak, budget / 2);
  EXPECT_LE(peak, budget + budget / 16);
}

}  // namespace
}  // namespace memory_budget_test
}  // namespace veyra::models::test
