// SelectionDlg driven through its dialog: one dialog at a time, the chosen names joined and
// ordered, the name a save gets, the settings it reads and writes, its profile values and
// the records it fills.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

#include "framework/interfaces/selection_dlg.h"
#include "platform/registry.h"
#include "testsupport/error_record.h"
#include "testsupport/qstring_print.h"
#include "ui/dialogs/window_placement.h"
#include "ui/selection/folder_dialog.h"
#include "ui/selection/tests/selection_fixture.h"

namespace veyra::selection::test {
namespace selection_dlg_test {
namespace {

// Every call makes a new object, so tests that call this twice also show that what is remembered
// lives outside the object. EXPECT is used since gtest's ASSERT macros cannot return from a
// function with a result.
ComPtr<ISelectionDlg> selection() {
  ComPtr<ISelectionDlg> dlg = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  EXPECT_TRUE(dlg);
  return dlg;
}

// A missing value and one of another type both give 0xFFFFFFFF, which differs from the numbers the
// tests expect. A value that is absent before and after a call compares equal to itself.
DWORD profileValue(const char* name) {
  const auto v = Registry::currentUser().value(
      dialogs::placementKey(QStringLiteral("WindowPlacement\\FileSelectionDialog")), QLatin1String(name));
  return v && v->isDword() ? v->toDword() : 0xFFFFFFFFu;
}

using SelectionDlgTest = SelectionTest;

// The inner calls run from the driver, inside the event loop of the outer dialog and on other
// SelectionDlg objects, so the limit of one dialog holds across objects. The results start at 7 to
// prove that the 0 was written, and the path must come back untouched.
TEST_F(SelectionDlgTest, ASecondCallWhileOneIsShownAnswersAtOnceWithResultZero) {
  long inner = 7;
  HRESULT innerHr = E_FAIL;
  QString innerPath = QStringLiteral("/kept");
  drive([&](CVeyraFileDialog&) {
    long folderResult = 7;
    innerHr = selection()->ShowFolderSB(&innerPath, &folderResult);
    inner = folderResult;
    QString name;
    _structImportParameters i;
    _structExportParameters e;
    long fileResult = 7;
    EXPECT_EQ(selection()->ShowFileSB(1, 1, &fileResult, &name, &i, &e), S_OK);
    EXPECT_EQ(fileResult, 0);
  });
  // The driver neither accepts nor rejects, so drive() rejects the dialog afterwards. That is the
  // cancelled result, and the count must go from 9 to 0.
  long result = 7;
  QString names;
  unsigned int count = 9;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowMultiFileSB(1, 1, &result, &names, &count, &import, &exportParam), S_OK);
  EXPECT_EQ(innerHr, S_OK);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(innerPath, QStringLiteral("/kept"));
  EXPECT_EQ(result, 0);  // cancelled
  EXPECT_EQ(count, 0u);
}

TEST_F(SelectionDlgTest, CombinedTiffsComeBackJoinedInCodeUnitOrderAndTheFolderIsRemembered) {
  const QString b = file(QStringLiteral("b.tif")), a = file(QStringLiteral("A.tif"));
  // The remembered folder is emptied first, so the one found at the end can only come from
  // accepting this dialog.
  settings->SetLastUsedDir(QString());
  drive([&](CVeyraFileDialog& d) {
    // The names are typed as b, A and must come back as A, b: 'A' is 0x41 and 'b' is 0x62.
    typeName(d, QStringLiteral("\"%1\" \"%2\"").arg(b, a));
    EXPECT_TRUE(d.combineBox()->isEnabled());
    EXPECT_TRUE(d.rotateBox()->isEnabled());
    d.combineBox()->setChecked(true);
    d.accept();
  });
  long result = 0;
  QString names;
  unsigned int count = 0;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowMultiFileSB(1, 1, &result, &names, &count, &import, &exportParam), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(names, a + u'|' + b);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(import.boCombine, 1);
  EXPECT_TRUE(texts->messages.empty());
  QString folder;
  settings->GetLastUsedDir(&folder);
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  // Combine is remembered for the extension as a whole entry.
  QString stored;
  settings->GetImportParameter(&stored, 0);
  EXPECT_EQ(stored, QStringLiteral("tif 1"));
}

// Two TIFF names are typed first so that the combine box can be set. The full list of 65 must then
// clear and disable it, and the comparison with a one-element vector proves that the warning came
// a single time.
TEST_F(SelectionDlgTest, SixtyFiveFilesWithCombineSetAreToldOnceAndCombineIsCleared) {
  QStringList quoted;
  for (int i = 0; i < 65; ++i) quoted << u'"' + QFileInfo(file(QStringLiteral("p%1.tif").arg(i))).fileName() + u'"';
  drive([&](CVeyraFileDialog& d) {
    typeName(d, quoted.mid(0, 2).join(u' '));
    d.combineBox()->setChecked(true);
    typeName(d, quoted.join(u' '));
    EXPECT_FALSE(d.combineBox()->isChecked());
    EXPECT_FALSE(d.combineBox()->isEnabled());
  });
  long result = 0;
  // The typed names carry no folder, so they can be found only if the dialog starts where this
  // incoming name lies.
  QString names = dir.filePath(QStringLiteral("p0.tif"));  // starts in its folder
  unsigned int count = 0;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowMultiFileSB(1, 1, &result, &names, &count, &import, &exportParam), S_OK);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{23});
  EXPECT_EQ(import.boCombine, 0);
}

