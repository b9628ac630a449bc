// The overlay structure of a design: what the renderers lay on top of each other for a
// colorway, checked against a plain per-pixel computation of the same overlay.
#include <gtest/gtest.h>

#include <map>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/simulation.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"

namespace veyra::pattern::test {
namespace pattern_overlay_test {
namespace {

// Checks the list of layers that a design hands out for painting a colorway. OverlayOracle paints
// that list pixel by pixel and compares the result with a picture computed from the colorway, the
// screens and the models; the Overlay tests pin down the entries, their counts, the announcements
// and the simulation objects. A test changes the design through d and then fetches the structure
// into a Layers, which owns the colours and memory that came with it. The models are read over a
// grid of kW x kH pixels, 48 x 32.
constexpr int kW = 48, kH = 32;

// A handed-out structure, given back as the renderers give it back.
struct Layers {
  // The screen and picture layers come first in e, and the background counts as a screen. Alpha
  // masks stand at the end and are in none of the three partial counts: at blend opacity 0 the
  // design gives 4 entries for 1 screen, 2 pictures and 0 masks.
  int entire = 0, screen = 0, picture = 0, mask = 0;
  std::vector<_structOverlayCalc> e;
  Layers() = default;
  Layers(const Layers&) = delete;
  ~Layers() {
    for (auto& x : e) {
      if (x.pIBaseColor) x.pIBaseColor->Release();
      CoTaskMemFree(x.pboMarked);
    }
  }
  // Needs entire to be set already. The entries are copied with their pointers, so the references
  // pass to e and only the array itself is freed; a second take on one object would drop the first
  // entries unreleased, so each Layers takes one structure.
  void take(_structOverlayCalc* a) {
    e.assign(a, a + entire);
    CoTaskMemFree(a);
  }
};

void current(IPattern* d, Layers& l) {
  _structOverlayCalc* a = nullptr;
  ASSERT_EQ(d->GetOverlayStructForCurrentColorway(&l.entire, &l.screen, &l.picture, &l.mask, &a, nullptr), S_OK)
      << veyra::test::errorText(d).toStdString();
  l.take(a);
}

void ofColorway(IPattern* d, unsigned short c, Layers& l) {
  _structOverlayCalc* a = nullptr;
  ASSERT_EQ(d->GetOverlayStructForColorway(c, &l.entire, &l.screen, &l.picture, &l.mask, &a, nullptr), S_OK)
      << veyra::test::errorText(d).toStdString();
  l.take(a);
}

void alternative(IPattern* d, std::vector<_ModelPosition> models, Layers& l) {
  _structOverlayCalc* a = nullptr;
  ASSERT_EQ(d->GetAlternativeOverlayStructForColorway(0xFFFF, static_cast<unsigned short>(models.size()), models.data(),
                                                      &l.entire, &l.screen, &l.picture, &l.mask, &a, nullptr),
            S_OK)
      << veyra::test::errorText(d).toStdString();
  l.take(a);
}

std::vector<std::pair<int, int>> modelsOf(const Layers& l) {
  std::vector<std::pair<int, int>> out;
  for (const auto& x : l.e) out.emplace_back(x.usPackageNr, x.usModelPos);
  return out;
}

// Signed channels, because lay works with differences that go below zero when the new colour is
// darker.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
Rgb rgbOf(unsigned int c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }
// Moves each channel by cover/255 of the way to the new colour, with integer division that cuts
// towards zero: from 100 to 200 at cover 128 it adds 12800 / 255 = 50 and gives 150. Cover 0
// changes nothing, 255 replaces the pixel.
void lay(Rgb& px, Rgb c, int cover) {
  px.r += (c.r - px.r) * cover / 255;
  px.g += (c.g - px.g) * cover / 255;
  px.b += (c.b - px.b) * cover / 255;
}
unsigned int trc(IBaseColor* c) {
  unsigned int v = 0;
  EXPECT_EQ(c->GetTrcColor(&v), S_OK);
  return v;
}
// How much of a screen's colour a model value lays on.
int coverOf(unsigned int v, int shades) {
  // Scales 12-bit tones to 0..255, so 2048 gives 522240 / 4095 = 127. With two shades any value
  // but 0 covers fully, and for other counts the low byte is the cover already.
  if (shades == 4096) return static_cast<int>(v * 255 / 4095);
  if (shades == 2) return v ? 255 : 0;
  return static_cast<int>(v & 0xFF);
}

// Both ways of painting share value, lay and coverOf, so their comparison is about the choice of
// layers, their order, colours and opacities, not about the blending arithmetic.
class OverlayOracle : public FullDesign {
 protected:
  unsigned int value(unsigned short p, unsigned short m, int x, int y) {
    // Reads a model once and keeps it, since each pixel asks again; an empty grid means not read
    // yet. Pixels lie column by column, so x 2, y 5 is at 2 * 32 + 5 = 69.
    auto& grid = values[{p, m}];
    if (grid.empty()) {
      ComPtr<IImageModelContainer> c;
      EXPECT_EQ(d->GetImageModelContainer(p, c.ReleaseAndGetAddressOf()), S_OK);
      ComPtr<IImageModel> model;
      EXPECT_EQ(c->GetImageModel(model.ReleaseAndGetAddressOf(), m), S_OK);
      grid.resize(kW * kH);
      for (int i = 0; i < kW; ++i)
        for (int j = 0; j < kH; ++j) EXPECT_EQ(model->GetColorFromPosition(i, j, &grid[i * kH + j]), S_OK);
    }
    return grid[x * kH + y];
  }

