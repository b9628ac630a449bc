// The display values of a design's models and the mark colour, and what their changes announce.
#include <gtest/gtest.h>

#include <cstring>

#include "document/pattern/tests/pattern_packages_fixture.h"

namespace veyra::pattern::test {
namespace pattern_values_test {
namespace {

using Values = FullDesign;

// Reads one value out of an event's data at a byte offset. It copies the bytes, so the offset need
// not be aligned for T. Data that is too short fails the test and yields zero instead of reading
// past the end: an unsigned short at offset 10 needs 12 bytes.
template <class T>
T field(const Heard& h, std::size_t offset) {
  T v{};
  EXPECT_LE(offset + sizeof v, h.data.size());
  if (offset + sizeof v <= h.data.size()) std::memcpy(&v, h.data.data() + offset, sizeof v);
  return v;
}

TEST_F(Values, MainPackageModelsStayOpaqueOthersTakeTheOpacityGiven) {
  // In package 0 the call succeeds but the 40 asked for is not taken: the opacity reads 100 and no
  // event follows. In package 1 the 40 and the 7 are stored and announced.
  struct Case {
    unsigned short package;
    _EModelType kind;
    unsigned short control, asked, stored;
    bool announced;
  } cases[] = {{0, ModelType_Screen, 1, 40, 100, false},
               {1, ModelType_Picture, 0, 40, 40, true},
               {1, ModelType_Screen, 3, 7, 7, true}};
  for (const Case& c : cases) {
    listen();
    ASSERT_EQ(d->SetModelOpacity(c.package, c.kind, c.control, c.asked), S_OK);
    unsigned short now = 0;
    ASSERT_EQ(d->GetModelOpacity(c.package, c.kind, c.control, &now), S_OK);
    EXPECT_EQ(now, c.stored) << c.package << "/" << c.kind;
    // The model announces its own change to the document; the design adds the opacity.
    std::vector<Heard> opacity;
    for (const Heard& h : sink->heard)
      if (h.event == ObserverEvent_ModelOpacityChanged) opacity.push_back(h);
    ASSERT_EQ(opacity.size(), c.announced ? 1u : 0u) << c.package << "/" << c.kind;
    if (!c.announced) {
      EXPECT_TRUE(sink->heard.empty());
    }
    if (c.announced) {
      // The package is at 0, the kind at 4, the stored opacity at 8 and the control at 10. Bytes 2
      // and 3 are not checked.
      EXPECT_EQ(field<unsigned short>(opacity[0], 0), c.package);
      EXPECT_EQ(field<_EModelType>(opacity[0], 4), c.kind);
      EXPECT_EQ(field<unsigned short>(opacity[0], 8), c.stored);
      EXPECT_EQ(field<unsigned short>(opacity[0], 10), c.control);
    }
    // Ends this pass's registration before the next case calls listen again.
    observing->RemoveObserver(sink.Get());
  }
}

TEST_F(Values, TheTrcFormExchangesRedAndBlueAndDropsTheTopByte) {
  // Traced: 0xAA112233 loses its top byte AA, then 11 and 33 change places, which gives 0x00332211
  // in the RGB form. Reading the TRC form swaps them back to 0x00112233, so the AA does not
  // return.
  ASSERT_EQ(d->SetModelTRCColor(0, 3, 0xAA112233), S_OK);
  unsigned int rgb = 0, trc = 0;
  ASSERT_EQ(d->GetModelRGBColor(0, 3, &rgb), S_OK);
  EXPECT_EQ(rgb, 0x00332211u);
  ASSERT_EQ(d->GetModelTRCColor(0, 3, &trc), S_OK);
  EXPECT_EQ(trc, 0x00112233u);
  unsigned int picture = 0;
  ASSERT_EQ(d->GetPictureTRCColor(0, &picture), S_OK);
  // The picture getter returns the same number as the RGB form, so despite its name it does not
  // exchange red and blue.
  EXPECT_EQ(picture, 0x00332211u);
}

TEST_F(Values, APictureColourIsStoredUnchangedAndAnnouncedOnlyWhenAsked) {
  listen();
  // The last argument decides about the event: 0 changes the colour silently, 1 announces it with
  // the package at offset 0 and the colour at offset 4.
  ASSERT_EQ(d->SetPictureTRCColor(1, 0x00ABCDEF, 0), S_OK);
  EXPECT_TRUE(sink->heard.empty());
  ASSERT_EQ(d->SetPictureTRCColor(1, 0x00123456, 1), S_OK);
  ASSERT_EQ(sink->heard.size(), 1u);
  EXPECT_EQ(sink->heard[0].event, ObserverEvent_PictureEditColorChanged);
  EXPECT_EQ(field<unsigned short>(sink->heard[0], 0), 1);
  EXPECT_EQ(field<unsigned int>(sink->heard[0], 4), 0x00123456u);
  unsigned int now = 0;
  ASSERT_EQ(d->GetPictureTRCColor(1, &now), S_OK);
  EXPECT_EQ(now, 0x00123456u);
}

TEST_F(Values, ScreenAndMaskGreyLevelsAreTheLowByteOfTheirModels) {
  listen();
  ASSERT_EQ(d->SetScreenL08Value(0, 2, 7, 1), S_OK);
  ASSERT_EQ(d->SetMaskL08Value(0, 200, 1), S_OK);
  unsigned char screen = 0, mask = 0, byModel = 0;
  ASSERT_EQ(d->GetScreenL08Value(0, 2, &screen), S_OK);
  ASSERT_EQ(d->GetMaskL08Value(0, &mask), S_OK);
  // Screen 2 of package 0 is model 1 there, so the value 7 set through the screen number must also
  // appear through the model number.
  ASSERT_EQ(d->GetModelL08Value(0, 1, &byModel), S_OK);
  EXPECT_EQ(screen, 7);
  EXPECT_EQ(mask, 200);
  EXPECT_EQ(byModel, 7);
  // Each of the two setters announces once, in the order of the calls, and with a different event.
  ASSERT_EQ(sink->heard.size(), 2u);
  EXPECT_EQ(sink->heard[0].event, ObserverEvent_ScreenShadingChanged);
  EXPECT_EQ(field<unsigned short>(sink->heard[0], 2), 2);
  EXPECT_EQ(field<unsigned short>(sink->heard[0], 4), 7);
  EXPECT_EQ(field<unsigned int>(sink->heard[0], 8), 4096u);
  EXPECT_EQ(sink->heard[1].event, ObserverEvent_PatternChanged);
  EXPECT_EQ(field<unsigned char>(sink->heard[1], 2), 200);
  // A screen that has no model in the package is refused.
  EXPECT_EQ(d->SetScreenL08Value(1, 1, 7, 0), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4338);
  EXPECT_EQ(d->SetModelL12Value(0, 0, 7), E_NOTIMPL);
}

TEST_F(Values, ANewMarkColourIsAnnouncedAsADocumentChangeTheSameOneNot) {
  unsigned int mark = 0;
  ASSERT_EQ(d->GetMarkColor(&mark), S_OK);
  EXPECT_EQ(mark, 0xFF000000u);
  listen();
  // The colour set here is the one a new design already has, as the check above shows, so it must
  // pass without any event.
  ASSERT_EQ(d->SetMarkColor(0xFF000000u), S_OK);
  EXPECT_TRUE(sink->heard.empty());
  ASSERT_EQ(d->SetMarkColor(0x00FF00FFu), S_OK);
  // The order is part of the check: the colour's own event lies between the two document events.
  EXPECT_EQ(sink->events(), (std::vector<_EObserverEvent>{ObserverEvent_BeforeDocChanged,
                                                          ObserverEvent_MarkColorChanged, ObserverEvent_DocChanged}));
  ASSERT_EQ(d->GetMarkColor(&mark), S_OK);
  EXPECT_EQ(mark, 0x00FF00FFu);
}

TEST_F(Values, TheColourInformationModeIsTheColourInformationsOwn) {
  // Combining two flags gives an integer, hence the cast. The mode must come back with both flags
  // set.
  ASSERT_EQ(d->SetColorInfoMode(static_cast<_EColorInfoMode>(ColorInfoMode_Edit | ColorInfoMode_CurrentPackage)), S_OK);
  _EColorInfoMode mode = ColorInfoMode_None;
  ASSERT_EQ(d->GetColorInfoMode(&mode), S_OK);
  EXPECT_EQ(mode, ColorInfoMode_Edit | ColorInfoMode_CurrentPackage);
}

}  // namespace
}  // namespace pattern_values_test
}  // namespace veyra::pattern::test
