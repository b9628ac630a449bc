// The rulers of a design window: the label steps, ticks and labels over units, resolutions
// and zooms against the drawing arithmetic worked out here, the marker, the corner's unit
// switch, and grid lines placed, dragged and dragged off with the mouse.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/rulers/ruler_corner.h"
#include "app/shell/childframes/rulers/ruler_popup.h"
#include "app/shell/childframes/rulers/ruler_scale.h"
#include "app/shell/childframes/rulers/ruler_view.h"
#include "app/shell/childframes/view_frame_link.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/tests/frame_document_fixture.h"
#include "framework/interfaces/general_settings.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace ruler_test {
namespace {

using rulers::CRulerView;

// Picks values on both sides of each switch between steps. Above 1 the midpoint goes to the larger
// step (1.5 gives 2, 3.5 gives 5, 7.5 gives 10), while below 1 the values 0.35 and 0.7 still give
// the smaller one. Exactly 1 gives 2, although 1.49 gives 1. Results stay within 0.0001 and 1000,
// so 5000 gives 1000.
TEST(RulerScale, LabelStepsComeFromTheOneTwoFiveSeries) {
  const struct {
    double d, step;
  } cases[] = {{50, 50},          {1, 2},       {0.35, 0.2},  {3.5, 5},         {0.34, 0.2}, {0.36, 0.5},
               {0.7, 0.5},        {0.71, 1},    {1.49, 1},    {1.5, 2},         {7.4, 5},    {7.5, 10},
               {0.00001, 0.0001}, {5000, 1000}, {1000, 1000}, {0.0001, 0.0001}, {749, 500},  {750, 1000}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rulers::labelStep(c.d), c.step) << c.d;
  // The format follows the step, not the value: whole numbers for 2, two decimals down to 0.1,
  // three for 0.05.
  EXPECT_STREQ(rulers::labelFormat(0.5), "%.2f");
  EXPECT_STREQ(rulers::labelFormat(0.1), "%.2f");
  EXPECT_STREQ(rulers::labelFormat(0.05), "%.3f");
  EXPECT_STREQ(rulers::labelFormat(2), "%d");
  // A half rounds away from zero: 2.5 reads "3", where rounding to even would give "2".
  EXPECT_EQ(rulers::labelText(2.5, 5), QStringLiteral("3"));
}

// Zero, negative and NaN scales must end in an empty list, since no tick distance can be worked
// out from them.
TEST(RulerScale, AVanishingScaleDrawsNoTicksAndTinyTicksOnlyTheirLabels) {
  rulers::RulerScaleInput in;
  in.length = 500;
  for (double s : {0.0, -1.0, std::nan("")}) {
    in.pixelsPerUnit = s;
    EXPECT_TRUE(rulers::rulerTicks(in).empty()) << s;
  }
  in.pixelsPerUnit = 1e-6;  // step 1000 at a ten-thousandth of a pixel
  const auto ticks = rulers::rulerTicks(in);
  ASSERT_FALSE(ticks.empty());
  // A length of 500 has the pixel positions 0 to 500. Ticks far closer than a pixel must collapse
  // to at most one per position, or the list would grow without bound as the scale shrinks.
  EXPECT_LE(ticks.size(), 501u);
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    EXPECT_TRUE(ticks[k].labelled);
    if (k) {
      // Strictly greater: no two ticks may share a pixel.
      EXPECT_GT(ticks[k].pos, ticks[k - 1].pos);
    }
  }
}

