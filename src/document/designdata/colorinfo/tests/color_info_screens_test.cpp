/*
 * Checks that adding, removing and duplicating screens and masks keeps the screen list, the
 * colorways, the packages' image models and the events in agreement. The fixture creates a design
 * with its colour information and keeps the screen info header together with a second interface of
 * it. Its helpers add screens with recognisable colours and read back colours, sequences and model
 * numbers. Each test clears the event log just before the call it examines, so counts and last
 * events belong to that call. Refused calls are checked for their error, an unchanged screen count
 * and, where the check comes first, an empty log.
 */
#include <gtest/gtest.h>

#include "color_info_fixture.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/mask_info.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/record_bytes.h"

using veyra::test::lastError;

using namespace hueledger_test;
namespace err = veyra::designdata::err;

namespace {

class ColorInfoScreens : public ::testing::Test {
 protected:
  ColorInfoScreens() {
    design->addPackages(2);
    design->createColorInfo();
    info = design->colorInfo.Get();
    info->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
    // Both pointers lead to the same screen information, so they have to be renewed together when
    // the design is replaced.
    queryInterface(header.Get(), &screenInfo);
  }
  ~ColorInfoScreens() override { info->Destroy(); }

  // The one number fills X, Y and Z, which makes a colour recognisable by its X alone.
  ComPtr<IBaseColor> colour(float x) {
    ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
    c->SetXYZ(x, x, x);
    return c;
  }
  // The defaults make a 256-shade screen in package 0 that stays at the end of the sequence;
  // position 0 moves it to the front.
  HRESULT add(float x, unsigned short package = 0, int position = -1, _EHalftoneMode shades = HalftoneMode_256) {
    return info->AddScreen(shades, colour(x).Get(), 0, package, 1, 0, position, 1, 0, CMYKProperty_None, 0);
  }
  // Asks package 0, which also counts the screens of secondary packages through their virtual
  // twins.
  unsigned short screens() {
    unsigned short n = 0;
    info->GetNumberOfScreens(0, &n);
    return n;
  }
  // The X of every screen's colour in colorway c, by screen number.
  std::vector<float> colours(unsigned short c) {
    ComPtr<IColorwayHeader> h;
    info->GetColorwayHeader(c, h.ReleaseAndGetAddressOf());
    ComPtr<IColorwayColor> colors;
    queryInterface(h.Get(), &colors);
    std::vector<float> out;
    for (unsigned short s = 0; s < screens(); ++s) {
      ComPtr<IBaseColor> b;
      colors->GetColor(s, b.ReleaseAndGetAddressOf());
      float x = 0, y = 0, z = 0;
      b->GetXYZ(&x, &y, &z);
      out.push_back(x);
    }
    return out;
  }
  std::vector<unsigned short> sequence(unsigned short c) {
    ComPtr<IColorwayHeader> h;
    info->GetColorwayHeader(c, h.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    unsigned short* seq = nullptr;
    h->GetSequence(0, &n, &seq, 0);
    // The array is allocated by GetSequence and owned by the caller, so it is copied before it is
    // freed. Were nothing returned, n = 0 and a null pointer would give an empty vector.
    std::vector<unsigned short> out(seq, seq + n);
    CoTaskMemFree(seq);
    return out;
  }
  short modelOf(unsigned short screen, unsigned short package = 0) {
    // Starts at -1, which is no valid model number, so a caller can tell that no model was found
    // before using the result as an index.
    short m = -1;
    screenInfo->GetImageModelPosition(screen, package, &m);
    return m;
  }
  // Screens 0..n-1 with colours 10, 20, ... in two colorways.
  void screensAndTwoColorways(int n) {
    // Each screen has its own colour, so a result such as 10, 30, 40 shows that screen 1 is the
    // one that went.
    for (int i = 0; i < n; ++i) ASSERT_EQ(add(10.0f * float(i + 1)), S_OK);
    ASSERT_EQ(info->AddColorway(QStringLiteral("two")), S_OK);
  }

  ComPtr<CInfoDesign> design = makeComObject<CInfoDesign>();
  IColorInfo* info = nullptr;
  ComPtr<IScreenInfoHeader> header;
  ComPtr<IScreenInfo> screenInfo;
};

TEST_F(ColorInfoScreens, AddingAScreenGivesItAModelAColourInEveryColorwayAndOneEventEach) {
  // The screens' output parameter sets bring the settings store: compression is asked of it.
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(settings);
  // Must be set before any screen is added, because the compressed pixmap type checked at the end
  // depends on it.
  ASSERT_EQ(settings->SetUseCompression(1), S_OK);
  ASSERT_EQ(add(10), S_OK);
  // The second colorway exists before the second screen is added, so that screen has to get its
  // colour in both.
  ASSERT_EQ(info->AddColorway(QStringLiteral("two")), S_OK);
  design->log->events.clear();
  // Position 0 affects only the sequence. The screen still gets the next number, 1, so the colours
  // by number stay 10, 20 while the sequence becomes 1, 0.
  ASSERT_EQ(add(20, 0, 0), S_OK);
  EXPECT_EQ(screens(), 2);
  unsigned short inHeader = 0;
  header->GetNrOfScreens(0, &inHeader);
  EXPECT_EQ(inHeader, 2);
  EXPECT_EQ(design->containers[0]->count(ModelType_Screen), 2);
  EXPECT_EQ(modelOf(1), 1);
  EXPECT_EQ(colours(0), (std::vector<float>{10, 20}));
  EXPECT_EQ(colours(1), (std::vector<float>{10, 20}));
  EXPECT_EQ(sequence(0), (std::vector<unsigned short>{1, 0}));  // moved to the front
  EXPECT_EQ(sequence(1), (std::vector<unsigned short>{1, 0}));
  EXPECT_EQ(design->log->count(ObserverEvent_BeforeDocChanged, true), 1);
  EXPECT_EQ(design->log->count(ObserverEvent_AddScreen, false), 1);
  const SeenEvent* e = design->log->last(ObserverEvent_AddScreen);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data, (std::vector<unsigned char>{0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(design->containers[0]->models[1].pixmap, PixmapType_L08Compressed);
}

TEST_F(ColorInfoScreens, AScreenAtTheEndOfTheSequenceStaysThere) {
  // The helper adds with position -1, so numbers and sequence run alike in both colorways.
  screensAndTwoColorways(3);
  EXPECT_EQ(sequence(0), (std::vector<unsigned short>{0, 1, 2}));
  EXPECT_EQ(sequence(1), (std::vector<unsigned short>{0, 1, 2}));
}

TEST_F(ColorInfoScreens, ChecksComeBeforeAnyChangeOrEvent) {
  ASSERT_EQ(add(10), S_OK);
  // The packages are 0 to 2, so package 3 is the first past the end. In the case of the existing
  // screen, the fifth argument 0 says the screen is not new and the sixth names screen 5, while
  // only screen 0 exists.
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
    int error;
  } cases[] = {
      {"package past the end", [&] { return add(1, 3); }, err::PackageOutOfRange},
      {"secondary package without model",
       [&] { return info->AddScreen(HalftoneMode_256, nullptr, 0, 1, 1, 0, -1, 0, 0, CMYKProperty_None, 0); },
       err::ModelNotRemovable},
      {"existing screen past the end",
       [&] { return info->AddScreen(HalftoneMode_256, nullptr, 0, 1, 0, 5, -1, 1, 0, CMYKProperty_None, 0); },
       err::ModelNotRemovable},
      {"halftone mode of no model", [&] { return add(1, 0, -1, HalftoneMode_None); }, err::PixelTypeNotValid},
      {"remove screen 0", [&] { return info->RemoveScreen(0, 0); }, err::ModelNotRemovable},
      {"remove past the end", [&] { return info->RemoveScreen(0, 1); }, err::ModelNotRemovable},
      {"remove in a package past the end", [&] { return info->RemoveScreen(3, 0); }, err::ModelNotRemovable},
      {"duplicate screen 0", [&] { return info->DuplicateScreen(0, -1, 0); }, err::ModelNotRemovable},
      {"remove a mask that is not there", [&] { return info->RemoveMask(0); }, err::MaskOutOfRange},
      {"remove an alpha mask that is not there", [&] { return info->RemoveAlphaMaskButNotModel(0); },
       err::MaskOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each case: the halftone case leaves events behind that would make a later check
    // for an empty log fail.
    design->log->events.clear();
    EXPECT_EQ(c.call(), E_FAIL);
    EXPECT_EQ(lastError(info), c.error);
    // The one screen made at the start is neither removed nor joined by another, whichever call
    // was refused.
    EXPECT_EQ(screens(), 1);
    // The halftone check runs after the design was told; all others before.
    if (c.error != err::PixelTypeNotValid) {
      EXPECT_TRUE(design->log->events.empty());
    }
  }
}

TEST_F(ColorInfoScreens, TheSixtyFifthScreenOfPackageZeroIsRefused) {
  // Fills package 0 to its limit with screens 0 to 63; the next call is the first to be refused.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(add(1), S_OK);
  design->log->events.clear();
  EXPECT_EQ(add(1), E_FAIL);
  EXPECT_EQ(lastError(info), err::TooManyScreens);
  EXPECT_EQ(screens(), 64);
  EXPECT_TRUE(design->log->events.empty());
}

// Removing and duplicating in every place keeps the screen list, the colorways and the
// models in step.
TEST_F(ColorInfoScreens, RemovingAndDuplicatingKeepScreensColorwaysAndModelsInStep) {
  // The expected values are the X of the colours by screen number. Removing screen 2 of 10, 20,
  // 30, 40, 50 takes out 30 and moves 40 down to number 2; duplicating screen 2 of 10, 20, 30, 40
  // appends a second 30 as number 4.
  struct Case {
    const char* what;
    int screens;
    bool duplicate;
    unsigned short screen;
    std::vector<float> expected;
  } cases[] = {
      {"remove the first removable", 4, false, 1, {10, 30, 40}},
      {"remove the middle", 5, false, 2, {10, 20, 40, 50}},
      {"remove the last", 4, false, 3, {10, 20, 30}},
      {"remove the only one beside screen 0", 2, false, 1, {10}},
      {"duplicate the first", 3, true, 1, {10, 20, 30, 20}},
      {"duplicate the middle", 4, true, 2, {10, 20, 30, 40, 30}},
      {"duplicate the last", 3, true, 2, {10, 20, 30, 30}},
      {"duplicate the only one", 2, true, 1, {10, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh design for each case, since numbers and models depend on what was added before. The
    // pointers info, header and screenInfo belong to the old design and are fetched again below.
    design = makeComObject<CInfoDesign>();
    design->addPackages(2);
    design->createColorInfo();
    info = design->colorInfo.Get();
    info->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
    queryInterface(header.Get(), &screenInfo);
    screensAndTwoColorways(c.screens);
    design->log->events.clear();
    if (c.duplicate) {
      ASSERT_EQ(info->DuplicateScreen(c.screen, -1, 0), S_OK);
      EXPECT_EQ(design->log->count(ObserverEvent_CopyScreen, false), 1);
      EXPECT_EQ(design->log->count(ObserverEvent_AddScreen, false), 1);
      unsigned short shades = 0;
      // The copy always gets the highest number, so its shades are read from the last screen.
      screenInfo->GetNrOfShades(screens() - 1, &shades);
      EXPECT_EQ(shades, 256);
    } else {
      ASSERT_EQ(info->RemoveScreen(0, c.screen), S_OK);
      EXPECT_EQ(design->log->count(ObserverEvent_RemoveScreen, false), 1);
      const SeenEvent* e = design->log->last(ObserverEvent_RemoveScreen);
      EXPECT_EQ(e->data, (std::vector<unsigned char>{0, 0, static_cast<unsigned char>(c.screen), 0}));
    }
    // Duplicating announces the change to the document twice, removing only once.
    EXPECT_EQ(design->log->count(ObserverEvent_BeforeDocChanged, true), c.duplicate ? 2 : 1);
    EXPECT_EQ(screens(), c.expected.size());
    unsigned short inHeader = 0;
    header->GetNrOfScreens(0, &inHeader);
    EXPECT_EQ(inHeader, c.expected.size());
    EXPECT_EQ(colours(0), c.expected);
    EXPECT_EQ(colours(1), c.expected);
    // Counts live models only; a removed one keeps its place in the container's list, so the
    // list's size would not do.
    EXPECT_EQ(design->containers[0]->count(ModelType_Screen), int(c.expected.size()));
    for (unsigned short s = 0; s < screens(); ++s) {
      const short m = modelOf(s);
      // Stops before a negative number is used as an index in the next check.
      ASSERT_GE(m, 0);
      EXPECT_FALSE(design->containers[0]->models[m].removed);
    }
    info->Destroy();
  }
}

TEST_F(ColorInfoScreens, AScreenOfASecondaryPackageGetsAVirtualTwinInPackageZero) {
  ASSERT_EQ(add(10), S_OK);
  ASSERT_EQ(add(20, 1), S_OK);
  EXPECT_EQ(screens(), 2);
  // The screen has number 1 in both packages but a different model in each: model 1 of package 0,
  // which is virtual, and model 0 of package 1, which is the real one.
  ASSERT_EQ(design->containers[0]->models.size(), 2u);
  EXPECT_TRUE(design->containers[0]->models[1].isVirtual);
  EXPECT_EQ(design->containers[1]->count(ModelType_Screen), 1);
  EXPECT_EQ(modelOf(1, 1), 0);
  // Removing it from package 0, where it is the only screen of package 1, which has no
  // picture, removes package 1 too.
  ASSERT_EQ(info->RemoveScreen(0, 1), S_OK);
  EXPECT_EQ(design->removedPackages, (std::vector<unsigned short>{1}));
  EXPECT_EQ(screens(), 1);
  EXPECT_TRUE(design->containers[0]->models[1].removed);
}

TEST_F(ColorInfoScreens, MasksGoIntoTheirPackageAndLeaveWithOrWithoutTheirModel) {
  // The third argument is the package. The alpha mask goes into package 2, while the plain mask
  // with -1 belongs to no package and has its model in package 0.
  ASSERT_EQ(info->AddMask(ModelType_AlphaMask, 0, 2, 0), S_OK);
  ASSERT_EQ(info->AddMask(ModelType_Mask, 0, -1, 0), S_OK);
  unsigned short masks = 0;
  info->GetNumberOfMasks(&masks);
  EXPECT_EQ(masks, 2);
  EXPECT_EQ(design->containers[2]->count(ModelType_AlphaMask), 1);
  EXPECT_EQ(design->containers[0]->count(ModelType_Mask), 1);
  ComPtr<IMaskInfoHeader> maskHeader;
  info->GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf());
  ComPtr<IMaskInfo> maskInfo;
  queryInterface(maskHeader.Get(), &maskInfo);
  short package = 0;
  maskInfo->GetPackageNrForAlphaMask(0, &package);
  EXPECT_EQ(package, 2);
  const SeenEvent* added = design->log->last(ObserverEvent_AddMask);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->data[0], 0);  // package -1 is announced as 0
  EXPECT_EQ(added->data[2], 1);  // the second mask

  design->log->events.clear();
  // Takes the mask out of the list but leaves its model in package 2, so the design is not told
  // that the document changes.
  ASSERT_EQ(info->RemoveAlphaMaskButNotModel(0), S_OK);
  EXPECT_EQ(design->containers[2]->count(ModelType_AlphaMask), 1);
  EXPECT_EQ(design->log->count(ObserverEvent_BeforeDocChanged, true), 0);
  const SeenEvent* removed = design->log->last(ObserverEvent_RemoveMask);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->data, (std::vector<unsigned char>{0, 0, 2, 0}));

  design->log->events.clear();
  // The plain mask was number 1 and has moved up to 0 after the alpha mask left. This call removes
  // the model as well, hence the one BeforeDocChanged.
  ASSERT_EQ(info->RemoveMask(0), S_OK);
  EXPECT_EQ(design->containers[0]->count(ModelType_Mask), 0);
  EXPECT_EQ(design->log->count(ObserverEvent_BeforeDocChanged, true), 1);
  // On removal package -1 is sent unchanged, as 0xFFFF in 16 bits, unlike the 0 sent when the mask
  // was added.
  EXPECT_EQ(design->log->last(ObserverEvent_RemoveMask)->data, (std::vector<unsigned char>{0, 0, 0xFF, 0xFF}));
  info->GetNumberOfMasks(&masks);
  EXPECT_EQ(masks, 0);
}

}  // namespace
