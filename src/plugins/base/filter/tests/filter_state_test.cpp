// The pieces a filter run's sub-threads share: the hand-out of lines and vector objects,
// the barriers and their abort, the line guards, the quick mask's line range and blend.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/filter/blend_line.h"
#include "plugins/base/filter/error_numbers.h"
#include "plugins/base/filter/filter_thread_para.h"
#include "plugins/base/filter/line_range.h"
#include "testsupport/image_model_stub.h"

namespace veyra::filter {
namespace filter_state_test {
namespace {

// Drains the line hand-out on the calling thread and returns the lines in the order they came.
// Each line must come with end phase 0, so this suits only a state whose reorganisation flag is
// not raised: with the flag up, GetNextLine goes on returning true after the last line until every
// sub-thread has counted itself, which nobody does here.
std::vector<int> allLines(CFilterNoOverlapSharedState& state) {
  std::vector<int> lines;
  int line = 0;
  char endPhase = 0;
  while (state.GetNextLine(&line, &endPhase)) {
    EXPECT_EQ(endPhase, 0);
    lines.push_back(line);
  }
  return lines;
}

TEST(FilterSharedState, OneSubThreadGetsEveryLineOfTheRangeInOrderAndAnEmptyRangeNone) {
  CFilterNoOverlapSharedState state(1);
  state.InitLineRange(5, 4);
  EXPECT_EQ(allLines(state), (std::vector<int>{5, 6, 7, 8}));
  state.InitLineRange(3, 0);
  EXPECT_TRUE(allLines(state).empty());
}

TEST(FilterSharedState, WithReorganisationTheEndPhaseHoldsEverySubThreadUntilAllCountedThemselves) {
  CFilterNoOverlapSharedState state(2);
  state.InitLineRange(0, 1);
  // With the flag raised, running out of lines is not yet the end. GetNextLine then returns true
  // with endPhase 1, and returns false only once the done counter covers both sub-threads. One
  // thread plays both of them, so the order of the calls is fixed.
  state.IncrementReorgFlag();
  int line = -1;
  // Preset to 1, so the 0 expected after the first call must have been written by GetNextLine.
  char endPhase = 1;
  ASSERT_TRUE(state.GetNextLine(&line, &endPhase));
  EXPECT_EQ(line, 0);
  EXPECT_EQ(endPhase, 0);
  // No line left: the first asker starts the end phase and joins the barrier.
  ASSERT_TRUE(state.GetNextLine(&line, &endPhase));
  EXPECT_EQ(endPhase, 1);
  EXPECT_TRUE(state.IsEndPhase());
  state.IncrementDoneCounter(0);
  // Sub-thread 1 has not counted itself: it is still expected at the barrier.
  EXPECT_TRUE(state.GetNextLine(&line, &endPhase));
  // The second of two counts completes the set, so the next question is the first to be answered
  // with false.
  state.IncrementDoneCounter(1);
  EXPECT_FALSE(state.GetNextLine(&line, &endPhase));
}

TEST(FilterSharedState, ObjectsGoOutInBlocksOfTenAndARangeWithoutObjectsGivesNone) {
  CFilterNoOverlapSharedState state(1);
  state.SetProcessedObjects(4);
  // The range includes its last object and carries a package number: 100 to 124 are 25 objects,
  // handed out as 10, 10 and a rest of 5.
  state.SetObjectRange(100, 124, 0);
  std::vector<std::pair<int, int>> blocks;
  int start = 0, count = 0, before = 0;
  while (state.GetNextObjectBlock(&start, &count, &before)) {
    blocks.emplace_back(start, count);
    EXPECT_EQ(before, 4);
  }
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{100, 10}, {110, 10}, {120, 5}}));
  // The same package again changes nothing: its range stays used up.
  state.SetObjectRange(0, 9, 0);
  EXPECT_FALSE(state.GetNextObjectBlock(&start, &count, &before));
  // Package 1 is new, so this range does count. By the inclusive rule -1 to -1 would be one
  // object, but it stands for a package without objects.
  state.SetObjectRange(-1, -1, 1);
  EXPECT_FALSE(state.GetNextObjectBlock(&start, &count, &before));
}