  // The picture the structure gives: its layers laid on in order.
  std::vector<Rgb> fromStructure(const Layers& l) {
    std::vector<Rgb> out(kW * kH);
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        Rgb& px = out[x * kH + y];
        for (int i = 0; i < l.screen + l.picture; ++i) {
          // The entry's kind follows from its position and colour. 0xFFFF is the ground and sets
          // the pixel, 0xFFFE covers everything with one colour as the blotch does in plain.
          // Without a base colour the model's values are colours themselves; with one they are
          // tones, turned into a cover and weakened by the opacity: cover 127 at opacity 102 gives
          // 127 * 102 / 255 = 50.
          const _structOverlayCalc& e = l.e[i];
          if (e.usModelPos == 0xFFFF)
            px = rgbOf(trc(e.pIBaseColor));
          else if (e.usModelPos == 0xFFFE)
            lay(px, rgbOf(trc(e.pIBaseColor)), 255);
          else if (!e.pIBaseColor)
            lay(px, rgbOf(value(e.usPackageNr, e.usModelPos, x, y)), e.usModelOpacity);
          else
            lay(px, rgbOf(trc(e.pIBaseColor)),
                coverOf(value(e.usPackageNr, e.usModelPos, x, y), e.eHalftoneMode) * e.usModelOpacity / 255);
        }
      }
    return out;
  }

