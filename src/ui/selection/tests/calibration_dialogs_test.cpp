// The calibration dialogs over a real calibration database (an SQLite system database of the
// test's own, or a PostgreSQL one on a server run), filled through the calibrator in reverse
// order, driven offscreen through the selection component's two interfaces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "testsupport/qstring_print.h"
#include "testsupport/system_database.h"
#include "ui/selection/calibration_dialogs.h"
#include "ui/selection/tests/selection_fixture.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::selection::test {
namespace calibration_dialogs_test {
namespace {

// Two hundred characters, to show that a long name is neither cut nor altered on its way through
// the database, the tree and the dialogs.
const QString kLong = QString(200, u'k');
// Apostrophe, double quotes, bar and ampersand are characters that SQL, joined strings or widget
// labels may treat specially. The first letter matters too: the sorting test expects this customer
// between beta and Zeta.
const QString kOdd = QStringLiteral("O'Brien \"|\" & Co");

// Gives each test its own database with six calibrations of four customers, and a selection
// component to open the dialogs with. A test first installs its actions with driveDialog and then
// calls select or import; these block in the modal dialog until the actions have closed it, so the
// order cannot be turned round.
class CalibrationDialogs : public SelectionTest {
 protected:
  void SetUp() override {
    QString why;
    // Asked before anything is created, so a machine without a usable database skips these tests
    // and does not fail them.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    SelectionTest::SetUp();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("calibration_dialogs"))), S_OK);
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
    // Published and not passed along: fillCalibrationTree is given nothing but the tree. TearDown
    // withdraws it again.
    DllSetCalibrator(calibrator.Get());
    // Reverse order, mixed case: the tree sorts them.
    for (const auto& [customer, name] :
         std::initializer_list<std::pair<QString, QString>>{{QStringLiteral("Zeta"), QStringLiteral("z2")},
                                                            {QStringLiteral("Zeta"), QStringLiteral("Z1")},
                                                            {kOdd, kLong},
                                                            {QStringLiteral("beta"), QStringLiteral("silk")},
                                                            {QStringLiteral("Alpha"), QStringLiteral("wool")},
                                                            {QStringLiteral("Alpha"), QStringLiteral("cotton")}})
      ASSERT_EQ(store(customer, name), S_OK) << name.toStdString();
    dialog = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
    ASSERT_TRUE(dialog);
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed assertion in SetUp, when the calibrator may
    // still be null and nothing was published.
    if (calibrator) DllReleaseCalibrator();
    SelectionTest::TearDown();
  }
  // Customer and name are all that varies; the other arguments are one fixed set of values, since
  // the dialogs under test are checked by names alone.
  HRESULT store(const QString& customer, const QString& name) {
    // The vector's own size is passed beside its data, so pointer and length stay in step if the
    // 255 is changed.
    std::vector<unsigned short> curve(255, 100);
    unsigned short spline[2] = {0, 0};
    return calibrator->SaveCalibration(customer, name, 0, QString(), ScreenType_Lack, TypeOfOutputDevice_Endless,
                                       QStringLiteral("E"), 155, 45, 0.25f, RasterMode_Hexagon, RasterCorr_Repeat, 0.3f,
                                       1, QString(), 100, 100, 1, 3, 97, 5, 250, curve.data(), unsigned(curve.size()),
                                       4095, 0, 1, 1, 0, OutputMode_SpiralInvers, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
                                       spline, 1, QString(), QString(), 0.8f, EngravingMode_Analog, 0, 640,
                                       PrintMedium_Screen, ProductionPreProcessing_Rasterize);
  }
  // Installs the actions for the dialogs that follow and checks that the one opened is of the
  // expected type. The driver stays in place until the next call replaces it.
  template <class Dialog>
  void driveDialog(std::function<void(Dialog&)> act) {
    // Captured by value, because the actions run from the dialog's event loop after driveDialog
    // has returned.
    setDialogDriver([act](QDialog& d) {
      auto* dialog = dynamic_cast<Dialog*>(&d);
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
      // Closes a dialog the actions left open; exec would otherwise not return and the test would
      // hang. A fatal assertion inside the actions leaves just the actions, so this line is still
      // reached.
      if (dialog->isVisible()) dialog->reject();
    });
  }
  // Finds a customer's node, or with a name the calibration below it. Texts are compared exactly,
  // including case, so "z1" would not find "Z1". An unknown customer or name gives null.
  static QTreeWidgetItem* item(widgets::C2DTreeCtrl& tree, const QString& customer, const QString& name = {}) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
      QTreeWidgetItem* c = tree.topLevelItem(i);
      if (c->text(0) != customer) continue;
      if (name.isEmpty()) return c;
      for (int j = 0; j < c->childCount(); ++j)
        if (c->child(j)->text(0) == name) return c->child(j);
    }
    return nullptr;
  }
  // The result starts at -1, which no test expects, so a call that fails to write it is noticed.
  struct Chosen {
    QString customer, calibration;
    long result = -1;
  };
  // Goes through the second interface of the same component object. The result tells which button
  // ended the dialog, 1 or 2.
  Chosen select(const QString& customer, const QString& calibration) {
    Chosen c;
    const ComPtr<ICalibrationSelectDlg> s = dialog.As<ICalibrationSelectDlg>();
    EXPECT_EQ(s->ShowCalibrationSelectionDialog(customer, calibration, &c.customer, &c.calibration, &c.result), S_OK);
    return c;
  }
  // Here the result is the use-for-all flag and says nothing about how the dialog was closed.
  Chosen import() {
    Chosen c;
    const ComPtr<IImportCalibGRTDlg> s = dialog.As<IImportCalibGRTDlg>();
    EXPECT_EQ(s->ShowImportCalibGRTDialog(&c.customer, &c.calibration, &c.result), S_OK);
    return c;
  }
  QString lastCustomer() {
    QString last;
    settings->GetLastUsedCustomer(&last);
    return last;
  }

