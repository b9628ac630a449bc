// The row base on a recording list: the clicks it tells, when a drag starts and what it
// offers, the drop target's messages and effects, a row ended from inside its own message,
// and observer events (nested ones dropped, a worker's queued in order).
#include <QPainter>
#include <QThread>
#include <thread>

#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "item_fixture.h"
#include "platform/com_object.h"

namespace veyra::items::test {
namespace item_base_test {
namespace {

namespace msg = item_msg;

// A row of any kind with a one-field record; it writes down its observer events.
class PlainItem : public CItem {
 public:
  PlainItem(QWidget* notify, int kind) : CItem(30, 0, notify), kind_(kind) {}
  // The release is ensured here, while the object is still a PlainItem. Virtual calls from a base
  // destructor would no longer reach this class's overrides.
  ~PlainItem() override { ensureReleased(); }
  QStringList events;
  std::function<void()> onEvent;
  bool onUiThread = true;
  int locks = 0, releases = 0;
  using CItem::watch;

 protected:
  void onInitItem() override { setItemKind(kind_); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintItemBackground(p);
    paintDropFocus(p);
  }
  void onSetDataObject(QMimeData* data) override {
    // The payload is one 4-byte record carrying the kind, so a test can tell by its size that the
    // row's own data reached the drag.
    drag::writeDragRecord(data, drag::kButton, drag::ButtonRecord{kind_});
  }
  void onLockItem() override { ++locks; }
  void onReleaseAllComPointer() override { ++releases; }
  void onInformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    // Stays false once a single event has run on another thread, so one check at the end covers
    // all events.
    onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
    // Writes the event number and the first int of its data, or -1 when the data is shorter than
    // an int.
    events << QStringLiteral("%1:%2").arg(int(e)).arg(size >= 4 ? *reinterpret_cast<int*>(data) : -1);
    // Runs while the event is still being handled, which is what lets a test send a nested one.
    if (onEvent) onEvent();
  }

