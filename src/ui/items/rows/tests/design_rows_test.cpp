// The rows of a design's colorways and masks on a real test design: the thumbnail from the
// colorway's overview, what clicks tell in each mode, the mask row's layout and hosted
// controls, the interfaces they answer and their drag records.
#include <QTemporaryDir>
#include <vector>

#include "design_rows_fixture.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/mask_ctl.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/overview.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"
#include "ui/controls/mask_tile/mask_tile.h"
#include "ui/controls/mask_tile/sub_mask_popup.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"
#include "ui/items/rows/colorway_item.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/mask_item.h"
#include "ui/items/rows/picture_item.h"

namespace veyra::items::test {
namespace design_rows_test {
namespace {

// Runs colorway, picture and mask rows against one freshly built design per test. Input arrives in
// three ways: mouse events sent to the row, events fired on its hosted controls, and real window
// input where the route through a child control matters. What the rows tell is taken from the
// dialog's recorded messages, and take() empties that record so the next step starts clean. Rows
// go through adopt(), which also notes them for release before the design is destroyed.
class DesignRows : public DesignRowsTest {
 protected:
  DesignRows() : DesignRowsTest("rows.vey") {}
  CColorwayItem* colorway(unsigned short n) {
    return adopt<CColorwayItem>(CreateColorwayItem(64, &dialog, design.Get(), n, 0), 64);
  }
  CPictureItem* picture(bool edit) {
    return adopt<CPictureItem>(CreatePictureItem(35, &dialog, 3, 0, design.Get(), 0, edit), 35);
  }
  // The 5 is the model number found again in the drag record, n the number of the mask in the
  // design.
  CMaskItem* mask(short n) { return adopt<CMaskItem>(CreateMaskItem(70, &dialog, 5, 0, design.Get(), n, 0), 70); }
};

// Asks the design for the same overview the row should have used and compares the two pixel by
// pixel.
TEST_F(DesignRows, TheThumbnailIsTheColorwaysOverviewOverWhite) {
  CColorwayItem* row = colorway(1);
  ComPtr<IOverview> overview;
  ASSERT_EQ(design->GetOverview(overview.ReleaseAndGetAddressOf()), S_OK);
  unsigned int* picture = nullptr;
  const HRESULT hr = overview->GetColorwayOverview(design.Get(), 1, kThumbnailSide, &picture);
  ComPtr<IQVError> why;
  _QVComError record{};
  // Details of a failure are fetched just for the assertion's text; the record stays empty when
  // the call succeeds.
  if (FAILED(hr) && SUCCEEDED(queryInterface(overview.Get(), why.ReleaseAndGetAddressOf())) && why)
    why->GetAllInfo(&record);
  ASSERT_EQ(hr, S_OK) << record.inErrNumber << " " << record.szSourceFileName << ":" << record.inSourceLineNumber;
  ASSERT_TRUE(picture);
  // At full opacity with the source's alpha ignored the picture covers the white; the square's
  // first row is the design's bottom line, the thumbnail's its top.
  int differing = 0;
  for (int y = 0; y < kThumbnailSide; ++y)
    for (int x = 0; x < kThumbnailSide; ++x)
      differing += (row->thumbnail().pixel(x, y) & 0xFFFFFF) !=
                   (picture[(kThumbnailSide - 1 - y) * kThumbnailSide + x] & 0xFFFFFF);
  // The picture was allocated by the call and is freed here, once the comparison has finished with
  // it.
  CoTaskMemFree(picture);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(row->name(), QStringLiteral("Été & Nuit"));
  EXPECT_TRUE(shownErrors().empty());
}

// The name and the kitchen key's three lines (10 pixels apart) in bands of their own: in the
// program's font the three lines ran into one another.
TEST_F(DesignRows, TheColorwayRowsNameAndKitchenLinesDoNotOverlap) {
  auto* row = adopt<CColorwayItem>(CreateColorwayItem(60, &dialog, design.Get(), 1, 0), 60);
  const QImage image = row->grab().toImage();
  ASSERT_EQ(image.height(), 60);
  std::vector<int> bands;  // the first row of each run of rows holding text
  bool inked = false;
  // A band begins where a line with dark pixels follows one without. Text lines that touch would
  // merge into one band and bring the count below four. The search starts to the right of the
  // thumbnail, whose own dark pixels would otherwise join the bands.
  for (int y = 2; y < 58; ++y) {
    bool ink = false;
    for (int x = kThumbnailSide + 5; x < image.width() - 4 && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    if (ink && !inked) bands.push_back(y);
    inked = ink;
  }
  EXPECT_EQ(bands.size(), 4u) << "the name and three lines";
}

// The place of the press matters: on the name it tells 1504, on the thumbnail nothing, while a
// double click on the thumbnail tells 1505. The 2 is the colorway's number.
TEST_F(DesignRows, AColorwayRowTellsNameClicksThumbnailDoubleClicksAndRightClicks) {
  CColorwayItem* row = colorway(2);
  press(row, {100, 10});
  release(row, {100, 10});
  press(row, {20, 10});  // the thumbnail
  release(row, {20, 10});
  mouse(row, QEvent::MouseButtonDblClick, {20, 10}, Qt::LeftButton, Qt::LeftButton);
  press(row, {100, 10}, Qt::RightButton);
  EXPECT_EQ(take(dialog.messages), (QStringList{"1504 1 2", "1505 1 2", "1506 1 2"}));
  // Add-display mode: the press still tells, double and right clicks do not.
  row->SetAddDisplayMode(1);
  press(row, {100, 10});
  mouse(row, QEvent::MouseButtonDblClick, {100, 10}, Qt::LeftButton, Qt::LeftButton);
  press(row, {100, 10}, Qt::RightButton);
  EXPECT_EQ(take(dialog.messages), QStringList{"1504 1 2"});
  // Locked or disabled: nothing, and no drop is told.
  row->SetAddDisplayMode(0);
  row->LockItem(1);
  press(row, {100, 10});
  drag::ColorwayItemRecord r;
  std::unique_ptr<QMimeData> data(recordData(drag::kColorwayItem, r));
  EXPECT_EQ(row->drop(data.get(), &host, {5, 5}, {}), Qt::IgnoreAction);
  // The row is unlocked before it is disabled, so that each state has to silence the row by
  // itself. The message list is checked once for both.
  row->LockItem(0);
  row->SetEnableItem(0);
  press(row, {100, 10});
  EXPECT_TRUE(dialog.messages.isEmpty());
}

TEST_F(DesignRows, AColorwayRowAnswersOnlyItsInterfaceAndCarriesItsColorway) {
  CColorwayItem* row = colorway(2);
  void* out = nullptr;
  // The row is held through this very interface and yet does not answer for it; a caller has to
  // ask for the specific one.
  EXPECT_EQ(rows.back()->QueryInterface(iid_of<IScrollContainerItem>(), &out), E_NOINTERFACE);
  EXPECT_EQ(rows.back()->QueryInterface(iid_of<IColorwayItem>(), &out), S_OK);
  int height = 0;
  rows.back()->GetHeight(&height);
  EXPECT_EQ(height, 64);
  EXPECT_EQ(row->objectName(), QStringLiteral("100"));
  press(row, {100, 10});
  moveHeld(row, {130, 10});
  drag::ColorwayItemRecord r;
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kColorwayItem));
  ASSERT_EQ(b.size(), qsizetype(sizeof r));
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Colorway);
  EXPECT_EQ(r.colorwayNumber, 2);
  EXPECT_EQ(r.design, drag::objectId(design.Get()));
  EXPECT_EQ(caught.allowed, Qt::CopyAction | Qt::MoveAction);
  // A colorway dropped on it goes to the dialog with the row's kind and the half.
  _ListDropNotify seen;
  // The notification is copied while the hook runs, as the address is only taken to be good during
  // the call.
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number == item_msg::ItemDropped) seen = *reinterpret_cast<const _ListDropNotify*>(l);
  };
  // The record caught from the drag is dropped back as it is. At y = 40 in a row 64 pixels high
  // the drop falls in the lower half.
  std::unique_ptr<QMimeData> data(recordData(drag::kColorwayItem, r));
  row->drop(data.get(), &host, {5, 40}, {});
  EXPECT_EQ(seen.kind, drag::ItemKind_Colorway);
  EXPECT_EQ(seen.upperHalf, 0);
}

