// The eye dropper of a design: its mode, the picked colour and the records it hands out.
#include <gtest/gtest.h>

#include <cstring>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "platform/memory.h"

namespace veyra::pattern::test {
namespace {

using EyeDropper = FullDesign;

int mode(const Heard& h) {
  int m = -1;
  if (h.data.size() == sizeof m) std::memcpy(&m, h.data.data(), sizeof m);
  return m;
}

TEST_F(EyeDropper, HasNoRecordsRightAfterCreation) {
  int count = -1;
  _structEyeDropper* records = nullptr;
  EXPECT_EQ(d->GetEyeDropperStructure(&count, &records), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 7);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(records, nullptr);
}

TEST_F(EyeDropper, AMeasuredColourEndsTheEyeDropperAfterAnnouncingItsMode) {
  listen();
  ASSERT_EQ(d->SwitchEyeDropper(EyeDropperMode_SingleColor), S_OK);
  ASSERT_EQ(d->SetEyeDropperColorLab(100, 0, 0), S_OK);
  ASSERT_EQ(sink->heard.size(), 3u);
  EXPECT_EQ(sink->events(), (std::vector<_EObserverEvent>{ObserverEvent_EyeDropperChanged,
                                                          ObserverEvent_EyeDropperColorChanged,
                                                          ObserverEvent_EyeDropperChanged}));
  EXPECT_EQ(mode(sink->heard[0]), EyeDropperMode_SingleColor);
  EXPECT_EQ(mode(sink->heard[1]), EyeDropperMode_SingleColor);
  EXPECT_EQ(mode(sink->heard[2]), EyeDropperMode_None);
  unsigned long average = 0, darkest = 0, lightest = 0;
  ASSERT_EQ(d->GetAverageEyeDropperColor(&average, &darkest, nullptr), S_OK);
  ASSERT_EQ(d->GetAverageEyeDropperColor(nullptr, nullptr, &lightest), S_OK);
  // Lab white is the display's white.
  EXPECT_GE(average & 0xFF, 0xF0u);
  EXPECT_EQ(average >> 24, 0u);
  EXPECT_EQ(darkest, average);
  EXPECT_EQ(lightest, average);
}

TEST_F(EyeDropper, PackedLabColoursGiveTheLabColourAndThreeDisplayColours) {
  // White, black and a saturated red in the packed form (L << 16 | a << 8 | b).
  ASSERT_EQ(d->SetAverageEyeDropperColorLab(0xFF7F7F, 0x007F7F, 0x88D0C0), S_OK);
  double l = 0, a = 1, b = 1;
  ASSERT_EQ(d->GetEyeDropperColorLab(&l, &a, &b), S_OK);
  EXPECT_NEAR(l, 100.0, 1e-4);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  unsigned long average = 0, darkest = 0, lightest = 0;
  ASSERT_EQ(d->GetAverageEyeDropperColor(&average, &darkest, &lightest), S_OK);
  EXPECT_GE(average & 0xFF, 0xF0u);
  EXPECT_LE(darkest & 0xFF, 0x10u);
  // Red lies in the lowest byte of a display colour.
  EXPECT_GT(lightest & 0xFF, (lightest >> 16) & 0xFF);
  EXPECT_EQ(lightest >> 24, 0u);
}

TEST_F(EyeDropper, GivenRecordsAreHandedOutAsACopyAndTheirChangeAnnounced) {
  listen();
  _structEyeDropper given[2] = {};
  given[0].usModelPos = 0xFFFF;
  given[1].usPackageNr = 1;
  given[1].usModelPos = 2;
  given[1].uiColor = 0x123456;
  ASSERT_EQ(d->SetEyeDropperStructure(2, given), S_OK);
  given[1].uiColor = 0;
  EXPECT_EQ(sink->events(), (std::vector<_EObserverEvent>{ObserverEvent_EyeDropperSelectionChanged}));
  int count = 0;
  _structEyeDropper* records = nullptr;
  ASSERT_EQ(d->GetEyeDropperStructure(&count, &records), S_OK);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(records[0].usModelPos, 0xFFFF);
  EXPECT_EQ(records[1].uiColor, 0x123456u);
  CoTaskMemFree(records);
  EXPECT_EQ(d->SetEyeDropperStructure(-1, given), E_FAIL);
  EXPECT_EQ(d->SetEyeDropperStructure(3, nullptr), E_FAIL);
}

}  // namespace
}  // namespace veyra::pattern::test
