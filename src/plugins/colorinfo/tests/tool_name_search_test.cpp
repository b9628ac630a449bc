// The colour-book colour by name on a real colour-set database with the real colour view
// manager and its search window, and the clip percentages of the automatic curve.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "colour_book_window_fixture.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/dialogs/tool_clip_dialog.h"
#include "plugins/colorinfo/dialogs/tool_screen_colour_dlg.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo::test {
namespace {

// The pattern comes from a static call, so no dialog or database is needed here. A name without an
// asterisk becomes a prefix search, and one that has an asterisk keeps its own ending: "R*d"
// matches only names that end in d, not "Red deep".
TEST(ColourNamePattern, AppendsAnAsteriskOnlyWhenThereIsNoneAndMakesEachAPercent) {
  const std::pair<const char*, const char*> cases[] = {
      {"Red", "Red%"}, {"*", "%"}, {"R*d", "R%d"}, {"", "%"}, {"*ed*", "%ed%"}};
  for (auto [typed, pattern] : cases)
    EXPECT_EQ(CEditScreenColorDlg::SearchPattern(QString::fromLatin1(typed)), QString::fromLatin1(pattern)) << typed;
}

// Gives each test a colour set with two books and holds one dialog at a time. The tests drive it
// through open() and type() and read the outcome from result().
class NameSearch : public ColourBookWindow {
 protected:
  NameSearch() : ColourBookWindow("namesearch") {}
  void SetUp() override {
    ColourBookWindow::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked again before the set is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // "Reds": Red, Red deep, Rod, Rust and 26 more; "Blues": three.
    const QStringList reds = {"Red", "Red deep", "Rod", "Rust"};
    ASSERT_EQ(set->AddColorBook(QStringLiteral("Reds"), 0), S_OK);
    // Rows 0 to 3 take the listed names and rows 4 to 29 become C4 to C29. No filler begins with R
    // or B, so the searches below hit only the colours they mean.
    for (int i = 0; i < 30; ++i)
      add(QStringLiteral("Reds"), i < reds.size() ? reds[i] : QStringLiteral("C%1").arg(i), i);
    ASSERT_EQ(set->AddColorBook(QStringLiteral("Blues"), 0), S_OK);
    for (int i = 0; i < 3; ++i) add(QStringLiteral("Blues"), QStringLiteral("B%1").arg(i), i);
  }
  void TearDown() override {
    // Members are destroyed only with the fixture, after TearDown, so without this reset the
    // dialog would outlive what the base takes down.
    dialog.reset();
    ColourBookWindow::TearDown();
  }
  // The row number shifts all three colour values, so no two colours of a book are equal. A failed
  // assertion leaves only this helper, and the calling loop goes on.
  void add(const QString& book, const QString& name, int i) {
    long id = 0;
    ASSERT_EQ(set->AddColor(book, ColorSetType_Book, name, 10 + i, 12 + i, 15 + i, 0, 0, &id), S_OK);
  }
  // The new dialog is built before the previous one is deleted. The returned pointer holds until
  // the next open() or TearDown.
  CEditScreenColorDlg* open(const QString& book, const QString& colour) {
    dialog = std::make_unique<CEditScreenColorDlg>(book, colour, QRect(40, 40, 260, 120), nullptr);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog.get();
  }
  // Replaces the whole text, which also drops any selection, and then sends the key to the edit
  // itself.
  void type(const QString& text, Qt::Key key = Qt::Key_Return) {
    dialog->edit()->setText(text);
    QTest::keyClick(dialog->edit(), key);
    QCoreApplication::processEvents();
  }
  // A dialog that has not ended already reports 0, the same as Rejected, so -1 stands for still
  // open.
  int result() const { return dialog->isVisible() ? -1 : dialog->result(); }

  std::unique_ptr<CEditScreenColorDlg> dialog;
};

TEST_F(NameSearch, AnEmptyBookTakesTheFirstBookAndAnAsterisk) {
  open(QString(), QStringLiteral("whatever"));
  QStringList books;
  // The order of the books is not assumed: both names must be there, and the chosen book is
  // compared with whatever entry 0 holds.
  for (int i = 0; i < dialog->books()->count(); ++i) books << dialog->books()->itemText(i);
  EXPECT_EQ(books.size(), 2);
  EXPECT_TRUE(books.contains(QStringLiteral("Reds")) && books.contains(QStringLiteral("Blues")));
  EXPECT_EQ(dialog->books()->currentIndex(), 0);
  EXPECT_EQ(dialog->edit()->text(), QStringLiteral("*"));
  EXPECT_EQ(dialog->GetColorBookName(), dialog->books()->itemText(0));
}

TEST_F(NameSearch, OneHitEndsWithItsFullName) {
  open(QStringLiteral("Re"), QStringLiteral("Rust"));
  EXPECT_EQ(dialog->books()->currentText(), QStringLiteral("Reds")) << "the entry the caller's name begins";
  EXPECT_EQ(dialog->edit()->text(), QStringLiteral("Rust"));
  // The preset name is selected as a whole, so typing replaces it.
  EXPECT_EQ(dialog->edit()->selectedText(), QStringLiteral("Rust"));
  // "Ru" is searched as "Ru%", which only Rust matches, so the dialog ends at once and no search
  // window appears.
  type(QStringLiteral("Ru"));
  EXPECT_EQ(result(), QDialog::Accepted);
  EXPECT_EQ(dialog->GetColorName(), QStringLiteral("Rust"));
  EXPECT_EQ(dialog->GetColorBookName(), QStringLiteral("Reds"));
  EXPECT_EQ(searchWindow(), nullptr);
}

TEST_F(NameSearch, NoHitShows4846AndKeepsTheSelection) {
  open(QStringLiteral("Reds"), QStringLiteral("Rust"));
  dialog->edit()->setText(QStringLiteral("Xyz"));
  dialog->edit()->setSelection(1, 2);
  // The key is sent directly because type() would set the text again and lose the selection that
  // is checked below.
  QTest::keyClick(dialog->edit(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("error")), std::vector<int>{4846});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->edit()->selectionStart(), 1);
  EXPECT_EQ(dialog->edit()->selectedText(), QStringLiteral("yz"));
}