// Opens a 400 by 300 design in a maximized child frame, with metric mode and pixels as the
// starting unit. Tests change the unit through the settings and the geometry through place().
class RulerTest : public FrameDocumentTest {
 protected:
  void SetUp() override {
    // The units are set before the base fixture and the document are set up, so the rulers start
    // from known settings rather than from what an earlier test left.
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    settings->SetUnitMode(UnitMode_Metric);
    settings->SetUnit(LengthUnit_Pixel);
    FrameDocumentTest::SetUp();
    const QString file = savedDesign(QStringLiteral("rulers.ziz"), 400, 300);
    window = docs.OpenDocumentFile(file);
    ASSERT_NE(window, nullptr);
    child = &window->childFrame();
    view = child->view();
    frame.show();
    window->showMaximized();
    // Lets the pending show and resize events run, so that tests read the final widget sizes.
    QApplication::processEvents();
  }
  // Reverse order of SetUp: the frame fixture goes down while the registry is still there.
  void TearDown() override {
    FrameDocumentTest::TearDown();
    DllReleaseVeyraRegistry();
  }
  // Sets resolution (pixels per millimetre), zoom and scroll start, then hands both rulers their
  // start directly. The hints carry the position read back from the view, not startX and startY,
  // so ruler and view agree even where the view settles on another start.
  void place(double res, double zoom, int startX, int startY) {
    view->setDesignGeometry(400, 300, 0, DropKind_Side, res, res);
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(zoom, Zooming_Origin, 1, 0);
    view->SetViewStart(startX, startY);
    child->topRuler()->OnUpdate(views::RulerHint::ViewStartX, view->GetRulerPosX());
    child->leftRuler()->OnUpdate(views::RulerHint::ViewStartY, view->GetRulerPosY());
  }
  // The length the ticks are expected to cover: the largest of the widget's and the primary
  // screen's sides, so a ruler shorter than the screen still holds ticks for the whole screen.
  static int drawingLength(const QWidget* w) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return std::max({w->width(), w->height(), screen.width(), screen.height()});
  }
  // Qt gives a move no causing button, only the held ones. For a release, held is the state
  // afterwards, so callers pass NoButton there.
  static void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }

  ComPtr<IGeneralSettings> settings;
  // Borrowed pointers, filled in SetUp and not deleted by the fixture.
  CDocWindow* window = nullptr;
  CChildFrame* child = nullptr;
  DesignView* view = nullptr;
};

// The colour information docks in the child frame's window; a view outside a child frame
// has none and fails, rather than answering as if the method were missing.
TEST_F(RulerTest, TheDockingWindowIsTheChildFramesAndOutsideAFrameThereIsNone) {
  QWidget* dock = nullptr;
  ASSERT_EQ(view->GetDockingDlgHwnd(&dock), S_OK);
  EXPECT_EQ(dock, child->GetColorInfoHostWindow());
  EXPECT_NE(dock, nullptr);
  DesignView alone(view->pattern());
  // Starts from a non-null value, so the last check shows that the failing call clears its output.
  dock = child;
  EXPECT_EQ(alone.GetDockingDlgHwnd(&dock), E_FAIL);
  EXPECT_EQ(dock, nullptr);
}

// Recomputes ticks from the view's geometry. The expected steps put labels roughly 50 pixels
// apart: millimetres at 10 pixels each and zoom 5 take 50 pixels per unit, 50 / 50 = 1 lands on
// step 2, and labels stand 100 pixels apart.
TEST_F(RulerTest, TicksAndLabelsFollowUnitResolutionZoomAndStart) {
  const struct {
    _ELengthUnit unit;
    double res, zoom;
    int start;
    double step;
  } cases[] = {
      {LengthUnit_Pixel, 10, 1, 0, 50},   {LengthUnit_mm, 10, 5, 0, 2},       {LengthUnit_mm, 10, 1, 30, 5},
      {LengthUnit_inch, 10, 0.5, 0, 0.5}, {LengthUnit_Pixel, 10, 4, 100, 10}, {LengthUnit_mm, 2, 0.25, 0, 100},
  };
  for (const auto& c : cases) {
    settings->SetUnit(c.unit);
    place(c.res, c.zoom, c.start, 0);
    const CRulerView* top = child->topRuler();
    const views::ViewGeometry& g = view->state().geometry;
    // The scale the view really has, taken from its zoomed width instead of c.zoom, so rounding in
    // the geometry does not upset the comparison.
    const double a = double(g.fileWidthVP) / g.fileWidth;
    // Screen pixels per unit. Inches at resolution 10 and zoom 0.5 give 10 * 25.4 * 0.5 = 127.
    const double s = c.unit == LengthUnit_Pixel ? a : c.unit == LengthUnit_mm ? c.res * a : c.res * 25.4 * a;
    // Ten ticks to a label step: 0.5 inch at 127 pixels per inch puts a tick every 6.35 pixels.
    const double p = c.step * s / 10;
    const int startFP = g.viewToFile(view->GetRulerPosX(), 0, false).x;
    EXPECT_EQ(top->startFP(), startFP);
    const double v0 = a * startFP;
    // Ticks are numbered from the file's origin, so scrolling does not change which of them carry
    // labels. The first one drawn is the nearest to the start and may lie up to half a tick before
    // it. With v0 = 30 and p = 5 it is tick 6, and the first label is tick 10 at position 20.
    const long long i0 = std::llround(v0 / p);
    const auto count = static_cast<std::size_t>(drawingLength(top) / p) + 1;
    const auto& ticks = top->drawnTicks();
    ASSERT_EQ(ticks.size(), count) << c.unit << ' ' << c.zoom;
    // 7 and 10 share no factor, so ten samples in a row meet every remainder of i % 10: labelled,
    // middle and short ticks.
    for (std::size_t k = 0; k < count; k += 7) {
      const long long i = i0 + static_cast<long long>(k);
      const double q = double(i) * p;
      // Truncation goes towards zero, so a tick at -2.5 is expected at -2, not -3.
      EXPECT_EQ(ticks[k].pos, int(std::trunc(q - v0))) << k;
      EXPECT_EQ(ticks[k].labelled, i % 10 == 0) << k;
      // Where the tick begins across the ruler: labelled ticks at its edge, every fifth at 10, the
      // rest at 14, so a larger value means a shorter tick.
      EXPECT_EQ(ticks[k].from, i % 10 == 0 ? 0 : i % 5 == 0 ? 10 : 14) << k;
      if (i % 10) continue;
      const QString label = c.step >= 1 ? QString::number(std::llround(q / s)) : QString::asprintf("%.2f", q / s);
      EXPECT_EQ(ticks[k].label, label) << k;
    }
  }
}