TEST_F(DesignRows, WithoutADesignTheColorwayRowFailsToLoad) {
  // Making the row does not throw; it yields a row that keeps its error number, shows it once and
  // fails again on Update().
  auto* row = adopt<CColorwayItem>(CreateColorwayItem(64, &dialog, nullptr, 0, 0), 64);
  EXPECT_EQ(shownErrors(), std::vector<int>{4551}) << "shown once, when the row is made";
  EXPECT_EQ(row->Update(), E_FAIL);
  int number = 0;
  row->GetError(&number);
  EXPECT_EQ(number, 4551);
}

// The element fills what the toggles leave: 300 - 46 - 2 = 252 wide and 70 - 4 = 66 high. After
// the resize to 200 the width is 200 - 46 - 2 = 152. Layout happens while painting, so the row is
// grabbed before its geometry is read.
TEST_F(DesignRows, TheMaskRowLaysOutItsControlsAndLoadsTheMask) {
  CMaskItem* row = mask(0);
  show();
  (void)row->grab();
  EXPECT_EQ(row->editToggle()->geometry(), QRect(2, 25, 20, 20));
  EXPECT_EQ(row->mainToggle()->geometry(), QRect(24, 25, 22, 20));
  EXPECT_EQ(row->element()->geometry(), QRect(46, 2, 252, 66));
  ComPtr<IMaskInfo> info;
  design->GetMaskInfo(info.ReleaseAndGetAddressOf());
  QString name, shown;
  info->GetName(0, &name);
  row->element()->get_MaskName(&shown);
  EXPECT_EQ(shown, name);
  // Resized, the controls are laid out again at the next paint.
  row->MoveItem(0, 0, 200, 70);
  (void)row->grab();
  EXPECT_EQ(row->element()->geometry(), QRect(46, 2, 152, 66));
  QRect global;
  // The toggle's rectangle is given in screen coordinates, unlike the geometry checked above.
  row->GetMainToggleRect(&global);
  EXPECT_EQ(global, QRect(row->mapToGlobal(QPoint(24, 25)), QSize(22, 20)));
}