TEST(FilterSharedState, AnAbortStaysAndEveryHandOutThrowsItsError) {
  CFilterNoOverlapSharedState state(2);
  state.InitLineRange(0, 10);
  state.SetObjectRange(0, 9, 0);
  state.Abort();
  // A new range must not clear the abort. Lines and objects are both still available, so the
  // hand-outs below have a reason to throw only because of the abort.
  state.InitLineRange(0, 10);
  int line = 0, count = 0, before = 0;
  char endPhase = 0;
  for (int i = 0; i < 2; ++i) {
    try {
      // The first round asks for a line, the second for an object block, with line serving as the
      // block's start. Returning normally from either is the failure.
      i == 0 ? state.GetNextLine(&line, &endPhase) : state.GetNextObjectBlock(&line, &count, &before);
      ADD_FAILURE() << "no abort";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::AbortedByOther);
    }
  }
}

TEST(FilterSharedState, TheBudgetNeverGoesBelowZero) {
  CFilterSharedState state(1);
  EXPECT_FALSE(state.HasReorgBudget());
  state.SetReorgBudget(5);
  state.ConsumeReorgBudget(3);
  EXPECT_TRUE(state.HasReorgBudget());
  // 5 - 3 leaves 2, so the budget still counted as present above; taking 3 more than uses it up. A
  // negative budget set directly counts as none too.
  state.ConsumeReorgBudget(3);
  EXPECT_FALSE(state.HasReorgBudget());
  state.SetReorgBudget(-1);
  EXPECT_FALSE(state.HasReorgBudget());
}

// n blocks wired as the run wires them.
struct Blocks {
  // One array of 3n - 2 events serves all blocks: n finished events, then n - 1 ready and n - 1
  // start events. With n = 4 these are the indexes 0 to 3, 4 to 6 and 7 to 9. With n = 1 there is
  // a single finished event and both spans are empty.
  explicit Blocks(unsigned int n) {
    for (unsigned int i = 0; i < 3 * n - 2; ++i) events.push_back(std::make_unique<Event>(Event::Reset::Manual));
    for (auto& e : events) pointers.push_back(e.get());
    // Taken only after the last push_back, because the blocks keep spans into this vector and
    // growing it could move its elements.
    const std::span<Event* const> all(pointers);
    for (unsigned int i = 0; i < n; ++i) {
      blocks.push_back(std::make_unique<CFilterNoOverlapThreadPara>());
      auto& b = *blocks.back();
      b.m_uiSubThread = i;
      b.m_uiSubThreads = n;
      b.m_pFinished = pointers[i];
      b.m_ReadyEvents = all.subspan(n, n - 1);
      b.m_StartEvents = all.subspan(2 * n - 1, n - 1);
      // Block 0 is passed to itself in the first round; the later blocks then join the state of
      // block 0.
      b.ShareStateOf(*blocks[0]);
    }
  }
  // Owns the events, while pointers and blocks refer to them by address. Members are destroyed in
  // reverse order, so declaring the events first keeps them alive until the blocks are gone.
  std::vector<std::unique_ptr<Event>> events;
  std::vector<Event*> pointers;
  std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>> blocks;
};

