// The rows that take typed values: the edit text colour row's layout from its sizes, its swatch
// and mark, and five of them in the real list chained for Tab and Shift+Tab, confirming values
// by Enter and by leaving; the sample rows' ranges and chain; the focus row's clamp and label.
#include <QApplication>
#include <QPainter>
#include <QTest>

#include "framework/interfaces/edit_rows.h"
#include "funclib/colour_conversion/colour_space.h"
#include "item_fixture.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/edit_text_color_item.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/sample_items.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::items::test {
namespace edit_rows_test {
namespace {

using widgets::CVeyraEdit;

// Each place is the one before plus that part's width plus the margin m. In the first case label 1
// starts at 5, edit 1 at 5 + 55 + 5 = 65, unit 1 at 65 + 40 + 5 = 110 and label 2 at 110 + 20 + 5
// = 135. Top and bottom keep m free at both edges of the 30-pixel row, leaving 20 for the edits.
TEST(EditColourLayout, PlacesFollowTheSizes) {
  const EditColourLayout a = editColourLayout(30, 55, 40, 20);  // m = 5
  EXPECT_EQ((std::vector<int>{a.label1, a.edit1, a.unit1, a.label2, a.edit2, a.unit2, a.swatch, a.top, a.bottom}),
            (std::vector<int>{5, 65, 110, 135, 195, 240, 265, 5, 25}));
  // A 20-pixel row leaves no margin, so the parts touch: 0, 40, 70, 80 and so on are the bare
  // widths added up.
  const EditColourLayout b = editColourLayout(20, 40, 30, 10);  // m = 0
  EXPECT_EQ((std::vector<int>{b.label1, b.edit1, b.unit1, b.label2, b.edit2, b.unit2, b.swatch, b.top, b.bottom}),
            (std::vector<int>{0, 40, 70, 80, 120, 150, 160, 0, 20}));
}

// Rows in the real list under a recording dialog (their owner).
class EditRows : public ::testing::Test {
 protected:
  // The display's colour conversion.
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    dialog.resize(420, 300);
    // The dialog is passed as the list's parent, and the rows also get it as the window to notify,
    // so what they report lands in its messages.
    ASSERT_EQ(controls::createControl(CLSID_HarrowgateCtrl, &dialog, iid_of<ICustomHarrowgateCtrl>(),
                                      reinterpret_cast<void**>(&list)),
              S_OK);
    QWidget* w = nullptr;
    list->GetHWND(&w);
    w->setGeometry(0, 0, 420, 300);
  }
  // Focus tests need an active window: QApplication::focusWidget() finds nothing while the dialog
  // is inactive, so each test that types or tabs calls this first.
  void showActive() {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  // Value 1 starts at 1.5 within 0 to max1, value 2 at 2.5 within 0 to 100. Typing either starting
  // value would count as no change, so the tests use others.
  CEditTextColorItem* addColourRow(float max1 = 100) {
    IScrollContainerItem* row =
        CreateEditTextColorItem(&dialog, "L1", "L2", "u1", "u2", 30, 55, 40, 20, 40, 7, 1.5f, 0, max1, 2.5f, 0, 100, 0);
    EXPECT_EQ(list->AddItem(row, 0), S_OK);
    // The factory returns the interface; the cast back to the class is needed for edit(),
    // swatchRect() and the other members the tests look at.
    return dynamic_cast<CEditTextColorItem*>(row);
  }
  // Each row's edit 2 goes on to the next row's edit 1, each edit 1 back to the row before.
  template <class Row>
  static void chain(const std::vector<Row*>& rows, int first, int last) {
    // The first row gets no previous window and the last row no next one. The tests rely on these
    // open ends to see the focus stay put.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i + 1 < rows.size()) rows[i]->SetNextWindow(rows[i + 1]->edit(first));
      if (i > 0) rows[i]->SetPrevWindow(rows[i - 1]->edit(last));
    }
  }
  static void type(CVeyraEdit* e, const QString& text, Qt::Key end = Qt::Key_Return) {
    e->setFocus();
    // Selecting everything makes the typed keys replace the old text instead of being added to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, end);
  }
  QStringList take() {
    // Messages may still be waiting in the event loop, so it is run before the list is read.
    // Taking the list also empties it, and each expectation then sees just what happened since the
    // last call.
    QCoreApplication::processEvents();
    return std::exchange(dialog.messages, {});
  }

