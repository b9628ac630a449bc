// How the base view hands input to its handlers and event sinks, its context menu and its
// suppressed hot keys.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTest>

#include "app/views/event_messages.h"
#include "testsupport/input_handler_fakes.h"
#include "view_fixture.h"

namespace veyra::views::test {
namespace {

using veyra::test::FakeAutoPolygonHandler;
using veyra::test::FakeEventHandler;
using veyra::test::FakePolygonHandler;

// Stores the record before it runs the hook, so a hook that releases this very sink still leaves
// its event in the list for the test to count.
class RecordingSink : public ComObject<RecordingSink, IVeyraEventSink> {
 public:
  HRESULT OnEvent(_EventMSG e) override {
    events.push_back(e);
    if (onEvent) onEvent();
    return S_OK;
  }
  std::vector<_EventMSG> events;
  std::function<void()> onEvent;
};

// The event handler is built with the left press as its one message code, which is why tests can
// expect exactly one record after a move and a click. The struct keeps its own references, so the
// fakes can still be inspected through it after the view has used them.
struct Handlers {
  ComPtr<FakeEventHandler> events = makeComObject<FakeEventHandler>(std::vector<unsigned int>{msg::LButtonDown});
  ComPtr<FakePolygonHandler> polygon = makeComObject<FakePolygonHandler>();
  ComPtr<FakeAutoPolygonHandler> autoPolygon = makeComObject<FakeAutoPolygonHandler>();
  void give(OpenView& v) {
    v.m_pEventHandler = events;
    v.m_pPolygonHandler = polygon;
    v.m_pAutoPolygonHandler = autoPolygon;
  }
};

// Enters the view (the first move only marks the mouse as in the view), then clicks.
void enterAndClick(QWidget* w, QPoint at) {
  sendMouse(w, QEvent::MouseMove, at);
  sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

TEST(BaseViewInput, DeliveryFollowsTheViewsModes) {
  const struct {
    const char* name;
    int eventParam;
    bool magicSelection;
    bool eventHandler, sink, polygonHandlers;
  } cases[] = {
      {"plain input reaches everyone", 0, false, true, true, true},
      {"event parameter 2 keeps the polygon handlers out", 2, false, true, true, false},
      {"the colour-pick selection reaches only the sinks", 0, true, false, true, false},
  };
  // A new view and new handlers for each row keep the counts of one mode out of the next.
  for (const auto& c : cases) {
    OpenView view;
    Handlers h;
    h.give(view);
    const auto sink = makeComObject<RecordingSink>();
    unsigned int codes[] = {msg::LButtonDown};
    ASSERT_EQ(view.veyraView()->SetEventSink(sink.Get(), codes, 1), S_OK);
    view.m_inEventParam = c.eventParam;
    view.m_boMagicSelection = c.magicSelection;
    enterAndClick(&view, {30, 20});
    EXPECT_EQ(h.events->events.size(), c.eventHandler ? 1u : 0u) << c.name;
    // The sink is expected in all three rows. This check is fatal, unlike its neighbours, because
    // the next line reads the first record and an empty list has none.
    ASSERT_EQ(sink->events.size(), c.sink ? 1u : 0u) << c.name;
    EXPECT_EQ(sink->events[0].inParam, c.eventParam) << c.name;
    // The moves reach the polygon handlers too; only the press counts here.
    const auto presses = [](const auto& handler) {
      return std::count_if(handler->input.begin(), handler->input.end(),
                           [](const veyra::test::PolygonInput& i) { return i.message == msg::LButtonDown; });
    };
    EXPECT_EQ(presses(h.polygon), c.polygonHandlers ? 1 : 0) << c.name;
    EXPECT_EQ(presses(h.autoPolygon), c.polygonHandlers ? 1 : 0) << c.name;
  }
}

TEST(BaseViewInput, TheRecordCarriesTheMessageAndThePosition) {
  OpenView view;
  Handlers h;
  h.give(view);
  // A start other than zero makes the offset visible in the millimetre values below; with a start
  // of 0, 0 a view that forgot to add it would still pass.
  view.SetViewStart(10, 5);
  sendMouse(&view, QEvent::MouseMove, {30, 20});
  sendMouse(&view, QEvent::MouseButtonPress, {30, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(h.events->events.size(), 1u);
  const _EventMSG& e = h.events->events[0];
  EXPECT_EQ(e.uiMessage, msg::LButtonDown);
  EXPECT_EQ(e.uiKeyCode, msg::MK_LButton | msg::MK_Shift);
  EXPECT_EQ(e.uiFlag, 20u);         // the client Y in the upper half of the second parameter
  EXPECT_EQ(e.inXFPUnSnapped, 30);  // without a render pipeline the client position
  // Start plus client position gives 40, and 40 / 10 is 4.0 mm.
  EXPECT_DOUBLE_EQ(e.dbXMM, (10 + 30) / 10.0);
  // Client Y counts downward while the record counts upward, so row 20 of 100 becomes 100 - 1 - 20
  // = 79. With the start of 5 that is 84, or 8.4 mm.
  EXPECT_DOUBLE_EQ(e.dbYMM, (5 + 100 - 1 - 20) / 10.0);
  // No tablet event was sent, so the pressure is the full value a mouse has.
  EXPECT_EQ(e.usPressure, 1023);
}

TEST(BaseViewInput, AFailingEventHandlerIsRecordedAndTheNextOneStillHearsTheEvent) {
  OpenView view;
  Handlers h;
  h.give(view);
  // The handler still records the event and merely answers with a failure, so the checks below can
  // tell a handler that was skipped from one that failed.
  h.events->setEventResult = E_FAIL;
  const auto ruler = makeComObject<FakeEventHandler>(std::vector<unsigned int>{msg::LButtonDown});
  view.m_pMeasureEventHandler = ruler;
  view.m_boDistanceRulerActive = 1;
  enterAndClick(&view, {30, 20});
  EXPECT_EQ(h.events->events.size(), 1u);
  EXPECT_EQ(ruler->events.size(), 1u) << "the distance ruler's handler goes on";
  EXPECT_EQ(h.polygon->input.size(), 1u) << "and the polygon handlers";
  ComPtr<IQVError> errors;
  // The error record is read through another interface of the same view object, since the failure
  // does not come back to whoever sent the mouse event.
  ASSERT_EQ(queryInterface(view.veyraView(), &errors), S_OK);
  _QVComError record;
  ASSERT_EQ(errors->GetAllInfo(&record), S_OK);
  EXPECT_EQ(record.inErrNumber, 3);
  view.m_boDistanceRulerActive = 0;
}

// The grid line lies 20 away from the click at X 30. That is within the tolerance of 24 at zoom 1,
// so X snaps to 50; at zoom 10 it is beyond the tolerance of 3, so X stays 30.
TEST(BaseViewInput, GridSnappingUsesAToleranceOfTheZoom) {
  const struct {
    double zoom;
    int expected;
  } cases[] = {{1.0, 50}, {10.0, 30}};  // tolerance 24 at zoom 1, 3 at zoom 10
  for (const auto& c : cases) {
    OpenView view;
    Handlers h;
    h.give(view);
    view.setDesignGeometry(1000, 1000, 0, DropKind_Side, 10, 10);
    view.SetZoomFactor(c.zoom, Zooming_Origin, 0, 0);
    view.AddGridLineX(50, false);
    view.setSnapToGrid(true);
    enterAndClick(&view, {30, 20});
    ASSERT_EQ(h.events->events.size(), 1u);
    EXPECT_EQ(h.events->events[0].inXFP, c.expected) << c.zoom;
    EXPECT_EQ(h.events->events[0].inXFPInRapp, c.expected) << c.zoom;
    // The unsnapped field keeps the click's own position even when the other two X fields have
    // moved to the grid line.
    EXPECT_EQ(h.events->events[0].inXFPUnSnapped, 30) << c.zoom;
    EXPECT_EQ(h.events->events[0].inYFP, 20) << "no horizontal lines";
  }
}

TEST(BaseViewInput, SinksGetEachListingAndReleaseDropsTheFirstRegistration) {
  OpenView view;
  Handlers h;
  h.give(view);
  IVeyraView* itf = view.veyraView();
  const auto sink = makeComObject<RecordingSink>();
  // The left press is listed twice on purpose. This registration delivers a press two times and
  // the one below adds a third, which gives the 3 expected after the click.
  unsigned int twice[] = {msg::LButtonDown, msg::MouseMove, msg::LButtonDown};
  unsigned int once[] = {msg::LButtonDown};
  itf->SetEventSink(sink.Get(), twice, 3);
  itf->SetEventSink(sink.Get(), once, 1);
  enterAndClick(&view, {5, 5});
  EXPECT_EQ(std::count_if(sink->events.begin(), sink->events.end(),
                          [](const _EventMSG& e) { return e.uiMessage == msg::LButtonDown; }),
            3);
  // Emptied so that the next count covers the second press alone.
  sink->events.clear();
  // Removes one whole registration, the first, together with both of its press listings. What
  // remains lists the press once.
  itf->ReleaseEventSink(sink.Get());
  sendMouse(&view, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(sink->events.size(), 1u);  // the second registration stays
  // Releasing a sink that was never registered is answered with S_OK, not with an error.
  const auto stranger = makeComObject<RecordingSink>();
  EXPECT_EQ(itf->ReleaseEventSink(stranger.Get()), S_OK);
}

TEST(BaseViewInput, ASinkMayReleaseItselfAndOthersWhileItIsCalled) {
  OpenView view;
  Handlers h;
  h.give(view);
  IVeyraView* itf = view.veyraView();
  unsigned int codes[] = {msg::LButtonDown};
  ComPtr<RecordingSink> first = makeComObject<RecordingSink>();
  ComPtr<RecordingSink> second = makeComObject<RecordingSink>();
  // The hook needs a plain pointer because the ComPtr is reset before the click; captured by
  // reference, it would be null by the time the hook runs.
  RecordingSink* secondRaw = second.Get();
  itf->SetEventSink(first.Get(), codes, 1);
  itf->SetEventSink(second.Get(), codes, 1);
  // Runs inside the first sink's OnEvent, while the view is still delivering the press. Both
  // registrations vanish at that point, so the delivery must cope with its list changing under it.
  first->onEvent = [&] {
    itf->ReleaseEventSink(first.Get());
    itf->ReleaseEventSink(secondRaw);
  };
  // From here the hook's release can drop the last reference to the second sink in the middle of
  // the delivery, which is the hard case this test is after.
  second.Reset();  // only the view holds it now
  enterAndClick(&view, {5, 5});
  EXPECT_EQ(first->events.size(), 1u);
  // A second press shows that the release made during the first one took effect: the count stays
  // at 1.
  sendMouse(&view, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(first->events.size(), 1u);
}

TEST(BaseViewInput, InputOutsideTheViewReachesNoOne) {
  OpenView view;
  Handlers h;
  h.give(view);
  sendMouse(&view, QEvent::MouseMove, {5, 5});
  // Leaving undoes the entry made by the move above. The press that follows has coordinates inside
  // the view, yet it is not delivered, because no new move has marked the mouse as in the view.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&view, &leave);
  sendMouse(&view, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(h.events->events.empty());
}

// The Qt key alone does not settle the code: the same Key_7 gives '7' from the main row and 0x67
// with the keypad modifier.
TEST(BaseViewInput, KeysBecomeVirtualKeyMessages) {
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    unsigned int vk;
  } keys[] = {{Qt::Key_A, Qt::NoModifier, 'A'},      {Qt::Key_7, Qt::NoModifier, '7'},
              {Qt::Key_7, Qt::KeypadModifier, 0x67}, {Qt::Key_Escape, Qt::NoModifier, 0x1B},
              {Qt::Key_F12, Qt::NoModifier, 0x7B},   {Qt::Key_Delete, Qt::NoModifier, 0x2E},
              {Qt::Key_Left, Qt::NoModifier, 0x25},  {Qt::Key_Plus, Qt::KeypadModifier, 0x6B}};
  for (const auto& k : keys) {
    QKeyEvent down(QEvent::KeyPress, k.key, k.mods);
    const auto m = windowMessageOf(down, 1.0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->message, msg::KeyDown);
    EXPECT_EQ(m->wParam, k.vk) << k.key;
  }
  // With Alt held, the release becomes a system key message instead of a plain one.
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_X, Qt::AltModifier);
  const auto up = windowMessageOf(altUp, 1.0);
  EXPECT_EQ(up->message, msg::SysKeyUp);
  // The three bits are 0x2000, 0x4000 and 0x8000, which together make 0xE000. The mask leaves the
  // remaining bits of the upper half out of the comparison.
  EXPECT_EQ(up->lParamHigh & 0xE000, 0xE000u);  // context, previous state, transition
}

TEST(BaseViewInput, AKeyWithTextIsFollowedByItsCharacter) {
  OpenView view;
  Handlers h;
  h.give(view);
  const auto sink = makeComObject<RecordingSink>();
  unsigned int codes[] = {msg::KeyDown, msg::Char};
  view.veyraView()->SetEventSink(sink.Get(), codes, 2);
  sendMouse(&view, QEvent::MouseMove, {5, 5});
  // One Qt press yields two messages here, first the key and then its character. The key message
  // carries the virtual key and the other the text; with Shift held both are 'A'.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  QCoreApplication::sendEvent(&view, &press);
  ASSERT_EQ(sink->events.size(), 2u);
  EXPECT_EQ(sink->events[0].uiMessage, msg::KeyDown);
  EXPECT_EQ(sink->events[0].uiKeyCode, unsigned('A'));
  EXPECT_EQ(sink->events[1].uiMessage, msg::Char);
  EXPECT_EQ(sink->events[1].uiKeyCode, unsigned('A'));
}

class ContextMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The interval belongs to the whole application, so it is saved here and put back in TearDown;
    // otherwise later tests would run with 60 ms.
    interval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(60);
    view.setFrame(&frame);
  }
  void TearDown() override { QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval_); }
  void rightClick() {
    // The local and global positions differ, so a test can tell that the menu opens at the global
    // one.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 205));
    QCoreApplication::sendEvent(&view, &e);
  }
  // Keeps processing events instead of sleeping, because the menu's delay can only run out while
  // the event loop turns. The callers' 200 ms leave ample room beyond the 60 ms interval.
  static void wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  OpenView view;
  RecordingFrame frame;
  int interval_ = 0;
};

TEST_F(ContextMenu, OneRightClickShowsTheMenuAfterTheDoubleClickTime) {
  rightClick();
  // Checked before waiting: the click must not show the menu at once, since a second click could
  // still follow.
  EXPECT_TRUE(frame.menus.empty());
  wait(200);
  ASSERT_EQ(frame.menus.size(), 1u);
  EXPECT_EQ(frame.menus[0].menu, -1);  // no plug-in of the view offers a menu
  EXPECT_EQ(frame.menus[0].value, 130);
  EXPECT_EQ(frame.menus[0].at, QPoint(105, 205));
}

TEST_F(ContextMenu, TwoRightClicksWithinTheDoubleClickTimeShowNone) {
  rightClick();
  // No events are processed between the two calls, so the second click arrives before the first
  // one's delay can end.
  rightClick();
  wait(200);
  EXPECT_TRUE(frame.menus.empty());
}

TEST_F(ContextMenu, APolygonHandlerOrTheViewMayForbidIt) {
  const auto polygon = makeComObject<FakePolygonHandler>();
  polygon->menuAllowed = 0;
  view.m_pPolygonHandler = polygon;
  rightClick();
  wait(200);
  EXPECT_TRUE(frame.menus.empty());
  // Takes the forbidding handler away again, so that the second half tests the view's own switch
  // and nothing else.
  view.m_pPolygonHandler = nullptr;
  view.veyraView()->AllowContextMenu(0);
  rightClick();
  wait(200);
  EXPECT_TRUE(frame.menus.empty());
}

// Qt on X11 asks for the menu at the right button's press; the view takes the ask at the release,
// after the tool had it: a tool that ends a rubber band there forbids the menu for that click.
TEST_F(ContextMenu, AMousesAskWaitsForTheReleaseWhereABandMayForbidIt) {
  view.resize(100, 100);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // The first pass forbids the menu as a finished rubber band would, the second leaves it allowed.
  // The second proves that the menu does come after a release, so the empty result of the first is
  // not just a menu that never appears.
  for (const bool band : {true, false}) {
    frame.menus.clear();
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(5, 5));
    // Sent while the button is down, in the order press, ask, release.
    rightClick();
    wait(200);
    EXPECT_TRUE(frame.menus.empty()) << band;  // nothing while the button is held
    if (band) view.veyraView()->AllowContextMenu(0);
    QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(30, 30));
    wait(200);
    EXPECT_EQ(frame.menus.size(), band ? 0u : 1u) << band;
    // Allows the menu again, so the pass without a band does not inherit the ban.
    view.veyraView()->AllowContextMenu(1);
  }
}

TEST(BaseViewHotKeys, AtMost32AreKeptAndTheyFollowTheActivation) {
  OpenView view;
  RecordingFrame frame;
  view.setFrame(&frame);
  // Eight more keys than the limit, numbered upward from 0x41, so the check below can see that the
  // first 32 are kept and the last eight dropped.
  std::vector<unsigned int> keys(40), flags(40, 8);
  for (unsigned int i = 0; i < 40; ++i) keys[i] = 0x41 + i;
  ASSERT_EQ(view.veyraView()->SuppressHotKeys(keys.data(), flags.data(), 40), S_OK);
  ASSERT_EQ(frame.hotKeys.size(), 1u);
  EXPECT_EQ(frame.hotKeys[0], std::vector<unsigned int>(keys.begin(), keys.begin() + 32));
  view.OnActivateView(true);
  // The repeated activation must not reach the frame. The three calls counted below are the
  // suppression itself, the first activation and the deactivation, which hands over an empty list.
  view.OnActivateView(true);  // already registered
  view.OnActivateView(false);
  ASSERT_EQ(frame.hotKeys.size(), 3u);
  EXPECT_EQ(frame.hotKeys[1].size(), 32u);
  EXPECT_TRUE(frame.hotKeys[2].empty());
}

}  // namespace
}  // namespace veyra::views::test