TEST(FilterBarrier, TheLeadersWorkOfEachStepRunsWhileEveryFollowerWaits) {
  constexpr unsigned int kThreads = 4, kSteps = 50;
  Blocks b(kThreads);
  std::mutex lock;
  std::vector<int> log;  // step of the leader's work, -1 - step for a follower past it
  std::vector<std::thread> threads;
  for (unsigned int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      for (unsigned int step = 0; step < kSteps; ++step) {
        // Every thread passes the same work, but the check below accepts a step's entry only once,
        // so the barrier may run it on one thread only.
        b.blocks[i]->Barrier([&] {
          std::lock_guard g(lock);
          log.push_back(static_cast<int>(step));
        });
        std::lock_guard g(lock);
        // The thread that did the work logs this as well. Step 0 therefore leaves one 0 and four
        // times -1, step 1 one 1 and four times -2.
        log.push_back(-1 - static_cast<int>(step));
      }
      b.blocks[i]->FinishThread();
    });
  for (auto& t : threads) t.join();
  // Nobody is past step s before the leader did step s, and nobody still before it after.
  int done = -1;
  // Replays the log with done as the last step worked on. A -2 stands for step 1 and is right only
  // while done is 1. Had the work of step 2 run before every thread had logged step 1, a late -2
  // would meet done = 2 and fail.
  for (const int entry : log) {
    if (entry >= 0) {
      EXPECT_EQ(entry, done + 1);
      done = entry;
    } else {
      EXPECT_EQ(-1 - entry, done);
    }
  }
  for (unsigned int i = 0; i < kThreads; ++i) EXPECT_TRUE(b.pointers[i]->isSet());
}

TEST(FilterBarrier, AnAbortWakesTheLeaderAndEveryFollowerWithTheAbortError) {
  // The failing block never enters the barrier. The waiting pair is 1 and 2 in the first round, 0
  // and 1 in the second.
  for (const unsigned int failing : {0u, 2u}) {
    Blocks b(3);
    // An event outside the barrier's own set, known only to the failing block; AbortAll has to set
    // it too. Manual reset keeps it set for the check after the joins.
    Event extra(Event::Reset::Manual);
    b.blocks[failing]->m_ExtraEvents.push_back(&extra);
    std::atomic<int> aborted{0};
    std::vector<std::thread> threads;
    for (unsigned int i = 0; i < 3; ++i) {
      if (i == failing) continue;
      threads.emplace_back([&, i] {
        try {
          b.blocks[i]->Barrier([] {});
          b.blocks[i]->Barrier([] {});
        } catch (const CVeyraException& e) {
          if (e.errNumber() == err::AbortedByOther) ++aborted;
        }
      });
    }
    // Runs on the test's thread and may come before, while or after the others reach the barrier.
    // In each order they must end with the abort error, or the joins below would hang.
    b.blocks[failing]->AbortAll(CVeyraException(5000, "test", 1));
    for (auto& t : threads) t.join();
    EXPECT_EQ(aborted, 2) << failing;
    EXPECT_TRUE(extra.isSet());
    ASSERT_NE(b.blocks[failing]->StoredFailure(), nullptr);
    // The failing block keeps the cause, 5000, while the others report only AbortedByOther, so the
    // two can be told apart.
    EXPECT_EQ(b.blocks[failing]->StoredFailure()->errNumber(), 5000);
  }
}

TEST(FilterBarrier, OneSubThreadNeverWaitsAndABlockWithoutFinishedEventAbortsTheRun) {
  Blocks b(1);
  int work = 0;
  b.blocks[0]->Barrier([&] { ++work; });
  EXPECT_EQ(work, 1);
  // Without the event FinishThread cannot report its end. It does not throw but stores WaitFailed
  // and aborts the shared state.
  b.blocks[0]->m_pFinished = nullptr;
  b.blocks[0]->FinishThread();
  ASSERT_NE(b.blocks[0]->StoredFailure(), nullptr);
  EXPECT_EQ(b.blocks[0]->StoredFailure()->errNumber(), err::WaitFailed);
  EXPECT_TRUE(b.blocks[0]->GetSharedState()->IsAborted());
}

ComPtr<ILineData> lineOf(int bytes, const std::vector<unsigned int>& pixels) {
  const ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  _LineDataCreateInfo info{bytes, 1};
  // The creation data goes in as raw bytes with their size, before the object is used as a line.
  // InitLine then sets the length, which the pixels need.
  create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  ComPtr<ILineData> line = create.As<ILineData>();
  line->InitLine(static_cast<unsigned int>(pixels.size()), 0);
  for (std::size_t i = 0; i < pixels.size(); ++i) line->SetPixel(static_cast<unsigned int>(i), pixels[i]);
  return line;
}

