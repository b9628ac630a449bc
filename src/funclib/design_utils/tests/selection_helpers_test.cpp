// Selecting the models of the full test design: whole packages, status lists and model
// lists, the queries on the selection and the events the views read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "framework/interfaces/image_model_container_header.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/selection_helpers.h"
#include "model_queries_fixture.h"
#include "platform/com_object.h"
#include "testsupport/pattern_stub.h"

namespace veyra::design_utils::test {

namespace {

// The -1 values survive only when the data was too short to be read, so they cannot pass for a
// real package or count.
struct SelectPayload {
  int package = -1, picture = -1, count = -1;
  std::vector<int> statuses;
};

// Layout of the event data: a 16-bit package at byte 0, the 32-bit picture status at 4, a 16-bit
// count at 8 and 32-bit screen statuses from 12 on. Bytes 2, 3, 10 and 11 are skipped. The values
// are copied out with memcpy because a byte buffer promises no alignment for wider types.
SelectPayload readPayload(const std::vector<unsigned char>& data) {
  SelectPayload p;
  if (data.size() < 12) return p;
  std::uint16_t package = 0, count = 0;
  std::int32_t picture = 0;
  std::memcpy(&package, data.data(), 2);
  std::memcpy(&picture, data.data() + 4, 4);
  std::memcpy(&count, data.data() + 8, 2);
  p.package = package;
  p.picture = picture;
  p.count = count;
  // Reads as many statuses as the data has room for, not just count of them, so the tests see the
  // filler entries too: 268 bytes give (268 - 12) / 4 = 64. An incomplete entry at the end is
  // dropped.
  for (std::size_t at = 12; at + 4 <= data.size(); at += 4) {
    std::int32_t s = 0;
    std::memcpy(&s, data.data() + at, 4);
    p.statuses.push_back(s);
  }
  return p;
}

// Fills the list up with ignored entries to the length the event is expected to have.
std::vector<int> ignoredFrom(std::vector<int> head, std::size_t total) {
  head.resize(total, SelectStatus_Ignore);
  return head;
}

}  // namespace

TEST_F(MotivoDesign, SelectingEverythingSelectsPicturesScreensAndMasksAndTellsEachPackage) {
  // Everything is switched off first, the mask separately, so that each selected state found later
  // is the work of the call under test.
  SelectAllModels(d.Get(), 0, SelectStatus_Off);
  SelectAllModels(d.Get(), 1, SelectStatus_Off);
  ASSERT_EQ(d->SelectMask(0, SelectStatus_Off, 0), S_OK);
  const unsigned short maskModel = 2;
  _ESelectStatus mask = SelectStatus_On;
  ASSERT_EQ(d->IsModelSelected(0, maskModel, &mask), S_OK);
  ASSERT_EQ(mask, SelectStatus_Off);
  // Listening starts after the preparation, whose own selection events would otherwise be counted.
  listen();
  SelectAllPictureScreensMasks(d.Get(), true);
  EXPECT_EQ(pictureSelected(0), SelectStatus_On);
  EXPECT_EQ(pictureSelected(1), SelectStatus_On);
  EXPECT_EQ(screenSelected(0, 1), SelectStatus_On);
  EXPECT_EQ(screenSelected(0, 2), SelectStatus_On);
  EXPECT_EQ(screenSelected(1, 3), SelectStatus_On);
  EXPECT_TRUE(AreAllModelsSelected(d.Get(), 0));
  ASSERT_EQ(d->IsModelSelected(0, maskModel, &mask), S_OK);
  EXPECT_EQ(mask, SelectStatus_On);

  const std::vector<Heard> told = sink->of(ObserverEvent_MultipleSelectModel);
  // One event for each of the two packages.
  ASSERT_EQ(told.size(), 2u);
  // 12 bytes of header and 64 statuses of 4 bytes, although only four screens are counted.
  for (const Heard& h : told) EXPECT_EQ(h.data.size(), 268u);
  const SelectPayload p0 = readPayload(told[0].data), p1 = readPayload(told[1].data);
  EXPECT_EQ(p0.package, 0);
  EXPECT_EQ(p0.picture, SelectStatus_On);
  EXPECT_EQ(p0.count, 4);
  // The background has no model; screen 3's model in package 0 is virtual.
  EXPECT_EQ(p0.statuses, ignoredFrom({SelectStatus_Ignore, SelectStatus_On, SelectStatus_On, SelectStatus_On}, 64));
  EXPECT_EQ(p1.package, 1);
  EXPECT_EQ(p1.statuses[3], SelectStatus_On);
  EXPECT_EQ(p1.statuses[1], SelectStatus_Ignore);
}

TEST_F(MotivoDesign, AStatusListLeavesIgnoredModelsAndScreenZeroAsTheyWere) {
  SelectAllModels(d.Get(), 0, SelectStatus_On);
  // The first entry of the list is chosen as the opposite of the background's present status, so
  // applying it by mistake would show.
  const _ESelectStatus background = screenSelected(0, 0);
  listen();
  const _ESelectStatus statuses[] = {background == SelectStatus_On ? SelectStatus_Off : SelectStatus_On,
                                     SelectStatus_Off, SelectStatus_Ignore};
  SelectPictureAndScreensOfPackage(d.Get(), 0, SelectStatus_Ignore, 3, statuses, true);
  EXPECT_EQ(pictureSelected(0), SelectStatus_On);
  EXPECT_EQ(screenSelected(0, 0), background);
  EXPECT_EQ(screenSelected(0, 1), SelectStatus_Off);
  EXPECT_EQ(screenSelected(0, 2), SelectStatus_On);
  const std::vector<Heard> told = sink->of(ObserverEvent_MultipleSelectModel);
  ASSERT_EQ(told.size(), 1u);
  const SelectPayload p = readPayload(told[0].data);
  EXPECT_EQ(p.picture, SelectStatus_Ignore);
  EXPECT_EQ(p.count, 3);
  // The event repeats the list as it was given, including the entry for screen 0 that was not
  // applied.
  EXPECT_EQ(p.statuses, ignoredFrom({statuses[0], statuses[1], statuses[2]}, 64));
}

TEST_F(MotivoDesign, AStatusListLongerThanThePayloadsRoomIsSentWhole) {
  // Ignored entries are never applied, so the list may run past the design's screens.
  std::vector<_ESelectStatus> statuses(70, SelectStatus_Ignore);
  // The only entry to be applied, at a screen the design has.
  statuses[1] = SelectStatus_Off;
  listen();
  SelectPictureAndScreensOfPackage(d.Get(), 0, SelectStatus_On, 70, statuses.data(), true);
  EXPECT_EQ(screenSelected(0, 1), SelectStatus_Off);
  const std::vector<Heard> told = sink->of(ObserverEvent_MultipleSelectModel);
  ASSERT_EQ(told.size(), 1u);
  // With 70 statuses the data grows to 292 bytes instead of stopping at the usual 64 entries.
  EXPECT_EQ(told[0].data.size(), 12u + 4u * 70u);
  const SelectPayload p = readPayload(told[0].data);
  EXPECT_EQ(p.count, 70);
  EXPECT_EQ(p.statuses, ignoredFrom({SelectStatus_Ignore, SelectStatus_Off}, 70));
}

namespace {

// The real design, except that selecting a screen fails: the document offers no way to
// make that call fail on purpose.
class CFailingSelectDesign : public ComObject<CFailingSelectDesign, veyra::test::PatternStub> {
 public:
  // Reading calls go to the real design, so the mode set there is seen through this object too.
  HRESULT GetColorInfo(IColorInfo** out) override { return real->GetColorInfo(out); }
  HRESULT GetNrOfPackages(unsigned short* n) override { return real->GetNrOfPackages(n); }
  HRESULT EnableUpdateView(char enable) override {
    // Only recorded and not passed on, so the real design's views are not switched by the failing
    // calls.
    enabled.push_back(enable);
    return S_OK;
  }
  HRESULT SelectScreen(unsigned short, unsigned short, _ESelectStatus, char) override { return E_FAIL; }
  ComPtr<IPattern> real;
  std::vector<int> enabled;
};

}  // namespace

TEST_F(MotivoDesign, ViewUpdatesStoppedInPluginModeResumeWhenSelectingFails) {
  unsigned int mode = 0;
  info()->GetColorInfoMode(&mode);
  // The plugin bit is added to the present mode so that its other bits stay as they are.
  ASSERT_EQ(info()->SetColorInfoMode(mode | ColorInfoMode_Plugin), S_OK);
  const auto failing = makeComObject<CFailingSelectDesign>();
  failing->real = d;
  EXPECT_THROW(SelectAllPictureScreensMasks(failing.Get(), false), CVeyraException);
  // Updates are stopped once and started again once, even though an exception leaves the function
  // between the two.
  EXPECT_EQ(failing->enabled, (std::vector<int>{0, 1}));
  failing->enabled.clear();
  const _ESelectStatus statuses[] = {SelectStatus_On, SelectStatus_On};
  EXPECT_THROW(SelectPictureAndScreensOfPackage(failing.Get(), 0, SelectStatus_On, 2, statuses, false),
               CVeyraException);
  EXPECT_EQ(failing->enabled, (std::vector<int>{0, 1}));
  // Gives up the extra reference to the fixture's design as soon as it is no longer needed.
  failing->real.Reset();

  // On the real design the views run again afterwards.
  SelectAllPictureScreensMasks(d.Get(), false);
  char enabled = 0;
  d->IsUpdateViewEnabled(&enabled);
  EXPECT_TRUE(enabled);
}

TEST_F(MotivoDesign, SelectingScreenModelsDeselectsTheOtherScreensAndThePicture) {
  SelectAllModels(d.Get(), 0, SelectStatus_On);
  listen();
  const unsigned short models[] = {static_cast<unsigned short>(modelOf(0, 1))};
  const unsigned int colours[] = {0x00FF8800};
  // The list holds a screen's model and not the picture, so it replaces the whole selection:
  // screen 2 and the picture go off although nobody named them. The model also takes the colour at
  // the same place in the second list.
  SelectModels(d.Get(), 0, 1, models, colours);
  EXPECT_EQ(screenSelected(0, 1), SelectStatus_On);
  EXPECT_EQ(screenSelected(0, 2), SelectStatus_Off);
  EXPECT_EQ(pictureSelected(0), SelectStatus_Off);
  unsigned int colour = 0;
  model(0, modelOf(0, 1))->GetModelColor(&colour);
  EXPECT_EQ(colour, colours[0]);
  const std::vector<Heard> told = sink->of(ObserverEvent_ModelSelectionAndColorChanged);
  ASSERT_EQ(told.size(), 1u);
  // This event carries just two bytes and no list of models.
  EXPECT_EQ(told[0].data, (std::vector<unsigned char>{0, 0}));
}

TEST_F(MotivoDesign, SelectingThePictureAmongModelsLeavesTheOtherScreens) {
  SelectAllModels(d.Get(), 0, SelectStatus_Off);
  // Screen 2 is on beforehand and missing from the list below. With the picture in that list it
  // has to stay on, the opposite of what a list of screens alone does.
  ASSERT_EQ(d->SelectScreen(0, 2, SelectStatus_On, 0), S_OK);
  const unsigned short models[] = {static_cast<unsigned short>(pictureOf(0)),
                                   static_cast<unsigned short>(modelOf(0, 1))};
  const unsigned int colours[] = {0x00112233, 0x00445566};
  SelectModels(d.Get(), 0, 2, models, colours);
  EXPECT_EQ(pictureSelected(0), SelectStatus_On);
  EXPECT_EQ(screenSelected(0, 1), SelectStatus_On);
  EXPECT_EQ(screenSelected(0, 2), SelectStatus_On);
}

TEST_F(MotivoDesign, SelectionQueriesLookAtThePictureAndTheScreens) {
  SelectAllModels(d.Get(), 0, SelectStatus_Off);
  EXPECT_FALSE(IsPictureSelected(d.Get()));
  EXPECT_FALSE(IsAnythingSelected(d.Get(), 0, false));
  EXPECT_FALSE(AreAllModelsSelected(d.Get(), 0));
  ASSERT_EQ(d->SelectScreen(0, 2, SelectStatus_On, 0), S_OK);
  // Screen 2 has a real model in this package, so it counts even when virtual ones are ignored.
  EXPECT_TRUE(IsAnythingSelected(d.Get(), 0, true));
  SelectAllModels(d.Get(), 0, SelectStatus_On);
  EXPECT_TRUE(IsPictureSelected(d.Get()));
  EXPECT_TRUE(AreAllModelsSelected(d.Get(), 0));
}

TEST_F(MotivoDesign, AVirtualModelAloneCountsAsNothingSelectedWhenVirtualOnesAreIgnored) {
  const unsigned short screen = addScreen(true);
  SelectAllModels(d.Get(), 0, SelectStatus_Off);
  // The added virtual screen is the only thing selected, so the last argument alone decides
  // between the two answers below.
  ASSERT_EQ(d->SelectScreen(0, screen, SelectStatus_On, 0), S_OK);
  ASSERT_EQ(screenSelected(0, screen), SelectStatus_On);
  EXPECT_TRUE(IsAnythingSelected(d.Get(), 0, false));
  EXPECT_FALSE(IsAnythingSelected(d.Get(), 0, true));
}

TEST_F(MotivoDesign, ACurrentPackageWithoutPictureHasNoPictureSelected) {
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(header->AddImageModelContainerWithOneScreen(QStringLiteral("Stripe"), 0, 0, 8, 8, HalftoneMode_256, nullptr,
                                                        1, 4, 0, CMYKProperty_None, 0),
            S_OK);
  // The design had packages 0 and 1, so the added one is number 2. It has to be made current
  // because IsPictureSelected takes no package and looks at the current one.
  ASSERT_EQ(d->SetCurrentPackage(2, 0), S_OK);
  EXPECT_FALSE(IsPictureSelected(d.Get()));
}

}  // namespace veyra::design_utils::test
