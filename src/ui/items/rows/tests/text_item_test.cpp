// The text row: what a press tells (and what a disabled or locked row keeps to itself), the
// selection frame, the tooltip, its drag record and the end of hovering.
#include <QCursor>

#include "item_fixture.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/text_item.h"

namespace veyra::items::test {
namespace text_item_test {
namespace {

namespace tmsg = text_msg;

// A plain struct rather than a GoogleTest fixture, so each test makes its own f and reaches the
// helpers through it. The package number 2 comes back as the last number of the press and release
// messages.
struct TextRows : ItemFixture {
  CTextItem* make(int owner = 9, int package = 2, unsigned char option = 0) {
    auto* row = static_cast<CTextItem*>(CreateTextItem(25, &dialog, owner, package, nullptr, option));
    list->adopt(row, QRect(0, 30, 160, 25));
    return row;
  }
};

// The dialog hears of each step in order: left press 1574, release 1577, right press 1575, double
// click 1576.
TEST(TextItem, APressSelectsAndTellsTheDialogButNotTheList) {
  TextRows f;
  CTextItem* row = f.make();
  f.press(row, {10, 10});
  f.release(row, {10, 10});
  f.press(row, {10, 10}, Qt::RightButton);
  f.mouse(row, QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(f.dialog.messages, (QStringList{"1574 1 0", "1577 1 2", "1575 1 2", "1576 0 0"}));
  EXPECT_EQ(f.list->messages, QStringList{"1656 1 1"}) << "only the double click reaches the list";
  EXPECT_EQ(f.list->srcId, -1);
  long selected = 0;
  row->GetSelected(&selected);
  EXPECT_EQ(selected, 1);
}

// Disabling silences the release too, while the lock holds back only the two presses. The row is
// enabled again before it is locked, so the two states are not mixed.
TEST(TextItem, ADisabledRowIsSilentALockedOneStillTellsTheRelease) {
  TextRows f;
  CTextItem* row = f.make();
  row->SetEnableItem(0);
  f.press(row, {10, 10});
  f.release(row, {10, 10});
  EXPECT_TRUE(f.dialog.messages.isEmpty());
  row->SetEnableItem(1);
  row->LockItem(1);
  f.press(row, {10, 10});
  f.press(row, {10, 10}, Qt::RightButton);
  f.release(row, {10, 10});
  EXPECT_EQ(f.dialog.messages, QStringList{"1577 1 2"});
  // Starts at 1 so that the 0 must come from the row: no press in either state has selected it.
  long selected = 1;
  row->GetSelected(&selected);
  EXPECT_EQ(selected, 0);
}

TEST(TextItem, TheFrameNeedsBothFlags) {
  TextRows f;
  CTextItem* row = f.make();
  f.show();
  // Paints the row anew at each call and looks at one pixel on the frame's line, so it shows the
  // flags as they are at that moment.
  auto framed = [&] { return row->grab().toImage().pixelColor(60, 4) == QColor(Qt::black); };
  f.press(row, {10, 10});
  EXPECT_FALSE(framed()) << "a press sets the selection, not the frame";
  row->SetFrame(1);
  EXPECT_TRUE(framed());
  row->SetSelected(0);
  EXPECT_FALSE(framed());
}

TEST(TextItem, TheToolTipIsTheLastOneSetUntilTheRelease) {
  TextRows f;
  CTextItem* row = f.make();
  row->SetToolTip(QStringLiteral("first"));
  row->SetToolTip(QStringLiteral("second"));
  EXPECT_EQ(row->toolTip(), QStringLiteral("second"));
  // The release drops the tooltip, and a text set afterwards is ignored.
  row->ReleaseAllComPointer();
  row->SetToolTip(QStringLiteral("third"));
  EXPECT_TRUE(row->toolTip().isEmpty());
}

TEST(TextItem, TheDragCarriesTheDragTextNeverTheShownOne) {
  TextRows f;
  CTextItem* row = f.make(-4, 3);
  row->SetText(QStringLiteral("shown"));
  auto dragged = [&] {
    f.press(row, {10, 10});
    f.moveHeld(row, {40, 10});
    f.release(row, {40, 10});
    drag::TextItemRecord r;
    const QByteArray b = f.caught.payloads.value(drag::mimeType(drag::kTextItem));
    EXPECT_EQ(b.size(), qsizetype(sizeof r));
    // The size check above does not stop the lambda, so the copy takes the smaller of the two
    // sizes and cannot read past a short or missing payload.
    std::memcpy(&r, b.constData(), std::min<std::size_t>(sizeof r, std::size_t(b.size())));
    return r;
  };
  drag::TextItemRecord r = dragged();
  EXPECT_EQ(r.kind, drag::ItemKind_Text);
  EXPECT_EQ(r.list, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(f.list)));
  EXPECT_EQ(r.itemId, 1u);
  EXPECT_EQ(r.ownerValue, -4);
  EXPECT_EQ(r.packageNumber, 3);
  // Only the shown text has been set so far, so the drag must carry an empty one.
  EXPECT_EQ(drag::readText(r.text), QString());
  row->SetDragText(QString(300, u'p'));
  // The record has room for 259 characters; of the 300 set here the last 41 are cut off in the
  // drag only.
  EXPECT_EQ(drag::readText(dragged().text), QString(259, u'p'));
  QString back;
  row->GetDragText(&back);
  EXPECT_EQ(back.size(), 300) << "the row keeps the whole text";
  EXPECT_EQ(row->GetDragText(nullptr), S_OK);
}

TEST(TextItem, OnlyItsOwnInterfaceIsAnswered) {
  TextRows f;
  CTextItem* row = f.make();
  // Starts as a non-null value, so the nullptr found below shows that a refused query clears the
  // pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(static_cast<ITextItem*>(row)->QueryInterface(iid_of<IUnknown>(), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(row->QueryInterface(iid_of<IScrollContainerItem>(), &out), E_NOINTERFACE);
  EXPECT_EQ(row->QueryInterface(iid_of<ITextItem>(), &out), S_OK);
}

TEST(TextItem, LeavingAfterAHoverTellsTheDialog) {
  TextRows f;
  CTextItem* row = f.make();
  f.show();
  f.mouse(row, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
  // Puts the real cursor well outside the 160 by 25 row, so that its position agrees with the
  // leave event sent next. The move before it begins the hover, without which leaving tells
  // nothing.
  QCursor::setPos(row->mapToGlobal(QPoint(500, 500)));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(row, &leave);
  EXPECT_EQ(f.dialog.messages, QStringList{"512 0 0"});
  QCoreApplication::sendEvent(row, &leave);
  EXPECT_EQ(f.dialog.messages.size(), 1) << "once per hover";
}

}  // namespace
}  // namespace text_item_test
}  // namespace veyra::items::test
