// The frame's keyboard commands on the active design (hot keys, eye dropper, the magnifier's
// follow switch, clicks from the keyboard) and the reason a greyed entry gives in its tooltip.
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include "app/shell/frame/commands/command_router.h"
#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/frame_ids.h"
#include "frame_fixture.h"
#include "framework/interfaces/color_info.h"

namespace veyra::shell::test {
namespace {

// Extends the fixture with designs that report their events to the test. activeView() registers
// each view's interface as an observer of its design, and TearDown() takes the registrations back
// before the fixture destroys frame and designs.
class FrameKeys : public FrameFixture {
 protected:
  // The frame shown and active, a design view in it whose design's events the view records.
  TestDesignView* activeView() {
    // Keyboard focus arrives asynchronously from the window system, so the view is opened only
    // once the frame is really active.
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    TestDesignView* view = openTestView(*frame, designs);
    ComPtr<IObserving> observing;
    EXPECT_EQ(queryInterface(view->pattern(), observing.ReleaseAndGetAddressOf()), S_OK);
    // The test view does not register itself. From here on the design's events reach
    // ViewItf::InformedAction, which appends them to `informed`.
    EXPECT_EQ(observing->AddObserver(view->itf.Get()), S_OK);
    // Both references are kept here, so the sink is still a valid object at RemoveObserver even if
    // its view widget is gone by then.
    observed_.push_back({observing, view->itf});
    return view;
  }
  void TearDown() override {
    // This has to come first: the base TearDown calls Destroy on the designs and deletes the frame
    // with its views.
    for (auto& [observing, sink] : observed_) observing->RemoveObserver(sink.Get());
    FrameFixture::TearDown();
  }
  std::vector<std::pair<ComPtr<IObserving>, ComPtr<ViewItf>>> observed_;
};

// Picks the recorded events of one kind, in the order they arrived. The result is a copy, so a
// later clear of `informed` does not touch it.
std::vector<std::pair<_EObserverEvent, std::vector<unsigned char>>> eventsOf(TestDesignView* view, _EObserverEvent e) {
  std::vector<std::pair<_EObserverEvent, std::vector<unsigned char>>> out;
  for (const auto& i : view->itf->informed)
    if (i.first == e) out.push_back(i);
  return out;
}

TEST_F(FrameKeys, EachHotKeyIsAHotKeyEventOfTheActiveDesignWithItsKeyCode) {
  struct Case {
    Qt::Key key;
    unsigned char code;
  };
  // Each code is the ASCII value of the capital letter, for example 0x52 for R, although the key
  // is sent without Shift.
  const Case cases[] = {{Qt::Key_R, 0x52}, {Qt::Key_L, 0x4C}, {Qt::Key_I, 0x49}, {Qt::Key_U, 0x55}};
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QTest::keyClick(frame.get(), Qt::Key_R);  // no design: nothing to tell, nothing fails
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
  TestDesignView* view = activeView();
  for (const Case& c : cases) {
    // Drops what opening the view or the previous key left behind, so that the count of one below
    // belongs to this key alone.
    view->itf->informed.clear();
    QTest::keyClick(view, c.key);
    const auto events = eventsOf(view, ObserverEvent_HotKeyPressed);
    ASSERT_EQ(events.size(), 1u) << c.code;
    // The vector comparison fixes the length of eight as well as the bytes: for R the data must be
    // 52 00 00 00 00 01 00 00 in hex.
    EXPECT_EQ(events[0].second, (std::vector<unsigned char>{c.code, 0, 0, 0, 0, 1, 0, 0}));
  }
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameKeys, TheEyeDropperNeedsAnEditingColourInformationModeAndSwitchesTheDesignsDropper) {
  // The test brings the enabled states up to date itself before it reads them, here and after each
  // change of mode.
  frame->updateCommandStates();
  EXPECT_FALSE(frame->commands().action(cmd::EyeDropper)->isEnabled());  // no design window
  TestDesignView* view = activeView();
  struct Case {
    _EColorInfoMode mode;
    bool enabled;
  };
  // The mode is tested as a set of bits: an additional bit 64 does not hide the edit mode, but 64
  // without it leaves the entry grey.
  const Case cases[] = {{ColorInfoMode_None, false},
                        {ColorInfoMode_Edit, true},
                        {ColorInfoMode_EditEdgeToEdge, true},
                        {_EColorInfoMode(ColorInfoMode_Edit | 64), true},
                        {_EColorInfoMode(64), false}};
  for (const Case& c : cases) {
    ASSERT_EQ(view->pattern()->SetColorInfoMode(c.mode), S_OK);
    frame->updateCommandStates();
    EXPECT_EQ(frame->commands().action(cmd::EyeDropper)->isEnabled(), c.enabled) << int(c.mode);
  }
  // The table ended with a mode that greys the entry, and QAction::trigger() does nothing on a
  // disabled action. The mode therefore goes back to editing, and the states are updated, before
  // the trigger.
  ASSERT_EQ(view->pattern()->SetColorInfoMode(ColorInfoMode_Edit), S_OK);
  frame->updateCommandStates();
  // Events from the mode changes above must not be counted with those of the trigger.
  view->itf->informed.clear();
  frame->commands().action(cmd::EyeDropper)->trigger();
  const auto events = eventsOf(view, ObserverEvent_EyeDropperChanged);
  ASSERT_EQ(events.size(), 1u);
  int mode = -1;
  // The size is asserted first because the copy below reads exactly sizeof(int) bytes out of the
  // event's buffer.
  ASSERT_EQ(events[0].second.size(), sizeof mode);
  std::memcpy(&mode, events[0].second.data(), sizeof mode);
  EXPECT_EQ(mode, EyeDropperMode_ColorInfo);
}

// A widget that writes down the mouse events it gets.
class MouseRecorder : public QWidget {
 public:
  using QWidget::QWidget;
  // One event as received. `button` is the one that caused it, `buttons` are those still held, and
  // `pos` is in the widget's own coordinates.
  struct Seen {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    QPoint pos;
  };
  std::vector<Seen> seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override { note(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { note(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { note(e); }

 private:
  void note(QMouseEvent* e) { seen.push_back({e->type(), e->button(), e->buttons(), e->position().toPoint()}); }
};

TEST_F(FrameKeys, TheClicksFromTheKeyboardGoToTheWidgetUnderTheCursorAtItsPosition) {
  using S = MouseRecorder::Seen;
  struct Case {
    int command;
    std::vector<S> expected;
  };
  const QPoint at(30, 20);
  // A release carries its button but an empty set of held buttons, because the button is already
  // up. The double-click commands are expected to send the double-click event alone, without a
  // press or release around it.
  const Case cases[] = {
      {cmd::SimulateLeftClick,
       {{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at},
        {QEvent::MouseButtonRelease, Qt::LeftButton, {}, at}}},
      {cmd::SimulateRightClick,
       {{QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at},
        {QEvent::MouseButtonRelease, Qt::RightButton, {}, at}}},
      {cmd::SimulateLeftDouble, {{QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at}}},
      {cmd::SimulateRightDouble, {{QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, at}}},
  };
  MouseRecorder target;
  target.setGeometry(200, 150, 120, 80);
  target.show();
  // The target is a window of its own, outside the frame. It has to be on screen before a lookup
  // by cursor position can find it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
  QCursor::setPos(target.mapToGlobal(at));
  // Some platforms do not let a program move the cursor. Stopping here keeps that from looking
  // like a failure of the commands.
  ASSERT_EQ(QCursor::pos(), target.mapToGlobal(at));
  for (const Case& c : cases) {
    target.seen.clear();
    frame->commands().action(c.command)->trigger();
    // Asserted, not just expected, since the loop below indexes `seen` by the expected count.
    ASSERT_EQ(target.seen.size(), c.expected.size()) << c.command;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(target.seen[i].type, c.expected[i].type) << c.command;
      EXPECT_EQ(target.seen[i].button, c.expected[i].button) << c.command;
      EXPECT_EQ(target.seen[i].buttons, c.expected[i].buttons) << c.command;
      EXPECT_EQ(target.seen[i].pos, c.expected[i].pos) << c.command;
    }
  }
  // Nothing under the cursor: nothing happens.
  target.hide();
  QCursor::setPos(QPoint(5000, 5000));
  frame->commands().action(cmd::SimulateLeftClick)->trigger();
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameKeys, TheMagnifierSwitchGoesToTheActiveViewOnly) {
  // Counts the calls that reach the view's virtual method.
  struct CountingView : TestDesignView {
    using TestDesignView::TestDesignView;
    int toggled = 0;
    void ToggleMagnifierFollow() override { ++toggled; }
  };
  frame->commands().action(cmd::ViewMagnifierFollow)->trigger();  // no view: nothing
  // openTestView() can only create a plain TestDesignView, so the design is built here. Putting it
  // into `designs` leaves its cleanup to the fixture's TearDown.
  designs.push_back(veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("keys")) + QStringLiteral("/M.ziz"),
                                             {.width = 8, .height = 8, .minimal = true}));
  auto* view = new CountingView(designs.back());
  frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->addSubWindow(view));
  // The view's parent is the child window that addSubWindow() wrapped around it.
  view->parentWidget()->show();
  frame->commands().action(cmd::ViewMagnifierFollow)->trigger();
  // Exactly one: the trigger sent before there was a view is dropped, not delivered later.
  EXPECT_EQ(view->toggled, 1);
}

// A rule that greys an entry with a reason puts it into the tooltip; enabled again, the entry
// has its own tooltip back.
TEST(CommandReasons, AGreyedEntryTellsWhyInItsTooltipAndLosesItWhenEnabled) {
  // A target that knows command 7 only. It gives a reason only while it greys the entry, and
  // returns false for other ids to say that it did not decide their state.
  struct Stop : CommandTarget {
    bool on = false;
    bool handlesCommand(int id) const override { return id == 7; }
    void onCommand(int) override {}
    bool updateCommand(int id, CommandState& state) override {
      if (id != 7) return false;
      state.enabled = on;
      if (!on) state.reason = QStringLiteral("Not available: one screen.");
      return true;
    }
  } stop;
  // Declared before the table, so it is destroyed after it.
  QObject owner;
  CommandTable table(&owner, [](int) {});
  QAction* entry = table.action(7);
  // Set before the first update, so that there is an own tooltip to extend and later to restore.
  entry->setToolTip(QStringLiteral("Open areas"));
  const CommandRouter router([&] { return std::vector<CommandTarget*>{&stop}; });
  router.update(table);
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(entry->toolTip(), QStringLiteral("Open areas\nNot available: one screen."));
  // Updating again in the same state must not append the reason a second time: the tooltip stays
  // at two lines.
  router.update(table);
  EXPECT_EQ(entry->toolTip(), QStringLiteral("Open areas\nNot available: one screen."));
  stop.on = true;
  // The target now sends no reason, and the tooltip must shrink back to its first line without the
  // test setting it again.
  router.update(table);
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_EQ(entry->toolTip(), QStringLiteral("Open areas"));
}

}  // namespace
}  // namespace veyra::shell::test
