// The screen display's mouse, keys and buttons: range edits in the rows, clicks in the bar,
// the edit shade, the letters' keys, the four buttons and the hover texts, driven by Qt
// Test's input events.
#include <QCheckBox>
#include <QPushButton>

#include <cmath>
#include "framework/error_display_hook.h"
#include "framework/interfaces/screen_info.h"
#include "platform/memory.h"
#include "tintwell_fixture.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::tintwell::test {
namespace {

using Input = DisplayTest;

// The middle of shade i of a row (or the bar) of the display.
QPoint at(const Rect& r, int n, int i) {
  // The geometry is used unchecked, so the row needs a width and n at least 1. For the row 40 to
  // 312 with 10 shades, shade 3 spans 82 to 109, its middle is 95, and the point lies at x = 135.
  const auto g = shadeGeometry(r.width(), n);
  const auto [x1, x2] = g->span(i, 1);
  return {r.left + (x1 + x2) / 2, (r.top + r.bottom) / 2};
}

std::vector<char> protectOf(CTintwellCtl* d) { return d->protectArea(); }

// Protection is on but not for all shades, so the entries of the area decide. The area event is
// held back until the button goes up.
TEST_F(Input, ALeftDragInTheProtectRowSetsItsRangeAndTellsAtTheRelease) {
  CTintwellCtl* d = display("d", {0, 0, 400, 160}, 10, true);
  d->SetProtect(1, 0);
  show();
  const Rect row = d->layout().protectRow;
  // The first move only starts the tracking.
  QTest::mouseMove(d, at(row, 10, 3));
  take();
  QTest::mousePress(d, Qt::LeftButton, {}, at(row, 10, 3));
  for (int i : {4, 5, 6, 7}) QTest::mouseMove(d, at(row, 10, i));
  // Dragging from shade 3 to shade 7 sets the entries 3 to 6; the shade reached last stays clear.
  EXPECT_EQ(protectOf(d), (std::vector<char>{0, 0, 0, 1, 1, 1, 1, 0, 0, 0}));
  QTest::mouseMove(d, at(row, 10, 5));
  QTest::mouseRelease(d, Qt::LeftButton, {}, at(row, 10, 5));
  // Going back to shade 5 does not take entries 5 and 6 out again.
  EXPECT_EQ(protectOf(d), (std::vector<char>{0, 0, 0, 1, 1, 1, 1, 0, 0, 0}));
  const QStringList seen = take();
  EXPECT_TRUE(seen.contains("d protect area"));
  // Comparing from "d up 0" to the end of the list shows both that the release comes first and
  // that nothing follows the area event.
  EXPECT_EQ(seen.mid(seen.indexOf("d up 0")), (QStringList{"d up 0", "d protect area"}))
      << seen.join(", ").toStdString();
}

TEST_F(Input, ARightDragClearsAndARightClickBreaksProtectAll) {
  CTintwellCtl* d = display("d", {0, 0, 400, 160}, 10, true);
  // This sets only the flags; the entries are still the zeros that SetColorArray made.
  d->SetProtect(1, 1);
  show();
  const Rect row = d->layout().protectRow;
  QTest::mouseMove(d, at(row, 10, 2));
  QTest::mouseMove(d, at(row, 10, 2) + QPoint(1, 0));
  QTest::mouseClick(d, Qt::RightButton, {}, at(row, 10, 2));
  // Although the entries began as zeros, nine of them are now 1: leaving "all" first turns it into
  // a full area, and then the clicked shade is cleared. Without that filling, one right click
  // would drop the protection of every shade.
  std::vector<char> expected(10, 1);
  expected[2] = 0;
  EXPECT_EQ(protectOf(d), expected);
  char on = 0, all = 1;
  d->GetProtect(&on, &all);
  EXPECT_EQ(all, 0);
}

TEST_F(Input, ANormalClickTellsClickFocusEditShadeAndUpAndMovesWhileHeld) {
  CTintwellCtl* d = display("d", {0, 0, 200, 40}, 10, false);
  show();
  const Rect bar = d->layout().bar;
  QTest::mouseMove(d, at(bar, 10, 4));
  // One pixel further on, still in the same shade, so that a second move event arrives.
  QTest::mouseMove(d, at(bar, 10, 4) + QPoint(1, 0));
  take();
  QTest::mousePress(d, Qt::LeftButton, {}, at(bar, 10, 4));
  QTest::mouseMove(d, at(bar, 10, 5));
  QTest::mouseRelease(d, Qt::LeftButton, {}, at(bar, 10, 5));
  const auto colours = greys(10);
  // Shade 4 of greys(10) is 255 - 102 = 153, so the first line reads "d click 999999 1". It is the
  // colour under the press, though the button goes up over shade 5. Click and focus come before
  // the first held move, and the release is told last.
  EXPECT_EQ(take(), (QStringList{QStringLiteral("d click %1 1").arg(colours[4], 0, 16), "d focus 1", "d first move",
                                 "d edit shade 1 0", "d up 1"}));
}

// Events tell shades counted from 1, the test's points count from 0: pressing shade 3 tells 4,
// dragging over shade 6 tells 7, and ending on shade 7 tells 8.
TEST_F(Input, InEditModeAPressInTheLowerHalfChoosesTheEditShadeAndShiftTellsTheDrag) {
  CTintwellCtl* d = display("d", {0, 0, 200, 40}, 10, false);
  d->put_EditMode(1);
  show();
  const Rect bar = d->layout().bar;
  // Three pixels above the bar's lower edge, well inside the half that picks the edit shade.
  const int low = bar.bottom - 3;
  QTest::mouseMove(d, {bar.left + 5, low});
  QTest::mouseMove(d, {bar.left + 6, low});
  take();
  QTest::mousePress(d, Qt::LeftButton, {}, {at(bar, 10, 3).x(), low});
  QTest::mouseMove(d, {at(bar, 10, 6).x(), low});
  // QTest::mouseMove takes no modifiers, so the move with Shift held is built by hand. Its last
  // event line ends in 1 for the shift, where the plain press ended in 0.
  QMouseEvent shifted(QEvent::MouseMove, QPointF(at(bar, 10, 7).x(), low),
                      d->mapToGlobal(QPointF(at(bar, 10, 7).x(), low)), Qt::NoButton, Qt::LeftButton,
                      Qt::ShiftModifier);
  QCoreApplication::sendEvent(d, &shifted);
  QTest::mouseRelease(d, Qt::LeftButton, Qt::ShiftModifier, {at(bar, 10, 7).x(), low});
  const QStringList seen = take();
  EXPECT_TRUE(seen.contains("d edit shade 4 0")) << seen.join(", ").toStdString();
  EXPECT_TRUE(seen.contains("d update edit shade 7")) << seen.join(", ").toStdString();
  EXPECT_TRUE(seen.contains("d edit shade 8 1")) << seen.join(", ").toStdString();
}

TEST_F(Input, LetterKeysSwitchByShiftAndAHeldKeyCountsOnce) {
  CTintwellCtl* d = display("d", {0, 0, 200, 40}, 10, false);
  show();
  d->setFocus();
  QTest::keyClick(d, Qt::Key_P);
  char on = 0, all = 0;
  d->GetProtect(&on, &all);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(all, 1) << "P alone: all shades";
  // Switches protection off again, so that the Shift+P below starts from off.
  QTest::keyClick(d, Qt::Key_P);
  QTest::keyPress(d, Qt::Key_Shift);
  QTest::keyClick(d, Qt::Key_P, Qt::ShiftModifier);
  QTest::keyRelease(d, Qt::Key_Shift);
  d->GetProtect(&on, &all);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(all, 0) << "Shift+P: the protect area";
  // The event carries only on or off; whether all shades or the area are meant has to be asked
  // with GetProtect.
  EXPECT_EQ(take(), (QStringList{"d protect 1", "d protect 0", "d protect 1"}));
  QTest::keyClick(d, Qt::Key_M);
  QTest::keyClick(d, Qt::Key_C);
  QTest::keyClick(d, Qt::Key_Delete);
  QTest::keyClick(d, Qt::Key_T);
  // M tells two events, the mark colour before the mark itself; the other three keys tell one
  // each.
  EXPECT_EQ(take(), (QStringList{"d mark colour 0 0", "d mark 1", "d compress 1", "d remove", "d halftone"}));
  // The last argument marks the event as an auto-repeat, which is what a held key sends after its
  // first press.
  QKeyEvent held(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(d, &held);
  EXPECT_TRUE(take().isEmpty()) << "a repeat";
  QTest::keyClick(d, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(take().isEmpty()) << "with Ctrl";
}

TEST_F(Input, CAfterAFailedPaintTellsTheFailureAndNoChange) {
  CTintwellCtl* d = display("d", {0, 0, 200, 40}, 10, false);
  show();
  std::vector<int> shown;
  // The hook lambda captures nothing, so it reaches this test's vector through a static pointer.
  static std::vector<int>* sink;
  sink = &shown;
  const auto before = setErrorRecordDisplay([](const _QVComError& r) { sink->push_back(r.inErrNumber); });
  // Pens fail for this one repaint only. With pens working again before the key, the failure shown
  // must be the remembered one.
  failPensForTests(1);
  d->repaint();
  failPensForTests(0);
  d->setFocus();
  // Drops whatever taking the focus logged, so the last check sees the key's events alone.
  take();
  QTest::keyClick(d, Qt::Key_C);
  // Put back before the checks, so the hook cannot outlive the vector that sink points to.
  setErrorRecordDisplay(before);
  EXPECT_EQ(shown, std::vector<int>{5051});
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(Input, TheFourButtonsSwitchAndInvert) {
  CTintwellCtl* d = display("d", {0, 0, 400, 160}, 4, true);
  show();
  // The buttons are child widgets found by their object names, which are numbers written as text.
  auto* protect = d->findChild<QCheckBox*>("117");
  auto* mark = d->findChild<QCheckBox*>("118");
  auto* invert = d->findChild<QPushButton*>("116");
  auto* off = d->findChild<QPushButton*>("119");
  ASSERT_TRUE(protect && mark && invert && off);
  EXPECT_EQ(invert->text(), "Invert");
  protect->click();
  mark->click();
  const char some[4] = {1, 0, 0, 0};
  // Setting the area by the interface logs nothing: the list below holds just one "d protect
  // area", the one from Invert.
  d->SetProtectArea(some);
  invert->click();
  EXPECT_EQ(protectOf(d), (std::vector<char>{0, 1, 1, 1}));
  off->click();
  // One press of Invert tells both areas, and one press of the off button switches both flags off,
  // protect before mark each time.
  EXPECT_EQ(take(),
            (QStringList{"d protect 1", "d mark 1", "d protect area", "d mark area", "d protect 0", "d mark 0"}));
  d->put_AddDisplayMode(1);
  invert->click();
  EXPECT_TRUE(take().isEmpty()) << "the reduced display takes no commands";
}

TEST_F(Input, HoverTextsTellTheShadeAndItsDensity) {
  CTintwellCtl* special = display("s", {0, 0, 400, 160}, 40, true);
  show();
  const Rect bar = special->layout().bar;
  QTest::mouseMove(special, at(bar, 40, 11));
  QTest::mouseMove(special, at(bar, 40, 11) + QPoint(0, 1));
  QString text;
  special->get_Text(&text);
  // Shade 11 is told as 12, counted from 1, followed by the number of shades.
  EXPECT_EQ(text, "12/40");
  CTintwellCtl* normal = display("n", {0, 170, 400, 40}, 255, false);
  // A child made after its host was shown stays hidden until it is shown itself.
  normal->show();
  design->SetDisplayMode(DisplayMode_Density, 0);
  const Rect nbar = normal->layout().bar;
  const auto g = shadeGeometry(nbar.width(), 255);
  // With 255 shades on some 400 pixels a shade is one or two pixels wide, so the point is taken
  // from the span itself.
  const int x = nbar.left + g->span(127, 1).first + 1;
  QTest::mouseMove(normal, {x, 20});
  QTest::mouseMove(normal, {x, 21});
  normal->get_Text(&text);
  // Shade 127 is told as 128, and 128 of 255 is 50.2, rounded to 50 percent.
  EXPECT_EQ(text, "128 / 50%");
  design->SetDisplayMode(DisplayMode_Normal, 0);
}

TEST_F(Input, TheDotSizeTextFollowsTheRasterGraphByTheFormula) {
  CTintwellCtl* normal = display("n", {0, 0, 400, 40}, 10, false);
  show();
  design->SetDisplayMode(DisplayMode_Dotsize, 0);
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  double size = 0, level = 0;
  _ERasterMode mode{};
  int count = 0;
  unsigned short* graph = nullptr;
  info->GetRasterSize(1, &size);
  info->GetRasterLevel(1, &level);
  info->GetRasterMode(1, &mode);
  info->GetRasterGraph(1, &count, &graph);
  const Rect bar = normal->layout().bar;
  for (int t : {2, 7, 9}) {
    QTest::mouseMove(normal, at(bar, 10, t));
    QTest::mouseMove(normal, at(bar, 10, t) + QPoint(1, 0));
    // The oracle: a round dot covering v / 4095 of a cell of 10 / size mm; none past the graph
    // or for a size of 0.
    double v = -1;
    // A two-level raster has no curve: shade numbers above the level are full dots, the others
    // empty.
    if (mode == RasterMode_2Level)
      v = t + 1 > level ? 4095 : 0;
    else if (graph && t + 1 < count)
      v = graph[t + 1];
    QString expected = QString::number(t + 1);
    if (v >= 0 && size != 0)
      expected += QStringLiteral(" / %1mm").arg(std::sqrt(v / 4095.0 / M_PI) * 20.0 / size, 0, 'f', 3);
    QString text;
    normal->get_Text(&text);
    EXPECT_EQ(text, expected) << t;
  }
  // The graph was handed over as task memory, which the caller frees.
  CoTaskMemFree(graph);
  design->SetDisplayMode(DisplayMode_Normal, 0);
}

}  // namespace
}  // namespace veyra::controls::tintwell::test