  // Declared before the pointers, so it is destroyed after them and the database outlives the
  // objects that use it.
  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<ICalibrator> calibrator;
  ComPtr<ISelectionDlg> dialog;
};

// Sorting has to ignore case: by character codes "beta" would come after "Zeta", as capitals
// precede small letters.
TEST_F(CalibrationDialogs, TheTreeIsAlphabeticalWhateverTheDatabaseOrder) {
  widgets::C2DTreeCtrl tree;
  fillCalibrationTree(tree);
  QStringList shown;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QStringList names;
    for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j) names << tree.topLevelItem(i)->child(j)->text(0);
    // Flattens a customer and its calibrations into one string such as "Alpha: cotton,wool", so
    // one comparison covers the grouping and both levels of order.
    shown << tree.topLevelItem(i)->text(0) + QStringLiteral(": ") + names.join(u',');
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Alpha: cotton,wool"), QStringLiteral("beta: silk"),
                                kOdd + QStringLiteral(": ") + kLong, QStringLiteral("Zeta: Z1,z2")}));
}

// Covers both ways out of the dialog: OK on the untouched starting pair, then Cancel and Esc after
// a different pair was clicked.
TEST_F(CalibrationDialogs, SelectionStartsAtTheGivenPairAndCancelGivesItBack) {
  driveDialog<CCalibrationSelectDlg>([](CCalibrationSelectDlg& d) {
    const QList<QTreeWidgetItem*> selected = d.tree()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front()->text(0), QStringLiteral("silk"));
    d.findChild<QPushButton*>(QStringLiteral("21178"))->click();
  });
  Chosen c = select(QStringLiteral("beta"), QStringLiteral("silk"));
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.customer, QStringLiteral("beta"));
  EXPECT_EQ(c.calibration, QStringLiteral("silk"));

  // Another pair clicked, then Cancel (and Esc): the input pair, 2; the customer clicked stays
  // the last used one.
  for (const bool escape : {false, true}) {
    driveDialog<CCalibrationSelectDlg>([escape](CCalibrationSelectDlg& d) {
      // Has two effects the checks rely on: the edit shows the clicked calibration, and the
      // customer is stored as last used at once, before the dialog ends.
      d.tree()->setCurrentItem(item(*d.tree(), QStringLiteral("Zeta"), QStringLiteral("Z1")));
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("21177"))->text(), QStringLiteral("Z1"));
      if (escape) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent and not posted: the event lives on the stack and is handled before this call
        // returns.
        QApplication::sendEvent(&d, &esc);
      } else {
        d.findChild<QPushButton*>(QStringLiteral("21179"))->click();
      }
    });
    c = select(QStringLiteral("beta"), QStringLiteral("silk"));
    EXPECT_EQ(c.result, 2) << escape;
    EXPECT_EQ(c.customer, QStringLiteral("beta"));
    EXPECT_EQ(c.calibration, QStringLiteral("silk"));
    EXPECT_EQ(lastCustomer(), QStringLiteral("Zeta"));
  }
}