// A model that lends one line and records what comes back; failures on demand.
class RecordingModel final : public ComObject<RecordingModel, veyra::test::ImageModelStub> {
 public:
  // The primary and secondary calls share their helpers and differ only in the word recorded, so a
  // guard that uses the wrong family shows up in calls.
  HRESULT ReadLines(int x, int, ILineData** l) override { return read(x, l, "read"); }
  HRESULT ReadLinesFromSecondaryPackages(int x, int, ILineData** l) override { return read(x, l, "read2"); }
  HRESULT WriteLines(int x, int) override { return back(x, "write", failWrite); }
  HRESULT WriteLinesIntoSecondaryPackages(int x, int) override { return back(x, "write2", failWrite); }
  HRESULT DiscardLines(int x, int) override { return back(x, "discard", failDiscard); }
  HRESULT DiscardLinesFromSecondaryPackages(int x, int) override { return back(x, "discard2", failDiscard); }

  std::vector<std::string> calls;
  bool failRead = false, failWrite = false, failDiscard = false;
  // Lines read minus lines successfully given back. A failed write or discard leaves the count as
  // it was.
  int lent = 0;

 private:
  HRESULT read(int x, ILineData** l, const char* what) {
    calls.push_back(std::string(what) + " " + std::to_string(x));
    // A failed read is recorded but lends nothing and leaves the caller's pointer untouched.
    if (failRead) return E_FAIL;
    *l = lineOf(1, {1, 2, 3}).Detach();
    ++lent;
    return S_OK;
  }
  HRESULT back(int x, const char* what, bool fail) {
    calls.push_back(std::string(what) + " " + std::to_string(x));
    if (fail) return E_FAIL;
    --lent;
    return S_OK;
  }
};

TEST(FilterLineGuard, EveryWayOutGivesTheLineBackOnceAndOnlyAFinishedChangeIsWritten) {
  struct Case {
    const char* name;
    // keepUnwritten outranks writeBack, and without Finish nothing is written whatever the flags
    // say. A failed write is followed by a discard, so the line still goes back.
    bool writeBack, keepUnwritten, finish, failRead, failWrite;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"written", true, false, true, false, false, {"read 3", "write 3"}},
      {"no write-back", false, false, true, false, false, {"read 3", "discard 3"}},
      {"change unfinished", true, true, true, false, false, {"read 3", "discard 3"}},
      {"left without finishing", true, false, false, false, false, {"read 3", "discard 3"}},
      {"read failed", true, false, true, true, false, {"read 3"}},
      {"write failed", true, false, true, false, true, {"read 3", "write 3", "discard 3"}},
  };
  for (const Case& c : cases) {
    const ComPtr<RecordingModel> model = makeComObject<RecordingModel>();
    model->failRead = c.failRead;
    model->failWrite = c.failWrite;
    bool threw = false;
    try {
      // The guard lives inside the try, so its destructor has run before the calls are compared.
      // When the read fails the constructor throws and no destructor runs, which is why that case
      // records no discard.
      CAutoReleasedLine guard(3, c.writeBack, model.Get());
      guard.SetKeepUnwritten(c.keepUnwritten);
      if (c.finish) guard.Finish();
    } catch (const CVeyraException&) {
      threw = true;
    }
    EXPECT_EQ(model->calls, c.calls) << c.name;
    EXPECT_EQ(threw, c.failRead || c.failWrite) << c.name;
    if (!c.failWrite) {
      EXPECT_EQ(model->lent, 0) << c.name;
    }
  }
}