TEST_F(DesignRows, TheMaskRowTellsItsControlsButNothingWhileLockedOrBusy) {
  CMaskItem* row = mask(0);
  // Events are fired on the controls directly, which tests how the row passes them on without
  // depending on mouse positions.
  row->mainToggle()->stateChanged().fire(1);
  row->editToggle()->mouseButtonDown().fire(1);
  row->element()->focusChanged().fire(1, 0);
  row->element()->lButtonDoubleClicked().fire(0);
  EXPECT_EQ(take(dialog.messages), (QStringList{"1561 1 0", "1557 1 0", "1564 1 0", "1556 0 0"}));
  row->SetAddDisplayMode(1);
  long enabled = 1;
  row->GetMainEnable(&enabled);
  EXPECT_EQ(enabled, 0) << "the toggles are off in add-display mode";
  row->mainToggle()->stateChanged().fire(0);
  row->element()->rButtonClicked().fire(0);
  row->element()->focusChanged().fire(0, 0);
  // Add-display mode holds back the toggle and the right click but lets focus changes through; the
  // lock below stops those as well.
  EXPECT_EQ(take(dialog.messages), QStringList{"1564 0 0"}) << "focus changes still told";
  row->SetAddDisplayMode(0);
  row->LockItem(1);
  row->element()->focusChanged().fire(1, 0);
  row->editToggle()->stateChanged().fire(1);
  EXPECT_TRUE(dialog.messages.isEmpty());
  // The lock stops messages to the dialog, not calls from the owner: both settings still take
  // effect while the row is locked.
  row->SetEditDisabled(1);
  row->SetMainEnable(1);
  long disabled = 0;
  row->GetEditDisabled(&disabled);
  row->GetMainEnable(&enabled);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(enabled, 1);
}

TEST_F(DesignRows, TheMaskRowAnswersItsElementsInterfaceAndDragsWithIds) {
  CMaskItem* row = mask(0);
  void* out = nullptr;
  EXPECT_EQ(rows.back()->QueryInterface(iid_of<IScrollContainerItem>(), &out), E_NOINTERFACE);
  ASSERT_EQ(rows.back()->QueryInterface(iid_of<IMaskCtl>(), &out), S_OK);
  // The row does not implement this interface itself but hands out that of the element it hosts.
  EXPECT_EQ(out, static_cast<IMaskCtl*>(row->element()));
  // A drag begun on the element drags the row.
  show();
  QWindow* window = host.windowHandle();
  const QPoint on = row->element()->mapTo(&host, QPoint(60, 30));
  // Input goes to the window, so it reaches the element under the pointer as it would for a user;
  // an event sent to the row would skip the path being tested.
  QTest::mousePress(window, Qt::LeftButton, {}, on);
  QTest::mouseMove(window, on + QPoint(20, 0));
  QTest::mouseMove(window, on + QPoint(40, 0));
  QTest::mouseRelease(window, Qt::LeftButton, {}, on + QPoint(40, 0));
  ASSERT_EQ(caught.count, 1);
  drag::MaskItemRecord r;
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kMaskItem));
  ASSERT_EQ(b.size(), qsizetype(sizeof r));
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Mask);
  EXPECT_EQ(r.list, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(list)));
  EXPECT_EQ(r.design, drag::objectId(design.Get()));
  EXPECT_EQ(r.modelNumber, 5);
  EXPECT_EQ(list->srcId, 1);
  ComPtr<IPattern> resolved;
  // The element does not know the design's id itself; the request is put to the widget the drag
  // began on and answered by the row around it.
  EXPECT_EQ(drag::dragObject(row->element(), r.design, resolved), S_OK) << "asked through the row";
}

