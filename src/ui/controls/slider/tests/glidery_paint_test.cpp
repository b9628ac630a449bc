// The slider's pixels: the colour band's colour per column, a grey disabled track, and a
// failed pen logged once and reported once to the next method that changes the look.
#include <gtest/gtest.h>

#include <QImage>

#include "funclib/pixel_maths/colorref.h"
#include "glidery_fixture.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/service_fakes.h"
#include "ui/controls/frame/error_numbers.h"

namespace veyra::controls::slider {
namespace glidery_paint_test {
namespace {

TEST(GlideryPaint, ColourBandGivesColumnIItsColourOfTrunc) {
  CGlideryCtrl s;
  s.resize(114, 40);  // a 100-pixel track
  s.put_SliderType(SliderType_Color);
  const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};
  s.SetColorArray(7, colours, 10);
  const QImage image = s.grab().toImage();
  const Rect t = s.lastLayout().track;
  ASSERT_EQ(t.width(), 100);
  for (int i = 0; i <= 100; ++i) {
    const int x = t.left + i;
    if (std::abs(x - thumbPosition(s.lastLayout(), s.props(), s.props().value)) <= 3) continue;  // under the thumb
    EXPECT_EQ(image.pixel(x, t.top + 5), RgbFromColorRef(colours[i * 7 / 101])) << "column " << i;
  }
}

TEST(GlideryPaint, ASimpleTrackIsDrawnInItsColourAndGreyWhenDisabled) {
  CGlideryCtrl s;
  s.resize(114, 40);
  s.put_SliderBGColor(0x0000C0);
  const int y = 33, x = 60;  // TB, mid-track
  EXPECT_EQ(s.grab().toImage().pixel(x, y), RgbFromColorRef(0x0000C0));
  s.SetEnableControl(false);
  EXPECT_EQ(s.grab().toImage().pixel(x, y), RgbFromColorRef(GetSysColor(COLOR_BTNSHADOW)));
}

TEST(GlideryPaint, AFailedPenIsLoggedAndReportedOnceToTheNextChange) {
  ComPtr<veyra::test::FakeLogger> log = makeComObject<veyra::test::FakeLogger>();
  DllSetLogger(log.Get());
  CGlideryCtrl s;
  s.resize(114, 40);
  failPensForTests(1);
  s.grab();
  failPensForTests(0);
  EXPECT_EQ(log->lines().filter("Error: Exception during CGlideryCtrl::DrawAll").size(), 1);
  EXPECT_EQ(s.put_Value(40), E_FAIL);
  int n = 0;
  s.GetError(&n);
  EXPECT_EQ(n, err::EarlierDrawingFailed);
  EXPECT_EQ(s.put_Value(41), S_OK) << "reported once";
  DllReleaseLogger();
}

}  // namespace
}  // namespace glidery_paint_test
}  // namespace veyra::controls::slider