 private:
  int kind_;
};

struct Rows : ItemFixture {
  // Can use make() in an initialiser because the fixture base, with its dialog and list, is built
  // first. This row is the first adopted and so has id 1 in the messages.
  PlainItem* row = make(drag::ItemKind_Screen);
  PlainItem* make(int kind) {
    auto* r = new PlainItem(&dialog, kind);
    r->createItemWindow(&dialog, 100);
    list->adopt(r, QRect(0, 0, 200, 30));
    return r;
  }
};

TEST(ItemBase, APressTellsTheListAndMarksTheSourceADoubleClickTellsAgain) {
  Rows f;
  f.press(f.row, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);
  // The last number is the key state: 1 for the left button plus 4 for Shift.
  EXPECT_EQ(f.take(f.list->messages), QStringList{"1656 1 5"});  // MK_LBUTTON | MK_SHIFT
  EXPECT_EQ(f.list->srcId, 1);
  EXPECT_TRUE(f.row->mouseDown());
  f.release(f.row, {5, 5});
  EXPECT_FALSE(f.row->mouseDown());
  // Qt sends a double click in place of the second press, so the row has to report it with the
  // press message itself or the list would miss that click.
  f.mouse(f.row, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  f.mouse(f.row, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(f.take(f.list->messages), (QStringList{"1656 1 1", "1659 1 0"}));
}

// Each case takes away one condition from the first, working one, so a failure names the condition
// that is no longer checked.
TEST(ItemBase, ADragStartsOnlyWithTheLeftButtonHeldOnAnEnabledArmedRow) {
  struct Case {
    const char* what;
    bool enabled, pressed, held;
    int distance;
    bool drags;
  } cases[] = {
      {"held past the start distance", true, true, true, 20, true},
      {"not far enough", true, true, true, 1, false},
      {"disabled", false, true, true, 20, false},
      {"no press seen", true, false, true, 20, false},
      {"the release never reached the row", true, true, false, 20, false},
  };
  for (const Case& c : cases) {
    Rows f;
    f.row->SetEnableItem(c.enabled);
    if (c.pressed) f.press(f.row, {5, 5});
    // A move event has no button of its own; whether one is held is in the buttons state, and the
    // row must look there.
    f.mouse(f.row, QEvent::MouseMove, {5 + c.distance, 5}, Qt::NoButton, c.held ? Qt::LeftButton : Qt::NoButton);
    f.settle();
    EXPECT_EQ(f.caught.count, c.drags ? 1 : 0) << c.what;
    // The host hears of the start and then the end of the drag, and of neither if no drag began.
    EXPECT_EQ(f.host.messages, c.drags ? (QStringList{"1327 1 1", "1328 1 1"}) : QStringList{}) << c.what;
    if (c.drags) {
      // The drag takes the place of the release, so the press mark must be cleared by it.
      // Otherwise the next held move could start a second drag without a press.
      EXPECT_FALSE(f.row->mouseDown()) << c.what;
    }
  }
}

// Alt adds the link action, which stands for the exchange, to copy and move. Ctrl held with it
// takes it away again, and a colorway does not get it at all.
TEST(ItemBase, AltOffersTheExchangeExceptForAColorwayOrWithCtrl) {
  struct Case {
    int kind;
    Qt::KeyboardModifiers mods;
    Qt::DropActions allowed;
  } cases[] = {
      {drag::ItemKind_Screen, Qt::NoModifier, Qt::CopyAction | Qt::MoveAction},
      {drag::ItemKind_Screen, Qt::AltModifier, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction},
      {drag::ItemKind_Screen, Qt::AltModifier | Qt::ControlModifier, Qt::CopyAction | Qt::MoveAction},
      {drag::ItemKind_Colorway, Qt::AltModifier, Qt::CopyAction | Qt::MoveAction},
  };
  for (const Case& c : cases) {
    Rows f;
    PlainItem* row = f.make(c.kind);
    f.press(row, {5, 5});
    f.moveHeld(row, {30, 5}, c.mods);
    EXPECT_EQ(f.caught.allowed, c.allowed) << c.kind << " " << int(c.mods);
    EXPECT_EQ(f.caught.payloads.value(drag::mimeType(drag::kButton)).size(), 4);
  }
}

TEST(ItemBase, EnteringTellsTheNotifyWindowTheRecordAndTheListTheHalf) {
  Rows f;
  _ListDropNotify seen;
  f.dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    // Copies the struct while the message is handled, so the checks below do not depend on how
    // long the sender keeps it.
    if (number == msg::DragEnter) seen = *reinterpret_cast<const _ListDropNotify*>(l);
  };
  QMimeData data;
  f.row->enterDrag(&data, {5, 15}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(seen.kind, drag::ItemKind_Screen);
  EXPECT_EQ(seen.list, static_cast<ICustomHarrowgateCtrl*>(f.list));
  EXPECT_EQ(seen.itemId, 1u);
  EXPECT_EQ(seen.item, static_cast<IScrollContainerItem*>(f.row)) << "the list's row at id - 1";
  EXPECT_EQ(seen.keyState, MK_LBUTTON | MK_CONTROL);
  // The row is 30 high, and 15 still counts as the upper half; 16 is the first y of the lower one.
  EXPECT_EQ(f.take(f.list->messages), QStringList{"1330 1 1"}) << "y = h/2 is the upper half";
  EXPECT_EQ(f.row->moveDrag({5, 16}, Qt::NoModifier), Qt::MoveAction);
  EXPECT_EQ(f.row->moveDrag({5, 17}, Qt::NoModifier), Qt::MoveAction);
  // Moving to 16 changes the half and sends 1330 once, followed by the move message. At 17 the
  // half is the same, so just the move message follows.
  EXPECT_EQ(f.take(f.list->messages), (QStringList{"1330 1 0", "1333 1 0", "1333 1 0"}));
  f.row->leaveDrag();
  EXPECT_EQ(f.take(f.list->messages), QStringList{"1661 1 0"});
}

// Copy-only wins over Alt, and a row that is disabled or not droppable refuses whatever else is
// set. Otherwise Ctrl copies, Alt links and no key moves.
TEST(ItemBase, TheEffectOverARowFollowsCtrlCopyOnlyAltAndDroppable) {
  struct Case {
    long enabled, droppable, onlyCopy;
    Qt::KeyboardModifiers mods;
    Qt::DropAction effect;
  } cases[] = {
      {1, 1, 0, Qt::NoModifier, Qt::MoveAction},   {1, 1, 0, Qt::ControlModifier, Qt::CopyAction},
      {1, 1, 1, Qt::NoModifier, Qt::CopyAction},   {1, 1, 0, Qt::AltModifier, Qt::LinkAction},
      {1, 1, 1, Qt::AltModifier, Qt::CopyAction},  {1, 0, 0, Qt::NoModifier, Qt::IgnoreAction},
      {0, 1, 0, Qt::NoModifier, Qt::IgnoreAction},
  };
  for (const Case& c : cases) {
    Rows f;
    f.row->SetEnableItem(c.enabled);
    f.row->SetDropable(c.droppable, c.onlyCopy);
    EXPECT_EQ(f.row->moveDrag({5, 5}, c.mods), c.effect) << c.enabled << c.droppable << c.onlyCopy << int(c.mods);
    // A refused move must not reach the list either, or it would treat the row as a target.
    EXPECT_EQ(f.list->of(msg::DragOver).size(), c.effect == Qt::IgnoreAction ? 0 : 1);
  }
}

TEST(ItemBase, TheInsertionMarkNeedsADroppableRowAndTheListsConsent) {
  Rows f;
  f.row->SetDropable(0, 0);
  // The request is ignored while the row is not droppable, so the focus has to be set again after
  // the row becomes droppable.
  f.row->SetDropFocus(1, 1);
  EXPECT_FALSE(f.row->dropFocusShown());
  f.row->SetDropable(1, 0);
  f.row->SetDropFocus(1, 0);
  EXPECT_TRUE(f.row->dropFocusShown());
  EXPECT_FALSE(f.row->dropFocusAtTop());
  f.show();
  const QImage lower = f.row->grab().toImage();
  // The mark at the bottom is two pixels thick: rows 28 and 29 of a 30-pixel row are black and 27
  // is not.
  EXPECT_EQ(lower.pixelColor(100, 29), QColor(Qt::black));
  EXPECT_EQ(lower.pixelColor(100, 28), QColor(Qt::black));
  EXPECT_NE(lower.pixelColor(100, 27), QColor(Qt::black));
  // The list is asked at paint time. The row's own mark stays set, yet the next paint leaves it
  // out.
  f.list->dropFocusVisible = 0;
  EXPECT_NE(f.row->grab().toImage().pixelColor(100, 29), QColor(Qt::black));
}

TEST(ItemBase, LockingTellsTheRowOnlyOfAChangeAndThePatternNeedsAnOutPointer) {
  Rows f;
  // A new row is unlocked, so this call changes nothing. Of the three calls the second alone is a
  // change, hence one count.
  f.row->LockItem(0);
  f.row->LockItem(1);
  f.row->LockItem(1);
  EXPECT_EQ(f.row->locks, 1);
  EXPECT_EQ(f.row->GetPattern(nullptr), E_POINTER);
  EXPECT_EQ(f.row->AddRef(), 1u);
}

TEST(ItemBase, AHostMayEndTheRowFromInsideItsOwnDragAndDrop) {
  Rows f;
  f.host.hook = [&](int number, std::uintptr_t, std::intptr_t) {
    if (number == msg::DragStart) f.row->KillItem();
  };
  // Turns null when the widget is deleted, which lets the test tell an ended row from a deleted
  // one.
  QPointer<PlainItem> row = f.row;
  f.press(f.row, {5, 5});
  // The row is killed from the start message, with its own mouse handler still on the stack.
  // Deleting it there would leave that handler running on freed memory, so it is hidden and
  // released at once and deleted later by the event loop.
  f.moveHeld(f.row, {30, 5});
  EXPECT_TRUE(row);
  EXPECT_TRUE(row->isHidden());
  // An ended row still exists for a while, and calls on it must fail instead of acting.
  EXPECT_EQ(row->MoveItem(0, 0, 10, 10), E_FAIL);
  EXPECT_EQ(row->releases, 1) << "the release ran";
  f.settle();
  EXPECT_FALSE(row) << "deleted once the loop was idle";
  EXPECT_EQ(f.host.messages, (QStringList{"1327 1 1", "1328 1 1"})) << "the drag's end still told";
  // Ended during the drop it takes: the row sends nothing after its end.
  PlainItem* second = f.make(drag::ItemKind_Screen);
  f.dialog.hook = [&](int number, std::uintptr_t, std::intptr_t) {
    if (number == msg::DragEnter) second->KillItem();
  };
  // Clears what the list has heard so far, so anything found after the drop would come from the
  // row that has ended.
  f.list->messages.clear();
  QMimeData data;
  second->enterDrag(&data, {5, 5}, Qt::LeftButton, {});
  // The row was ended while the drag entered it; the pointer is still valid because the event loop
  // has not run since. The drop is refused and the list hears nothing.
  EXPECT_EQ(second->drop(&data, &f.host, {5, 5}, {}), Qt::IgnoreAction);
  EXPECT_TRUE(f.list->messages.isEmpty());
  f.settle();
}

// A watched object that counts its sinks.
class Watched : public ComObject<Watched, IObserving> {
 public:
  int sinks = 0;
  // Counts without keeping the sink, so a sink added twice or removed twice shows as a wrong
  // number.
  HRESULT AddObserver(IObserverSink*) override { return ++sinks, S_OK; }
  HRESULT RemoveObserver(IObserverSink*) override { return --sinks, S_OK; }
  HRESULT InformObservers(_EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT EnableObserver() override { return S_OK; }
  HRESULT DisableObserver() override { return S_OK; }
  HRESULT ActivateArming() override { return S_OK; }
  HRESULT Disarm(_EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers() override { return S_OK; }
  HRESULT TryRemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT CopyObservers(IUnknown*) override { return S_OK; }
};

TEST(ItemBase, EverySinkGoesOnceWhateverTheOwnerForgets) {
  // Held outside the inner block, so it outlives the rows and can still be asked after each of
  // them has gone.
  auto watched = makeComObject<Watched>();
  {
    Rows f;
    f.row->watch(watched.Get());
    // Watching the same object again must not add a second sink, since one release would then
    // leave one behind.
    f.row->watch(watched.Get());
    EXPECT_EQ(watched->sinks, 1);
    f.row->ReleaseAllComPointer();
    // A second release has nothing left to remove; if it removed again, the count would drop to
    // -1.
    f.row->ReleaseAllComPointer();
    EXPECT_EQ(watched->sinks, 0);
    PlainItem* forgotten = f.make(drag::ItemKind_Mask);
    forgotten->watch(watched.Get());
    delete forgotten;  // deleted without its release
    EXPECT_EQ(watched->sinks, 0);
    PlainItem* killed = f.make(drag::ItemKind_Mask);
    killed->watch(watched.Get());
    // The third way out: the owner kills the row without releasing it, and the sink must be gone
    // once the loop has deleted the row.
    killed->KillItem();
    f.settle();
    EXPECT_EQ(watched->sinks, 0);
  }
}

TEST(ItemBase, AnEventArrivingWhileOneIsHandledIsDropped) {
  Rows f;
  int value = 1;
  f.row->onEvent = [&] {
    int nested = 2;
    // Sent from inside the handler on the same thread, this call arrives while the row is busy and
    // is dropped, not queued: one event is written down, not two.
    f.row->InformedAction(0, ObserverEvent_ScreenNameChanged, reinterpret_cast<unsigned char*>(&nested), 4);
  };
  f.row->InformedAction(0, ObserverEvent_ScreenNameChanged, reinterpret_cast<unsigned char*>(&value), 4);
  EXPECT_EQ(f.row->events.size(), 1);
  // The hook is taken off so the next event runs without nesting. It must be accepted, or one
  // nested event would have silenced the row for good.
  f.row->onEvent = nullptr;
  f.row->InformedAction(0, ObserverEvent_ScreenNameChanged, reinterpret_cast<unsigned char*>(&value), 4);
  EXPECT_EQ(f.row->events.size(), 2) << "the busy mark was cleared";
}

TEST(ItemBase, AWorkersEventsRunOnTheRowsThreadInTheirOrder) {
  Rows f;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      // Each number lives for one turn of the loop, so the row has to copy the bytes during the
      // call. A kept pointer would read a dead variable later.
      int data = i;  // gone once the call returns
      f.row->InformedAction(0, ObserverEvent_ScreenNameChanged, reinterpret_cast<unsigned char*>(&data), 4);
    }
  });
  // Waits for the worker before looking, so all 50 calls are done and there is no race on the
  // list. The row's thread has not run its event loop yet, so nothing may have been handled.
  worker.join();
  EXPECT_TRUE(f.row->events.isEmpty()) << "nothing ran on the worker";
  f.settle();
  QStringList expected;
  for (int i = 0; i < 50; ++i) expected << QStringLiteral("%1:%2").arg(int(ObserverEvent_ScreenNameChanged)).arg(i);
  // Comparing the whole list checks three things at once: no event lost, none out of order, and
  // each with the value it was sent with.
  EXPECT_EQ(f.row->events, expected);
  EXPECT_TRUE(f.row->onUiThread);
}

}  // namespace
}  // namespace item_base_test
}  // namespace veyra::items::test
