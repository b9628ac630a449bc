// The image view's own input routing on synthesized events: hand-pan, the wheel, the zoom
// rectangle, auto-scroll at the border, the keys it takes and its cursors.
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/views/tests/image_view_fixture.h"
#include "app/views/tool_cursor_state.h"
#include "app/views/view_cursors.h"
#include "services/service_registry/process_values.h"
#include "settings/managers/cursor_manager.h"

using namespace veyra::views;
using namespace veyra::views::test;

namespace {

class InputView : public TestImageView {
 public:
  using CImageView::m_boAutoScrollTimer;
  using CImageView::m_boCustomCursor;
  using CImageView::m_boKeyDown;
  using CImageView::m_boMagicSelection;
  using CImageView::m_inCursorKind;
  using CImageView::m_ptPanStart;
  using CImageView::m_shWheelSteps;
};

class ImageViewInputTest : public ImageViewTest {
 protected:
  void openInput(int w = 400, int h = 300) {
    auto v = std::make_unique<InputView>();
    input = v.get();
    view = std::move(v);
    view->setPattern(design.Get());
    view->resize(w, h);
    view->show();
    ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    move(QPoint(w / 2, h / 2));  // the mouse enters the view
    pipeline->calls.clear();
  }
  void send(QEvent&& e) { QCoreApplication::sendEvent(view.get(), &e); }
  void move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send(QMouseEvent(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, buttons, mods));
  }
  void press(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    send(QMouseEvent(QEvent::MouseButtonPress, p, view->mapToGlobal(p), b, b, mods));
  }
  void release(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    send(QMouseEvent(QEvent::MouseButtonRelease, p, view->mapToGlobal(p), b, Qt::NoButton, mods));
  }
  void key(QEvent::Type type, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { send(QKeyEvent(type, k, mods)); }
  void wheel(int delta, int sideways = 0) {
    const QPoint at(200, 150);
    send(QWheelEvent(at, view->mapToGlobal(at), QPoint(), QPoint(sideways, delta), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false));
  }
  QPoint start() const { return {view->GetViewStartX(), view->GetViewStartY()}; }
  // A left-button drag from the middle of the view to p.
  void drag(QPoint p) {
    const QPoint middle(view->width() / 2, view->height() / 2);
    press(middle, Qt::LeftButton, Qt::NoModifier);
    move(middle, Qt::LeftButton);
    move(p, Qt::LeftButton);
  }

  InputView* input = nullptr;
};

// The mouse hook's thread target: the types of the events posted to it.
class HookTarget : public QObject {
 public:
  std::vector<int> got;
  bool event(QEvent* e) override {
    if (e->type() >= QEvent::User || int(e->type()) == 0x6FB) got.push_back(int(e->type()));
    return QObject::event(e);
  }
};

// While the magic selection picks (and no custom cursor shows), the left button's release ends
// the mouse hook's block recording: message 0x6FB is posted to the hook; otherwise nothing is.
TEST_F(ImageViewInputTest, TheMagicSelectionsReleaseEndsTheMouseHooksRecording) {
  openInput();
  HookTarget hook;
  DllSetMouseHookTarget(&hook);
  struct Case {
    char magic;
    bool customCursor;
    std::size_t posted;
  };
  for (const Case c : {Case{0, false, 0}, Case{1, true, 0}, Case{1, false, 1}}) {
    hook.got.clear();
    input->m_boMagicSelection = c.magic;
    input->m_boCustomCursor = c.customCursor;
    press(QPoint(50, 50), Qt::LeftButton, Qt::NoModifier);
    release(QPoint(50, 50), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(hook.got.size(), c.posted) << int(c.magic) << c.customCursor;
    if (c.posted) {
      EXPECT_EQ(hook.got.front(), 0x6FB);
    }
  }
  input->m_boMagicSelection = 0;
  DllSetMouseHookTarget(nullptr);
}

TEST_F(ImageViewInputTest, CtrlLeftDragPansOnlyWhenCtrlWentDownInTheView) {
  struct Case {
    bool ctrlKeyInView;
    Qt::KeyboardModifiers mods;
    QPoint expected;
  };
  // The view's Y grows upward: dragging down moves the view start up.
  for (const Case& c : {Case{true, Qt::ControlModifier, {40, 30}}, Case{false, Qt::ControlModifier, {0, 0}},
                        Case{true, Qt::ControlModifier | Qt::ShiftModifier, {0, 0}}}) {
    openInput();
    if (c.ctrlKeyInView) key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    press({100, 100}, Qt::LeftButton, c.mods);
    move({80, 115}, Qt::LeftButton, c.mods);
    move({60, 130}, Qt::LeftButton, c.mods);
    EXPECT_EQ(start(), c.expected) << c.ctrlKeyInView << " " << int(c.mods);
    // Letting go of Ctrl during the drag ends the pan where it is.
    key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(input->m_ptPanStart, QPoint(-1, -1));
    release({60, 130}, Qt::LeftButton, Qt::NoModifier);
    move({30, 160});
    EXPECT_EQ(start(), c.expected);
  }
}

TEST_F(ImageViewInputTest, ThePanShowsTheHandAndGivesBackTheToolCursorType) {
  openInput();
  setToolCursorType(3);
  key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(input->m_inCursorKind, Cursor_CtrlHeld);
  press({100, 100}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(input->m_inCursorKind, Cursor_Pan);
  EXPECT_EQ(toolCursorType(), 0);  // no tool cursor while the hand moves the view
  EXPECT_EQ(view->cursor().hotSpot(), resourceCursorHotspot(10014));
  release({100, 100}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(toolCursorType(), 3);
  EXPECT_EQ(input->m_inCursorKind, Cursor_CtrlHeld);
  key(QEvent::KeyRelease, Qt::Key_Control);
  EXPECT_EQ(input->m_inCursorKind, Cursor_Tool);
  setToolCursorType(0);
}

TEST_F(ImageViewInputTest, WheelUnitsAddUpToStepsOf120) {
  struct Case {
    std::vector<int> deltas;
    int steps;
  };
  for (const Case& c : {Case{{120, 120, 120, 120, 120}, 5}, Case{{600}, 5}, Case{{30, 30, 30, 30, 30}, 1},
                        Case{{-120, -40}, -1}, Case{{0, 0}, 0},
                        // a turn in the other direction drops the part of a step
                        Case{{60, -60, -60}, -1}}) {
    openInput();
    for (int d : c.deltas) wheel(d);
    EXPECT_EQ(input->m_shWheelSteps, c.steps) << c.deltas.size();
    view->OnWheelZoomTimer();
  }
}

TEST_F(ImageViewInputTest, FiveNotchesZoomOnceByFivePowersAndASidewaysSwipeNotAtAll) {
  design->raw->width = design->raw->height = 1000;
  openInput(400, 300);
  wheel(0, 120);  // a sideways swipe of a touchpad
  EXPECT_FALSE(waitFor([&] { return view->GetZoomX() != 1.0; }, 300));
  for (int i = 0; i < 5; ++i) wheel(120);
  ASSERT_TRUE(waitFor([&] { return view->GetZoomX() != 1.0; }));
  EXPECT_NEAR(view->GetZoomX(), 1.0 / std::pow(0.8, 5), 1e-3);
}

TEST_F(ImageViewInputTest, CtrlRightDragZoomsIntoTheRectangleAndOpensNoMenu) {
  design->raw->width = design->raw->height = 1000;
  openInput(400, 300);
  press({100, 50}, Qt::RightButton, Qt::ControlModifier);
  move({200, 125}, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(input->m_inCursorKind, Cursor_ZoomRectangle);
  EXPECT_EQ(view->m_ptRubberAnchor, QPoint(100, 50));
  release({200, 125}, Qt::RightButton, Qt::ControlModifier);
  // 100 x 75 of 400 x 300: four times the zoom.
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 4.0);
  EXPECT_EQ(view->m_ptRubberAnchor, QPoint(-1, -1));
}

TEST_F(ImageViewInputTest, TheFirstAutoScrollTickOnlySetsTheCursorAndThePeriod) {
  struct Case {
    double zoom;
    int period;
  };
  for (const Case& c : {Case{1.0, 50}, Case{3.0, 150}}) {
    design->raw->width = design->raw->height = 2000;
    openInput(400, 300);
    view->SetZoomFactor(c.zoom, Zooming_Origin, 1, 0);
    view->SetViewStart(600, 600);
    QCursor::setPos(view->mapToGlobal(QPoint(5, 5)));
    drag({5, 5});
    EXPECT_TRUE(input->m_boAutoScrollTimer);
    EXPECT_EQ(view->autoScrollPeriod(), 100);
    const QPoint before = start();
    view->OnAutoScrollTimer();
    EXPECT_EQ(input->m_inCursorKind, Cursor_ScrollUpLeft);
    EXPECT_EQ(view->cursor().hotSpot(), resourceCursorHotspot(10005));
    EXPECT_EQ(view->autoScrollPeriod(), c.period);
    EXPECT_EQ(start(), before);
    view->OnAutoScrollTimer();
    // Up-left: left by r(13 x f), up (view Y grows) by r(13 x f) + (int)zoom.
    const int f = int(std::max(1.0, c.zoom));
    EXPECT_EQ(start(), before + QPoint(-13 * f, 13 * f + int(c.zoom)));
  }
}

TEST_F(ImageViewInputTest, AtZoomFourTheRightBorderScrolls16ViewPixelsATick) {
  design->raw->width = design->raw->height = 2000;
  openInput(400, 300);
  view->SetZoomFactor(4.0, Zooming_Origin, 1, 0);
  view->SetViewStart(400, 400);
  const QPoint at(400 - 15, 150);
  QCursor::setPos(view->mapToGlobal(at));
  drag(at);
  view->OnAutoScrollTimer();
  const QPoint before = start();
  view->OnAutoScrollTimer();
  EXPECT_EQ(start(), before + QPoint(16, 0));
  view->OnAutoScrollTimer();
  EXPECT_EQ(start(), before + QPoint(32, 0));
}

TEST_F(ImageViewInputTest, AutoScrollStopsWhenTheMouseLeavesTheWindowOrComesBackInside) {
  design->raw->width = design->raw->height = 2000;
  openInput(400, 300);
  view->SetViewStart(600, 600);
  QCursor::setPos(view->mapToGlobal(QPoint(390, 150)));
  drag({390, 150});
  view->OnAutoScrollTimer();
  QCursor::setPos(view->mapToGlobal(QPoint(450, 150)));  // outside, with no move reaching the view
  const QPoint before = start();
  view->OnAutoScrollTimer();
  EXPECT_FALSE(input->m_boAutoScrollTimer);
  EXPECT_EQ(view->autoScrollPeriod(), 0);
  EXPECT_EQ(start(), before);

  QCursor::setPos(view->mapToGlobal(QPoint(390, 150)));
  move({390, 150}, Qt::LeftButton);
  EXPECT_TRUE(input->m_boAutoScrollTimer);
  move({200, 150}, Qt::LeftButton);
  EXPECT_FALSE(input->m_boAutoScrollTimer);
  EXPECT_EQ(input->m_inCursorKind, Cursor_Tool);
}

// A box drawn with its end in the border: the view scrolls while the button is held, not
// once it is let go, and a mouse resting in the border with no button held scrolls nothing.
TEST_F(ImageViewInputTest, OnlyADragScrollsAtTheBorder) {
  design->raw->width = design->raw->height = 2000;
  openInput(400, 300);
  view->SetViewStart(600, 600);
  const QPoint border(200, 295);
  QCursor::setPos(view->mapToGlobal(border));
  move(border);
  EXPECT_FALSE(input->m_boAutoScrollTimer);
  EXPECT_EQ(view->autoScrollPeriod(), 0);

  drag(border);
  view->OnAutoScrollTimer();
  view->OnAutoScrollTimer();
  EXPECT_NE(start(), QPoint(600, 600)) << "the drag in the border did not scroll";
  release(border, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(input->m_boAutoScrollTimer);
  EXPECT_EQ(view->autoScrollPeriod(), 0);
  EXPECT_EQ(input->m_inCursorKind, Cursor_Tool);
  const QPoint after = start();
  move(border);
  move(border + QPoint(0, 2));
  EXPECT_FALSE(input->m_boAutoScrollTimer);
  EXPECT_EQ(start(), after);
}

// A handler other than the view's polygon handler that places points by clicks (a vector
// tool's object handler, the measuring line) tells the view: resting in each border with no
// button held then scrolls that way, and stops once the handler says the placing is over.
TEST_F(ImageViewInputTest, EachBorderScrollsWhileAnotherHandlerPlacesPointsByClicks) {
  design->raw->width = design->raw->height = 2000;
  openInput(400, 300);
  int token = 0;
  auto* placer = reinterpret_cast<IUnknown*>(&token);  // only compared by the view
  const struct {
    const char* border;
    QPoint at;
    int dx, dy;  // the signs of the view start's change
  } cases[] = {
      {"bottom", {200, 297}, 0, -1}, {"left", {2, 150}, -1, 0}, {"top", {200, 2}, 0, 1}, {"right", {397, 150}, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.border);
    move({200, 150});
    view->SetViewStart(600, 600);
    ASSERT_EQ(view->identity().SetPlacingByClicks(placer, 1), S_OK);
    QCursor::setPos(view->mapToGlobal(c.at));
    move(c.at);
    ASSERT_TRUE(input->m_boAutoScrollTimer);
    view->OnAutoScrollTimer();  // the first tick sets the period
    view->OnAutoScrollTimer();
    const QPoint moved = start() - QPoint(600, 600);
    EXPECT_EQ((moved.x() > 0) - (moved.x() < 0), c.dx) << moved.x();
    EXPECT_EQ((moved.y() > 0) - (moved.y() < 0), c.dy) << moved.y();
    // Another handler's end changes nothing; this one's stops the scrolling at the next tick.
    int other = 0;
    ASSERT_EQ(view->identity().SetPlacingByClicks(reinterpret_cast<IUnknown*>(&other), 0), S_OK);
    view->OnAutoScrollTimer();
    EXPECT_TRUE(input->m_boAutoScrollTimer);
    ASSERT_EQ(view->identity().SetPlacingByClicks(placer, 0), S_OK);
    view->OnAutoScrollTimer();
    EXPECT_FALSE(input->m_boAutoScrollTimer);
    const QPoint after = start();
    move(c.at + QPoint(c.dx == 0 ? 1 : 0, c.dy == 0 ? 1 : 0));
    EXPECT_FALSE(input->m_boAutoScrollTimer) << "nothing placed: resting in the border leaves the view";
    EXPECT_EQ(start(), after);
  }
}

TEST_F(ImageViewInputTest, WhileBusyNothingStartsAndTheCursorWaits) {
  design->raw->width = design->raw->height = 2000;
  openInput(400, 300);
  view->SetViewStart(600, 600);
  view->setBusy(true);
  key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  press({100, 100}, Qt::LeftButton, Qt::ControlModifier);
  move({60, 130}, Qt::LeftButton, Qt::ControlModifier);
  release({60, 130}, Qt::LeftButton, Qt::ControlModifier);
  press({100, 100}, Qt::RightButton, Qt::ControlModifier);
  move({200, 200}, Qt::RightButton, Qt::ControlModifier);
  release({200, 200}, Qt::RightButton, Qt::ControlModifier);
  move({5, 5});
  EXPECT_EQ(start(), QPoint(600, 600));
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 1.0);
  EXPECT_FALSE(input->m_boAutoScrollTimer);
  EXPECT_EQ(view->cursor().shape(), Qt::WaitCursor);
  view->setBusy(false);
  key(QEvent::KeyRelease, Qt::Key_Control);
}

TEST_F(ImageViewInputTest, EndCyclesTheToolCursorTypesAndHomeTheColours) {
  openInput();
  setToolCursorType(0);
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    key(QEvent::KeyPress, Qt::Key_End);
    key(QEvent::KeyRelease, Qt::Key_End);
    seen.push_back(toolCursorType());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
  // Home steps through four looks: white, black stippled, the own colour, black.
  GCursorManager* look = GCursorManager::Instance();
  look->SetCursorColor(CursorColor_Color, 0x0000FF);
  look->SetCursorColor(CursorColor_Black, 0);
  look->SetLineStyle(LineStyle_Normal);
  std::vector<unsigned int> colours;
  std::vector<int> styles;
  for (int i = 0; i < 4; ++i) {
    key(QEvent::KeyPress, Qt::Key_Home);
    colours.push_back(toolCursorColour());
    styles.push_back(look->GetLineStyle());
  }
  EXPECT_EQ(colours, (std::vector<unsigned int>{0xFFFFFF, 0x000000, 0x0000FF, 0x000000}));
  EXPECT_EQ(styles, (std::vector<int>{0, 1, 0, 0}));
  setToolCursorType(0);
}

// P toggles the protections and M the marks where the mouse is (Shift: the whole screen), both
// stored in the design; with Ctrl, Alt or Meta the letter is a command's key (Ctrl+P was pressed
// to print, and the design came out protected and changed).
TEST_F(ImageViewInputTest, PAndMChangeTheDesignOnThePlainKeyAloneNotInACommandsChord) {
  openInput();
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int protections, marks;
  };
  const Case cases[] = {{Qt::Key_P, Qt::NoModifier, 1, 0},
                        {Qt::Key_M, Qt::NoModifier, 0, 1},
                        {Qt::Key_P, Qt::ShiftModifier, 1, 0},
                        {Qt::Key_P, Qt::ControlModifier, 0, 0},
                        {Qt::Key_M, Qt::ControlModifier, 0, 0},
                        {Qt::Key_P, Qt::AltModifier, 0, 0},
                        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, 0, 0},
                        {Qt::Key_M, Qt::MetaModifier, 0, 0}};
  for (const Case& c : cases) {
    design->protections = design->marks = 0;
    key(QEvent::KeyPress, c.key, c.mods);
    key(QEvent::KeyRelease, c.key, c.mods);
    EXPECT_EQ(design->protections, c.protections) << c.key << " " << c.mods.toInt();
    EXPECT_EQ(design->marks, c.marks) << c.key << " " << c.mods.toInt();
  }
}

TEST(ViewCursors, BorderZonesAndEveryKindsImage) {
  struct Case {
    QPoint p;
    int zone;
  };
  for (const Case& c : {Case{{5, 5}, 8}, Case{{5, 290}, 9}, Case{{390, 5}, 10}, Case{{390, 290}, 11},
                        Case{{5, 150}, 12}, Case{{200, 5}, 13}, Case{{390, 150}, 14}, Case{{200, 290}, 15},
                        Case{{18, 18}, 7}, Case{{382, 282}, 7}, Case{{383, 150}, 14}})
    EXPECT_EQ(borderZoneOf(c.p, 400, 300), c.zone) << c.p.x() << "," << c.p.y();
  for (int kind : {0, 1, 2, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
    const int id = cursorResourceOfKind(kind);
    ASSERT_NE(id, 0) << kind;
    EXPECT_FALSE(resourceCursor(id).pixmap().isNull()) << id;
  }
  for (int mode = 0; mode < 4; ++mode)
    for (bool magic : {false, true})
      EXPECT_FALSE(resourceCursor(selectionCursorResource(mode, magic)).pixmap().isNull());
  EXPECT_EQ(selectionCursorResource(4, false), 0);
}

}  // namespace
