// The list in drag and drop: what its own area tells the host, the actions it answers, the
// insertion marks its rows ask for and the edge zones that scroll by themselves.
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>

#include "list_fixture.h"
#include "ui/controls/item_lists/list_drop_formats.h"

namespace veyra::controls::harrowgate::test {
namespace list_drop_test {
namespace {

namespace msg = veyra::harrowgate_msg;

// Builds a drag's data with each format at the byte count given, so a test can send a record that
// is too short or too long. The caller owns the result. Each count must be at least 1 and each
// name longer than CF_VEYRA, since both are indexed.
QMimeData* payload(std::initializer_list<std::pair<const char*, int>> formats) {
  auto* d = new QMimeData;
  for (const auto& [name, bytes] : formats) {
    QByteArray b(bytes, '\0');
    b[0] = name[8];  // the first letter after CF_VEYRA, to tell the payloads apart
    d->setData(listDropMime(name), b);
  }
  return d;
}

TEST(ListDrop, ALockedListRefusesEveryDragAndTellsItsHostNothing) {
  ListFixture f;
  f.add(2);
  f.list->LockControl(1);
  std::unique_ptr<QMimeData> data(payload({{"CF_VEYRASCREENITEM", 64}}));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(f.list, &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_EQ(f.list->drop(data.get(), &f.host, Qt::NoModifier), Qt::IgnoreAction);
  EXPECT_TRUE(f.host.messages.isEmpty());
  // Not even the last row's mark is cleared, which an unlocked drop does: the lock stops the drop
  // before any row is touched.
  EXPECT_TRUE(f.calls("SetDropFocus").isEmpty());
}

TEST(ListDrop, TheActionFollowsCtrlOnlyCopyAndDropable) {
  ListFixture f;
  struct Case {
    long dropable, onlyCopy;
    Qt::KeyboardModifiers keys;
    Qt::DropAction action;
  } cases[] = {{1, 0, Qt::NoModifier, Qt::MoveAction},
               {1, 0, Qt::ControlModifier, Qt::CopyAction},
               {1, 1, Qt::NoModifier, Qt::CopyAction},
               {0, 0, Qt::ControlModifier, Qt::IgnoreAction}};
  // Move is the default, Ctrl or onlyCopy turns it into a copy, and without dropable the drag is
  // ignored even with Ctrl held.
  for (const Case& c : cases) {
    f.list->SetDropable(c.dropable, c.onlyCopy);
    EXPECT_EQ(f.list->dropAction(c.keys), c.action) << c.dropable << c.onlyCopy;
  }
}

TEST(ListDrop, EnteringTellsTheHostOnceWithTheCountAndKeys) {
  ListFixture f;
  f.add(3);
  std::unique_ptr<QMimeData> data(payload({{"CF_VEYRASCREENITEM", 64}}));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(f.list, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // Over the list's own area the item field carries the row count, 3. Keys 9 is the left button,
  // 1, plus Ctrl, 8.
  EXPECT_EQ(f.host.messages, QStringList{"1329 kind 17 item 3 keys 9"});
}

TEST(ListDrop, ADropTellsOneMessagePerKnownFormatInTheTablesOrderAndOfExactSizeOnly) {
  ListFixture f;
  f.add(2);
  std::unique_ptr<QMimeData> data(payload({{"CF_VEYRACOLORWAYITEM", 40},
                                           {"CF_VEYRASCREENITEM", 64},
                                           {"CF_VEYRAMASKEITEM", 47},     // short: would be read past
                                           {"CF_VEYRAMODELITEM", 49},     // long: not its record
                                           {"CF_VEYRATEXTITEM", 560}}));  // not the list's
  f.host.answer = Qt::CopyAction;
  // With no key held the list would answer move, so the copy returned is the one the host wrote
  // through the notification's action pointer.
  EXPECT_EQ(f.list->drop(data.get(), &f.host, Qt::NoModifier), Qt::CopyAction);
  EXPECT_EQ(f.host.messages, (QStringList{"1658 kind 17 item 2 keys 0", "1658 kind 17 item 2 keys 0"}));
  ASSERT_EQ(f.host.payloads.size(), 2);
  // The colorway was put into the data first but is told second.
  EXPECT_EQ(f.host.payloads[0][0], 'S');
  EXPECT_EQ(f.host.payloads[1][0], 'C');
  // Two messages went out, yet the mark is cleared once, and on the last row only.
  EXPECT_EQ(f.calls("row 2"), (QStringList{"row 2 SetDropFocus 0 0", "row 2 InvalidateItem"}));
}

TEST(ListDrop, ADropFromAnotherProcessTellsNothingYetClearsTheLastMark) {
  ListFixture f;
  f.add(2);
  std::unique_ptr<QMimeData> data(payload({{"CF_VEYRASCREENITEM", 64}}));
  // A null source is how Qt reports a drag from another application. The host hears nothing,
  // though the answer is still the move that no modifier gives.
  EXPECT_EQ(f.list->drop(data.get(), nullptr, Qt::NoModifier), Qt::MoveAction);
  EXPECT_TRUE(f.host.messages.isEmpty());
  EXPECT_EQ(f.calls("row 2 SetDropFocus").size(), 1);
}

TEST(ListDrop, RowsMarkTheGapTheyAskForAndClearItOnLeaving) {
  ListFixture f;
  f.add(5);
  // Carries the row's number and 1 for its upper side. The gap above row 3 is drawn by two rows:
  // row 2 at its lower edge and row 3 at its upper.
  f.send(msg::ShowDropFocus, 3, 1);
  EXPECT_EQ(f.rows[1]->markShown(), 1);
  EXPECT_EQ(f.rows[1]->markUpper(), 0);
  EXPECT_EQ(f.rows[2]->markShown(), 1);
  EXPECT_EQ(f.rows[2]->markUpper(), 1);
  EXPECT_EQ(f.calls("SetDropFocus 0 0").size(), 5);  // all cleared first
  f.send(msg::HideDropFocus, 3, 1);
  for (FakeRow* r : f.rows) EXPECT_EQ(r->markShown(), 0);
  f.send(msg::ShowDropFocus, 2, 1);
  EXPECT_EQ(f.rows[0]->markShown(), 1);
  // The gap above row 2 is also drawn by row 1, so hiding must clear that neighbour and not just
  // the row named.
  f.send(msg::HideDropFocus, 2, 1);
  EXPECT_EQ(f.rows[0]->markShown(), 0);
  f.list->SetVisibleDropFocus(0);
  long shown = 1;
  f.list->IsDropFocusVisible(&shown);
  EXPECT_EQ(shown, 0);
}

TEST(ListDrop, ADragHeldInTheTopZoneScrollsARowEveryHalfSecondUntilItLeavesBothZones) {
  ListFixture f;
  f.add(40);
  f.list->scroll(SB_THUMBTRACK, 700);
  const QPoint top = f.list->mapToGlobal(QPoint(50, 0));
  QCursor::setPos(top + QPoint(0, 3));
  f.send(msg::DragOverItem, 20);
  EXPECT_TRUE(f.list->autoScrollRunning());
  // The waits run against one timer: 560 passes its tick at 500, and 520 more makes 1080, past the
  // tick at 1000 but short of 1500. Each tick moves one row of 35, giving 665 and then 630.
  QTest::qWait(560);
  EXPECT_EQ(f.list->scrollState().pos, 700 - 35);
  // Into the bottom zone without passing the middle: still upwards.
  QCursor::setPos(top + QPoint(0, 141 - 3));
  f.send(msg::DragOverItem, 21);
  QTest::qWait(520);
  EXPECT_EQ(f.list->scrollState().pos, 700 - 70);
  // At 70 the pointer is more than ten pixels from both edges, which ends the scrolling; the last
  // wait shows that no further tick arrives.
  QCursor::setPos(top + QPoint(0, 70));
  f.send(msg::DragOverItem, 21);
  EXPECT_FALSE(f.list->autoScrollRunning());
  QTest::qWait(520);
  EXPECT_EQ(f.list->scrollState().pos, 700 - 70);
}

TEST(ListDrop, RevokingEndsEveryDropTarget) {
  ListFixture f;
  f.add(2);
  ASSERT_EQ(f.list->RevokeDragDrop(), S_OK);
  long on = 1;
  f.list->get_EnableDragDrop(&on);
  EXPECT_EQ(on, 0);
  EXPECT_FALSE(f.list->acceptDrops());
  for (FakeRow* r : f.rows) EXPECT_FALSE(r->acceptDrops());
  // Revoking is not final: the list can be made a drop target again.
  f.list->put_EnableDragDrop(1);
  EXPECT_TRUE(f.list->acceptDrops());
}

}  // namespace
}  // namespace list_drop_test
}  // namespace veyra::controls::harrowgate::test
