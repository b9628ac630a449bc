// Job records: their start values, the union of update areas, copies, and the command ids.
#include <gtest/gtest.h>

#include <thread>

#include "host/commands/command_ids.h"
#include "host/commands/command_param.h"
#include "testsupport/observer_service_env.h"

namespace veyra::commands {
namespace {

// Checks job records and the command id counters on their own, without a command manager.
// PlainParam adds nothing to the record template, so the tests see its plain behaviour: start
// values, the growing update area, and copies with their termination events. Real threads appear
// only where an event must release several waiters.
class PlainParam : public CObservableCommandParam<PlainParam, FakeCriticalSection, CObserverImpl<PlainParam>> {};

TEST(CommandParam, ANewRecordNamesNoCommandHoldsTheLockAndHasNotEnded) {
  PlainParam p;
  EXPECT_EQ(p.GetCmdID(), kNoCmdID);
  EXPECT_EQ(p.GetRelatedCmdID(), kNoCmdID);
  EXPECT_EQ(p.GetTargetCmdID(), kNoCmdID);
  EXPECT_EQ(p.GetModuleIndex(), -1);
  EXPECT_TRUE(p.IsLockFlagSet());
  EXPECT_EQ(p.GetState(), JobState_Created);
  EXPECT_FALSE(p.GetTerminationEvent().isSet());
  EXPECT_EQ(p.GetUpdateMode(), UpdateMode_None);
  EXPECT_EQ(p.InformedAction(0, ObserverEvent_Destroy, nullptr, 0), S_OK);
}

TEST(CommandParam, UpdateAreasUniteToTheEnclosingRectangleAndAllSticks) {
  // The second record only carries the corners of the next area, while p gathers the union.
  PlainParam p, other;
  const auto rect = [&](int x1, int y1, int x2, int y2) {
    other.GetCorner1()->SetFP(x1, y1);
    other.GetCorner2()->SetFP(x2, y2);
    p.UniteUpdateArea(UpdateMode_Rect, other.GetCorner1(), other.GetCorner2());
  };
  const auto corners = [&] {
    std::array<int, 4> c{};
    p.GetCorner1()->GetFP(&c[0], &c[1]);
    p.GetCorner2()->GetFP(&c[2], &c[3]);
    return c;
  };
  p.UniteUpdateArea(UpdateMode_None, other.GetCorner1(), other.GetCorner2());
  EXPECT_EQ(p.GetUpdateMode(), UpdateMode_None);
  rect(10, 20, 30, 40);  // taken as it is, even where it lies beyond the origin
  EXPECT_EQ(p.GetUpdateMode(), UpdateMode_Rect);
  // Uniting with the unset corners at the origin would have given 0, 0, 30, 40 instead.
  EXPECT_EQ(corners(), (std::array<int, 4>{10, 20, 30, 40}));
  rect(5, 25, 20, 50);
  // The smaller first corner and the larger second one win on each axis: min(10, 5) = 5, min(20,
  // 25) = 20, max(30, 20) = 30, max(40, 50) = 50.
  EXPECT_EQ(corners(), (std::array<int, 4>{5, 20, 30, 50}));
  p.UniteUpdateArea(UpdateMode_All, other.GetCorner1(), other.GetCorner2());
  // A small rectangle after All must not narrow the area again.
  rect(0, 0, 1, 1);
  EXPECT_EQ(p.GetUpdateMode(), UpdateMode_All);
}

TEST(CommandParam, ACopyIsSetExactlyWhenTheOriginalEndedAndReleasesEveryWaiter) {
  PlainParam running;
  running.SetCmdID(7);
  running.SetState(JobState_Running);
  PlainParam runningCopy(running);
  EXPECT_EQ(runningCopy.GetCmdID(), 7u);
  EXPECT_FALSE(runningCopy.GetTerminationEvent().isSet());

  PlainParam ended;
  ended.SetTerminated();
  PlainParam endedCopy(ended);
  EXPECT_TRUE(endedCopy.GetTerminationEvent().isSet());

  // Two threads wait for the copy's end: both must see it.
  std::thread first([&] { EXPECT_TRUE(runningCopy.GetTerminationEvent().wait(5000)); });
  std::thread second([&] { EXPECT_TRUE(runningCopy.GetTerminationEvent().wait(5000)); });
  // The event has to stay set: a thread that begins waiting only after this call must pass too,
  // and one that misses it fails after 5000 ms.
  runningCopy.SetTerminated();
  first.join();
  second.join();
  EXPECT_TRUE(runningCopy.IsTerminated());
}

TEST(CommandIds, BothCountersWrapAndNeverHandOutNoCommand) {
  struct Case {
    unsigned int (*next)(unsigned int);
    unsigned int from, expected;
  };
  // The two ranges meet without overlapping: ordinary ids run from 0 to 0x7FFFFFFE, vector ids
  // from 0x7FFFFFFF to 0xFFFFFFFE. Each wraps to its own start, so 0xFFFFFFFF comes from neither.
  const Case cases[] = {
      {nextCmdIdAfter, 0, 1},
      {nextCmdIdAfter, 0x7FFFFFFD, 0x7FFFFFFE},
      {nextCmdIdAfter, 0x7FFFFFFE, 0},
      {nextVectorCmdIdAfter, 0x7FFFFFFF, 0x80000000},
      {nextVectorCmdIdAfter, 0xFFFFFFFD, 0xFFFFFFFE},
      {nextVectorCmdIdAfter, 0xFFFFFFFE, 0x7FFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(c.next(c.from), c.expected) << std::hex << c.from;
  EXPECT_TRUE(isVectorCmdId(0x7FFFFFFF));
  EXPECT_FALSE(isVectorCmdId(kNoCmdID));
  EXPECT_FALSE(isVectorCmdId(0x7FFFFFFE));
}

}  // namespace
}  // namespace veyra::commands
