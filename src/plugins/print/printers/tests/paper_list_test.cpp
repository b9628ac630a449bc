// The paper-size and resolution lists as a user edits them: unique names, a resolution that
// is listed already, and which entry the caller gets after Take, Cancel and closing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include "plugins/print/printers/error_numbers.h"
#include "plugins/print/printers/paper_list_dlg.h"
#include "testsupport/printer_fixture.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::test {
namespace paper_list_test {
namespace {

using print::CPaperListDlg;

using PaperLists = PrinterTest;

// The names in the order of the settings, so an index into this list is also the number that the
// dialog's selection gives. If the count cannot be read, n stays 0 and the list is empty.
QStringList paperNames(IPrintHeaderSettings* print) {
  unsigned short n = 0;
  print->GetNrOfPaperSizes(&n);
  QStringList out;
  for (unsigned short i = 0; i < n; ++i) {
    QString name;
    double w = 0, h = 0;
    print->GetPaperSizeByNr(i, &name, &w, &h);
    out.append(name);
  }
  return out;
}

// The step that fills in the entry dialog is registered before onNew, which opens that dialog and
// comes back once it is closed.
void newPaper(CPaperListDlg& list, const QString& name, double w, double h) {
  whenModal(
      [=](QDialog* d) {
        child<QLineEdit>(d, 321)->setText(name);
        child<fields::CDimensionField>(d, 230)->SetMm(w);
        child<fields::CDimensionField>(d, 322)->SetMm(h);
        click(d, 323);
      },
      &list);
  list.onNew();
}

TEST_F(PaperLists, ANameTakenAlreadyGetsTheNextFreeNumber) {
  CPaperListDlg list(true);
  list.show();
  // The first A4 keeps its name, and the next two get 1 and 2 after a blank. The exact comparison
  // below also shows that the settings start without papers.
  for (int i = 0; i < 3; ++i) newPaper(list, QStringLiteral("A4"), 210.0, 297.0);
  const QStringList names = paperNames(print.Get());
  EXPECT_EQ(names, (QStringList{QStringLiteral("A4"), QStringLiteral("A4 1"), QStringLiteral("A4 2")}));
  // The last one added is selected, and the list shows every entry.
  ASSERT_GE(list.selection(), 0);
  EXPECT_EQ(names.at(list.selection()), QStringLiteral("A4 2"));
  EXPECT_EQ(child<QTreeWidget>(&list, 314)->topLevelItemCount(), names.size());
}

TEST_F(PaperLists, AResolutionListedAlreadyIsWarnedOfAndNotAdded) {
  ASSERT_EQ(print->AppendRes(360.0), S_OK);
  unsigned short before = 0;
  ASSERT_EQ(print->GetNrOfResEntries(&before), S_OK);
  // false opens the list of resolutions, true the list of papers.
  CPaperListDlg list(false);
  list.show();
  whenModal(
      [](QDialog* d) {
        child<widgets::CVeyraEdit>(d, 21234)->SetValue(360);
        click(d, 323);
      },
      &list);
  list.onNew();
  // Exactly one warning, and the unchanged count below shows that the entry was dropped rather
  // than added twice.
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("warning")), std::vector<int>{print::kSameResolutionWarning});
  unsigned short after = 0;
  ASSERT_EQ(print->GetNrOfResEntries(&after), S_OK);
  EXPECT_EQ(after, before);
}

// Cancel gives no entry; closing the window keeps the chosen one.
TEST_F(PaperLists, CancelGivesNoEntryAndClosingKeepsTheChosenOne) {
  ASSERT_EQ(print->AppendPaperSize(QStringLiteral("Card"), 100.0, 150.0), S_OK);
  // Each way of leaving gets a dialog of its own, so the first run's selection cannot carry over
  // into the second.
  for (bool cancel : {true, false}) {
    CPaperListDlg list(true);
    whenModal([cancel](QDialog* d) {
      auto* rows = child<QTreeWidget>(d, 314);
      rows->topLevelItem(0)->setSelected(true);
      if (cancel)
        click(d, 317);
      else
        d->close();
    });
    list.exec();
    // Row 0 was selected in both runs, so the -1 after Cancel shows that the choice was given up.
    EXPECT_EQ(list.selection(), cancel ? -1 : 0);
  }
}

TEST_F(PaperLists, RemoveTakesTheEntryOutOfTheSettingsAndLeavesNothingChosen) {
  ASSERT_EQ(print->AppendPaperSize(QStringLiteral("Card"), 100.0, 150.0), S_OK);
  CPaperListDlg list(true);
  list.show();
  const QStringList before = paperNames(print.Get());
  auto* rows = child<QTreeWidget>(&list, 314);
  // The rows follow the order of the settings, so the name's index there is also its row.
  rows->topLevelItem(int(before.indexOf(QStringLiteral("Card"))))->setSelected(true);
  list.onRemove();
  EXPECT_FALSE(paperNames(print.Get()).contains(QStringLiteral("Card")));
  EXPECT_EQ(list.selection(), -1);
  // With nothing chosen after the removal, the button that needs an entry is disabled again.
  EXPECT_FALSE(child<QPushButton>(&list, 320)->isEnabled());
}

}  // namespace
}  // namespace paper_list_test
}  // namespace veyra::test
