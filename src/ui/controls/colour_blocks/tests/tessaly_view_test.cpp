// The view's methods and its user's mouse and keys: the record preparation (against transicc
// on colord's sRGB profile), the selection, Sel's search, the keys, the pages of the bar, the
// tool tip texts, and the faults the view refuses.
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

#include "funclib/colour_conversion/colour_conv_init.h"
#include "settings/managers/color_model_manager.h"
#include "tessaly_fixture.h"
#include "testsupport/transicc.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::colour_blocks::test {
namespace tessaly_view_test {
namespace {

// Drives the view through its methods and through simulated mouse and key events, then checks the
// list, the page bar and the events fired. Blocks run down columns of six with five columns
// visible, and the expected numbers follow from that. take() hands over the events since the last
// take, so tests call it after filling to drop the earlier ones. settle() comes before reading
// what a change of layout or list brings about.
TEST_F(ViewTest, RecordPreparationFillsTheReferenceAndTheDisplayName) {
  // One record has both names, one lacks the book, one lacks the colour name, and the last is
  // complete again.
  std::vector<ColorEntry> list = {entry("Pastel", "Rose", 70, 30, 10), entry("", "Orphan", 50, -20, 40),
                                  entry("Pastel", "", 20, 5, -30), entry("Pastel", "Sky", 80, -10, -25)};
  for (ColorEntry& e : list) view->AddColor(&e);
  // The caller's records are prepared in place and copied.
  EXPECT_EQ(drag::readText(list[0].label), QStringLiteral("Rose"));
  // Records 1 and 2 each lack one name. Their label is made of Lab values computed back from the
  // stored XYZ, and the name they did have is emptied as well.
  for (std::size_t i : {1u, 2u}) {
    const float xyz[3] = {list[i].x, list[i].y, list[i].z};
    float lab[3];
    XYZToLab(xyz, lab);
    EXPECT_EQ(
        drag::readText(list[i].label),
        QStringLiteral("L: %1  a: %2  b: %3").arg(lab[0], 0, 'f', 2).arg(lab[1], 0, 'f', 2).arg(lab[2], 0, 'f', 2));
    EXPECT_TRUE(drag::readText(list[i].bookName).isEmpty() && drag::readText(list[i].colourName).isEmpty()) << i;
  }
  EXPECT_EQ(current(), 0) << "the first record becomes current, the later ones do not";
  EXPECT_EQ(list[0].current, 1);
  EXPECT_EQ(list[3].current, 0);
  if (!veyra::test::hasTransicc()) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
  const QString srgb = QString::fromLatin1(veyra::colour_conversion::kDefaultMonitorProfile);
  for (const ColorEntry& e : view->grid().list) {
    // The built-in XYZ profile of transicc is relative to D50, so the record's XYZ is adapted
    // before it is converted.
    const auto rgb = veyra::test::transicc("*XYZ", srgb, veyra::test::toD50(e.x, e.y, e.z));
    ASSERT_TRUE(rgb);
    for (int ch = 0; ch < 3; ++ch) {
      const int shown = int((e.displayColour >> (8 * ch)) & 0xFF);
      // The reference channel is cut to an integer, not rounded, and one step of difference is
      // allowed for the arithmetic.
      EXPECT_NEAR(shown, int(std::trunc((*rgb)[std::size_t(ch)])) & 0xFF, 1) << ch;
    }
  }
}

TEST_F(ViewTest, NamesFillingTheirFieldsAreCutInside) {
  ColorEntry e = entry("", "", 50, 0, 0);
  // Both fields are filled to their last character, leaving no terminator. The kept copy must end
  // at index 49, so 49 letters of the name reach the label.
  for (auto& c : e.bookName) c = u'B';
  for (auto& c : e.colourName) c = u'N';
  view->AddColor(&e);
  const ColorEntry& kept = view->grid().list[0];
  EXPECT_EQ(kept.bookName[49], 0);
  EXPECT_EQ(kept.colourName[49], 0);
  EXPECT_EQ(drag::readText(kept.label), QString(49, u'N'));
}

TEST_F(ViewTest, AddColorsOfNoneStillTellsTheBar) {
  // With a count of 0 the null pointer is acceptable, and the bar still has to go to its empty
  // state: page 0, read-only, marker at 0.
  view->AddColors(nullptr, 0);
  settle();
  EXPECT_TRUE(view->grid().list.empty());
  EXPECT_EQ(view->pageBar()->pageEdit()->GetValue(), 0);
  EXPECT_TRUE(view->pageBar()->pageEdit()->isReadOnly());
  EXPECT_EQ(view->pageBar()->marker(), 0);
}

TEST_F(ViewTest, SelSearchesCyclicallyFromTheCurrentItem) {
  fill(8);
  long sel = 0;
  view->get_Sel(&sel);
  // Filling selects nothing, and -1 stands for no selection.
  EXPECT_EQ(sel, -1);
  // grid() gives the list out as const. The flags are set directly here to have a current block
  // that is not itself selected, apart from the selected ones.
  auto& list = const_cast<std::vector<ColorEntry>&>(view->grid().list);
  for (auto& e : list) e.selected = e.current = 0;
  list[2].selected = list[5].selected = 1;
  list[4].current = 1;
  // The search starts at current block 4 and meets 5 before 2. Reading Sel also makes the block it
  // found current, so this getter changes state.
  view->get_Sel(&sel);
  EXPECT_EQ(sel, 5);
  EXPECT_EQ(current(), 5);
  view->get_Sel(&sel);
  EXPECT_EQ(sel, 5) << "read again";
  list[5].selected = 0;
  // From block 5 the search passes 6 and 7, goes on at 0 and stops at 2.
  view->get_Sel(&sel);
  EXPECT_EQ(sel, 2) << "wrapping round";
  view->put_Sel(7);
  EXPECT_EQ(selected(), std::vector<long>{7});
  EXPECT_EQ(current(), 7);
  // The list holds 8 blocks, so 99 names none. The old selection of 7 goes all the same.
  view->put_Sel(99);
  EXPECT_TRUE(selected().empty()) << "outside the list: the selection is only cleared";
  EXPECT_TRUE(take().isEmpty()) << "Sel fires nothing";
}

TEST_F(ViewTest, ClicksShiftCtrlSelectAllAndDelete) {
  show();
  fill(20);
  // Drops whatever showing and filling have fired, so the next take() holds the click alone.
  take();
  click(3);
  // A click sends 0 with ChangeSel even though block 3 was hit. JumpToSel, tested further down,
  // sends the block number.
  EXPECT_EQ(take(), QStringList{"ChangeSel 0"});
  // Block 3 is current after the plain click and serves as the anchor, so Shift selects 3 to 7
  // with both ends included.
  click(7, Qt::ShiftModifier);
  EXPECT_EQ(selected(), (std::vector<long>{3, 4, 5, 6, 7}));
  EXPECT_EQ(current(), 3) << "the walk ends on the anchor";
  EXPECT_TRUE(view->browser()->multipleSelection());
  // While the selection counts as multiple, Delete sends -7 in place of a block number.
  QTest::keyClick(view->browser(), Qt::Key_Delete);
  EXPECT_EQ(take(), (QStringList{"ChangeSel 0", "DeletePressed -7"}));
  click(9);
  EXPECT_EQ(selected(), std::vector<long>{9});
  // The Ctrl click turns the multiple state on even though it leaves nothing selected.
  click(9, Qt::ControlModifier);
  EXPECT_TRUE(selected().empty()) << "Ctrl on the only selected block deselects it";
  EXPECT_TRUE(view->browser()->multipleSelection());
  click(8, Qt::ControlModifier);
  QTest::keyClick(view->browser(), Qt::Key_Delete);
  // The three ChangeSel come from the plain click on 9, the Ctrl click on 9 and the Ctrl click on
  // 8.
  EXPECT_EQ(take(), (QStringList{"ChangeSel 0", "ChangeSel 0", "ChangeSel 0", "DeletePressed -7"}))
      << "one selected after a Ctrl click still counts as several";
  QTest::keyClick(view->browser(), Qt::Key_A, Qt::ControlModifier);
  settle();
  EXPECT_EQ(selected().size(), 20u);
  EXPECT_TRUE(take().isEmpty()) << "Ctrl+A fires nothing";
  // A plain click ends the multiple state that Ctrl+A set up, so the Delete that follows names
  // block 13.
  click(13);
  EXPECT_EQ(selected(), std::vector<long>{13});
  QTest::keyClick(view->browser(), Qt::Key_Delete);
  EXPECT_EQ(take(), (QStringList{"ChangeSel 0", "DeletePressed 13"}));
  long n = 0;
  view->GetNrOfSel(&n);
  EXPECT_EQ(n, 1);
  char isSel = 0;
  view->IsBlockSelected(13, &isSel);
  EXPECT_EQ(isSel, 1);
  // isSel still holds 1 from the call before, so this also shows that an index past the 20 blocks
  // writes 0 and does not leave the value alone.
  view->IsBlockSelected(200, &isSel);
  EXPECT_EQ(isSel, 0);
}

TEST_F(ViewTest, ShiftWithoutAnAnchorAddsAndOtherButtons) {
  show();
  fill(12);
  auto& list = const_cast<std::vector<ColorEntry>&>(view->grid().list);
  // Without a current block Shift has no anchor to walk to.
  for (auto& e : list) e.current = 0;
  click(2);
  // The click made block 2 current. Clearing the flag by hand leaves it selected but no longer an
  // anchor, so the Shift click adds block 6 alone and not the range from 2 to 6.
  list[2].current = 0;
  click(6, Qt::ShiftModifier);
  EXPECT_EQ(selected(), (std::vector<long>{2, 6}));
  take();
  QTest::mouseClick(view->browser(), Qt::RightButton, {}, blockCentre(4));
  EXPECT_EQ(take(), QStringList{"RBtnDown 4"});
  EXPECT_EQ(selected(), (std::vector<long>{2, 6})) << "the right button leaves the selection";
  QTest::mouseDClick(view->browser(), Qt::LeftButton, {}, blockCentre(5));
  settle();
  // A double click also delivers ordinary presses, which may fire events of their own, so the list
  // is searched and not compared whole.
  EXPECT_TRUE(take().contains("LBtnDblClk 5"));
  // Outside the list's blocks: nothing.
  QTest::mouseClick(view->browser(), Qt::LeftButton, {}, blockCentre(25));
  // With 12 blocks, cell 25 lies in the visible fifth column but holds no block.
  QTest::mouseClick(view->browser(), Qt::RightButton, {}, blockCentre(25));
  settle();
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(ViewTest, JumpToSelPagesToTheBlockAndFires) {
  show();
  fill(61);
  take();
  view->JumpToSel(40);
  settle();
  EXPECT_EQ(take(), QStringList{"ChangeSel 40"});
  EXPECT_EQ(selected(), std::vector<long>{40});
  // Block 40 stands in column 40 / 6 = 6, and the last full page starts at 11 - 5 = 6, so the
  // block ends up in the leftmost visible column.
  EXPECT_EQ(view->pageBar()->first(), 6) << "column 6, as far as the last full page";
  EXPECT_EQ(view->browser()->scrollOffset(), 6 * view->grid().blockWidth);
  short first = 0;
  view->GetFirstBlockNr(&first);
  // Six columns of six blocks are scrolled away, so the first visible block is 36.
  EXPECT_EQ(first, 36);
}

TEST_F(ViewTest, PagesOfTwentyThreeAndSixtyOne) {
  show();
  fill(23);
  auto* bar = view->pageBar();
  // 23 blocks need four columns, fewer than the five visible. There is one page, nothing to type
  // and nowhere to scroll.
  EXPECT_EQ(view->grid().totalColumns, 4);
  EXPECT_TRUE(bar->pageEdit()->isReadOnly());
  EXPECT_EQ(bar->pageEdit()->GetValue(), 1);
  // A click on the strip pages towards its side of the marker, so these two points near the ends
  // serve as forward and back.
  const QPoint right(bar->width() - 60, 10), left(10, 10);
  QTest::mouseClick(bar, Qt::LeftButton, {}, right);
  EXPECT_EQ(bar->first(), 0);

  view->RemoveAllColors();
  fill(61);
  // 61 / 6 rounded up is 11 columns, so pages start at columns 0, 5 and 10.
  EXPECT_EQ(view->grid().totalColumns, 11);
  EXPECT_FALSE(bar->pageEdit()->isReadOnly());
  QTest::mouseClick(bar, Qt::LeftButton, {}, right);
  EXPECT_EQ(bar->first(), 5);
  QTest::mouseClick(bar, Qt::LeftButton, {}, right);
  // Paging by strip click may go past column 6, where the last full page starts, and show a page
  // with one filled column. JumpToSel stops at 6.
  EXPECT_EQ(bar->first(), 10) << "the start of the last page";
  EXPECT_EQ(bar->pageEdit()->GetValue(), 3);
  QTest::mouseClick(bar, Qt::LeftButton, {}, right);
  EXPECT_EQ(bar->first(), 10);
  QTest::mouseClick(bar, Qt::LeftButton, {}, left);
  EXPECT_EQ(bar->first(), 5);
  // A page typed and committed with Enter.
  bar->pageEdit()->setText(QStringLiteral("2"));
  // Enter commits the typed page, and page 2 starts at column (2 - 1) * 5 = 5.
  QTest::keyClick(bar->pageEdit(), Qt::Key_Return);
  EXPECT_EQ(bar->first(), 5);
  bar->pageEdit()->setText(QStringLiteral("1"));
  QTest::keyClick(bar->pageEdit(), Qt::Key_Return);
  EXPECT_EQ(bar->first(), 0);
  view->GoToPage(2);
  EXPECT_EQ(bar->first(), 5);
  EXPECT_EQ(view->browser()->scrollOffset(), 5 * view->grid().blockWidth);
  // There are three pages, so 9 becomes 3 and the view starts at column 10.
  view->GoToPage(9);
  EXPECT_EQ(bar->first(), 10) << "kept inside the page range";
}

TEST_F(ViewTest, WholePagesEndOnTheLastFullPage) {
  show();
  fill(60);  // ten columns: two whole pages
  auto* bar = view->pageBar();
  const QPoint right(bar->width() - 60, 10);
  QTest::mouseClick(bar, Qt::LeftButton, {}, right);
  // The second click must not move on: column 10 would start a page with no blocks at all.
  QTest::mouseClick(bar, Qt::LeftButton, {}, right);
  EXPECT_EQ(bar->first(), 5);
  EXPECT_EQ(bar->pageEdit()->GetValue(), 2);
}

TEST_F(ViewTest, StripClicksMiddleDragAndTheRightButton) {
  show();
  fill(61);
  auto* bar = view->pageBar();
  const int m = bar->marker();
  // The marker starts at 20, so the click at 200 counts as right of it.
  EXPECT_EQ(m, 20);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(bar->first(), 5) << "a click right of the marker: a page on";
  // The click before has moved the marker, so its place is read again to be sure of landing to its
  // right.
  QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(bar->marker() + 50, 10));
  EXPECT_EQ(bar->first(), 6) << "the right button: a column on";
  QTest::mouseClick(bar, Qt::MiddleButton, {}, QPoint(100, 10));
  // The middle button goes straight to the column under the mouse, but no further than 11 - 5 = 6,
  // the start of the last full page.
  EXPECT_EQ(bar->first(), std::min(columnUnder(100, 61, bar->width(), 6), 11 - 5));
  // The marker stays where the mouse put it and does not snap to the column's own place.
  EXPECT_EQ(bar->marker(), 100);
  // Dragging the marker with the left button.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->marker(), 10));
  // The move is built by hand so that it carries the left button as held, which makes it a drag
  // and not a hover.
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 10), bar->mapToGlobal(QPointF(300, 10)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(bar->first(), 6) << "clamped to the last full page";
  // The column stops at 6 while the marker goes on to the mouse, so marker and column need not
  // match after a drag.
  EXPECT_EQ(bar->marker(), 300);
}

TEST_F(ViewTest, ScrollBarInPlaceOfTheStrip) {
  show();
  fill(61);
  auto* bar = view->pageBar();
  view->ShowColorSlider(0);
  EXPECT_TRUE(bar->scrollBar()->isVisible());
  bar->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->first(), 5);
  bar->scrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  // The scroll bar ends at the last full page, column 11 - 5 = 6, unlike the strip click, which
  // reaches column 10.
  EXPECT_EQ(bar->first(), 6);
  // Page 2 covers columns 5 to 9, so column 6 still belongs to it.
  EXPECT_EQ(bar->pageEdit()->GetValue(), 2);
  view->ShowColorSlider(1);
  EXPECT_FALSE(bar->scrollBar()->isVisible());
}

TEST_F(ViewTest, FaultsAreRefused) {
  show();
  fill(30);
  // Rows or columns below 1 are divisors: refused, the old values kept.
  view->SetRows(0);
  view->SetColumns(-3);
  short rows = 0, columns = 0;
  view->GetRows(&rows);
  view->GetColumns(&columns);
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(columns, 5);
  // Inserting or changing outside the list: ignored.
  ColorEntry e = entry("Pastel", "Extra", 50, 0, 0);
  // The list holds 30 blocks. Inserting takes 0 to 30, where 30 appends, while changing needs an
  // existing block and so refuses 30.
  view->InsertColor(&e, 31);
  view->InsertColor(&e, -1);
  view->ChangeColor(&e, 30);
  EXPECT_EQ(view->grid().list.size(), 30u);
  view->InsertColor(&e, 30);
  view->ChangeColor(&e, 0);
  // Only the insert at 30 adds a block. The change at 0 replaces one in place.
  EXPECT_EQ(view->grid().list.size(), 31u);
  EXPECT_EQ(drag::readText(view->grid().list[0].colourName), QStringLiteral("Extra"));
  // A view too small for one pixel a block: no blocks and no hit, and no crash.
  view->setGeometry(10, 10, 8, 40);
  settle();
  // Resizing may fire events of its own. They are dropped so that the check covers the click and
  // the move alone.
  take();
  QTest::mouseClick(view->browser(), Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseMove(view->browser(), QPoint(3, 3));
  EXPECT_TRUE(take().isEmpty());
  // A bar of 90 or less has no strip: the marker at 20, strip clicks change nothing.
  view->setGeometry(10, 10, 90, 200);
  settle();
  auto* bar = view->pageBar();
  QTest::mouseClick(bar, Qt::MiddleButton, {}, QPoint(30, 10));
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(bar->first(), 0);
  // repaint() paints at once, so drawing a bar without a strip runs inside this test.
  bar->repaint();
}

TEST_F(ViewTest, RowsAndColumnsChangeTheGrid) {
  show();
  fill(61);
  view->SetRows(4);
  view->SetColumns(6);
  settle();
  // 61 / 4 rounded up is 16 columns.
  EXPECT_EQ(view->grid().totalColumns, 16);
  // Block sizes are whole pixels, cut by integer division: 400 / 6 gives 66 and 300 / 4 gives 75.
  EXPECT_EQ(view->grid().blockWidth, 400 / 6);
  EXPECT_EQ(view->grid().blockHeight, 300 / 4);
  // 16 columns in pages of six make two full pages and a third with four columns.
  EXPECT_EQ(pageCount(16, 6), 3);
}

TEST_F(ViewTest, ToolTipTexts) {
  show();
  // The sixth value is the property, here two known ones, 3 and 100, and the unknown 42.
  std::vector<ColorEntry> list = {entry("PANTONE TC", "PANTONE TC:17-1463", 60, 50, 30, 3),
                                  entry("", "", 50, 0, 0, 100), entry("Pastel", "Rose", 70, 30, 10, 42)};
  for (ColorEntry& e : list) view->AddColor(&e);
  settle();
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  // The text is built afresh on each call, so the same record can be read again under another
  // colour model. Its lines are the name, the values and the property.
  const auto lines = [&](long i) { return CTessalyCtrl::toolTipFor(view->grid().list[std::size_t(i)]).split('\n'); };
  const QStringList a = lines(0), b = lines(1), c = lines(2);
  ASSERT_EQ(a.size(), 3);
  // The " TC" is dropped from the book and from the colour name alike before the two are joined
  // with a colon.
  EXPECT_EQ(a[0], QStringLiteral("PANTONE:PANTONE:17-1463"));
  EXPECT_TRUE(a[1].startsWith(QStringLiteral("L: 60.0"))) << a[1].toStdString();
  EXPECT_EQ(a[2], QStringLiteral("Property: Pigment white -2"));
  EXPECT_EQ(b[0], QStringLiteral("No colour book"));
  EXPECT_EQ(b[2], QStringLiteral("Property: Opaque"));
  EXPECT_EQ(c[0], QStringLiteral("Pastel:Rose"));
  EXPECT_EQ(c[2], QStringLiteral("Property: ")) << "an unknown property names nothing";
  GColorModelManager::Instance()->SetColorModel(ColorModel_RGB);
  EXPECT_TRUE(lines(1)[1].startsWith(QStringLiteral("R: "))) << lines(1)[1].toStdString();
  // The colour model belongs to a shared manager and outlives the view, so it is set back for
  // whatever runs next.
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  // Hovering shows the tip of the block under the mouse and forgets it over an empty cell.
  QTest::mouseMove(view->browser(), blockCentre(2));
  EXPECT_EQ(view->toolTipIndex(), 2);
  EXPECT_EQ(view->toolTipText(), CTessalyCtrl::toolTipFor(view->grid().list[2]));
  // Three blocks are listed, so cell 8 is empty and the index falls back to -1.
  QTest::mouseMove(view->browser(), blockCentre(8));
  EXPECT_EQ(view->toolTipIndex(), -1);
  view->EnableColorToolTips(0);
  // Block 1 exists, so only the switched-off tips can keep the index at -1.
  QTest::mouseMove(view->browser(), blockCentre(1));
  EXPECT_EQ(view->toolTipIndex(), -1);
}

TEST_F(ViewTest, DisplayModesSwitchEachOther) {
  // Names are shown from the start, with no call needed.
  EXPECT_TRUE(view->browser()->nameMode());
  view->ShowLAB(1);
  EXPECT_TRUE(view->browser()->valueMode());
  EXPECT_FALSE(view->browser()->nameMode());
  view->ShowText(1);
  EXPECT_TRUE(view->browser()->nameMode());
  EXPECT_FALSE(view->browser()->valueMode());
  // Switching the names off does not bring the values back, so both modes can be off and the
  // blocks are plain.
  view->ShowText(0);
  EXPECT_FALSE(view->browser()->nameMode() || view->browser()->valueMode());
}

}  // namespace
}  // namespace tessaly_view_test
}  // namespace veyra::controls::colour_blocks::test
