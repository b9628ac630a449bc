// The model lists of previews and the stored overview: which models of which packages they
// name, the background entry that leads them, and the alternative display they set.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/interfaces/overlay_calc.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/model_layout_design.h"

using veyra::test::LayoutDesign;
using veyra::test::LayoutPackage;

namespace {

using Entries = std::vector<std::pair<int, int>>;
using ListFn = unsigned short (*)(IPattern*, _ModelPosition**, unsigned short, _EDisplayMode);

Entries entriesOf(_ModelPosition* raw, unsigned short n) {
  const std::unique_ptr<_ModelPosition[]> list(raw);
  Entries out;
  for (unsigned short i = 0; i < n; ++i) out.emplace_back(list[i].usPackageNr, list[i].usModelPosition);
  return out;
}

Entries call(ListFn fn, LayoutDesign* d) {
  _ModelPosition* raw = nullptr;
  const unsigned short n = fn(d, &raw, 128, DisplayMode_Flat);
  return entriesOf(raw, n);
}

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
  _ModelPosition* list = reinterpret_cast<_ModelPosition*>(1);
  EXPECT_THROW(GetArrayForScreensOnInAllPackages(d.Get(), &list, 255, DisplayMode_Normal), CVeyraException);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(d->alternativeOpacity, -1);
  try {
    GetArrayForPictureOnInAllPackages(nullptr, &list, 0, DisplayMode_Normal);
    ADD_FAILURE();
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), CVeyraException::NullPointer);
  }
}

namespace {

// Two packages: package 0 with picture 5 and screens 1 and 3, package 1 with screen 2 only.
ComPtr<LayoutDesign> twoPackages(int screenCount) {
  ComPtr<LayoutDesign> d(new LayoutDesign);
  d->screenCount = screenCount;
  d->packages = {{5, {-1, 1, -1, 3}}, {-1, {-1, -1, 9, -1}}};
  return d;
}

}  // namespace

TEST(ModelPositions, ListsOfOneScreenOrPackageNameOnlyTheModelsThatExist) {
  const std::pair<int, int> bg{0, 0xFFFF};
  using Fn = std::function<unsigned short(LayoutDesign*, _ModelPosition**)>;
  const auto mode = DisplayMode_Density;
  const unsigned short screens13[] = {3, 2, 1};
  struct ListCase {
    const char* what;
    int screenCount;
    Fn fn;
    Entries expected;
  };
  const std::vector<ListCase> cases{
      {"picture of package 0",
       4,
       [&](auto* d, auto** o) { return GetArrayForPictureOn(d, 0, o, 7, mode); },
       {bg, {0, 5}}},
      {"package without a picture", 4, [&](auto* d, auto** o) { return GetArrayForPictureOn(d, 1, o, 7, mode); }, {bg}},
      {"screen 3 of package 0",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreenOn(d, 3, 0, o, 7, mode); },
       {bg, {0, 3}}},
      {"screen without a model in the package",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreenOn(d, 2, 0, o, 7, mode); },
       {bg}},
      {"a package of only the background screen",
       1,
       [&](auto* d, auto** o) { return GetArrayForScreenOn(d, 1, 0, o, 7, mode); },
       {bg}},
      {"screen 2 in every package",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreenOnInAllPackages(d, 2, o, 7, mode); },
       {bg, {1, 9}}},
      {"screen 1 in every package",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreenOnInAllPackages(d, 1, o, 7, mode); },
       {bg, {0, 1}}},
      {"one screen in every package of a design without screens",
       1,
       [&](auto* d, auto** o) { return GetArrayForScreenOnInAllPackages(d, 1, o, 7, mode); },
       {bg}},
      {"listed screens in list order",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreensOn(d, 3, screens13, 0, o, 7, mode); },
       {bg, {0, 3}, {0, 1}}},
      {"listed screens in package 1",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreensOn(d, 3, screens13, 1, o, 7, mode); },
       {bg, {1, 9}}},
      {"an empty list needs no screen numbers",
       4,
       [&](auto* d, auto** o) { return GetArrayForScreensOn(d, 0, nullptr, 0, o, 7, mode); },
       {bg}},
      {"listed screens of a design without screens",
       1,
       [&](auto* d, auto** o) { return GetArrayForScreensOn(d, 3, screens13, 0, o, 7, mode); },
       {bg}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<LayoutDesign> d = twoPackages(c.screenCount);
    _ModelPosition* raw = nullptr;
    const unsigned short n = c.fn(d.Get(), &raw);
    EXPECT_EQ(entriesOf(raw, n), c.expected);
    EXPECT_EQ(d->alternativeOpacity, 7);
    EXPECT_EQ(d->alternativeMode, mode);
  }
  _ModelPosition* list = nullptr;
  EXPECT_THROW(GetArrayForScreensOn(twoPackages(4).Get(), 2, nullptr, 0, &list, 0, mode), CVeyraException);
  EXPECT_THROW(GetArrayForPictureOn(twoPackages(4).Get(), 2, &list, 0, mode), CVeyraException);
  EXPECT_EQ(list, nullptr);
}