  MessageRecorder dialog;
  ICustomHarrowgateCtrl* list = nullptr;
};

TEST_F(EditRows, TabAndShiftTabRunThroughTheEditsAndTheRows) {
  std::vector<CEditTextColorItem*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(addColourRow());
  chain(rows, 0, 1);
  showActive();
  // Starts in the middle of the chain, so that four steps forward and three back cross from one
  // row to another in both directions.
  rows[1]->edit(0)->setFocus();
  const std::vector<QWidget*> forward = {rows[1]->edit(1), rows[2]->edit(0), rows[2]->edit(1), rows[3]->edit(0)};
  for (QWidget* expected : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
  // Arriving by Tab selects the text, so that typing replaces the value at once.
  EXPECT_EQ(static_cast<CVeyraEdit*>(QApplication::focusWidget())->selectedText(),
            static_cast<CVeyraEdit*>(QApplication::focusWidget())->text())
      << "the whole text selected";
  for (QWidget* expected : {rows[2]->edit(1), rows[2]->edit(0), rows[1]->edit(1)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
  // The last row's edit 2 has no next window: the focus stays.
  rows[4]->edit(1)->setFocus();
  // Calls the step directly on the end of the chain: with no next window it must leave the focus
  // alone, not clear it.
  rows[4]->FocusNext();
  EXPECT_EQ(QApplication::focusWidget(), rows[4]->edit(1));
  // Each edit taking the focus activated its row in the list.
  long current = 0;
  ComPtr<IHarrowgateCtrl> props;
  queryInterface(list, props.ReleaseAndGetAddressOf());
  props->GetCurSel(&current);
  // The list counts rows from 1, so 5 is rows[4], the row that took the focus last.
  EXPECT_EQ(current, 5);
}

TEST_F(EditRows, EnterPostsAChangedValueOnceTruncatedAndClamped) {
  CEditTextColorItem* row = addColourRow(100);
  CEditTextColorItem* next = addColourRow();
  showActive();
  // Drops whatever adding and showing the rows has sent, so the comparisons below start from an
  // empty record.
  take();
  type(row->edit(0), "12.75");
  // The text reads message number, row id, value. The message carries the whole number 12, while
  // the row keeps the full 12.75, as GetValue1 shows next.
  EXPECT_EQ(take(), QStringList{"1639 1 12"});
  float v = 0;
  row->GetValue1(&v);
  EXPECT_FLOAT_EQ(v, 12.75f);
  // Leaving with the same value posts nothing.
  next->edit(0)->setFocus();
  EXPECT_TRUE(take().isEmpty());
  // Past the range: clamped by the edit, then reported.
  type(row->edit(0), "150");
  EXPECT_EQ(take(), QStringList{"1639 1 100"});
  // The clamp comes before the truncation: -3.9 becomes 0 and not -3. It is posted because value 2
  // had been 2.5.
  type(row->edit(1), "-3.9");
  row->GetValue2(&v);
  EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_EQ(take(), QStringList{"1640 1 0"});
  // A value the owner set counts as reported.
  row->SetValue1(40);
  type(row->edit(0), "40");
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(EditRows, TheSwatchShowsTheClampedColourAndItsMark) {
  CEditTextColorItem* row = addColourRow();
  showActive();
  struct Case {
    double x, y, z;
  } cases[] = {{95.047, 100.0, 108.883}, {3.0, 3.0, 3.0}, {80.0, 20.0, 5.0}, {-5.0, 150.0, 300.0}};
  for (const Case& c : cases) {
    row->SetColorXYZ(c.x, c.y, c.z);
    const float xyz[3] = {float(c.x), float(c.y), float(c.z)};
    float rgb[3] = {};
    XYZToRGB(xyz, rgb);
    // Clamped before the cast, because converting a negative float to unsigned is undefined in
    // C++. The fraction is cut, not rounded, so the row must do the same to match.
    auto channel = [](float f) { return unsigned(std::clamp(f, 0.0f, 255.0f)); };
    // A COLORREF keeps red in the lowest byte, then green, then blue.
    const COLORREF expected = channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
    EXPECT_EQ(row->swatchColour(), expected) << c.x << ' ' << c.y << ' ' << c.z;
    // The second argument 0 sets the mark without telling the list.
    row->SetColorMarked(1, 0);
    const QImage image = row->grab().toImage();
    const QRect s = row->swatchRect();
    // The weights add up to 100, so the limit sits just above grey 128: grey 128 gives 12800 and
    // gets a white mark, grey 129 gives 12900 and a black one.
    const bool dark = 30 * (expected & 0xFF) + 59 * ((expected >> 8) & 0xFF) + 11 * ((expected >> 16) & 0xFF) < 12801;
    EXPECT_EQ(image.pixelColor(s.left(), s.top()), dark ? QColor(Qt::white) : QColor(Qt::black)) << c.x;
    // The mark is a frame at the swatch's edge; its middle must still show the colour itself.
    EXPECT_EQ(image.pixelColor(s.center()), controls::qcolor(expected)) << c.x;
  }
  // Disabling changes how the mark is painted, to the system's grey, but not the marked state,
  // which still reads 1 afterwards.
  row->setEnabled(false);
  EXPECT_EQ(row->grab().toImage().pixelColor(row->swatchRect().topLeft()),
            controls::qcolor(GetSysColor(COLOR_GRAYTEXT)));
  long marked = 0;
  row->GetColorMarked(&marked);
  EXPECT_EQ(marked, 1);
}

TEST(EditColourRowMark, NotifyingTheMarkTellsTheList) {
  struct Fixture : ItemFixture {
  } f;
  auto* row = dynamic_cast<CEditTextColorItem*>(
      CreateEditTextColorItem(&f.dialog, "a", "b", "c", "d", 30, 55, 40, 20, 40, 0, 0, 0, 10, 0, 0, 10, 0));
  f.list->adopt(row, QRect(0, 0, 340, 30));
  row->SetColorMarked(1, 0);
  // Setting the mark quietly sends nothing; the next call asks for the notice, and it goes out
  // even though the row is marked already.
  EXPECT_TRUE(f.list->of(edit_msg::ColorMarked).isEmpty());
  row->SetColorMarked(1, 1);
  EXPECT_EQ(f.list->of(edit_msg::ColorMarked), QStringList{"1474 1 1"});
  // A click on the swatch marks it only while clicks are enabled.
  row->SetColorMarked(0, 0);
  f.show();
  const QPoint in = row->swatchRect().center();
  // Pressed before clicks are enabled, the same point has no effect. This rules out that the later
  // mark comes from the press alone.
  ItemFixture::press(row, in);
  long marked = 1;
  row->GetColorMarked(&marked);
  EXPECT_EQ(marked, 0);
  row->EnableColorClick(1, 0);
  ItemFixture::press(row, in);
  row->GetColorMarked(&marked);
  EXPECT_EQ(marked, 1);
  row->ReleaseAllComPointer();
  row->KillItem();
}

TEST_F(EditRows, SampleRowsClampReportAndChain) {
  std::vector<CPlintorSampleItem*> rows;
  for (int i = 0; i < 3; ++i) {
    IScrollContainerItem* row = CreatePlintorSampleItem(30, &dialog, 12000, 40);
    ASSERT_EQ(list->AddItem(row, 0), S_OK);
    rows.push_back(dynamic_cast<CPlintorSampleItem*>(row));
  }
  chain(rows, 0, 1);
  showActive();
  // The factory takes the value 12000 before the percentage 40, but the percentage is the first
  // edit and the value the second.
  EXPECT_EQ(rows[0]->edit(0)->text(), QStringLiteral("40"));
  EXPECT_EQ(rows[0]->edit(1)->text(), QStringLiteral("12000"));
  take();
  type(rows[0]->edit(0), "150");
  // 150 is held to 100 for the percentage. Further down, 31000 is held to 30000 for the value, and
  // each edit reports under its own message number.
  EXPECT_EQ(take(), QStringList{"1605 1 100"});
  int v = 0;
  rows[0]->GetPercentage(&v);
  EXPECT_EQ(v, 100);
  type(rows[0]->edit(1), "31000");
  EXPECT_EQ(take(), QStringList{"1604 1 30000"});
  // The edit's last reported value was the clamped 30000, not the typed 31000, so entering 30000
  // is no change.
  type(rows[0]->edit(1), "30000");
  EXPECT_TRUE(take().isEmpty()) << "unchanged";
  rows[1]->edit(0)->setFocus();
  for (QWidget* expected : {static_cast<QWidget*>(rows[1]->edit(1)), static_cast<QWidget*>(rows[2]->edit(0))}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), rows[1]->edit(1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), rows[1]->edit(0)) << "the value edit goes back to the percentage";
  // A disabled row greys both edits at its next paint.
  rows[2]->SetEnableItem(0);
  // The edits follow the row's enabled state when the row paints, and grab() forces that paint.
  rows[2]->grab();
  EXPECT_FALSE(rows[2]->edit(0)->isEnabled());
  EXPECT_FALSE(rows[2]->edit(1)->isEnabled());
}

TEST_F(EditRows, TheFocusRowClampsItsValueAndNumbersItsLabel) {
  IScrollContainerItem* made = CreateFocusOptItem(30, &dialog, 3, 1.25f, 2.5f);
  ASSERT_EQ(list->AddItem(made, 0), S_OK);
  auto* row = dynamic_cast<CFocusOptItem*>(made);
  showActive();
  EXPECT_EQ(row->label(), singleText(444) + QStringLiteral(" 3"));
  // The row starts at 1.25 with 2.5 as its upper limit, so 7.5 ends at 2.5. The owner has to ask
  // for the value, since no message announces it.
  type(row->edit(0), "7.5");
  float v = 0;
  row->GetValue(&v);
  EXPECT_FLOAT_EQ(v, 2.5f);
  EXPECT_TRUE(take().isEmpty()) << "the row sends no value messages";
  // No neighbours: the focus stays.
  row->FocusNext();
  EXPECT_EQ(QApplication::focusWidget(), row->edit(0));
  row->FocusPrev();
  EXPECT_EQ(QApplication::focusWidget(), row->edit(0));
}

}  // namespace
}  // namespace edit_rows_test
}  // namespace veyra::items::test
