// The model lists of previews and the stored overview: which models of which packages they
// name, the background entry that leads them, and the alternative display they set.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/veyra_exception.h"
#include "funclib/motivo/model_positions.h"
#include "testsupport/model_layout_design.h"

using veyra::test::LayoutDesign;
using veyra::test::LayoutPackage;

namespace {

using Entries = std::vector<std::pair<int, int>>;
using ListFn = unsigned short (*)(IPattern*, _ModelPosition**, unsigned short, _EDisplayMode);

// Runs one list function with opacity 128 and flat mode and turns its array into pairs that can be
// compared; the checks on the alternative display rely on these two values.
Entries call(ListFn fn, LayoutDesign* d) {
  _ModelPosition* raw = nullptr;
  const unsigned short n = fn(d, &raw, 128, DisplayMode_Flat);
  // The array comes from new[], so the array form of unique_ptr takes it over and frees it on
  // every way out.
  const std::unique_ptr<_ModelPosition[]> list(raw);
  Entries out;
  for (unsigned short i = 0; i < n; ++i) out.emplace_back(list[i].usPackageNr, list[i].usModelPosition);
  return out;
}

// One design and the lists expected from it. A package is written as its picture position and then
// one model position per screen, with -1 for none, as in {5, {-1, 1, -1, 3}}.
struct Case {
  const char* what;
  int screenCount;
  std::vector<LayoutPackage> packages;
  Entries screens;   // GetArrayForScreensOnInAllPackages
  Entries pictures;  // GetArrayForPictureOnInAllPackages
};

}  // namespace

TEST(ModelPositions, ListsNameTheModelsOfEveryPackageAfterTheBackground) {
  const std::pair<int, int> bg{0, 0xFFFF};
  const std::vector<Case> cases{
      {"screen 2 without a model is left out", 4, {{5, {-1, 1, -1, 3}}}, {bg, {0, 1}, {0, 3}}, {bg, {0, 5}}},
      {"package 0 with only the background screen", 1, {{0, {-1, 7}}}, {bg}, {bg, {0, 0}}},
      {"packages in order, screens of package 0 counted",
       3,
       {{-1, {-1, 0, 1}}, {2, {-1, 4, -1}}, {0, {-1, 6, 7, 8}}},
       {bg, {0, 0}, {0, 1}, {1, 4}, {2, 6}, {2, 7}},
       {bg, {1, 2}, {2, 0}}},
      {"no picture anywhere", 2, {{-1, {-1, -1}}, {-1, {}}}, {bg}, {bg}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh design for each case, so that an opacity or mode set in an earlier one cannot
    // satisfy the checks.
    ComPtr<LayoutDesign> d(new LayoutDesign);
    d->screenCount = c.screenCount;
    d->packages = c.packages;
    EXPECT_EQ(call(GetArrayForScreensOnInAllPackages, d.Get()), c.screens);
    EXPECT_EQ(call(GetArrayForPictureOnInAllPackages, d.Get()), c.pictures);
    EXPECT_EQ(call(GetArrayForBackground, d.Get()), Entries{bg});
    // Every list, the background-only one too, sets the alternative display.
    EXPECT_EQ(d->alternativeOpacity, 128);
    EXPECT_EQ(d->alternativeMode, DisplayMode_Flat);
  }
}

TEST(ModelPositions, AFailedCallOfTheDesignLeavesAsAnExceptionWithoutAList) {
  ComPtr<LayoutDesign> d(new LayoutDesign);
  d->screenCount = 3;
  d->packages = {{-1, {-1, 0, 1}}};
  d->parts->positionResult = E_FAIL;
  // A non-null start value that is never dereferenced; the null seen afterwards then proves that
  // the function cleared the pointer.
  _ModelPosition* list = reinterpret_cast<_ModelPosition*>(1);
  EXPECT_THROW(GetArrayForScreensOnInAllPackages(d.Get(), &list, 255, DisplayMode_Normal), CVeyraException);
  EXPECT_EQ(list, nullptr);
  // An opacity still at -1 shows that the exception came before handOut reached the display.
  EXPECT_EQ(d->alternativeOpacity, -1);
  try {
    GetArrayForPictureOnInAllPackages(nullptr, &list, 0, DisplayMode_Normal);
    // Reached only if the null pattern raised nothing, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), CVeyraException::NullPointer);
  }
}