TEST_F(SelectionDlgTest, AnIncomingNameGivesTheStartFolderWhichIsThenNotRemembered) {
  QDir(dir.path()).mkdir(QStringLiteral("designs"));
  const QString a = dir.filePath(QStringLiteral("designs/a.ziz"));
  // Opening for writing is what creates the file; the temporary QFile closes it again at the end
  // of the statement.
  QFile(a).open(QIODevice::WriteOnly);
  // This folder differs from the one of the incoming name. It must lose against that name as the
  // start folder and still be stored unchanged afterwards.
  settings->SetLastUsedDir(QStringLiteral("/elsewhere"));
  QString started;
  drive([&](CVeyraFileDialog& d) {
    started = d.directory().absolutePath();
    typeName(d, QStringLiteral("a.ziz"));
    d.accept();
  });
  long result = 0;
  QString names = a;
  unsigned int count = 0;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowMultiFileSB(1, 0, &result, &names, &count, &import, &exportParam), S_OK);
  EXPECT_EQ(started, dir.filePath(QStringLiteral("designs")));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(names, a);
  QString folder;
  settings->GetLastUsedDir(&folder);
  EXPECT_EQ(folder, QStringLiteral("/elsewhere"));
}

// Several names are returned joined with '|', so a caller splitting "odd|name.ziz" would get two
// wrong names. Accepting must therefore fail with error 5020.
TEST_F(SelectionDlgTest, ANameHoldingTheSeparatorIsRefusedAndTheDialogStaysOpen) {
  const QString odd = file(QStringLiteral("odd|name.ziz")), plain = file(QStringLiteral("plain.ziz"));
  bool stayed = false;
  drive([&](CVeyraFileDialog& d) {
    typeName(d, QStringLiteral("\"%1\" \"%2\"").arg(odd, plain));
    d.accept();
    // This has to be read inside the driver, because drive() rejects a dialog that is still
    // visible as soon as the driver returns.
    stayed = d.isVisible();
  });
  long result = 0;
  QString names;
  unsigned int count = 0;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowMultiFileSB(1, 0, &result, &names, &count, &import, &exportParam), S_OK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(texts->numbers(QStringLiteral("error")), std::vector<int>{5020});
}

// "design" gets the extension of the chosen type, while "design.tif.bak" already ends in one and
// is kept as typed.
TEST_F(SelectionDlgTest, SaveAppendsTheChosenTypesExtensionAndFillsTheExportRecord) {
  struct Case {
    const char *typed, *result;
  };
  settings->SetLastUsedFilter(QStringLiteral("*.ziz"));
  for (const Case c : {Case{"design", "design.tif"}, Case{"design.tif.bak", "design.tif.bak"}}) {
    drive([&](CVeyraFileDialog& d) {
      // Within the lambda a failed ASSERT leaves just the lambda; drive() then closes the dialog
      // and the checks after the call still run.
      ASSERT_EQ(d.fileTypes().size(), 4);  // the design type and the three export types
      d.selectTypeIndex(2);
      typeName(d, QLatin1String(c.typed));
      d.accept();
    });
    long result = 0;
    QString name = dir.filePath(QStringLiteral("start.ziz"));
    _structImportParameters import;
    _structExportParameters exportParam;
    // The description must be in place before the call, since the driver selects the type while
    // the call is running. Its one check is on, which is what aboOptionChecks[0] has to show
    // later.
    exportAnswers().options = QStringLiteral("1#0#0#Compress#1#");
    ASSERT_EQ(selection()->ShowFileSB(0, 0, &result, &name, &import, &exportParam), S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(name, dir.filePath(QLatin1String(c.result)));
    EXPECT_EQ(exportParam.aboOptionChecks[0], 1);
    EXPECT_EQ(exportParam.boOnOff, 1);
  }
  // A save does not change the last used type of the open dialogs.
  QString filter;
  settings->GetLastUsedFilter(&filter);
  EXPECT_EQ(filter, QStringLiteral("*.ziz"));
}

// The stored pattern "*.tif;*.tiff" is that of the test's import type. It follows the design type,
// so the dialog has to start with index 2. Selecting index 1 and accepting must then store
// "*.ziz".
TEST_F(SelectionDlgTest, OpenStartsWithTheLastUsedTypeAndStoresTheChosenOne) {
  const QString design = file(QStringLiteral("a.ziz"));
  settings->SetLastUsedFilter(QStringLiteral("*.tif;*.tiff"));
  int startType = 0;
  drive([&](CVeyraFileDialog& d) {
    startType = d.typeIndex();
    d.selectTypeIndex(1);
    typeName(d, QStringLiteral("a.ziz"));
    d.accept();
  });
  long result = 0;
  QString name;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowFileSB(1, 0, &result, &name, &import, &exportParam), S_OK);
  EXPECT_EQ(startType, 2);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(name, design);
  QString filter;
  settings->GetLastUsedFilter(&filter);
  EXPECT_EQ(filter, QStringLiteral("*.ziz"));
}