TEST_F(RulerTest, TheVerticalRulerCountsUpwardWithItsLabelsAboveTheTicks) {
  settings->SetUnit(LengthUnit_mm);
  place(10, 1, 0, 0);
  const CRulerView* left = child->leftRuler();
  const auto& ticks = left->drawnTicks();
  ASSERT_GT(ticks.size(), 20u);
  EXPECT_EQ(ticks.front().pos, left->height() - 1);
  EXPECT_EQ(ticks.front().label, QStringLiteral("0"));
  double last = -1;
  for (const auto& t : ticks) {
    // Ticks in the top two pixels are skipped, as their label position would be negative.
    if (!t.labelled || t.pos < 2) continue;
    EXPECT_GT(t.label.toDouble(), last);
    last = t.label.toDouble();
    EXPECT_EQ(t.labelPos, t.pos - 2);
  }
}

// The left ruler is sent both hints and must end on the vertical one, 40.
TEST_F(RulerTest, EachRulerMarksTheMouseOnItsOwnAxis) {
  child->topRuler()->OnUpdate(views::RulerHint::MouseX, 25);
  child->leftRuler()->OnUpdate(views::RulerHint::MouseX, 25);
  child->leftRuler()->OnUpdate(views::RulerHint::MouseY, 40);
  EXPECT_EQ(child->topRuler()->markerPos(), 25);
  EXPECT_EQ(child->leftRuler()->markerPos(), 40);
}

