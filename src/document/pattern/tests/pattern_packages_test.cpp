// The models of a design's packages as views list them, and the selection of screens and masks.
#include <gtest/gtest.h>

#include <cstring>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "platform/memory.h"

namespace veyra::pattern::test {
namespace pattern_packages_test {
namespace {

using Packages = FullDesign;

TEST_F(Packages, TheModelTypesOfEachPackageListEveryModelInOrder) {
  const std::vector<std::vector<_EModelType>> expected = {
      {ModelType_Screen, ModelType_Screen, ModelType_Mask, ModelType_Picture, ModelType_Screen},
      {ModelType_Picture, ModelType_AlphaMask, ModelType_Screen}};
  for (unsigned short p = 0; p < expected.size(); ++p) {
    unsigned short n = 0;
    _EModelType* types = nullptr;
    ASSERT_EQ(d->GetModelTypes(p, &n, &types), S_OK);
    // Comparing whole vectors checks the number of models and their order at once.
    EXPECT_EQ(std::vector<_EModelType>(types, types + n), expected[p]) << "package " << p;
    char* states = nullptr;
    unsigned short m = 0;
    ASSERT_EQ(d->GetUIStates(p, &m, &states), S_OK);
    // Both arrays need one entry per model, because a view indexes them with the same number.
    EXPECT_EQ(m, n);
    CoTaskMemFree(types);
    CoTaskMemFree(states);
  }
}

// Screen numbers run through the whole design and start at 1: model 2 of package 1 is screen 3,
// not screen 1 of its package. The mask and the picture answer 0.
TEST_F(Packages, ControlNumbersNameTheScreenOrMaskOfAModel) {
  struct Case {
    unsigned short package, model;
    _EModelType kind;
    unsigned short control;
  } cases[] = {{0, 0, ModelType_Screen, 1},
               {0, 1, ModelType_Screen, 2},
               {0, 2, ModelType_Mask, 0},
               {0, 3, ModelType_Picture, 0},
               {1, 2, ModelType_Screen, 3}};
  for (const Case& c : cases) {
    // No case expects these starting values, so an output that was left unwritten fails the
    // comparison.
    _EModelType kind = ModelType_ToDelete;
    unsigned short control = 99;
    ASSERT_EQ(d->GetControlNrFromPosition(c.package, c.model, &kind, &control), S_OK);
    EXPECT_EQ(kind, c.kind) << c.package << "/" << c.model;
    EXPECT_EQ(control, c.control) << c.package << "/" << c.model;
  }
  // An alpha mask has no control number of its own.
  _EModelType kind;
  unsigned short control;
  // Model 1 of package 1 exists, yet the call fails with 4338, the number that also answers a
  // model number out of range.
  EXPECT_EQ(d->GetControlNrFromPosition(1, 1, &kind, &control), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4338);
}

// The design has packages 0 and 1, and package 0 has models 0 to 4, so 2 and 5 are the first
// numbers past the end. Error 4334 stands for the package, 4338 for the model and 7 for missing
// output pointers.
TEST_F(Packages, PackageAndModelNumbersOutOfRangeAreRefused) {
  _EModelType kind;
  _EPixmapType pixmap;
  EXPECT_EQ(d->GetModelProperties(2, 0, &kind, &pixmap), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4334);
  EXPECT_EQ(d->GetModelProperties(0, 5, &kind, &pixmap), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4338);
  _ESelectStatus status;
  EXPECT_EQ(d->IsModelSelected(7, 0, &status), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4334);
  EXPECT_EQ(d->SelectScreen(2, 1, SelectStatus_Off, 1), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4334);
  char deleted;
  EXPECT_EQ(d->IsModelDeleted(0, 5, &deleted), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4338);
  EXPECT_EQ(d->GetModelTypes(0, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 7);
}

// The model is looked up by kind and control number, not by position. Screens 1 and 2 differ in
// compression, so a lookup that ignored the control number would fail one of the cases.
TEST_F(Packages, CompressionIsThePixelTypeOfTheModelFoundByKindAndNumber) {
  struct Case {
    unsigned short package;
    _EModelType kind;
    unsigned short control;
    char compressed;
  } cases[] = {{0, ModelType_Screen, 1, 1}, {0, ModelType_Screen, 2, 0}, {0, ModelType_Picture, 0, 1}};
  for (const Case& c : cases) {
    char compressed = 9;
    ASSERT_EQ(d->IsModelCompressed(c.package, c.kind, c.control, &compressed), S_OK);
    EXPECT_EQ(compressed, c.compressed) << c.kind << "/" << c.control;
  }
  char compressed;
  // Package 0 has no model of this kind, and the failed lookup gives the same error as a bad model
  // number.
  EXPECT_EQ(d->IsModelCompressed(0, ModelType_QuickMask, 0, &compressed), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4338);
}

// Screen 1 is selected from the start, so switching it on changes nothing and must stay silent
// even though the last argument asks for an announcement. Masks behave differently, as the last
// test shows.
TEST_F(Packages, SelectingAScreenAgainAnnouncesNothing) {
  listen();
  ASSERT_EQ(d->SelectScreen(0, 1, SelectStatus_On, 1), S_OK);
  EXPECT_TRUE(sink->heard.empty());
}

TEST_F(Packages, DeselectingAScreenAnnouncesItAndTheModelIsNoLongerSelected) {
  listen();
  ASSERT_EQ(d->SelectScreen(0, 1, SelectStatus_Off, 1), S_OK);
  ASSERT_EQ(sink->heard.size(), 1u);
  EXPECT_EQ(sink->heard[0].event, ObserverEvent_SelectModel);
  // The event data is a 16-byte record: package at byte 0, kind at 4, status at 8 and control
  // number at 12. The two-byte numbers are each followed by two bytes of padding.
  ASSERT_EQ(sink->heard[0].data.size(), 16u);
  unsigned short package, control;
  _EModelType kind;
  _ESelectStatus status;
  // The fields are copied out because a byte vector holds no objects of these types to read
  // through a cast.
  std::memcpy(&package, sink->heard[0].data.data(), 2);
  std::memcpy(&kind, sink->heard[0].data.data() + 4, 4);
  std::memcpy(&status, sink->heard[0].data.data() + 8, 4);
  std::memcpy(&control, sink->heard[0].data.data() + 12, 2);
  EXPECT_EQ(package, 0);
  EXPECT_EQ(kind, ModelType_Screen);
  EXPECT_EQ(status, SelectStatus_Off);
  EXPECT_EQ(control, 1);
  _ESelectStatus now = SelectStatus_On;
  // Model 0 is screen 1. Model 1 is asked as well, to show that the neighbouring screen keeps its
  // selection.
  ASSERT_EQ(d->IsModelSelected(0, 0, &now), S_OK);
  EXPECT_EQ(now, SelectStatus_Off);
  ASSERT_EQ(d->IsModelSelected(0, 1, &now), S_OK);
  EXPECT_EQ(now, SelectStatus_On);
}

// The last argument decides whether a selection is announced: the two calls with 1 give two
// events, although the second changes nothing. The third, with 0, is silent but still deselects
// the mask, model 2.
TEST_F(Packages, SelectingAMaskIsAnnouncedEveryTime) {
  listen();
  ASSERT_EQ(d->SelectMask(0, SelectStatus_On, 1), S_OK);
  ASSERT_EQ(d->SelectMask(0, SelectStatus_On, 1), S_OK);
  ASSERT_EQ(d->SelectMask(0, SelectStatus_Off, 0), S_OK);
  EXPECT_EQ(sink->events(), (std::vector<_EObserverEvent>{ObserverEvent_SelectModel, ObserverEvent_SelectModel}));
  _ESelectStatus now = SelectStatus_On;
  ASSERT_EQ(d->IsModelSelected(0, 2, &now), S_OK);
  EXPECT_EQ(now, SelectStatus_Off);
}

}  // namespace
}  // namespace pattern_packages_test
}  // namespace veyra::pattern::test
