// The screen display's state: its areas and flags by the custom interface, the edit shade and
// edit mode, plain-mesh screens, the drawing-failure report, and the shade geometry with the
// hover texts' numbers.
#include <cmath>

#include "platform/memory.h"
#include "tintwell_fixture.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::tintwell::test {
namespace {

// Reads an area as a client would, through the interface. The array arrives as task memory that
// the caller frees, and is null when there are no shades, which the length below allows for.
std::vector<char> areaOf(CTintwellCtl* d, bool protect) {
  char* a = nullptr;
  protect ? d->GetProtectArea(&a) : d->GetMarkArea(&a);
  unsigned short n = 0;
  d->get_NrOfShades(&n);
  std::vector<char> v(a, a + (a ? n : 0));
  CoTaskMemFree(a);
  return v;
}

TEST(TintwellGeometry, StepsWidthsAndTheShadeUnderThePointer) {
  const auto g400 = shadeGeometry(100, 400);
  ASSERT_TRUE(g400);
  // 400 shades on 100 pixels are drawn every fourth, so that each drawn one gets a pixel.
  EXPECT_EQ(g400->step, 4);
  EXPECT_EQ(g400->span(4, 4), std::make_pair(1, 2));  // nearest(4 · 0.25) to nearest(8 · 0.25)
  const auto g10 = shadeGeometry(100, 10);
  EXPECT_EQ(g10->step, 1);
  EXPECT_EQ(g10->span(9, 1), std::make_pair(90, 100)) << "shade 9 ends at R";
  EXPECT_EQ(shadeGeometry(100, 1)->span(0, 1), std::make_pair(0, 100));
  // No shades, or a bar without width (a special layout under 129 pixels): nothing to tell.
  EXPECT_FALSE(shadeGeometry(100, 0));
  EXPECT_FALSE(shadeGeometry(0, 10));
  EXPECT_FALSE(shadeGeometry(-12, 10));
  EXPECT_FALSE(shadeUnder(0, 10, 5));
  // Ten pixels to a shade, so pixel 54 lies in shade 5, counted from 0.
  EXPECT_EQ(*shadeUnder(100, 10, 54), 5);
  EXPECT_EQ(densityPercent(128), 50);
  EXPECT_EQ(densityPercent(255), 100);
  // 4095 means the whole cell is covered: 0.5642 · 20 / 60 gives about 0.188 mm. A size of 0 or
  // NaN has no diameter.
  EXPECT_NEAR(*dotDiameter(4095, 60), std::sqrt(1 / M_PI) * 20 / 60, 1e-12);
  EXPECT_FALSE(dotDiameter(2000, 0));
  EXPECT_FALSE(dotDiameter(2000, NAN));
}

TEST(TintwellGeometry, TheSpecialLayoutPlacesRowsButtonsAndTheMarkColourWindow) {
  const DisplayLayout l = displayLayout({400, 160}, true);
  EXPECT_EQ(l.bar, (Rect{40, 16, 312, 85}));
  EXPECT_EQ(l.protectRow, (Rect{40, 100, 312, 110}));
  EXPECT_EQ(l.clipboardRow, (Rect{40, 140, 312, 150}));
  EXPECT_EQ(l.protectBox, (Rect{8, 97, 22, 113}));
  EXPECT_EQ(l.invertButton, (Rect{317, 106, 392, 127}));
  EXPECT_EQ(l.markColour, (Rect{317, 16, 392, 60}));
  EXPECT_EQ(l.dropStrip(l.markRow), (Rect{20, 120, 40, 130}));
  // At a width of 400 the bar ends at 312, 88 short of the edge; 128 - 88 is 40, just where the
  // bar begins.
  EXPECT_LE(displayLayout({128, 160}, true).bar.width(), 0);
}

using State = DisplayTest;

// Areas hold one entry per shade, so they stay meaningful only while the count stays the same; any
// other count starts again from zeros.
TEST_F(State, TheColourArrayKeepsTheAreasOnlyForTheSameCount) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 4, false);
  const char some[4] = {1, 0, 1, 0};
  d->SetProtectArea(some);
  d->SetMarkArea(some);
  const auto same = greys(4);
  d->SetColorArray(4, same.data());
  EXPECT_EQ(areaOf(d, true), (std::vector<char>{1, 0, 1, 0}));
  const auto other = greys(6);
  d->SetColorArray(6, other.data());
  EXPECT_EQ(areaOf(d, true), std::vector<char>(6, 0));
  EXPECT_EQ(areaOf(d, false), std::vector<char>(6, 0));
  // A failing array leaves the old state whole.
  EXPECT_EQ(d->SetColorArray(3, nullptr), E_POINTER);
  // Both refusals come before anything is changed, so the six shades and their colours are still
  // there.
  EXPECT_EQ(d->SetColorArray(-1, other.data()), E_INVALIDARG);
  unsigned short n = 0;
  d->get_NrOfShades(&n);
  EXPECT_EQ(n, 6);
  short count = 0;
  unsigned int* colours = nullptr;
  ASSERT_EQ(d->GetColorArray(&count, &colours), S_OK);
  EXPECT_EQ(std::vector<unsigned int>(colours, colours + count), other);
  CoTaskMemFree(colours);
}

