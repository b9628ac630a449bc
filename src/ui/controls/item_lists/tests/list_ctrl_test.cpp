// The list control with recording rows: what each row is told and when, the faults the list
// refuses, deferred deletion, scrolling, selection, keys, tear-down and the mouse leaving.
#include <QBuffer>
#include <QKeyEvent>
#include <QScrollBar>

#include "list_fixture.h"
#include "testsupport/error_record.h"

namespace veyra::controls::harrowgate::test {
namespace list_ctrl_test {
namespace {

using veyra::test::errorNumber;

// Covers both values of AddItem's second argument, and the numbers the list reports before
// anything has been clicked.
TEST(ListControl, AnAddedRowIsToldItsListParentCountSourceCellAndNumberThenPlaced) {
  ListFixture f;
  auto* row = new FakeRow(1, f.log);
  ASSERT_EQ(f.list->AddItem(row, 1), S_OK);
  // The order matters: the height is asked first, because a row of no height must be refused
  // before it is told anything, and the move comes last. The width 198 is the list's 200 less 2;
  // no scroll bar is taken off, since 35 fits within 141 - 2.
  EXPECT_EQ(*f.log, (QStringList{"row 1 GetHeight", "row 1 SetCustomInterface", "row 1 SetItemParent 202",
                                 "row 1 SetNrOfItems", "row 1 SetSrcID", "row 1 SetItemID 1", "row 1 GetHWND",
                                 "row 1 GetDropTarget", "row 1 MoveItem -1 0 198 35"}));
  EXPECT_EQ(row->parentWidget(), f.list->canvas());
  EXPECT_TRUE(row->acceptDrops());
  auto* unregistered = new FakeRow(2, f.log);
  f.list->AddItem(unregistered, 0);
  // AddItem's second argument decides whether the row takes drops: 1 did so above, 0 here does
  // not.
  EXPECT_FALSE(unregistered->acceptDrops());
  long n = 0, sel = 0;
  f.list->GetNrOfItems(&n);
  f.list->GetCurSel(&sel);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(sel, 1);
  EXPECT_EQ(f.list->dragSourceCell(), -1);
}

TEST(ListControl, TheLastAddedRowsHeightServesEveryRow) {
  ListFixture f;
  f.add(1, 35);
  f.list->AddItem(new FakeRow(2, f.log, 20), 1);
  EXPECT_EQ(f.list->rowHeight(), 20);
  // Row 1 was placed at height 35 when it was added. Adding row 2 lays the whole list out again at
  // 20, so row 1 is moved too and row 2 starts at 20.
  EXPECT_TRUE(f.calls("MoveItem").contains("row 1 MoveItem -1 0 198 20"));
  EXPECT_TRUE(f.calls("MoveItem").contains("row 2 MoveItem -1 20 198 20"));
}

// The visibility test divides by the row height: a row of no height is refused whole.
TEST(ListControl, ARowOfNoHeightIsRefusedAndTheListStaysAsItWas) {
  for (int height : {0, -4}) {
    ListFixture f;
    f.add(2);
    // The row can live on the stack because a refused row is not taken over: its parent stays null
    // and the list will not delete it.
    FakeRow row(9, f.log, height);
    EXPECT_EQ(f.list->AddItem(&row, 1), E_INVALIDARG);
    EXPECT_EQ(errorNumber(f.list->identity()), 8);
    EXPECT_EQ(f.list->AddItemAt(&row, 0, 1), E_INVALIDARG);
    long n = 0;
    f.list->GetNrOfItems(&n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(f.list->rowHeight(), 35);
    // One GetHeight for each of the two refused calls and nothing after it: both ways in ask the
    // height before they touch the rows.
    EXPECT_EQ(f.calls("row 9"), (QStringList{"row 9 GetHeight", "row 9 GetHeight"}));
    EXPECT_EQ(row.parentWidget(), nullptr);
  }
}

TEST(ListControl, PositionsPastTheRowsAreRefusedAndInsertingAtTheTopRenumbers) {
  ListFixture f;
  f.add(3);
  // Starts non-null, so the null below shows that a failed GetItem clears it. Positions count from
  // 0, so three rows end at 2.
  IScrollContainerItem* out = f.rows[0];
  EXPECT_EQ(f.list->GetItem(3, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(errorNumber(f.list->identity()), 5);
  FakeRow extra(9, f.log);
  EXPECT_EQ(f.list->AddItemAt(&extra, 4, 1), E_INVALIDARG);
  // The position is checked before the height is asked, so the refused row hears nothing at all.
  EXPECT_TRUE(f.calls("row 9").isEmpty());
  EXPECT_EQ(f.list->AddItems(nullptr, 0), S_OK);
  EXPECT_EQ(f.list->DeleteItems(nullptr), S_OK);

  auto* top = new FakeRow(4, f.log);
  ASSERT_EQ(f.list->AddItemAt(top, 0, 1), S_OK);
  // id() is the number the list gives, counted from 1, not the label in the log: the row labelled
  // 4 gets number 1 and the old rows 1 to 3 become 2 to 4.
  EXPECT_EQ(f.rows[0]->id(), 2u);
  EXPECT_EQ(f.rows[2]->id(), 4u);
  EXPECT_EQ(top->id(), 1u);
  EXPECT_EQ(top->geometry().top(), 0);
  EXPECT_EQ(f.rows[0]->geometry().top(), 35);
  ASSERT_EQ(f.list->GetItem(0, &out), S_OK);
  EXPECT_EQ(out, top);
}

TEST(ListControl, DeletingARowKillsItRenumbersTheRestAndLetsTheKeptSourceGo) {
  ListFixture f;
  f.add(3);
  f.list->SetSrcItem(f.rows[1]);
  QPointer<FakeRow> gone = f.rows[1];
  // DeleteItem counts from 0, so 1 takes the row labelled 2. The widget goes by deferred deletion,
  // which settle() delivers, so its pointer is checked only after that.
  ASSERT_EQ(f.list->DeleteItem(1), S_OK);
  EXPECT_EQ(f.calls("row 2").mid(0, 3),
            (QStringList{"row 2 GetDropTarget", "row 2 ReleaseAllComPointer", "row 2 KillItem"}));
  EXPECT_EQ(f.rows[2]->id(), 2u);
  // Starts at another row, so the null can only have been written by the list, whose kept source
  // was the deleted row.
  IScrollContainerItem* src = f.rows[0];
  f.list->GetSrcItem(&src);
  EXPECT_EQ(src, nullptr);
  EXPECT_EQ(f.list->DeleteItem(7), S_OK);  // no row there: nothing
  ListFixture::settle();
  EXPECT_TRUE(gone.isNull());
}

TEST(ListControl, MarkedRowsAreDeletedLastFirstAndAStalePostedDeletionIsSkipped) {
  ListFixture f;
  f.add(5);
  f.rows[1]->setMarked(true);
  f.rows[3]->setMarked(true);
  // Places 1 and 3 are marked and 3 goes first: removing 1 first would move the other marked row
  // to 2, and its posted place would miss it.
  ASSERT_EQ(f.list->DeleteAllMarkedItems(), S_OK);
  ListFixture::settle();
  EXPECT_EQ(f.take(), (QStringList{"remove 3", "remove 1"}));
  long n = 0;
  f.list->GetNrOfItems(&n);
  EXPECT_EQ(n, 3);

  // Twice before the posted deletions run: the second finds no marked row at its place.
  f.rows[4]->setMarked(true);  // now at position 2
  f.list->DeleteAllMarkedItems();
  f.list->DeleteAllMarkedItems();
  ListFixture::settle();
  EXPECT_EQ(f.take(), QStringList{"remove 2"});

  // The host deletes above the marked row meanwhile: the posted place holds no marked row.
  f.rows[2]->setMarked(true);  // position 1
  // The row is posted as place 1, then deleting place 0 moves it to 0. Place 1 is now past the
  // end, so the marked row survives. The direct DeleteItem raises no remove event, hence the empty
  // list.
  f.list->DeleteAllMarkedItems();
  f.list->DeleteItem(0);
  ListFixture::settle();
  EXPECT_TRUE(f.take().isEmpty());
  f.list->GetNrOfItems(&n);
  EXPECT_EQ(n, 1);
}

TEST(ListControl, ScrollingMovesTheCanvasOnTrackingOnlyAndScrollToTopEndsAtOne) {
  ListFixture f;
  f.add(40);
  // Adding shows the last page: 1400 pixels of rows less a page of 141, plus 1 because positions
  // start at 1, makes 1260.
  const int last = 40 * 35 - 141 + 1;
  EXPECT_EQ(f.list->scrollState().pos, last);
  EXPECT_FALSE(f.list->scrollBar()->isHidden());
  f.list->scroll(SB_THUMBPOSITION, 100);
  EXPECT_EQ(f.list->scrollState().pos, last);
  f.list->scroll(SB_THUMBTRACK, 100);
  EXPECT_EQ(f.list->scrollState().pos, 100);
  EXPECT_EQ(f.list->canvas()->y(), -100);
  // A line is one row, 100 - 35 = 65; a page is the control's full height of 141.
  f.list->scroll(SB_LINEUP);
  EXPECT_EQ(f.list->scrollState().pos, 65);
  f.list->scroll(SB_PAGEDOWN);
  EXPECT_EQ(f.list->scrollState().pos, 65 + 141);
  f.send(harrowgate_msg::ScrollToItem, 10, 1);
  // ScrollToItem counts from 1, so row 10 starts below nine rows, at 315.
  EXPECT_EQ(f.list->scrollState().pos, 9 * 35);
  ASSERT_EQ(f.list->ScrollToTop(), S_OK);
  EXPECT_EQ(f.list->scrollState().pos, 1);
  EXPECT_EQ(f.list->canvas()->y(), -1);
}

TEST(ListControl, RowsThatFitIgnoreScrollCodes) {
  ListFixture f;
  // Three rows take 105 of the 139 pixels that fit without a bar, so there is no range to scroll
  // in.
  f.add(3);
  const int canvasTop = f.list->canvas()->y();
  f.list->scroll(SB_LINEDOWN);
  f.list->ScrollToTop();
  f.send(harrowgate_msg::ScrollToItem, 3);
  EXPECT_EQ(f.list->canvas()->y(), canvasTop);
  EXPECT_TRUE(f.list->scrollBar()->isHidden());
}

TEST(ListControl, AClickSelectsAndScrollsOnlyWithAutoScroll) {
  ListFixture f;
  f.add(40);
  const int last = f.list->scrollState().pos;
  f.send(harrowgate_msg::ItemClicked, 1, MK_LBUTTON);
  // Row 1 lies far above the last page, yet the click leaves the position alone while auto scroll
  // is off.
  EXPECT_EQ(f.list->scrollState().pos, last);
  EXPECT_EQ(f.take(), QStringList{"clicked 1"});
  long sel = 0;
  f.list->GetCurSel(&sel);
  EXPECT_EQ(sel, 1);
  f.list->put_EnableAutoScroll(1);
  f.send(harrowgate_msg::ItemClicked, 3, MK_LBUTTON);
  // Row 3 ends at 105, well above the old position of 1260, so it is wholly hidden and goes to the
  // top: (3 - 1) * 35 = 70.
  EXPECT_EQ(f.list->scrollState().pos, 70);
  f.send(harrowgate_msg::ItemContextMenu, 4);
  EXPECT_EQ(f.take(), (QStringList{"clicked 3", "menu 4"}));
}

TEST(ListControl, ARowsLeftClickFromTheMouseReachesTheListWithItsNumber) {
  ListFixture f;
  f.add(3);
  // A mouse click on the row widget instead of a message sent to the list: the row supplies its
  // own number, which the list also keeps as the drag source.
  QTest::mouseClick(f.rows[1], Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
  EXPECT_EQ(f.take(), QStringList{"clicked 2"});
  EXPECT_EQ(f.list->dragSourceCell(), 2);
}

// A key reaches the rows once, on its shortcut override; its press is then swallowed unoffered.
TEST(ListControl, KeysAreOfferedToTheRowsInOrderUntilOneTakesIt) {
  ListFixture f;
  f.add(3);
  f.rows[1]->setOwnKey(Qt::Key_F2);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  // Sent to the third row, but the offer starts at the first; the second takes F2, so the third is
  // not asked.
  QCoreApplication::sendEvent(f.rows[2], &press);
  const QString key = QString::number(int(Qt::Key_F2));
  EXPECT_EQ(f.calls("PreTranslate"), (QStringList{"row 1 PreTranslateMessageItem override " + key,
                                                  "row 2 PreTranslateMessageItem override " + key}));
  EXPECT_TRUE(press.isAccepted());
  f.log->clear();
  QKeyEvent other(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QCoreApplication::sendEvent(f.rows[0], &other);
  EXPECT_EQ(f.calls("PreTranslate").size(), 6);  // override and press, to each row: nobody takes it
}

TEST(ListControl, ListWideSettingsReachEveryRowAndStopAtTheFirstThatFails) {
  ListFixture f;
  f.add(3);
  // The walk ends at row 2, so row 3 is not told. Row 1 is not set back, and the list's own getter
  // answers 1 in spite of the failure.
  f.rows[1]->failNext("SetEnableItem");
  EXPECT_EQ(f.list->SetEnableControl(1), E_FAIL);
  EXPECT_EQ(f.calls("SetEnableItem"), (QStringList{"row 1 SetEnableItem 1", "row 2 SetEnableItem 1"}));
  long enable = 0;
  f.list->GetEnableControl(&enable);
  EXPECT_EQ(enable, 1);
  ASSERT_EQ(f.list->LockControl(1), S_OK);
  ASSERT_EQ(f.list->SetAddDisplayMode(2), S_OK);
  EXPECT_EQ(f.calls("LockItem").size(), 3);
  EXPECT_EQ(f.calls("SetAddDisplayMode 2").size(), 3);
}

TEST(ListControl, EndingTheListKillsEveryRowOnceAndDeletesThemLater) {
  auto* f = new ListFixture;
  f->add(3);
  // Guarded pointers are copied before the list ends, because the fixture's plain ones dangle once
  // the rows are deleted.
  std::vector<QPointer<FakeRow>> rows(f->rows.begin(), f->rows.end());
  const ItemLog log = f->log;
  delete f->list;
  EXPECT_EQ(log->filter("KillItem").size(), 3);
  EXPECT_EQ(log->filter("row 1 ReleaseAllComPointer").size(), 3);  // revoke, tear-down, delete
  delete f;
  ListFixture::settle();
  for (const auto& r : rows) EXPECT_TRUE(r.isNull());
}

TEST(ListControl, TheSavedSetUpComesBack) {
  ListFixture f;
  f.list->put_Frame3D(0);
  f.list->put_DragDrop(1);
  f.list->put_MultiSelect(1);
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  ASSERT_EQ(f.list->saveProperties(out), S_OK);
  ListFixture g;
  QDataStream in(bytes);
  ASSERT_EQ(g.list->loadProperties(in), S_OK);
  // Each value starts opposite to the saved one, so a getter that wrote nothing would fail the
  // checks.
  long frame = 1, drag = 0, multi = 0;
  g.list->get_Frame3D(&frame);
  g.list->get_DragDrop(&drag);
  g.list->get_MultiSelect(&multi);
  EXPECT_EQ(frame, 0);
  EXPECT_EQ(drag, 1);
  EXPECT_EQ(multi, 1);
  QDataStream shortIn(bytes.left(10));
  EXPECT_EQ(g.list->loadProperties(shortIn), E_FAIL);
}

TEST(ListControl, ThePointerMovingFromTheListsGroundOntoARowLeavesIt) {
  ListFixture f;
  f.add(2);
  // Two rows fill 70 pixels, so y 120 and 110 are both ground. The cursor is placed as well as the
  // event sent: the event starts the watch, while leaving is judged by where the cursor really is.
  const QPoint ground = f.list->mapToGlobal(QPoint(100, 120));  // below the rows
  QCursor::setPos(ground);
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 110), f.list->viewport()->mapToGlobal(QPointF(100, 110)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(f.list->viewport(), &move);
  QTest::qWait(250);
  EXPECT_TRUE(f.take().isEmpty());
  QCursor::setPos(f.rows[0]->mapToGlobal(QPoint(20, 10)));
  QTest::qWait(250);
  // The row lies inside the list's rectangle but still counts as outside its ground, so exactly
  // one leave comes.
  EXPECT_EQ(f.take(), QStringList{"leave"});
}

}  // namespace
}  // namespace list_ctrl_test
}  // namespace veyra::controls::harrowgate::test
