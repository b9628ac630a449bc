// The screen display's look: the bar's columns against an oracle of the shade geometry, and
// grabbed pictures of both layouts against reviewed references.
#include "testsupport/reference_picture.h"
#include "tintwell_fixture.h"

namespace veyra::controls::tintwell::test {
namespace {

QString referenceDir() { return QStringLiteral(VEYRA_SOURCE_ROOT "/src/ui/controls/screen_display/tests/reference"); }

using Look = DisplayTest;

// The four counts cover no shade, one shade, shades wider than a pixel, and more shades than
// pixels.
TEST_F(Look, TheBarsColumnsFollowTheShadeGeometry) {
  for (int n : {0, 1, 10, 400}) {
    SCOPED_TRACE(n);
    CTintwellCtl* d = display(QString::number(n), {0, 0, 100, 30}, n, false);
    // A blank name replaces the default one and also switches off the number behind it.
    d->put_ScreenName(" ");
    show();
    const QImage i = d->grab().toImage();
    const int y = 4;  // above the letters and the name
    // The oracle: with d = 100 ÷ n and the step s = n ÷ 100 (at least 1), column x shows shade
    // i·s where nearest(i·s·d) <= x < nearest((i + 1)·s·d).
    const auto colours = greys(n);
    for (int x = 2; x < 98; ++x) {  // inside the sunken edge
      QRgb expected = qRgb(0xF0, 0xF0, 0xF0);
      if (n == 1) expected = qRgb(255, 255, 255);
      if (n > 1) {
        const double dd = 100.0 / n;
        // 400 shades on 100 columns give a step of 4, so column 1 shows shade 4; up to 199 shades
        // the step stays 1.
        const int s = n / 100 >= 2 ? n / 100 : 1;
        for (int k = 0; k < n; k += s)
          if (int(k * dd + 0.5) <= x && x < int((k + s) * dd + 0.5)) {
            const unsigned c = colours[std::size_t(k)];
            // The display's colours keep red in the lowest byte, QRgb keeps it above green and
            // blue, so the bytes are taken apart.
            expected = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
          }
      }
      if (n == 0) expected = i.pixel(x, y);  // the ground, whatever its colour
      // The mask leaves out the alpha byte.
      EXPECT_EQ(i.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << "column " << x;
    }
    // Each turn puts its display at the same place, so the earlier one is taken away.
    d->hide();
  }
}

// One look to compare. The name also picks the reference picture, and setUp runs after colours,
// design and layout are set but before the window is shown.
struct Picture {
  const char* name;
  QSize size;
  int shades;
  bool special;
  std::function<void(CTintwellCtl&)> setUp;
};

TEST_F(Look, EachLookMatchesItsReviewedPicture) {
  if (!veyra::test::canComparePictures()) GTEST_SKIP() << "ImageMagick's compare is not installed";
  // Two of the lambdas below refer to this array, so it has to live as long as they are called.
  const char some[10] = {1, 1, 0, 0, 1, 1, 1, 0, 0, 1};
  const std::vector<Picture> pictures = {
      {"normal-letters",
       {200, 30},
       10,
       false,
       [&](CTintwellCtl& d) {
         d.put_Compress(1);
         d.SetProtect(1, 0);
         d.SetProtectArea(some);
         d.put_OverlayProtection(1);
         d.SetMark(1, 1);
         // Red, as the lowest byte is red here; the special look below uses blue.
         d.SetMarkColor(0x0000FF, MarkColor_Other);
       }},
      {"normal-focus-edit",
       {200, 30},
       10,
       false,
       [](CTintwellCtl& d) {
         d.put_Focus(1);
         d.put_EditMode(1);
         d.put_EditShade(4);
       }},
      {"disabled", {200, 30}, 10, false, [](CTintwellCtl& d) { d.put_EnableControl(0); }},
      {"special",
       {400, 160},
       10,
       true,
       [&](CTintwellCtl& d) {
         d.SetProtect(1, 0);
         d.SetProtectArea(some);
         d.SetMark(1, 1);
         d.SetMarkColor(0x00FF0000, MarkColor_Other);
         d.put_ScreenName("Cyan");
       }},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    // Every picture gets a host of its own with a margin of 10 pixels on each side, in the
    // fixture's font.
    QWidget h;
    h.setFont(host.font());
    h.resize(p.size + QSize(20, 20));
    QStringList log;
    CTintwellCtl* d = makeDisplay(&h, &log, "p", QRect(QPoint(10, 10), p.size));
    const auto colours = greys(p.shades);
    d->SetColorArray(static_cast<short>(p.shades), colours.data());
    d->SetPattern(design.Get());
    if (p.special) d->put_Special(1);
    p.setUp(*d);
    h.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h));
    d->repaint();
    QCoreApplication::processEvents();
    // One fixed pixel format, so the comparison does not depend on what the grab delivers.
    const QImage image = d->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(veyra::test::differenceFromReference(image, referenceDir(), p.name), QString());
    // This display is not in the fixture's list, so TearDown would not detach it from the design.
    d->RevokeDragDrop();
  }
}

}  // namespace
}  // namespace veyra::controls::tintwell::test