  // The same picture walked straight from the colorway, the screens and the models.
  std::vector<Rgb> plain(unsigned short colorway, unsigned short blend) {
    ComPtr<IColorInfo> info;
    EXPECT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IColorwayHeader> header;
    EXPECT_EQ(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IColorwayColor> colors;
    EXPECT_EQ(queryInterface(header.Get(), &colors), S_OK);
    unsigned short n = 0, *seq = nullptr;
    EXPECT_EQ(header->GetSequence(0, &n, &seq, 1), S_OK);
    const std::vector<unsigned short> sequence(seq, seq + n);
    CoTaskMemFree(seq);
    char blotch = 0;
    header->GetBlotch(&blotch);
    ComPtr<IScreenInfo> screens;
    EXPECT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
    auto colourOf = [&](unsigned short s) {
      ComPtr<IBaseColor> c;
      EXPECT_EQ(colors->GetColor(s, c.ReleaseAndGetAddressOf()), S_OK);
      return rgbOf(trc(c.Get()));
    };
    // Turns the model's percentage into the 0..255 scale of usModelOpacity, cutting the fraction:
    // 40 becomes 102.
    auto opacity = [&](unsigned short p, unsigned short m) {
      ComPtr<IImageModelContainer> c;
      d->GetImageModelContainer(p, c.ReleaseAndGetAddressOf());
      ComPtr<IImageModel> model;
      c->GetImageModel(model.ReleaseAndGetAddressOf(), m);
      unsigned short o = 0;
      model->GetModelOpacity(&o);
      return o * 255 / 100;
    };
    std::vector<Rgb> out(kW * kH);
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        Rgb px = colourOf(sequence[0]);
        // Pictures go under the screens. A blend of 10 leaves them out and 0 leaves out the
        // screens below; the values between show both, and their size has no further effect here.
        for (unsigned short p = 0; p < 2 && blend != 10; ++p) {
          _ESelectStatus shown = SelectStatus_Off;
          char found = 0;
          info->GetToggleStatusForPicture(p, &shown, &found);
          const unsigned short m = p == 0 ? 3 : 0;
          if (shown == SelectStatus_On) lay(px, rgbOf(value(p, m, x, y)), opacity(p, m));
        }
        for (std::size_t k = 1; k < sequence.size() && blend != 0; ++k) {
          const unsigned short s = sequence[k];
          // The last place of the sequence belongs to the blotch and is no ordinary screen: it
          // covers fully if the colorway has one and is passed over if not. With five places, 1 to
          // 3 are screens and 4 is the blotch.
          if (k + 1 == sequence.size()) {
            if (blotch) lay(px, colourOf(s), 255);
            continue;
          }
          unsigned short shades = 0;
          screens->GetNrOfShades(s, &shades);
          for (unsigned short p = 0; p < 2; ++p) {
            short m = -1;
            screens->GetImageModelPosition(s, p, &m);
            _ESelectStatus shown = SelectStatus_Off;
            char found = 0;
            colors->GetToggleStatusForScreen(s, p, &shown, &found);
            // A negative position means the screen has no model in this package; it has to be
            // sorted out before the cast, which would turn -1 into 65535.
            if (m < 0 || shown != SelectStatus_On) continue;
            const unsigned short mm = static_cast<unsigned short>(m);
            lay(px, colourOf(s), coverOf(value(p, mm, x, y), shades) * opacity(p, mm) / 255);
          }
        }
        out[x * kH + y] = px;
      }
    return out;
  }