// A single shade has nothing to choose within: the edit shade answers a fixed 255, and "all" is
// answered even though both setters were called with 0 for it.
TEST_F(State, OneShadeAnswers255AndAllForBothAreas) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 1, false);
  long edit = 0;
  unsigned short nr = 0;
  EXPECT_EQ(d->get_EditShade(&edit), S_OK);
  EXPECT_EQ(edit, 255);
  d->get_ShadeNr(&nr);
  EXPECT_EQ(nr, 1);
  d->SetProtect(1, 0);
  d->SetMark(1, 0);
  char on = 0, all = 0;
  d->GetProtect(&on, &all);
  EXPECT_EQ(all, 1);
  d->GetMark(&on, &all);
  EXPECT_EQ(all, 1);
}

// SetProtectArea derives the "all" flag from the entries: three ones set it, a single gap clears
// it. A null array is refused and the last area stays.
TEST_F(State, AreasSetAllByTheirEntriesAndNeedAnArray) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 3, false);
  const char full[3] = {1, 1, 1}, gap[3] = {1, 0, 1};
  char on = 0, all = 0;
  d->SetProtectArea(full);
  d->GetProtect(&on, &all);
  EXPECT_EQ(all, 1);
  d->SetProtectArea(gap);
  d->GetProtect(&on, &all);
  EXPECT_EQ(all, 0);
  EXPECT_EQ(d->SetProtectArea(nullptr), E_POINTER);
  EXPECT_EQ(d->SetMarkArea(nullptr), E_POINTER);
  EXPECT_EQ(areaOf(d, true), (std::vector<char>{1, 0, 1}));
}

TEST_F(State, TheEditShadeRunsToOnePastTheCount) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 10, false);
  // 11 is kept as 10 counted from 0, one place behind the last of ten shades; 12 would be 11 and
  // is refused.
  EXPECT_EQ(d->put_EditShade(11), S_OK);
  long v = 0;
  d->get_EditShade(&v);
  EXPECT_EQ(v, 11);
  EXPECT_EQ(d->put_EditShade(12), E_FAIL);
}

// Setters on a plain mesh succeed without storing anything, so a caller need not treat such
// screens apart, while the edit getters fail.
TEST_F(State, PlainMeshScreensKeepTheirAreasAndHaveNoEditShade) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 3, false);
  d->put_PlainMesh(1);
  const char full[3] = {1, 1, 1};
  EXPECT_EQ(d->SetProtect(1, 1), S_OK);
  EXPECT_EQ(d->SetMark(1, 1), S_OK);
  EXPECT_EQ(d->SetProtectArea(full), S_OK);
  EXPECT_EQ(d->SetMarkArea(full), S_OK);
  // Both start at 1, so that a 0 read back must have been written by the call.
  char on = 1, all = 1;
  d->GetProtect(&on, &all);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(areaOf(d, true), std::vector<char>(3, 0));
  long v = 0;
  EXPECT_EQ(d->get_EditMode(&v), E_FAIL);
  EXPECT_EQ(d->get_EditShade(&v), E_FAIL);
}

TEST_F(State, FocusNeedsEnableFocusAndAFailedPaintIsToldOnce) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 3, false);
  show();
  d->put_EnableFocus(0);
  // Succeeds, yet stores nothing, as focus is disabled.
  EXPECT_EQ(d->put_Focus(1), S_OK);
  // Enabled again first, because get_Focus leaves its out value untouched while focus is disabled.
  d->put_EnableFocus(1);
  long focus = 7;
  d->get_Focus(&focus);
  EXPECT_EQ(focus, 0);
  failPensForTests(1);
  d->repaint();
  failPensForTests(0);
  // The setter meets the failure of the earlier repaint, not one of its own: painting reports to
  // nobody, so the next call that redraws has to tell it. The call after that succeeds.
  EXPECT_EQ(d->put_Compress(1), E_FAIL);
  ComPtr<IQVError> errors;
  ASSERT_EQ(queryInterface(d->identity(), &errors), S_OK);
  int number = 0;
  errors->GetError(&number);
  EXPECT_EQ(number, 5051);
  EXPECT_EQ(d->put_Compress(0), S_OK);
}

// The getter returns the default name alone; the number behind it is no part of the string.
TEST_F(State, TheNameCarriesTheNumberUntilItIsSet) {
  CTintwellCtl* d = display("d", {10, 10, 200, 40}, 3, false);
  QString name;
  d->get_ScreenName(&name);
  EXPECT_EQ(name, "Screen ");
  EXPECT_EQ(d->put_ScreenName("Red"), S_OK);
  d->get_ScreenName(&name);
  EXPECT_EQ(name, "Red");
  EXPECT_EQ(d->SetPattern(nullptr), E_INVALIDARG) << "a display needs its design";
}

// Both values are set while the window does not exist yet. Once it is there the opacity getter
// asks the window, so reading 90 shows that the value was passed on.
TEST_F(State, SettingsBeforeTheMarkColourWindowWaitForIt) {
  CTintwellCtl* d = display("d", {10, 10, 400, 160}, 3, true);
  d->put_MarkColorOpacity(90);
  d->SetMarkColor(0x0000FF, MarkColor_Other);
  show();
  ASSERT_NE(d->markColourWindow(), nullptr);
  unsigned short opacity = 0;
  d->get_MarkColorOpacity(&opacity);
  EXPECT_EQ(opacity, 90);
  long colour = 0;
  _EMarkColorState state{};
  d->GetMarkColor(&colour, &state);
  EXPECT_EQ(colour, 0x0000FF);
  EXPECT_EQ(state, MarkColor_Other);
}

}  // namespace
}  // namespace veyra::controls::tintwell::test
