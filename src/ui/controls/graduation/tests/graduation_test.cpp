// The graduation input offscreen: positions, percentages and densities, its pixels, and drags
// with Qt Test's mouse events, every event written down.
#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "testsupport/qstring_print.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graduation/graduation_ctrl.h"

namespace veyra::controls::graduation {
namespace graduation_test {
namespace {

struct Host {
  QWidget host;
  CGraduationCtrl* g = new CGraduationCtrl(&host);
  QStringList events;

  explicit Host(int width = 222) {
    host.resize(width + 20, 70);
    g->setGeometry(10, 10, width, 50);
    g->borderChanged().connect([this](int v) { events << QStringLiteral("border %1").arg(v); });
    g->centerChanged().connect([this](int v) { events << QStringLiteral("centre %1").arg(v); });
  }
  void show() {
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  QImage image() const { return g->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QStringList take() { return std::exchange(events, {}); }
  int get(HRESULT (CGraduationCtrl::*getter)(int*)) {
    int v = -99;
    EXPECT_EQ((g->*getter)(&v), S_OK);
    return v;
  }
  // Presses at from, moves to each x in turn (the button held), releases at the last.
  void drag(QPoint from, std::initializer_list<int> xs) {
    QTest::mousePress(g, Qt::LeftButton, {}, from);
    QPoint at = from;
    for (int x : xs) QTest::mouseMove(g, at = QPoint(x, from.y()));
    QTest::mouseRelease(g, Qt::LeftButton, {}, at);
  }
};

const QRgb kFace = qcolor(GetSysColor(COLOR_BTNFACE)).rgb();
constexpr QRgb kRed = 0xFFFF0000;

TEST(GraduationCtrl, IsCreatedByClassIdAndPlacesItsSlidersAtTheFirstShow) {
  QWidget parent;
  ComPtr<IGraduationCtrl> made;
  ASSERT_EQ(createControl(CLSID_GraduationCtrl, &parent, iid_of<IGraduationCtrl>(), (void**)&made), S_OK);
  ASSERT_EQ(controlClsidFromProgId("Shadewell.GraduationCtrl"), CLSID_GraduationCtrl);

  Host h;
  // Before the ramp exists nothing is known and nothing is stored.
  EXPECT_EQ(h.get(&CGraduationCtrl::GetCenterPercent), 0);
  h.g->SetBorderPercent(50);
  EXPECT_EQ(h.g->borderPosition(), -1);
  h.show();
  EXPECT_EQ(h.g->trackLength(), 200);
  EXPECT_EQ(h.g->borderPosition(), 0);
  EXPECT_EQ(h.g->centerPosition(), 200);
  EXPECT_EQ(h.get(&CGraduationCtrl::GetBorderPercent), 0);
  EXPECT_EQ(h.get(&CGraduationCtrl::GetCenterPercent), 100);
  EXPECT_EQ(h.get(&CGraduationCtrl::GetCenterDensity), 255);
  EXPECT_EQ(h.get(&CGraduationCtrl::GetBorderDensity), 0);
  // A resize keeps the track.
  h.g->resize(300, 50);
  EXPECT_EQ(h.g->trackLength(), 200);
  EXPECT_EQ(h.g->GetBorderPercent(nullptr), E_POINTER);
}

TEST(GraduationCtrl, PercentAndDensityTable) {
  struct Case {
    const char* what;
    bool invert;
    std::function<void(CGraduationCtrl&)> set;
    int border, centre;  // positions after set
    int borderPercent, centrePercent, borderDensity, centreDensity;
  };
  const std::vector<Case> cases = {
      {"border at half", false, [](auto& g) { g.SetBorderPercent(50); }, 100, 200, 50, 100, 127, 255},
      {"border held below the centre", false,
       [](auto& g) {
         g.SetCenterPercent(50);
         g.SetBorderPercent(80);
       },
       100, 100, 50, 50, 127, 127},
      {"centre held above the border", false,
       [](auto& g) {
         g.SetBorderPercent(50);
         g.SetCenterPercent(10);
       },
       100, 100, 50, 50, 127, 127},
      {"border below 0", false, [](auto& g) { g.SetBorderPercent(-30); }, 0, 200, 0, 100, 0, 255},
      {"centre past the end", false, [](auto& g) { g.SetCenterPercent(130); }, 0, 200, 0, 100, 0, 255},
      {"inverted full track", true, [](auto&) {}, 0, 200, 100, 0, 255, 0},
      {"inverted centre at 25 %", true, [](auto& g) { g.SetCenterPercent(25); }, 0, 150, 100, 25, 255, 64},
      // Densities become whole percentages first: 127 → 49 % → 98.
      {"centre density", false, [](auto& g) { g.SetCenterDensity(127); }, 0, 98, 0, 49, 0, 125},
      {"inverted border density", true, [](auto& g) { g.SetBorderDensity(191); }, 50, 200, 75, 0, 191, 0},
      {"density past the range", false, [](auto& g) { g.SetCenterDensity(1000); }, 0, 200, 0, 100, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host h;
    h.show();
    if (c.invert) h.g->SetInvert(1);
    c.set(*h.g);
    EXPECT_EQ(h.g->borderPosition(), c.border);
    EXPECT_EQ(h.g->centerPosition(), c.centre);
    EXPECT_EQ(h.get(&CGraduationCtrl::GetBorderPercent), c.borderPercent);
    EXPECT_EQ(h.get(&CGraduationCtrl::GetCenterPercent), c.centrePercent);
    EXPECT_EQ(h.get(&CGraduationCtrl::GetBorderDensity), c.borderDensity);
    EXPECT_EQ(h.get(&CGraduationCtrl::GetCenterDensity), c.centreDensity);
  }
}

TEST(GraduationCtrl, ExactHalvesOfTheTrackRoundDown) {
  Host h(223);  // W = 201
  h.show();
  h.g->SetBorderPercent(50);
  EXPECT_EQ(h.g->borderPosition(), 100);
}

TEST(GraduationCtrl, PaintsTheRampTheSlidersAndTheirLines) {
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert ? "inverted" : "plain");
    Host h;
    h.show();
    if (invert) h.g->SetInvert(1);
    h.g->SetBorderPercent(invert ? 75 : 25);  // pb = 50
    h.g->SetCenterPercent(invert ? 25 : 75);  // pc = 150
    const QImage im = h.image();
    const int W = 200;
    for (int i = 0; i < W; ++i) {
      if (i == 50 || i == 150) continue;
      const int g = (i * 100 / W) * 255 / 100, level = invert ? g : 255 - g;
      ASSERT_EQ(im.pixel(11 + i, 20), qRgb(level, level, level)) << "column " << i;
    }
    for (int p : {50, 150})
      for (int y = 16; y < 35; ++y) EXPECT_EQ(im.pixel(p + 11, y), kRed) << p << "," << y;
    // The border's B above, the centre's up-pointing triangle below, on their grey ground.
    const QRgb ground = qRgb(192, 192, 192);
    EXPECT_EQ(im.pixel(50 + 6, 0), ground);
    EXPECT_EQ(im.pixel(50 + 6 + 3, 1), qRgb(0, 0, 0));
    EXPECT_EQ(im.pixel(50 + 6 + 5, 12), qRgb(0, 0, 0));
    // The frame, drawn last, covers the centre slider's top two rows.
    EXPECT_EQ(im.pixel(150 + 6 + 5, 37), qRgb(0, 0, 0));
    EXPECT_EQ(im.pixel(150 + 6 + 1, 37), ground);
    EXPECT_EQ(im.pixel(30, 40), kFace);
    EXPECT_EQ(im.pixel(211, 20), kFace);
  }
}

TEST(GraduationCtrl, ADisabledControlShowsOnlyTheGroundAndTheFrame) {
  Host h;
  h.show();
  h.g->SetEnabled(0);
  EXPECT_FALSE(h.g->isEnabled());
  EXPECT_EQ(h.get(&CGraduationCtrl::GetEnabled), 0);
  const QImage im = h.image();
  for (QPoint p : {QPoint(11, 20), QPoint(100, 20), QPoint(9, 1), QPoint(211, 40)}) EXPECT_EQ(im.pixel(p), kFace);
  // The sunken edge: grey shadow outside at the top left, white at the bottom right.
  EXPECT_EQ(im.pixel(9, 20), qcolor(GetSysColor(COLOR_BTNSHADOW)).rgb());
  EXPECT_EQ(im.pixel(213, 20), 0xFFFFFFFF);
}

TEST(GraduationCtrl, DragsStopAtTheBorderAndAtZeroAndContinueWithoutAJump) {
  Host h;
  h.show();
  // The centre slider at pc = 200, grabbed at x = 211: the first move counts one more.
  h.drag({211, 40}, {211, 201});
  EXPECT_EQ(h.take(), QStringList({"centre 200", "centre 191"}));
  EXPECT_EQ(h.g->centerPosition(), 191);
  // The next drag from where it shows: no jump.
  h.drag({202, 40}, {202, 150});
  EXPECT_EQ(h.take(), QStringList({"centre 191", "centre 139"}));
  // The border to 100, then the centre left past it: it stops at the border.
  h.drag({11, 5}, {111});
  EXPECT_EQ(h.take(), QStringList({"border 101"}));
  h.drag({150, 40}, {100, 20, 20});
  EXPECT_EQ(h.take(), QStringList({"centre 101", "centre 101", "centre 101"}));
  EXPECT_EQ(h.g->centerPosition(), 101);
  // The border past the left end stops at 0, and the next drag starts from there.
  h.drag({112, 5}, {50, -40});
  EXPECT_EQ(h.take(), QStringList({"border 39", "border 0"}));
  h.drag({11, 5}, {21});
  EXPECT_EQ(h.take(), QStringList({"border 11"}));
  // A click without a move moves no base.
  h.drag({22, 5}, {});
  h.drag({22, 5}, {22});
  EXPECT_EQ(h.take(), QStringList({"border 11"}));
  // The wheel changes nothing.
  QWheelEvent wheel(QPointF(100, 20), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(h.g, &wheel);
  EXPECT_TRUE(h.take().isEmpty());
  EXPECT_EQ(h.g->borderPosition(), 11);
  // A drag after a programmatic change counts from where the slider stands.
  h.g->SetCenterPercent(50);
  h.drag({111, 40}, {111, 121});
  EXPECT_EQ(h.take(), QStringList({"centre 101", "centre 111"}));
}

TEST(GraduationCtrl, AnOpenHandOverASliderAndAClosedOneWhileDragging) {
  Host h;
  h.show();
  QTest::mouseMove(h.g, QPoint(11, 5));
  EXPECT_EQ(h.g->cursor().shape(), Qt::OpenHandCursor);
  QTest::mouseMove(h.g, QPoint(100, 25));
  EXPECT_EQ(h.g->cursor().shape(), Qt::ArrowCursor);
  QTest::mousePress(h.g, Qt::LeftButton, {}, QPoint(211, 40));
  EXPECT_EQ(h.g->cursor().shape(), Qt::ClosedHandCursor);
  QTest::mouseMove(h.g, QPoint(150, 40));
  EXPECT_EQ(h.g->cursor().shape(), Qt::ClosedHandCursor);
  QTest::mouseRelease(h.g, Qt::LeftButton, {}, QPoint(150, 40));
  EXPECT_EQ(h.g->cursor().shape(), Qt::OpenHandCursor);  // the slider followed the pointer
  h.g->SetSingleSlider(1, 0);
  QTest::mouseMove(h.g, QPoint(150, 40));
  EXPECT_EQ(h.g->cursor().shape(), Qt::ArrowCursor);  // a hidden slider is not there
}

TEST(GraduationCtrl, InvertTellsTheBorderThenTheCentreDensity) {
  Host h;
  h.show();
  h.g->SetBorderPercent(50);
  h.g->SetInvert(1);
  EXPECT_EQ(h.take(), QStringList({"border 128", "centre 0"}));
  h.g->SetInvert(0);
  EXPECT_EQ(h.take(), QStringList({"border 127", "centre 255"}));
}

TEST(GraduationCtrl, SingleSliders) {
  Host h;
  h.show();
  h.g->SetCenterPercent(50);
  // Border only: the centre is placed at the track's end by the next build of the ramp.
  h.g->SetSingleSlider(1, 0);
  int b = 0, c = 0;
  ASSERT_EQ(h.g->IsSingleSlider(&b, &c), S_OK);
  EXPECT_EQ(QPoint(b, c), QPoint(1, 0));
  h.g->SetInvert(0);
  h.take();
  EXPECT_EQ(h.g->centerPosition(), 200);
  EXPECT_NE(h.image().pixel(211, 40), qRgb(0, 0, 0));  // no centre slider shown
  h.drag({11, 5}, {211});
  EXPECT_EQ(h.take(), QStringList({"border 200"}));
  // Centre only: the hidden border waits at 0 and holds nothing back.
  h.g->SetSingleSlider(0, 1);
  h.g->SetCenterPercent(0);
  EXPECT_EQ(h.g->borderPosition(), 0);
  EXPECT_EQ(h.g->centerPosition(), 0);
}

TEST(GraduationCtrl, AControlTooNarrowForATrackHasNoRamp) {
  Host h(20);
  h.show();
  EXPECT_EQ(h.g->trackLength(), -2);
  h.g->SetBorderPercent(50);
  h.g->SetCenterDensity(100);
  EXPECT_EQ(h.get(&CGraduationCtrl::GetBorderPercent), 0);
  EXPECT_EQ(h.get(&CGraduationCtrl::GetCenterDensity), 0);
  h.drag({6, 5}, {10});
  EXPECT_TRUE(h.take().isEmpty());
  EXPECT_EQ(h.image().pixel(0, 45), kFace);
}

}  // namespace
}  // namespace graduation_test
}  // namespace veyra::controls::graduation