TEST_F(NameSearch, SeveralHitsWaitForAClickInOneLockedSearchWindow) {
  open(QStringLiteral("Reds"), QString());
  type(QStringLiteral("R*d"));  // Red, Rod; "Red deep" does not end in d
  swatchery::CColorViewDialog* found = searchWindow();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->colours().size(), 2);
  short rows = 0, columns = 0;
  found->gridControl()->GetRows(&rows);
  found->gridControl()->GetColumns(&columns);
  // Two hits still get a grid of 5 by 5.
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(columns, 5);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(found->closeEnabled()) << "the search window's buttons are off while the dialog waits";
  type(QStringLiteral("Re"));  // Red, Red deep: the same window again
  EXPECT_EQ(searchWindow(), found);
  // The count is asserted, not just expected, because the next line reads entry 0.
  ASSERT_EQ(found->colours().size(), 2);
  // The order of the hits is not assumed, so the position of "Red deep" is looked up, 0 or 1.
  const int deep = found->colours()[0].bstrColorName == QStringLiteral("Red deep") ? 0 : 1;
  found->gridControl()->put_Sel(deep);
  // Stands in for the click: the cell is selected first, then the grid's signal is fired with the
  // same index.
  found->grid()->changeSel().fire(long(deep));
  QCoreApplication::processEvents();
  EXPECT_EQ(result(), QDialog::Accepted);
  EXPECT_EQ(dialog->GetColorName(), QStringLiteral("Red deep"));
  // The search window is still there after the dialog has ended, with its buttons on again.
  EXPECT_TRUE(found->closeEnabled());
}

TEST_F(NameSearch, EscapeIsCancelInTheEditAndElsewhere) {
  open(QStringLiteral("Reds"), QStringLiteral("Rust"));
  type(QStringLiteral("R"), Qt::Key_Escape);
  EXPECT_EQ(result(), QDialog::Rejected);
  open(QStringLiteral("Reds"), QStringLiteral("Rust"));
  // This time the key goes to the book list, so the edit's own key handling plays no part.
  QTest::keyClick(dialog->books(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(result(), QDialog::Rejected);
  EXPECT_TRUE(texts->texts->messages.empty());
}

TEST_F(NameSearch, ChoosingABookPutsAnAsteriskInTheEdit) {
  open(QStringLiteral("Reds"), QStringLiteral("Rust"));
  const int blues = dialog->books()->findText(QStringLiteral("Blues"));
  dialog->books()->setCurrentIndex(blues);
  // In Qt, setCurrentIndex does not emit activated, which reports a user's choice, so the test
  // emits it.
  emit dialog->books()->activated(blues);
  EXPECT_EQ(dialog->edit()->text(), QStringLiteral("*"));
  EXPECT_EQ(dialog->GetColorBookName(), QStringLiteral("Blues"));
  type(QStringLiteral("B2"));
  EXPECT_EQ(result(), QDialog::Accepted);
  EXPECT_EQ(dialog->GetColorName(), QStringLiteral("B2"));
}

// Both results read 0 until the dialog is accepted, and only then take over the fields, which
// start at 0.5.
TEST(ClipPercentDialog, OkGivesWhatTheFieldsHoldCancelNothing) {
  const auto first = [](CClipPercentDialog& d) {
    return d.findChild<controls::unitproxy::CFloatField*>(QStringLiteral("293"));
  };
  {
    CClipPercentDialog d(nullptr);
    d.show();
    d.accept();
    EXPECT_DOUBLE_EQ(d.firstValue(), 0.5);
    EXPECT_DOUBLE_EQ(d.secondValue(), 0.5);
  }
  {
    CClipPercentDialog d(nullptr);
    d.show();
    first(d)->SetValue(3.25);
    d.reject();
    // Neither the 3.25 set above nor the preset 0.5 comes through after a cancel.
    EXPECT_EQ(d.firstValue(), 0.0);
    EXPECT_EQ(d.secondValue(), 0.0);
  }
  {
    CClipPercentDialog d(nullptr);
    d.show();
    first(d)->SetValue(250);  // the field keeps a percentage
    d.accept();
    EXPECT_DOUBLE_EQ(d.firstValue(), 100.0);
  }
}

}  // namespace
}  // namespace veyra::colorinfo::test
