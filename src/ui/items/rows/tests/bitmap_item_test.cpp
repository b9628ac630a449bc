// The bitmap row on a real test design: its element laid out inside the frame (again after a
// move), the element's clicks told unless locked or busy, its drag record, and drops taken
// only from another list.
#include <QTemporaryDir>
#include <vector>

#include "design_rows_fixture.h"
#include "framework/interfaces/bitmap_ctl.h"
#include "testsupport/test_design.h"
#include "ui/controls/bitmap_tile/bitmap_tile.h"
#include "ui/items/rows/bitmap_item.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::items::test {
namespace bitmap_item_test {
namespace {

// Rows are created with the fixture's dialog as their notify window, so whatever a row tells ends
// up in dialog.messages as "number first second". The 40 handed to adopt repeats the height the
// row is created with, which the expected rectangles below rely on.
class BitmapRows : public DesignRowsTest {
 protected:
  BitmapRows() : DesignRowsTest("bitmaps.vey") {}
  CBitmapItem* bitmap(int nr) { return adopt<CBitmapItem>(CreateBitmapItem(40, &dialog, design.Get(), nr, 0), 40); }
};

TEST_F(BitmapRows, TheElementFillsTheFrameAndIsLaidOutAgainAfterAMove) {
  CBitmapItem* row = bitmap(7);
  EXPECT_EQ(row->objectName(), QStringLiteral("100"));
  EXPECT_EQ(row->itemKind(), drag::ItemKind_Bitmap);
  void* out = nullptr;
  ASSERT_EQ(rows.back()->QueryInterface(iid_of<IBitmapCtl>(), &out), S_OK);
  // The cast is needed for the comparison: a class with several interface bases has a different
  // address for each, and QueryInterface answers with that of the IBitmapCtl part.
  EXPECT_EQ(out, static_cast<IBitmapCtl*>(row->element()));
  ASSERT_EQ(rows.back()->QueryInterface(iid_of<ICustomBitmapCtl>(), &out), S_OK);
  ASSERT_EQ(rows.back()->QueryInterface(iid_of<IBitmapItem>(), &out), S_OK);
  unsigned short nr = 0;
  row->element()->get_BitmapNr(&nr);
  EXPECT_EQ(nr, 7);
  EXPECT_EQ(row->element()->overview().size(), QSize(40, 40)) << "a square of the row's height";
  show();
  (void)row->grab();
  // The element keeps 2 pixels free on each side: 40 - 4 = 36 high here, and 200 - 4 = 196 wide
  // after the move below.
  EXPECT_EQ(row->element()->geometry(), QRect(2, 2, 296, 36));
  row->MoveItem(0, 0, 200, 40);
  // A move only marks the layout as stale. The grab that follows paints the row at once, without
  // the event loop, and by then the element has its new rectangle.
  EXPECT_FALSE(row->laidOut());
  (void)row->grab();
  EXPECT_EQ(row->element()->geometry(), QRect(2, 2, 196, 36));
  row->SetBitmapNr(9);
  row->element()->get_BitmapNr(&nr);
  EXPECT_EQ(nr, 9);
}

TEST_F(BitmapRows, ClicksAreToldButNothingWhileLockedOrBusy) {
  CBitmapItem* row = bitmap(7);
  row->element()->focusChanged().fire(1, 7);
  row->element()->rButtonClicked().fire(7);
  row->element()->lButtonDoubleClicked().fire(7);
  // This press goes to the row itself, not to its element, so 1562 arrives with 1 where the
  // element's click gave the bitmap number 7.
  press(row, {1, 1}, Qt::RightButton);
  EXPECT_EQ(take(dialog.messages), (QStringList{"1564 1 7", "1562 7 0", "1556 7 0", "1562 1 0"}));
  // The display mode holds back the two clicks but not the focus change, while the lock further
  // down silences all three and the row's own right click.
  row->SetAddDisplayMode(1);
  row->element()->rButtonClicked().fire(7);
  row->element()->lButtonDoubleClicked().fire(7);
  row->element()->focusChanged().fire(0, 7);
  EXPECT_EQ(take(dialog.messages), QStringList{"1564 0 7"}) << "focus changes still told";
  row->SetAddDisplayMode(0);
  row->LockItem(1);
  row->element()->focusChanged().fire(1, 7);
  row->element()->rButtonClicked().fire(7);
  row->element()->lButtonDoubleClicked().fire(7);
  press(row, {1, 1}, Qt::RightButton);
  drag::BitmapItemRecord other;
  // A list number other than the row's own, so the refusal cannot come from the rule against drops
  // from the same list.
  other.list = 12345;
  std::unique_ptr<QMimeData> data(recordData(drag::kBitmapItem, other));
  EXPECT_EQ(row->drop(data.get(), &host, {5, 5}, {}), Qt::IgnoreAction);
  EXPECT_TRUE(dialog.messages.isEmpty());
}

TEST_F(BitmapRows, ItDragsItsRecordAndTakesBitmapsOfOtherListsOnly) {
  CBitmapItem* row = bitmap(7);
  row->SetName(QString(300, QLatin1Char('n')));
  QString name;
  row->GetName(&name);
  EXPECT_EQ(name.size(), 300);
  press(row, {100, 10});
  moveHeld(row, {130, 10});
  ASSERT_EQ(caught.count, 1);
  drag::BitmapItemRecord r;
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kBitmapItem));
  // The size is asserted first because memcpy would otherwise read past a shorter payload.
  ASSERT_EQ(b.size(), qsizetype(sizeof r));
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Bitmap);
  EXPECT_EQ(r.bitmapNumber, 7);
  EXPECT_EQ(r.list, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(list)));
  EXPECT_EQ(r.design, drag::objectId(design.Get()));
  // The string constructor stops at the first zero, so a length of 260 from a name of 300 proves
  // both the cut and the terminator after it.
  EXPECT_EQ(std::u16string(r.name).size(), 260u) << "cut to fit, terminated";
  // From this list: nothing told; from another: the record and the row's drop information.
  std::vector<int> kinds;
  // Only the kind is copied out, during the call itself, so the test does not depend on how long
  // the pointed-to notice lives.
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number == item_msg::ItemDropped) kinds.push_back(reinterpret_cast<const _ListDropNotify*>(l)->kind);
  };
  std::unique_ptr<QMimeData> same(recordData(drag::kBitmapItem, r));
  row->drop(same.get(), &host, {5, 5}, {});
  EXPECT_TRUE(kinds.empty());
  // Nothing but the list changes between the two drops, so it alone decides that the second one is
  // told.
  r.list = 12345;
  std::unique_ptr<QMimeData> other(recordData(drag::kBitmapItem, r));
  EXPECT_EQ(row->drop(other.get(), &host, {5, 5}, Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(kinds, std::vector<int>{drag::ItemKind_Bitmap});
}

}  // namespace
}  // namespace bitmap_item_test
}  // namespace veyra::items::test
