// The eye dropper of a design: its mode, the picked colour and the records it hands out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/image_model_container.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"

namespace veyra::pattern::test {
namespace pattern_eye_dropper_test {
namespace {

using EyeDropper = FullDesign;

// Reads the int an event carries. It is copied out because a byte buffer has no promised alignment
// for an int, and a payload of any other size gives -1.
int mode(const Heard& h) {
  int m = -1;
  if (h.data.size() == sizeof m) std::memcpy(&m, h.data.data(), sizeof m);
  return m;
}

TEST_F(EyeDropper, HasNoRecordsRightAfterCreation) {
  // Starts at -1 to show that the failing call still writes a count of 0.
  int count = -1;
  _structEyeDropper* records = nullptr;
  EXPECT_EQ(d->GetEyeDropperStructure(&count, &records), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 7);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(records, nullptr);
}

// The measured colour is announced while the mode is still in force, and only then does the mode
// fall back to None. A listener can therefore still tell from the colour event which mode the
// colour was picked for.
TEST_F(EyeDropper, AMeasuredColourEndsTheEyeDropperAfterAnnouncingItsMode) {
  listen();
  ASSERT_EQ(d->SwitchEyeDropper(EyeDropperMode_SingleColor), S_OK);
  ASSERT_EQ(d->SetEyeDropperColorLab(100, 0, 0), S_OK);
  ASSERT_EQ(sink->heard.size(), 3u);
  EXPECT_EQ(sink->events(),
            (std::vector<_EObserverEvent>{ObserverEvent_EyeDropperChanged, ObserverEvent_EyeDropperColorChanged,
                                          ObserverEvent_EyeDropperChanged}));
  EXPECT_EQ(mode(sink->heard[0]), EyeDropperMode_SingleColor);
  EXPECT_EQ(mode(sink->heard[1]), EyeDropperMode_SingleColor);
  EXPECT_EQ(mode(sink->heard[2]), EyeDropperMode_None);
  unsigned long average = 0, darkest = 0, lightest = 0;
  // Each output pointer is optional. The two calls together leave out every one of them once and
  // still collect all three colours.
  ASSERT_EQ(d->GetAverageEyeDropperColor(&average, &darkest, nullptr), S_OK);
  ASSERT_EQ(d->GetAverageEyeDropperColor(nullptr, nullptr, &lightest), S_OK);
  // Lab white is the display's white.
  EXPECT_GE(average & 0xFF, 0xF0u);
  EXPECT_EQ(average >> 24, 0u);
  // A single measured colour has no spread, so it stands for the average, the darkest and the
  // lightest alike.
  EXPECT_EQ(darkest, average);
  EXPECT_EQ(lightest, average);
}

// Each packed part is one byte. L is scaled, so 0xFF is 100, while a and b are shifted by 127, so
// 0x7F is 0. The third colour, 0x88D0C0, comes to L = 136 * 100 / 255, about 53, a = 208 - 127 =
// 81 and b = 192 - 127 = 65, a strong red.
TEST_F(EyeDropper, PackedLabColoursGiveTheLabColourAndThreeDisplayColours) {
  // White, black and a saturated red in the packed form (L << 16 | a << 8 | b).
  ASSERT_EQ(d->SetAverageEyeDropperColorLab(0xFF7F7F, 0x007F7F, 0x88D0C0), S_OK);
  // a and b start at 1 because their expected result is 0, which an untouched variable must not
  // imitate.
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
  // Changes the caller's array after it was handed over. The check for 0x123456 below passes only
  // if the design kept a copy.
  given[1].uiColor = 0;
  EXPECT_EQ(sink->events(), (std::vector<_EObserverEvent>{ObserverEvent_EyeDropperSelectionChanged}));
  int count = 0;
  _structEyeDropper* records = nullptr;
  ASSERT_EQ(d->GetEyeDropperStructure(&count, &records), S_OK);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(records[0].usModelPos, 0xFFFF);
  EXPECT_EQ(records[1].uiColor, 0x123456u);
  CoTaskMemFree(records);
  // A negative count is refused, and so is a positive count without an array.
  EXPECT_EQ(d->SetEyeDropperStructure(-1, given), E_FAIL);
  EXPECT_EQ(d->SetEyeDropperStructure(3, nullptr), E_FAIL);
}

// Copies the records into a vector and frees the array the design allocated, so that callers have
// nothing to release.
std::vector<_structEyeDropper> sampled(IPattern* d, int x, int y) {
  int count = -1;
  _structEyeDropper* records = nullptr;
  EXPECT_EQ(d->GetEyeDropperStructureAtPosition(x, y, &count, &records), S_OK);
  // If the call fails without writing, count is still -1 and records null. Clamping to 0 then
  // yields an empty vector instead of a range that runs backwards.
  std::vector<_structEyeDropper> out(records, records + std::max(count, 0));
  CoTaskMemFree(records);
  return out;
}

// Gives the raw value straight from the image model, before any fading or scaling by an alpha
// mask. expectedAt builds its expectations on it.
unsigned int stored(IPattern* d, unsigned short package, unsigned short model, int x, int y) {
  ComPtr<IImageModelContainer> c;
  EXPECT_EQ(d->GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModel> m;
  EXPECT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
  unsigned int v = 0;
  EXPECT_EQ(m->GetColorFromPosition(x, y, &v), S_OK);
  return v;
}

// The fields of a record that depend on the position or the model. The on/off state is checked
// separately.
struct Expected {
  unsigned short package, model;
  _EModelType kind;
  // The screen number, or 0 for the background and for pictures.
  unsigned short control;
  unsigned int color;
};

// The full design is 48 x 32 without drop. Its main package holds screens 1 and 2 (models
// 0 and 1), the picture (3) and the virtual stand-in of screen 3 (4); the second package a
// picture (0), its alpha mask (1) and screen 3 (2).
std::vector<Expected> expectedAt(IPattern* d, int x, int y) {
  const unsigned int alpha = stored(d, 1, 1, x, y) & 0xFF;
  // The second package's picture fades towards the background colour where its mask is clear.
  ComPtr<IColorInfo> info;
  EXPECT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayHeader> header;
  EXPECT_EQ(info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colors;
  EXPECT_EQ(queryInterface(header.Get(), &colors), S_OK);
  ComPtr<IBaseColor> background;
  EXPECT_EQ(colors->GetColor(0, background.ReleaseAndGetAddressOf()), S_OK);
  unsigned int g = 0;
  EXPECT_EQ(background->GetTrcColor(&g), S_OK);
  const unsigned int picture = stored(d, 1, 0, x, y);
  unsigned int faded = 0;
  // Fades each colour channel by itself. w is the background's share: mask 255 gives 0 and keeps
  // the picture, mask 0 gives 255 and leaves the background. With c = 100, b = 200 and a mask of
  // 155, w is 100 and the channel becomes 100 + 100 * 100 / 255 = 139.
  for (int shift : {0, 8, 16}) {
    // Signed on purpose: b - c is negative where the background is darker, and unsigned arithmetic
    // would wrap.
    const int c = (picture >> shift) & 0xFF, b = (g >> shift) & 0xFF;
    const int w = 255 - static_cast<int>(alpha);
    faded |= static_cast<unsigned int>(c + (b - c) * w / 255) << shift;
  }
  return {{0, 0xFFFF, ModelType_Screen, 0, 0},
          {0, 3, ModelType_Picture, 0, stored(d, 0, 3, x, y)},
          {1, 0, ModelType_Picture, 0, faded},
          {0, 0, ModelType_Screen, 1, stored(d, 0, 0, x, y)},
          {0, 1, ModelType_Screen, 2, stored(d, 0, 1, x, y)},
          {0, 4, ModelType_Screen, 3, 0},
          {1, 2, ModelType_Screen, 3, stored(d, 1, 2, x, y) * 100 * alpha / 25500}};
}

TEST_F(EyeDropper, SamplingGivesTheStoredValueOfEveryModelInPrintOrderAnywhereInTheRepeat) {
  // Positions inside, at the repeat's edges and outside it, with their place in the repeat.
  struct Case {
    // The sampled position and the same place folded into the 48 x 32 repeat. For (-93, 70) that
    // is -93 + 96 = 3 and 70 - 64 = 6.
    int x, y, inX, inY;
  } cases[] = {{10, 5, 10, 5},   {0, 0, 0, 0},    {47, 31, 47, 31}, {48, 32, 0, 0},
               {-1, -1, 47, 31}, {-93, 70, 3, 6}, {33, 14, 33, 14}, {200, -20, 8, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    const std::vector<_structEyeDropper> got = sampled(d.Get(), c.x, c.y);
    const std::vector<Expected> want = expectedAt(d.Get(), c.inX, c.inY);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "record " << i);
      EXPECT_EQ(got[i].usPackageNr, want[i].package);
      EXPECT_EQ(got[i].usModelPos, want[i].model);
      EXPECT_EQ(got[i].eModelType, want[i].kind);
      EXPECT_EQ(got[i].usControlNr, want[i].control);
      EXPECT_EQ(got[i].uiColor, want[i].color);
      // No screen is switched off in this test, so each record, the background's and the pictures'
      // included, reports itself as shown.
      EXPECT_EQ(got[i].boState, 1);
    }
  }
  // Somewhere the stamped pixels are not all zero, so the table compares real values.
  unsigned int any = 0;
  for (const Case& c : cases)
    for (const Expected& e : expectedAt(d.Get(), c.inX, c.inY)) any |= e.color;
  EXPECT_NE(any, 0u);
}

// Switching a screen off changes the state in its record but does not remove the record.
TEST_F(EyeDropper, AHiddenScreenIsSampledAsHiddenAndAPackageWithoutThatScreenAddsNoRecord) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colors;
  ASSERT_EQ(queryInterface(header.Get(), &colors), S_OK);
  char found = 0;
  ASSERT_EQ(colors->SetToggleStatusForScreen(2, 0, SelectStatus_Off, 0, &found), S_OK);
  const std::vector<_structEyeDropper> got = sampled(d.Get(), 5, 5);
  int screen2 = 0;
  for (const _structEyeDropper& r : got)
    if (r.eModelType == ModelType_Screen && r.usControlNr == 2) {
      ++screen2;
      EXPECT_EQ(r.usPackageNr, 0);
      EXPECT_EQ(r.boState, 0);
    }
  // Only the main package holds screen 2. A second record would mean that the other package had
  // added one for a screen it lacks.
  EXPECT_EQ(screen2, 1);
}

TEST_F(EyeDropper, APositionSampledWithoutUpdateKeepsTheModeAndAnUpdatedOneEndsIt) {
  ASSERT_EQ(d->SwitchEyeDropper(EyeDropperMode_ColorInfo), S_OK);
  listen();
  // Without update the sample is taken and stored silently, and the mode stays on.
  ASSERT_EQ(d->SetEyeDropperPosition(10, 5, 0), S_OK);
  EXPECT_TRUE(sink->heard.empty());
  int count = 0;
  _structEyeDropper* records = nullptr;
  ASSERT_EQ(d->GetEyeDropperStructure(&count, &records), S_OK);
  // The same seven records that expectedAt lists for a position of this design.
  EXPECT_EQ(count, 7);
  CoTaskMemFree(records);

  ASSERT_EQ(d->SetEyeDropperPosition(11, 5, 1), S_OK);
  ASSERT_EQ(sink->events(),
            (std::vector<_EObserverEvent>{ObserverEvent_EyeDropperColorChanged, ObserverEvent_EyeDropperChanged}));
  // Still ColorInfo, which also proves that the silent sample before did not end the mode.
  EXPECT_EQ(mode(sink->heard[0]), EyeDropperMode_ColorInfo);
  EXPECT_EQ(mode(sink->heard[1]), EyeDropperMode_None);
}

// A worker holds a line the eye dropper needs and asks the design for something meanwhile.
// The eye dropper must not wait for that line while it holds the design document's lock.
TEST_F(EyeDropper, SamplingALineAWorkerHoldsDoesNotBlockTheWorkersCallsToTheDesign) {
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModel> screen1;
  ASSERT_EQ(c->GetImageModel(screen1.ReleaseAndGetAddressOf(), 0), S_OK);
  ILineData* held = nullptr;
  // Both threads may call giveBack, and the exchange lets only the first one through, so the line
  // is released and discarded exactly once.
  std::atomic<bool> givenBack{false};
  // Whoever comes first gives the line back: the worker, or the test when the time is up.
  const auto giveBack = [&] {
    if (givenBack.exchange(true)) return;
    held->Release();
    screen1->DiscardLines(10, 1);
  };
  // lent tells the test that the worker has the line, sampling tells the worker that the eye
  // dropper is about to start. They are declared before the futures, whose destructors wait for
  // the threads, so they outlive both.
  std::promise<void> lent, sampling;
  std::future<HRESULT> worker = std::async(std::launch::async, [&] {
    const HRESULT read = screen1->ReadLines(10, 1, &held);
    // Signalled before the result is looked at, otherwise a failed read would leave the test
    // waiting forever.
    lent.set_value();
    if (FAILED(read)) return read;
    sampling.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the eye dropper now waits for the line
    unsigned int mark = 0;
    // The line is given back only after this call returns. If the eye dropper held the design's
    // lock while waiting for the line, neither thread could go on.
    const HRESULT hr = d->GetMarkColor(&mark);
    giveBack();
    return hr;
  });
  lent.get_future().wait();
  ASSERT_NE(held, nullptr);
  std::future<HRESULT> dropper = std::async(std::launch::async, [&] {
    // Has to come before the call, which may block until the worker gives the line back. The
    // worker's pause then gives the call time to reach the line.
    sampling.set_value();
    // The x of 10 matches the line the worker holds. If one is changed, the other must follow, or
    // the two threads never compete.
    return d->SetEyeDropperPosition(10, 5, 0);
  });
  const bool ended = dropper.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) giveBack();  // ends the deadlock, so that the test fails instead of hanging
  EXPECT_TRUE(ended) << "the eye dropper and the worker waited for each other";
  EXPECT_EQ(dropper.get(), S_OK);
  EXPECT_EQ(worker.get(), S_OK);
  int count = 0;
  _structEyeDropper* records = nullptr;
  ASSERT_EQ(d->GetEyeDropperStructure(&count, &records), S_OK);
  EXPECT_EQ(count, 7);
  CoTaskMemFree(records);
}

TEST_F(EyeDropper, CmykRecordsNeedFourCmykScreensAndCarryTheProfilesSeparation) {
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(d->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(profile->SetCMYKProfile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc")), S_OK);
  // A profile alone is not enough: without the four CMYK screens the request fails with its own
  // error number.
  ASSERT_EQ(d->SendCMYKEyeDropperStruct(0xFFFF, 40, 30, 20), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4600);

  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  // The screens are not added in the order C, M, Y, K, and the loop at the end finds each record's
  // ink through its screen's property, so the record order does not matter.
  for (_ECMYKProperty p : {CMYKProperty_Black, CMYKProperty_Cyan, CMYKProperty_Yellow, CMYKProperty_Magenta}) {
    ComPtr<IBaseColor> base;
    ASSERT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(base->SetRGBColor(0x808080), S_OK);
    ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, p, 0),
              S_OK)
        << veyra::test::errorText(info.Get()).toStdString();
  }
  unsigned char cmyk[4] = {};
  ASSERT_EQ(profile->XYZToCMYK(40, 30, 20, cmyk), S_OK);
  // With a separation of all zeros, records that were never filled would pass the comparison
  // below.
  ASSERT_NE(cmyk[0] | cmyk[1] | cmyk[2] | cmyk[3], 0);

  // Switched on before listening, so that the recorded events come from the CMYK call alone.
  ASSERT_EQ(d->SwitchEyeDropper(EyeDropperMode_SingleColor), S_OK);
  listen();
  ASSERT_EQ(d->SendCMYKEyeDropperStruct(0xFFFF, 40, 30, 20), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  // The reverse of a measured Lab colour: here the mode ends first and the colour is announced
  // afterwards.
  EXPECT_EQ(sink->events(),
            (std::vector<_EObserverEvent>{ObserverEvent_EyeDropperChanged, ObserverEvent_EyeDropperColorChanged}));
  EXPECT_EQ(mode(sink->heard[0]), EyeDropperMode_None);
  EXPECT_EQ(mode(sink->heard[1]), 1);
  int count = 0;
  _structEyeDropper* records = nullptr;
  ASSERT_EQ(d->GetEyeDropperStructure(&count, &records), S_OK);
  ASSERT_EQ(count, 4);
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    _ECMYKProperty p = CMYKProperty_None;
    ASSERT_EQ(screens->GetCMYKProperty(records[i].usControlNr, &p), S_OK);
    // Stops the test before p - 1 is used as an index, since a screen without an ink has no byte
    // in the separation.
    ASSERT_NE(p, CMYKProperty_None);
    EXPECT_EQ(records[i].uiColor, cmyk[p - 1]);
    EXPECT_EQ(records[i].usPackageNr, 0);
    short model = -1;
    ASSERT_EQ(screens->GetImageModelPosition(records[i].usControlNr, 0, &model), S_OK);
    // The screen info gives a signed position and the record holds an unsigned one, so the value
    // is converted before the comparison.
    EXPECT_EQ(records[i].usModelPos, static_cast<unsigned short>(model));
    EXPECT_EQ(records[i].boSelected, 1);
  }
  CoTaskMemFree(records);
}

}  // namespace
}  // namespace pattern_eye_dropper_test
}  // namespace veyra::pattern::test