// From pixels a click goes to the length of the unit mode; from either length it goes back to
// pixels, even from inches in metric mode.
TEST_F(RulerTest, TheCornerSwitchesPixelAndTheUnitModesLength) {
  rulers::CRulerCornerView* corner = child->rulerCorner();
  const auto click = [&] {
    send(corner, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    QApplication::processEvents();  // the unit proxies tell their change queued
  };
  const struct {
    _EUnitMode mode;
    _ELengthUnit from, to;
  } cases[] = {{UnitMode_Metric, LengthUnit_Pixel, LengthUnit_mm},
               {UnitMode_Metric, LengthUnit_mm, LengthUnit_Pixel},
               {UnitMode_Metric, LengthUnit_inch, LengthUnit_Pixel},
               {UnitMode_Inch, LengthUnit_Pixel, LengthUnit_inch},
               {UnitMode_Inch, LengthUnit_inch, LengthUnit_Pixel}};
  place(10, 1, 0, 0);
  for (const auto& c : cases) {
    settings->SetUnitMode(c.mode);
    settings->SetUnit(c.from);
    click();
    _ELengthUnit now = LengthUnit_Pixel;
    settings->GetUnit(&now);
    EXPECT_EQ(now, c.to) << c.mode << ' ' << c.from;
  }
  // The rulers follow at once: millimetres at 10 pixels each label every 5.
  settings->SetUnitMode(UnitMode_Metric);
  settings->SetUnit(LengthUnit_Pixel);
  click();
  EXPECT_EQ(corner->unitText(), shell::textOf(61475));
  // Ten ticks make a label step, so tick 10 is the first label after 0. On an unscaled screen it
  // reads 5 in millimetres, where pixels would read 50.
  EXPECT_EQ(child->topRuler()->drawnTicks()[10].label, QStringLiteral("5"));
}

// Mouse positions are in screen pixels, the view's file pixels in device pixels: the test
// also runs on a screen scaled twice.
TEST_F(RulerTest, GridLinesArePlacedDraggedAndDraggedOffTheRuler) {
  place(10, 1, 0, 0);
  CRulerView* top = child->topRuler();
  const double r = top->devicePixelRatioF();
  // At ratio 2 a click at 30 is device pixel 60. With zoom 1 and start 0 that is also the file
  // column.
  const auto device = [r](int logical) { return int(std::lround(logical * r)); };
  send(top, QEvent::MouseButtonPress, QPoint(30, 8), Qt::LeftButton);
  send(top, QEvent::MouseButtonRelease, QPoint(30, 8), Qt::NoButton);
  EXPECT_TRUE(view->GetGridLinesX().empty()) << "no grid shown: presses are ignored";

  view->setGridShown(true);
  send(top, QEvent::MouseButtonPress, QPoint(30, 8), Qt::LeftButton);
  // The line exists from the press on; moving and releasing only shift or drop it.
  EXPECT_EQ(view->GetGridLinesX(), std::vector<int>{device(30)});
  ASSERT_NE(top->valuePopup(), nullptr);
  EXPECT_TRUE(top->valuePopup()->isVisible());
  EXPECT_EQ(top->valuePopup()->text(), QString::number(device(30)) + u' ' + shell::textOf(51));
  send(top, QEvent::MouseMove, QPoint(50, 8), Qt::LeftButton);
  send(top, QEvent::MouseButtonRelease, QPoint(50, 8), Qt::NoButton);
  EXPECT_EQ(view->GetGridLinesX(), std::vector<int>{device(50)});
  EXPECT_FALSE(top->valuePopup()->isVisible());
  EXPECT_EQ(top->drawnGridLines(), std::vector<int>{device(50)});

  send(top, QEvent::MouseButtonPress, QPoint(50, 8), Qt::LeftButton);
  EXPECT_EQ(view->GetGridLinesX().size(), 1u) << "a press on a line takes it";
  // A y of -5 is outside the ruler. Released there, the line is removed instead of moved to 60.
  send(top, QEvent::MouseMove, QPoint(60, -5), Qt::LeftButton);
  send(top, QEvent::MouseButtonRelease, QPoint(60, -5), Qt::NoButton);
  EXPECT_TRUE(view->GetGridLinesX().empty());

  CRulerView* left = child->leftRuler();
  const int row = int((view->GetViewHeight() - 1 - 20) / r);  // near file row 20 at zoom 1, from the bottom
  // File rows count from the bottom, and converting to whole logical pixels can shift the row, so
  // it is worked out again. With a view height of 600 and ratio 2, row is 289, device(row) is 578
  // and fileRow is 21, not 20.
  const int fileRow = view->GetViewHeight() - 1 - device(row);
  send(left, QEvent::MouseButtonPress, QPoint(8, row), Qt::LeftButton);
  send(left, QEvent::MouseButtonRelease, QPoint(8, row), Qt::NoButton);
  EXPECT_EQ(view->GetGridLinesY(), std::vector<int>{fileRow});
  send(left, QEvent::MouseButtonPress, QPoint(8, row), Qt::LeftButton);
  // No move comes first: the release position alone decides that the line is dropped.
  send(left, QEvent::MouseButtonRelease, QPoint(-3, row), Qt::NoButton);
  EXPECT_TRUE(view->GetGridLinesY().empty());
}

// On any screen scale a label stands over the view's pixel it names, labels keep their
// spacing on the screen, and the ticks their lengths.
TEST_F(RulerTest, TicksMeetTheViewOnAScaledScreen) {
  settings->SetUnit(LengthUnit_Pixel);
  place(10, 1, 0, 0);
  const CRulerView* top = child->topRuler();
  const double r = top->devicePixelRatioF();
  std::vector<int> labelled;
  for (const rulers::RulerTick& t : top->drawnTicks()) {
    if (t.labelled) {
      labelled.push_back(t.pos);
      EXPECT_EQ(t.pos, t.label.toInt()) << "zoom 1 from the origin: device pixel = file pixel";
    }
    // Tick lengths grow with the screen scale: at ratio 2 the ticks begin at 0, 20 or 28 device
    // pixels.
    EXPECT_TRUE(t.from == 0 || t.from == int(std::lround(10 * r)) || t.from == int(std::lround(14 * r))) << t.from;
  }
  ASSERT_GE(labelled.size(), 2u);
  EXPECT_EQ(labelled[1] - labelled[0], int(std::lround(50 * r)));
}

TEST_F(RulerTest, TheStatusBarShowsTheMousePositionInTheLengthUnit) {
  // Searches all labels of the frame for the exact text, so the test does not depend on which
  // status field shows it.
  const auto shown = [&](const QString& text) {
    for (const QLabel* l : frame.findChildren<QLabel*>())
      if (l->text() == text) return true;
    return false;
  };
  // The position (25, 40) at 10 and 5 pixels per millimetre is 25 / 10 = 2.5 mm and 40 / 5 = 8 mm,
  // or 0.098 and 0.315 inch. The differing resolutions expose swapped axes. Pixels ignore the
  // decimals setting.
  const struct {
    _ELengthUnit unit;
    int decimals;
    QString x, y;
  } cases[] = {{LengthUnit_Pixel, 2, QStringLiteral("25 "), QStringLiteral("40 ")},
               {LengthUnit_mm, 2, QStringLiteral("2.50 "), QStringLiteral("8.00 ")},
               {LengthUnit_inch, 3, QStringLiteral("0.098 "), QStringLiteral("0.315 ")}};
  // Indexed by the unit's enum value, so the order must follow _ELengthUnit.
  const int names[] = {61481, 61482, 61483};
  for (const auto& c : cases) {
    settings->SetUnit(c.unit);
    settings->SetAfterComma(c.decimals);
    ViewFrameLink::of(&frame)->ShowMousePosition(QPoint(25, 40), 10, 5);
    const QString unit = shell::textOf(names[c.unit]);
    EXPECT_TRUE(shown(shell::textOf(61472) + u' ' + c.x + unit)) << c.unit;
    EXPECT_TRUE(shown(shell::textOf(61473) + u' ' + c.y + unit)) << c.unit;
  }
}

TEST_F(RulerTest, TheGridLinesCommandSwitchesTheGridAndBringsAndTakesItsRulers) {
  place(10, 1, 0, 0);
  // Command states are refreshed twice: before the trigger so that the action is enabled, and
  // after it so that the returned check mark shows the new state.
  const auto run = [&](int id) {
    frame.updateCommandStates();
    QAction* a = frame.commands().action(id);
    EXPECT_TRUE(a->isEnabled()) << id;
    a->trigger();
    frame.updateCommandStates();
    return a->isChecked();
  };
  EXPECT_TRUE(run(shell::cmd::GridLines));
  EXPECT_TRUE(view->gridShown());
  EXPECT_TRUE(child->rulersShown());
  // A grid never set shows the grid options' start: ten cells across and down.
  const std::size_t start = view->GetGridLinesX().size();
  EXPECT_EQ(start, 10u);
  EXPECT_EQ(view->GetGridLinesY().size(), 10u);
  // Column 30 must be clear of the ten starting lines: a press on a line takes it, and the count
  // would stay at 10.
  send(child->topRuler(), QEvent::MouseButtonPress, QPoint(30, 8), Qt::LeftButton);
  send(child->topRuler(), QEvent::MouseButtonRelease, QPoint(30, 8), Qt::NoButton);
  EXPECT_EQ(view->GetGridLinesX().size(), start + 1);
  EXPECT_TRUE(run(shell::cmd::SnapToGrid));
  EXPECT_FALSE(run(shell::cmd::GridLines));
  EXPECT_FALSE(view->gridShown());
  EXPECT_TRUE(child->rulersShown()) << "rulers shown before the grid stay";
  EXPECT_FALSE(frame.commands().action(shell::cmd::SnapToGrid)->isChecked()) << "no snap without grid lines shown";

  // With the rulers hidden first, the grid command itself brings them, and so has to take them
  // away again.
  child->ShowRulers(false);
  run(shell::cmd::GridLines);
  EXPECT_TRUE(child->rulersShown());
  run(shell::cmd::GridLines);
  EXPECT_FALSE(child->rulersShown()) << "rulers that came with the grid go with it";
}

}  // namespace
}  // namespace ruler_test
}  // namespace veyra::app