TEST_F(SelectionDlgTest, NullRecordsAndOutputsAreRefusedWithoutShowingAnything) {
  bool shown = false;
  drive([&](CVeyraFileDialog&) { shown = true; });
  long result = 5;
  QString name;
  _structImportParameters import;
  _structExportParameters exportParam;
  EXPECT_EQ(selection()->ShowFileSB(1, 1, &result, &name, nullptr, &exportParam), E_POINTER);
  EXPECT_EQ(selection()->ShowFileSB(1, 1, &result, &name, &import, nullptr), E_POINTER);
  // Both refused calls still clear the result, which started at 5.
  EXPECT_EQ(result, 0);
  // The object is kept in a variable here because the error number is asked from the same object
  // after the call. A null result pointer gives E_FAIL with error 7, unlike the null records,
  // which give E_POINTER.
  const ComPtr<ISelectionDlg> dlg = selection();
  EXPECT_EQ(dlg->ShowFileSB(1, 1, nullptr, &name, &import, &exportParam), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(dlg.Get()), 7);
  EXPECT_FALSE(shown);
}

// The first run stores the view mode and the position, and the second must open with them. The
// second then switches back to the list mode, so both stored values are seen: 1 for details and 3
// for the list.
TEST_F(SelectionDlgTest, DetailModeAndThePlaceAreKeptInTheProfile) {
  const QString design = file(QStringLiteral("a.ziz"));
  const DWORD cxBefore = profileValue("CX");
  QPoint placed;
  drive([&](CVeyraFileDialog& d) {
    d.setViewMode(QFileDialog::Detail);
    d.move(40, 50);
    // The position is read back instead of assuming 40, 50, as a window system may place a window
    // elsewhere.
    placed = d.pos();
    typeName(d, QStringLiteral("a.ziz"));
    d.accept();
  });
  long result = 0;
  QString name;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowFileSB(1, 0, &result, &name, &import, &exportParam), S_OK);
  EXPECT_EQ(profileValue("LIST_VIEWMODE"), 1u);
  EXPECT_EQ(profileValue("X"), static_cast<DWORD>(placed.x()));
  EXPECT_EQ(profileValue("Y"), static_cast<DWORD>(placed.y()));
  EXPECT_EQ(profileValue("CX"), cxBefore);  // only the engraving variant keeps its size
  // This starts as List, so Detail can only have come from the reopened dialog.
  QFileDialog::ViewMode reopened = QFileDialog::List;
  QPoint reopenedAt;
  drive([&](CVeyraFileDialog& d) {
    reopened = d.viewMode();
    reopenedAt = d.pos();
    d.setViewMode(QFileDialog::List);
    typeName(d, QStringLiteral("a.ziz"));
    d.accept();
  });
  ASSERT_EQ(selection()->ShowFileSB(1, 0, &result, &name, &import, &exportParam), S_OK);
  EXPECT_EQ(reopened, QFileDialog::Detail);
  EXPECT_EQ(reopenedAt, placed);
  EXPECT_EQ(profileValue("LIST_VIEWMODE"), 3u);
}

// One window is enabled and one is already disabled before the call. Enabling all windows
// afterwards would pass for the first and fail for the second, so the state from before has to be
// restored.
TEST_F(SelectionDlgTest, OtherWindowsAreDisabledMeanwhileAndExactlyTheEnabledOnesComeBack) {
  QWidget enabled, disabled;
  disabled.setEnabled(false);
  enabled.show();
  disabled.show();
  bool enabledMeanwhile = true;
  drive([&](CVeyraFileDialog& d) {
    enabledMeanwhile = enabled.isEnabled();
    EXPECT_TRUE(d.isEnabled());
  });
  long result = 0;
  QString name;
  _structImportParameters import;
  _structExportParameters exportParam;
  ASSERT_EQ(selection()->ShowFileSB(1, 1, &result, &name, &import, &exportParam), S_OK);
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_TRUE(enabled.isEnabled());
  EXPECT_FALSE(disabled.isEnabled());
}