TEST_F(DesignRows, APictureRowWithoutAnEditToggleStartsAtTheLeftAndLeavesItsValues) {
  CPictureItem* with = picture(true);
  CPictureItem* without = picture(false);
  show();
  (void)with->grab(), (void)without->grab();
  // The main toggle stands at 24 beside an edit toggle and moves to 2 when there is none.
  EXPECT_EQ(with->mainToggle()->geometry().left(), 24);
  EXPECT_EQ(without->mainToggle()->geometry().left(), 2);
  // The value 7 is neither on nor off, so finding it afterwards shows that the getters wrote
  // nothing. The rectangle below is checked in the same way.
  long state = 7, disabled = 7;
  without->GetEditState(&state);
  without->GetEditDisabled(&disabled);
  EXPECT_EQ(state, 7);
  EXPECT_EQ(disabled, 7);
  QRect r(1, 2, 3, 4);
  without->GetEditToggleRect(&r);
  EXPECT_EQ(r, QRect(1, 2, 3, 4));
  void* out = nullptr;
  EXPECT_EQ(rows.back()->QueryInterface(iid_of<IScrollContainerItem>(), &out), E_NOINTERFACE);
}

TEST_F(DesignRows, APictureRowsLongNameStandsBeforeTheColourField) {
  CPictureItem* row = picture(true);
  show();
  (void)row->grab();
  row->SetPictureName(QStringLiteral("P"));
  row->SetShowColor(1);
  EXPECT_FALSE(row->nameRightAligned());
  // Sixty letters are too long to fit beside the colour field, so the name is aligned to the
  // right, ending before it. Both conditions are needed: a short name or a hidden field brings
  // back the usual alignment.
  row->SetPictureName(QString(60, u'n'));
  EXPECT_TRUE(row->nameRightAligned());
  EXPECT_TRUE(row->colourField()->isVisibleTo(row));
  row->SetShowColor(0);
  EXPECT_FALSE(row->nameRightAligned());
}

TEST_F(DesignRows, APictureRowTellsPressesKeysAndToggleChangesButNothingWhileLocked) {
  CPictureItem* row = picture(true);
  row->SetToolTip(QStringLiteral("first"));
  row->SetToolTip(QStringLiteral("second"));
  EXPECT_EQ(row->toolTip(), QStringLiteral("second"));
  // Read beforehand because the C key asks for the opposite of the present state, and the expected
  // message is worked out from it.
  long compressed = 0;
  row->GetCompressed(&compressed);
  press(row, {150, 10});
  release(row, {150, 10});
  QTest::keyClick(row, Qt::Key_C);
  row->mainToggle()->stateChanged().fire(0);
  QTest::keyClick(row, Qt::Key_Delete);
  const QStringList told = take(dialog.messages);
  // Asserted first, as the lines below index the list. For the delete key just the beginning of
  // the message is compared, its last value being left open.
  ASSERT_EQ(told.size(), 4);
  EXPECT_EQ(told[0], QStringLiteral("1552 1 0"));
  EXPECT_EQ(told[1], QStringLiteral("1553 %1 0").arg(compressed ? 0 : 1)) << "the test design's picture has pixels";
  EXPECT_EQ(told[2], QStringLiteral("1548 0 0"));
  EXPECT_TRUE(told[3].startsWith(QStringLiteral("1475 0 ")));
  EXPECT_TRUE(list->messages.isEmpty()) << "the press is the row's own";
  // A drag from the name area carries the picture.
  press(row, {150, 10});
  moveHeld(row, {180, 10});
  drag::PictureItemRecord r;
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kPictureItem));
  ASSERT_EQ(b.size(), qsizetype(sizeof r));
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Picture);
  EXPECT_EQ(r.modelNumber, 3);
  // The press that began the drag has told the dialog too, so the record is emptied before the
  // lock is tested.
  dialog.messages.clear();
  row->LockItem(1);
  press(row, {150, 10});
  QTest::keyClick(row, Qt::Key_C);
  row->mainToggle()->stateChanged().fire(1);
  EXPECT_TRUE(dialog.messages.isEmpty());
}

}  // namespace
}  // namespace design_rows_test
}  // namespace veyra::items::test