  ComPtr<IColorwayColor> colorsOf(unsigned short colorway) {
    ComPtr<IColorInfo> info;
    EXPECT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IColorwayHeader> header;
    EXPECT_EQ(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IColorwayColor> colors;
    EXPECT_EQ(queryInterface(header.Get(), &colors), S_OK);
    return colors;
  }

  std::map<std::pair<int, int>, std::vector<unsigned int>> values;
};

TEST_F(OverlayOracle, TheStructureOfAColorwayLaysOnWhatThePlainComputationLaysOn) {
  struct Case {
    unsigned short colorway, blend;
    int hideScreen, hidePackage;  // -1: nothing hidden
    int secondOpacity;            // opacity of screen 3 in the second package; -1: as made
    bool moveFirstScreen;         // screen 1 printed after screen 2
  } cases[] = {{0, 5, -1, -1, -1, false}, {0, 0, -1, -1, -1, false}, {0, 10, -1, -1, -1, false},
               {1, 5, 2, 0, -1, false},   {2, 5, -1, -1, 40, false}, {0, 5, -1, -1, -1, true},
               {1, 10, 3, 0, -1, false},  {2, 3, 3, 1, 70, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colorway " << c.colorway << " blend " << c.blend << " hidden " << c.hideScreen
                                    << "/" << c.hidePackage << " opacity " << c.secondOpacity
                                    << (c.moveFirstScreen ? " moved" : ""));
    // Each case needs an unchanged design, so the fixture is run down and up by hand, and the
    // cached pixel grids of the old design go with it. The calls stay paired: the framework's own
    // SetUp came before this and its TearDown comes after the last case.
    TearDown();
    SetUp();
    values.clear();
    char found = 0;
    if (c.hideScreen >= 0) {
      ASSERT_EQ(colorsOf(c.colorway)
                    ->SetToggleStatusForScreen(static_cast<unsigned short>(c.hideScreen),
                                               static_cast<unsigned short>(c.hidePackage), SelectStatus_Off, 0, &found),
                S_OK);
    }
    if (c.secondOpacity >= 0) {
      ASSERT_EQ(d->SetModelOpacity(1, ModelType_Screen, 3, static_cast<unsigned short>(c.secondOpacity)), S_OK);
    }
    if (c.moveFirstScreen) {
      ComPtr<IColorInfo> info;
      ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
      ComPtr<IColorwayHeader> header;
      ASSERT_EQ(info->GetColorwayHeader(c.colorway, header.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(header->ChangeSequence(1, 2, 0), S_OK) << veyra::test::errorText(header.Get()).toStdString();
    }
    ASSERT_EQ(d->SetBlendOpacity(c.blend, 0), S_OK);
    // The rebuild comes after all changes and before the fetch, so that the structure and plain
    // describe the same state.
    ASSERT_EQ(d->UpdateStructForOverlayCalc(0), S_OK);
    Layers l;
    if (c.colorway == 0)
      current(d.Get(), l);
    else
      ofColorway(d.Get(), c.colorway, l);
    ASSERT_EQ(static_cast<int>(l.e.size()), l.entire);
    ASSERT_LE(l.screen + l.picture + l.mask, l.entire);
    const std::vector<Rgb> got = fromStructure(l), want = plain(c.colorway, c.blend);
    int differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) differing += got[i] == want[i] ? 0 : 1;
    EXPECT_EQ(differing, 0);
  }
}

using Overlay = FullDesign;

// The lists show the order: background, pictures, screens, alpha mask. At 5 there are 8 entries:
// the background and four screen models make 5, the two pictures 2, and the alpha mask is the one
// left uncounted. Models {0, 4} and {1, 2} belong to the same screen in two packages.
TEST_F(Overlay, TheBlendOpacityDecidesWhetherPicturesAndScreensAreLaidOn) {
  struct Case {
    unsigned short blend;
    std::vector<std::pair<int, int>> models;
    int screen, picture;
  } cases[] = {
      // Background, the two pictures, and the second package's alpha mask.
      {0, {{0, 0xFFFF}, {0, 3}, {1, 0}, {1, 1}}, 1, 2},
      {5, {{0, 0xFFFF}, {0, 3}, {1, 0}, {0, 0}, {0, 1}, {0, 4}, {1, 2}, {1, 1}}, 5, 2},
      {10, {{0, 0xFFFF}, {0, 0}, {0, 1}, {0, 4}, {1, 2}, {1, 1}}, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    ASSERT_EQ(d->SetBlendOpacity(c.blend, 0), S_OK);
    ASSERT_EQ(d->UpdateStructForOverlayCalc(0), S_OK);
    Layers l;
    current(d.Get(), l);
    EXPECT_EQ(modelsOf(l), c.models);
    EXPECT_EQ(l.screen, c.screen);
    EXPECT_EQ(l.picture, c.picture);
    EXPECT_EQ(l.mask, 0);
    // Every layer of the second package points at its alpha mask, the last entry.
    for (int i = 0; i < l.screen + l.picture; ++i)
      EXPECT_EQ(l.e[i].shAlphaMask, l.e[i].usPackageNr == 1 ? l.entire - 1 : -1) << i;
    for (const auto& e : l.e) EXPECT_EQ(e.boBkgFlag, 1);
  }
}

TEST_F(Overlay, AScreenHiddenInTheMainPackageKeepsItsOtherPackagesEntry) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colors;
  ASSERT_EQ(queryInterface(header.Get(), &colors), S_OK);
  char found = 0;
  ASSERT_EQ(colors->SetToggleStatusForScreen(3, 0, SelectStatus_Off, 0, &found), S_OK);
  ASSERT_EQ(d->SetBlendOpacity(10, 0), S_OK);
  ASSERT_EQ(d->UpdateStructForOverlayCalc(0), S_OK);
  {
    Layers l;
    current(d.Get(), l);
    EXPECT_EQ(modelsOf(l), (std::vector<std::pair<int, int>>{{0, 0xFFFF}, {0, 0}, {0, 1}, {1, 2}, {1, 1}}));
    // The hidden model {0, 4} no longer leads the run, so {1, 2} now starts one of its own with
    // length 1 instead of being the follower with 0.
    EXPECT_EQ(l.e[3].usRepeat, 1);
  }
  // With protected screens shown, the hidden main-package model follows as the protected layer.
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(screens->SetShowProtect(3, 1), S_OK);
  // The structure is fetched without an explicit rebuild after this, so switching the protected
  // screens on has to renew it.
  ASSERT_EQ(d->ActivateProtectedScreens(1), S_OK);
  Layers l;
  current(d.Get(), l);
  EXPECT_EQ(modelsOf(l), (std::vector<std::pair<int, int>>{{0, 0xFFFF}, {0, 0}, {0, 1}, {1, 2}, {0, 4}, {1, 1}}));
  // 0xFFFF marks the protected layer in place of a run length; it stands after the printed screens
  // and before the alpha mask.
  EXPECT_EQ(l.e[4].usRepeat, 0xFFFF);
}

// Each list's models, in the order laid on, with their counts and alpha masks.
void expectListedModelsKept(IPattern* d) {
  // The background is added to every list though it is not listed, and so is the alpha mask {1, 1}
  // as soon as a model of the second package is. For {0, 3} and {1, 0} that makes 4 entries,
  // counted as 1 screen and 2 pictures.
  struct Case {
    std::vector<_ModelPosition> listed;
    std::vector<std::pair<int, int>> models;
    int screen, picture;
  } cases[] = {
      {{{0, 1}}, {{0, 0xFFFF}, {0, 1}}, 2, 0},
      {{{1, 2}}, {{0, 0xFFFF}, {1, 2}, {1, 1}}, 2, 0},
      {{{0, 3}, {1, 0}}, {{0, 0xFFFF}, {0, 3}, {1, 0}, {1, 1}}, 1, 2},
      {{{0, 0}, {0, 4}, {1, 2}}, {{0, 0xFFFF}, {0, 0}, {0, 4}, {1, 2}, {1, 1}}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.size());
    Layers l;
    alternative(d, c.listed, l);
    EXPECT_EQ(modelsOf(l), c.models);
    EXPECT_EQ(l.screen, c.screen);
    EXPECT_EQ(l.picture, c.picture);
    for (int i = 0; i < l.screen + l.picture; ++i)
      EXPECT_EQ(l.e[i].shAlphaMask, l.e[i].usPackageNr == 1 ? l.entire - 1 : -1) << i;
  }
  // A run of one screen over two packages: the first carries its length.
  Layers l;
  alternative(d, {{0, 4}, {1, 2}}, l);
  ASSERT_EQ(l.entire, 4);
  EXPECT_EQ(l.e[1].usRepeat, 2);
  EXPECT_EQ(l.e[2].usRepeat, 0);
}

// The view's blend opacity does not touch a chosen set: at 0 (pictures only) and 10 (screens
// only) the listed screens and pictures are all kept, as an overview of the design needs them.
TEST_F(Overlay, TheAlternativeStructureKeepsEveryListedModel) {
  for (const unsigned short opacity : {5, 0, 10}) {
    SCOPED_TRACE(opacity);
    ASSERT_EQ(d->SetBlendOpacity(opacity, 1), S_OK);
    expectListedModelsKept(d.Get());
  }
}

// The argument of UpdateStructForOverlayCalc decides whether a rebuild is announced at all. With
// the view's updates off, the announcement is held back and comes once when they are on again.
TEST_F(Overlay, RebuildsAreAnnouncedOnlyWhileTheViewUpdates) {
  listen();
  const std::vector<_EObserverEvent> rebuilt{ObserverEvent_AddItemsToOverlayStruct, ObserverEvent_OverlayStructChanged};
  ASSERT_EQ(d->UpdateStructForOverlayCalc(1), S_OK);
  EXPECT_EQ(sink->events(), rebuilt);
  sink->heard.clear();
  ASSERT_EQ(d->UpdateStructForOverlayCalc(0), S_OK);
  ASSERT_EQ(d->EnableUpdateView(1), S_OK);
  EXPECT_TRUE(sink->heard.empty());
  ASSERT_EQ(d->EnableUpdateView(0), S_OK);
  ASSERT_EQ(d->UpdateStructForOverlayCalc(1), S_OK);
  char enabled = 1;
  ASSERT_EQ(d->IsUpdateViewEnabled(&enabled), S_OK);
  EXPECT_EQ(enabled, 0);
  EXPECT_TRUE(sink->heard.empty());
  ASSERT_EQ(d->EnableUpdateView(1), S_OK);
  EXPECT_EQ(sink->events(), rebuilt);
}

TEST_F(Overlay, AGivenStructureIsKeptAsGivenAndAnEmptyOneHandsOutNothing) {
  _structOverlayCalc given[2] = {};
  given[0].usModelPos = 0xFFFF;
  given[0].usRepeat = 1;
  given[1].usPackageNr = 1;
  given[1].usModelPos = 2;
  given[1].usRepeat = 1;
  // The counts are taken as told: {1, 2} goes in as a picture here, though the design's own
  // structure counts it as a screen.
  ASSERT_EQ(d->SetStructForOverlayCalc(2, 1, 1, 0, given), S_OK);
  int entire = 0, screen = 0, picture = 0, mask = 0;
  ASSERT_EQ(d->GetLengthsOfStructForOverlay(&entire, &screen, &picture, &mask), S_OK);
  EXPECT_EQ(std::vector<int>({entire, screen, picture, mask}), std::vector<int>({2, 1, 1, 0}));
  {
    Layers l;
    current(d.Get(), l);
    EXPECT_EQ(modelsOf(l), (std::vector<std::pair<int, int>>{{0, 0xFFFF}, {1, 2}}));
  }
  // Counts that do not describe the array are refused and the structure stays.
  EXPECT_EQ(d->SetStructForOverlayCalc(2, 2, 1, 0, given), E_FAIL);
  EXPECT_EQ(d->SetStructForOverlayCalc(3, 0, 0, 0, nullptr), E_FAIL);
  ASSERT_EQ(d->GetLengthOfStructForOverlay(&entire), S_OK);
  EXPECT_EQ(entire, 2);

  ASSERT_EQ(d->SetStructForOverlayCalc(0, 0, 0, 0, nullptr), S_OK);
  // Not null at the start, so the check below proves that the failing call cleared it; the address
  // is never used.
  _structOverlayCalc* a = reinterpret_cast<_structOverlayCalc*>(0x1);
  EXPECT_EQ(d->GetOverlayStructForCurrentColorway(&entire, &screen, &picture, &mask, &a, nullptr), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 7);
  EXPECT_EQ(a, nullptr);
}

TEST_F(Overlay, WithAlphaBlendingThereAreNoSimulationObjects) {
  _EOverlayCalcMethod method = OverlayCalcMethod_XYZ_Remission;
  ASSERT_EQ(d->GetOverlayCalcMethod(&method), S_OK);
  EXPECT_EQ(method, OverlayCalcMethod_AlphaBlend);
  EXPECT_EQ(d->SetOverlayCalcMethod(OverlayCalcMethod_XYZ_Remission), E_NOTIMPL);
  EXPECT_EQ(d->SetAlternativeOverlayCalcMethod(OverlayCalcMethod_XYZ_Remission), E_NOTIMPL);
  IUnknown* overlay = reinterpret_cast<IUnknown*>(0x1);
  ASSERT_EQ(d->GetOverlayCalc(&overlay), S_OK);
  EXPECT_EQ(overlay, nullptr);
  IUnknown* halftone = reinterpret_cast<IUnknown*>(0x1);
  ASSERT_EQ(d->GetHalftoneCalc(1, &halftone), S_OK);
  EXPECT_EQ(halftone, nullptr);
  // Screen 1 gets S_OK with a null object, while 60 is out of range and is an error even without
  // simulation.
  EXPECT_EQ(d->GetHalftoneCalc(60, &halftone), E_FAIL);
  EXPECT_EQ(d->OverlayInitialize(0), S_OK);
  EXPECT_EQ(d->OverlayDestroy(), S_OK);
}

// With the real overprint simulation: the overlay and one halftone per screen of the current
// colorway, each with its screen's colour and on the overlay's layer of that screen.
TEST_F(Overlay, TheSimulationModesMakeTheOverlayAndAHalftonePerScreen) {
  ASSERT_EQ(d->SetDisplayMode(DisplayMode_OverlaySimulation, 1), S_OK);
  ComPtr<IUnknown> overlayObject;
  ASSERT_EQ(d->GetOverlayCalc(overlayObject.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ICOMOverlay> overlay;
  ASSERT_TRUE(overlayObject && SUCCEEDED(overlayObject.As(overlay.ReleaseAndGetAddressOf())));
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  unsigned short colorway = 0;
  ASSERT_EQ(info->GetCurrentColorway(&colorway), S_OK);
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colours;
  ASSERT_EQ(header.As(colours.ReleaseAndGetAddressOf()), S_OK);
  unsigned short screens = 0;
  char blotch = 0;
  ASSERT_EQ(header->GetNrOfScreens(&screens, &blotch), S_OK);
  // Without a blotch one index more is asked for: 4 screens give 4 halftones with a blotch and 5
  // without.
  const int count = screens + (blotch ? 0 : 1);
  ASSERT_GE(count, 2);
  std::vector<int> layers;
  for (int i = 0; i < count; ++i) {
    ComPtr<IUnknown> object;
    ASSERT_EQ(d->GetHalftoneCalc(static_cast<unsigned short>(i), object.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ICOMHalftone> halftone;
    ASSERT_TRUE(object && SUCCEEDED(object.As(halftone.ReleaseAndGetAddressOf()))) << "screen " << i;
    float xyz[3], want[3], lab[3];
    ASSERT_EQ(colours->GetXYZColor(static_cast<unsigned short>(i), &xyz[0], &xyz[1], &xyz[2]), S_OK);
    XYZToLab(xyz, want);
    // toCIELab takes the address of a pointer; p points at lab, so the result for full tone, 255,
    // lands there.
    float* p = lab;
    ASSERT_EQ(halftone->toCIELab(255, &p), S_OK);
    if (want[0] < 100) {
      EXPECT_LT(DeltaE(lab, want), 1e-3) << "screen " << i;
    }
    layers.push_back(i);
  }
  // The overlay prints the screens from the slots the design gave it.
  ASSERT_EQ(overlay->prepareLayers(1, &layers[1]), S_OK);
  const int full[] = {255};
  unsigned short xyz16[3] = {};
  ASSERT_EQ(overlay->overlithDensityToXYZ(full, 1, xyz16), S_OK);
  // Back to a plain display mode: the simulation objects go.
  ASSERT_EQ(d->SetDisplayMode(DisplayMode_Normal, 1), S_OK);
  // ReleaseAndGetAddressOf drops the old object and the design must now hand out null, although
  // the test still holds the overlay through its other pointer.
  ASSERT_EQ(d->GetOverlayCalc(overlayObject.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(overlayObject);
}

}  // namespace
}  // namespace pattern_overlay_test
}  // namespace veyra::pattern::test