TEST_F(SelectionDlgTest, OnlyTheEngravingVariantKeepsItsSize) {
  QSize reopened;
  // The first pass resizes the dialog. The second gets a default QSize, which is not valid, and
  // just records the size it was opened with. Neither pass accepts, so the size must be kept for a
  // cancelled dialog too.
  for (const QSize size : {QSize(700, 520), QSize()}) {
    drive([&](CVeyraFileDialog& d) {
      if (size.isValid())
        d.resize(size);
      else
        reopened = d.size();
    });
    long result = 0;
    QString names;
    unsigned int count = 0;
    _structImportParameters import;
    ASSERT_EQ(selection()->ShowCAMFileSB(&result, &names, &count, &import), S_OK);
  }
  EXPECT_EQ(profileValue("CX"), 700u);
  EXPECT_EQ(profileValue("CY"), 520u);
  EXPECT_EQ(reopened, QSize(700, 520));
}

// This call shows a plain QFileDialog, which drive() would refuse, so the driver is set directly.
TEST_F(SelectionDlgTest, ThePlainDialogTakesTheClassLibrarysFilterAndJoinsItsNames) {
  const QString x = file(QStringLiteral("x.txt")), y = file(QStringLiteral("y.txt"));
  QStringList filters;
  QString title;
  setDialogDriver([&](QDialog& d) {
    auto& f = dynamic_cast<QFileDialog&>(d);
    filters = f.nameFilters();
    title = f.windowTitle();
    f.setDirectory(dir.path());
    f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"x.txt\" \"y.txt\""));
    // QFileDialog::accept() is protected, so it is called by name through the meta object.
    QMetaObject::invokeMethod(&f, "accept");
  });
  // The filter is a list of label and pattern pairs with '|' after each part: "Texts|*.txt|" must
  // become "Texts (*.txt)" and "All|*|" must become "All (*)".
  QString name, filter = QStringLiteral("Texts|*.txt|All|*|"), pickTitle = QStringLiteral("Pick");
  long result = 0;
  ASSERT_EQ(
      selection()->ShowSimpleFileSB(1, &name, nullptr, &filter, &pickTitle, OFN_ALLOWMULTISELECT, nullptr, &result),
      S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(name, x + u'|' + y);
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Texts (*.txt)"), QStringLiteral("All (*)")}));
  EXPECT_EQ(title, pickTitle);
}

// A name that ends in "/" is the folder to start in: the name field stays empty (Save at once
// wrote the folder's last part, "icc.icm", beside it).
TEST_F(SelectionDlgTest, ThePlainDialogStartsInAFolderGivenAsTheName) {
  QDir(dir.path()).mkdir(QStringLiteral("icc"));
  QString shown, typed;
  setDialogDriver([&](QDialog& d) {
    auto& f = dynamic_cast<QFileDialog&>(d);
    shown = f.directory().absolutePath();
    typed = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    d.reject();
  });
  // One driver serves both the open and the save dialog; `open` is streamed into the failures to
  // tell which of the two was wrong. The extension is passed in both runs and must not turn the
  // empty name into one.
  for (const long open : {1L, 0L}) {
    QString name = dir.filePath(QStringLiteral("icc")) + QLatin1Char('/'), ext = QStringLiteral("icm");
    long result = 0;
    ASSERT_EQ(selection()->ShowSimpleFileSB(open, &name, &ext, nullptr, nullptr, 0, nullptr, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, dir.filePath(QStringLiteral("icc"))) << open;
    EXPECT_EQ(typed, QString()) << open;
  }
}

// The first call accepts after moving to "inner", so the path must change to it.
TEST_F(SelectionDlgTest, TheFolderDialogGivesTheFolderItShows) {
  QDir(dir.path()).mkdir(QStringLiteral("inner"));
  setDialogDriver([&](QDialog& d) {
    auto& f = dynamic_cast<CFolderDialog&>(d);
    f.setDirectory(dir.filePath(QStringLiteral("inner")));
    f.accept();
  });
  QString path = dir.path();
  long result = 0;
  ASSERT_EQ(selection()->ShowFolderSB(&path, &result), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(path, dir.filePath(QStringLiteral("inner")));
  setDialogDriver([&](QDialog& d) { d.reject(); });
  QString kept = dir.path();
  // `kept` is both the start folder and the output. After a cancel it must still hold the start
  // folder.
  ASSERT_EQ(selection()->ShowFolderSBEx(kept, QStringLiteral("Pick"), 0, &kept, &result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(kept, dir.path());
}

}  // namespace
}  // namespace selection_dlg_test
}  // namespace veyra::selection::test