TEST(FilterLineGuard, ADestructorThatCannotDiscardOnlyLogsAndTheSecondaryGuardUsesTheSecondaryCalls) {
  const ComPtr<RecordingModel> model = makeComObject<RecordingModel>();
  model->failDiscard = true;
  // The guard is built and destroyed within this statement. Its discard is recorded although it
  // fails, and the error must stay inside the destructor.
  EXPECT_NO_THROW({ CAutoReleasedLine guard(1, true, model.Get()); });
  model->failDiscard = false;
  {
    CAutoReleasedSecondaryLine guard(2, true, model.Get());
    guard.Reset(4, false, model.Get());
  }
  EXPECT_EQ(model->calls,
            (std::vector<std::string>{"read 1", "discard 1", "read2 2", "write2 2", "read2 4", "discard2 4"}));
}

TEST(FilterLineRange, TheQuickMaskKeepsTheLinesBetweenItsCornersInEitherOrder) {
  struct Case {
    _EUpdateMode mode;
    int x1, x2;
    LineRange expected;
  };
  const LineRange range{0, 24};
  const Case cases[] = {
      {UpdateMode_All, 0, 0, {0, 24}},    {UpdateMode_None, 3, 9, {0, 0}},   {UpdateMode_Rect, 3, 9, {3, 7}},
      {UpdateMode_Rect, 9, 3, {3, 7}},    {UpdateMode_Rect, -5, 2, {0, 3}},  {UpdateMode_Rect, 20, 40, {20, 4}},
      {UpdateMode_Rect, 30, 40, {30, 0}}, {UpdateMode_Rect, -9, -2, {0, 0}}, {UpdateMode_Rect, 5, 5, {5, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clipToQuickMask(range, c.mode, c.x1, c.x2), c.expected) << c.mode << " " << c.x1 << " " << c.x2;
}

std::vector<unsigned int> pixelsOf(ILineData* line, unsigned int n, unsigned int mask) {
  std::vector<unsigned int> out;
  for (unsigned int i = 0; i < n; ++i) {
    unsigned int v = 0;
    line->GetPixel(i, &v);
    // The mask limits the comparison to the bits of one pixel: 0xFF for one byte, 0xFFFF for two.
    out.push_back(v & mask);
  }
  return out;
}

TEST(FilterBlend, TheModifiedLineTakesTheChangeOnlyWhereTheMaskCovers) {
  const ComPtr<ILineData> mask = lineOf(1, {0, 255, 128, 255});
  const ComPtr<ILineData> unchanged8 = lineOf(1, {10, 20, 30, 40}), modified8 = lineOf(1, {245, 235, 225, 215});
  // Only the modified line is compressed, so the blend must cope with a compressed target.
  modified8->Compress();
  BlendLineOver(unchanged8.Get(), modified8.Get(), mask.Get(), 1, 4, false);
  const std::vector<unsigned int> blended = pixelsOf(modified8.Get(), 4, 0xFF);
  EXPECT_EQ(blended[0], 10u);
  EXPECT_EQ(blended[1], 235u);
  // (28800 + 3810) / 255 is 127 in whole numbers, and one level either way is left for rounding.
  EXPECT_NEAR(int(blended[2]), (225 * 128 + 30 * 127) / 255, 1);
  EXPECT_EQ(blended[3], 215u);

  const ComPtr<ILineData> unchanged12 = lineOf(2, {100, 200, 300, 400}),
                          modified12 = lineOf(2, {4000, 3900, 3800, 3700});
  // The mask keeps one byte per pixel for two-byte lines too: 0 leaves 100 from the unchanged
  // line, 255 takes 3700 in full.
  BlendLineOver(unchanged12.Get(), modified12.Get(), mask.Get(), 2, 4, false);
  const std::vector<unsigned int> blended12 = pixelsOf(modified12.Get(), 4, 0xFFFF);
  EXPECT_EQ(blended12[0], 100u);
  EXPECT_EQ(blended12[3], 3700u);
}

}  // namespace
}  // namespace filter_state_test
}  // namespace veyra::filter