namespace {

// A colour that counts its references, to see that the overlay copy gives every one back.
struct CountedColor : ComObject<CountedColor, veyra::test::BaseColorStub> {};

// A design whose current view is a handed-out copy of an overlay structure.
class ViewDesign : public LayoutDesign {
 public:
  std::vector<_structOverlayCalc> layers;
  int screenLayers = 0, pictureLayers = 0;
  unsigned short blendOpacity = 4;
  _EDisplayMode displayMode = DisplayMode_Overlay;
  ComPtr<CountedColor> color{new CountedColor};

  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask,
                                             _structOverlayCalc** out, IUnknown** overlay) override {
    *entire = static_cast<int>(layers.size());
    *screen = screenLayers;
    *picture = pictureLayers;
    *mask = *entire - screenLayers - pictureLayers;
    auto* copy = static_cast<_structOverlayCalc*>(CoTaskMemAlloc(layers.size() * sizeof(_structOverlayCalc)));
    for (std::size_t i = 0; i < layers.size(); ++i) {
      copy[i] = layers[i];
      copy[i].pIBaseColor = color.Get();
      color->AddRef();
      copy[i].pboMarked = copy[i].usRepeat ? static_cast<char*>(CoTaskMemAlloc(256)) : nullptr;
    }
    *out = copy;
    *overlay = static_cast<IPattern*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetBlendOpacity(unsigned short* v) override { return *v = blendOpacity, S_OK; }
  HRESULT GetDisplayMode(_EDisplayMode* m) override { return *m = displayMode, S_OK; }
};

_structOverlayCalc layer(unsigned short package, unsigned short position, unsigned short repeat) {
  _structOverlayCalc e{};
  e.usPackageNr = package;
  e.usModelPos = position;
  e.usRepeat = repeat;
  return e;
}

}  // namespace

TEST(ModelPositions, TheCurrentViewListsScreenAndPictureLayersAndGivesTheOverlayCopyBack) {
  ComPtr<ViewDesign> d(new ViewDesign);
  d->layers = {layer(0, 0xFFFF, 1), layer(0, 2, 1), layer(1, 4, 0), layer(0, 7, 0), layer(0, 8, 1)};
  d->screenLayers = 3;
  d->pictureLayers = 1;  // the last layer is a mask
  _ModelPosition* raw = nullptr;
  const unsigned short n = GetArrayForCurrentViewWithoutMask(d.Get(), &raw);
  EXPECT_EQ(entriesOf(raw, n), (Entries{{0, 0xFFFF}, {0, 2}, {1, 4}, {0, 7}}));
  EXPECT_EQ(d->alternativeOpacity, 102);  // 4 of 10
  EXPECT_EQ(d->alternativeMode, DisplayMode_Overlay);
  EXPECT_EQ(d->color->refCount(), 1u);
  EXPECT_EQ(d->refCount(), 1u);

  d->blendOpacity = 10;
  d->screenLayers = 5;  // more layers named than the copy holds
  EXPECT_THROW(GetArrayForCurrentViewWithoutMask(d.Get(), &raw), CVeyraException);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(d->color->refCount(), 1u);
  EXPECT_EQ(d->alternativeOpacity, 102);
}