// OK does not depend on a selected item: the edits start with the given names, and those are what
// comes back, even when the database does not know them.
TEST_F(CalibrationDialogs, AnUnknownPairSelectsNothingAndOkKeepsTheEditsTexts) {
  driveDialog<CCalibrationSelectDlg>([](CCalibrationSelectDlg& d) {
    EXPECT_TRUE(d.tree()->selectedItems().isEmpty());
    d.findChild<QPushButton*>(QStringLiteral("21178"))->click();
  });
  const Chosen c = select(QStringLiteral("Nobody"), QStringLiteral("none"));
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.customer, QStringLiteral("Nobody"));
  EXPECT_EQ(c.calibration, QStringLiteral("none"));
}

TEST_F(CalibrationDialogs, NamesWithQuotesBarsAndTwoHundredCharactersComeBackUnchanged) {
  driveDialog<CCalibrationSelectDlg>([](CCalibrationSelectDlg& d) {
    d.tree()->setCurrentItem(item(*d.tree(), kOdd, kLong));
    d.findChild<QPushButton*>(QStringLiteral("21178"))->click();
  });
  // Started with two empty names, so the names returned can come from nowhere but the tree item
  // clicked.
  Chosen c = select(QString(), QString());
  EXPECT_EQ(c.customer, kOdd);
  EXPECT_EQ(c.calibration, kLong);
  driveDialog<CImportCalibGRTDlg>([](CImportCalibGRTDlg& d) {
    d.tree()->setCurrentItem(item(*d.tree(), kOdd, kLong));
    d.okButton()->click();
  });
  c = import();
  EXPECT_EQ(c.customer, kOdd);
  EXPECT_EQ(c.calibration, kLong);
}

// Follows the state of the OK button through one dialog: disabled on a customer, enabled with
// nothing selected, enabled on a calibration.
TEST_F(CalibrationDialogs, ImportStartsAtTheLastCustomerAndWantsACalibration) {
  // Stored before the dialog opens, because the starting selection is taken from it.
  settings->SetLastUsedCustomer(QStringLiteral("Zeta"));
  driveDialog<CImportCalibGRTDlg>([this](CImportCalibGRTDlg& d) {
    QTreeWidgetItem* zeta = item(*d.tree(), QStringLiteral("Zeta"));
    EXPECT_TRUE(zeta->isSelected());
    EXPECT_TRUE(zeta->isExpanded());
    EXPECT_FALSE(d.okButton()->isEnabled());  // a customer alone
    d.tree()->clearSelection();               // nothing: OK may be pressed, and warns
    ASSERT_TRUE(d.okButton()->isEnabled());
    d.okButton()->click();
    // Compares the whole list, so a second warning or a different number fails as well; the dialog
    // must stay open after it.
    EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{42});
    EXPECT_TRUE(d.isVisible());
    d.tree()->setCurrentItem(item(*d.tree(), QStringLiteral("Alpha"), QStringLiteral("wool")));
    EXPECT_TRUE(d.okButton()->isEnabled());
    // A click toggles the box, so the 1 expected below also shows that it started unticked.
    d.useForAllBox()->click();
    d.okButton()->click();
  });
  const Chosen c = import();
  EXPECT_EQ(c.customer, QStringLiteral("Alpha"));
  EXPECT_EQ(c.calibration, QStringLiteral("wool"));
  EXPECT_EQ(c.result, 1);  // use for all
  EXPECT_EQ(lastCustomer(), QStringLiteral("Alpha"));
}

// Both halves select the same pair first, so the difference comes from the way out: the button
// drops the names, Esc keeps them. The selection dialog differs, as its Esc restores the input
// pair.
TEST_F(CalibrationDialogs, ImportWithoutCalibrationGivesTwoEmptyNamesAndEscTheLastChosen) {
  driveDialog<CImportCalibGRTDlg>([](CImportCalibGRTDlg& d) {
    d.tree()->setCurrentItem(item(*d.tree(), QStringLiteral("beta"), QStringLiteral("silk")));
    d.withoutButton()->click();
  });
  Chosen c = import();
  EXPECT_TRUE(c.customer.isEmpty());
  EXPECT_TRUE(c.calibration.isEmpty());
  EXPECT_EQ(c.result, 0);
  driveDialog<CImportCalibGRTDlg>([](CImportCalibGRTDlg& d) {
    d.tree()->setCurrentItem(item(*d.tree(), QStringLiteral("beta"), QStringLiteral("silk")));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
  });
  c = import();
  EXPECT_EQ(c.customer, QStringLiteral("beta"));
  EXPECT_EQ(c.calibration, QStringLiteral("silk"));
}

}  // namespace
}  // namespace calibration_dialogs_test
}  // namespace veyra::selection::test
