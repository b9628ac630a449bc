// The raster list dialog and its entry dialog over the real raster list database (an SQLite
// system database of the test's own, or a PostgreSQL one on a server run), driven offscreen:
// the columns each device and screen show, sorting against an oracle, the current raster kept
// through adds, changes and sorts, the questions answered both ways with the rows the engine's
// own tool shows, the exchange file, and the entry dialog's rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <thread>

#include "framework/interfaces/nelcourt.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "testsupport/qstring_print.h"
#include "testsupport/system_database.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/selection/machine_dialogs.h"
#include "ui/selection/raster_entry_dlg.h"
#include "ui/selection/raster_list_dlg.h"
#include "ui/selection/tests/selection_fixture.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::selection::test {
namespace raster_list_test {
namespace {

using Keys = std::vector<int>;

// Gives each test an emptied raster list and two ways to it: through the engine's interfaces
// (recSet, list) and through db.query(), which reads the stored rows without the code under test.
// The tests change data through the dialogs and then check it by the second way.
class RasterList : public SelectionTest {
 protected:
  void SetUp() override {
    QString why;
    // Asked before anything is set up, so that a machine without the database skips the test
    // instead of failing it.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    SelectionTest::SetUp();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    // The connection is set before the raster list object is made, which works on that database.
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("raster_list_dialog"))), S_OK);
    // From here on the row counts in the tests depend on fill() alone: five rasters after it, none
    // before.
    db.query(QStringLiteral("DELETE FROM raster_list"));
    list = createInstance<INelcourt>(CLSID_Nelcourt);
    ASSERT_TRUE(list);
    // No foreign machine but the test's own (the schema ships one).
    QStringList shipped;
    unsigned int n = 0;
    ASSERT_EQ(list->GetForeignMachines(&shipped, &n), S_OK);
    for (const QString& m : shipped) ASSERT_EQ(list->DeleteForeignMachine(m), S_OK);
    // finKAP is known through the module manager and not as a foreign machine, so it makes Add
    // possible but is not among the machines that can be deleted.
    modules->camDevices << QStringLiteral("finKAP");
  }
  void TearDown() override {
    // The unit is set through a temporary object and still holds for dialogs made later, so it is
    // shared state. Without this reset the inch test would change the texts that later tests read.
    controls::unitproxy::CUnitProxy().SetLengthUnit(0);
    SelectionTest::TearDown();
  }
  // Five rasters of two foreign machines and a shipped one, no two alike in any column but
  // the device and the mesh.
  void fill() {
    ASSERT_EQ(list->AddForeignMachine(QStringLiteral("alpha")), S_OK);
    ASSERT_EQ(list->AddForeignMachine(QStringLiteral("zulu")), S_OK);
    add(QStringLiteral("zulu"), QStringLiteral("155"), 30, 21.5, 28, 29, 2, 0);
    add(QStringLiteral("alpha"), QStringLiteral("80"), 45, 13.25, 40, 41, 3, 1, 100);
    add(QStringLiteral("finKAP"), QStringLiteral("155"), 15, 27, 20, 22, 10, 4, 120);
    add(QStringLiteral("alpha"), QStringLiteral("305"), 60, 33.125, 12, 13, 5, 0, 101);
    add(QStringLiteral("zulu"), QStringLiteral("60.5"), 37.5, 9.5, 60, 61, 1, 1, 102);
    list = createInstance<INelcourt>(CLSID_Nelcourt);  // reads the list again
  }
  // The mesh travels as text, which lets "60.5" keep its decimals. ASSERT in a helper leaves only
  // the helper: the test goes on, marked as failed.
  void add(const QString& group, const QString& mesh, double angle, double lines, double resX, double resY, int mode,
           int correction, double formFactor = 99) {
    ASSERT_EQ(list->AddRasterDetails(group, QString(), angle, lines, resX, resY, formFactor, mode, correction, mesh),
              S_OK);
  }
  // All rasters as one text. The fixed order by id makes two calls comparable, so equal texts
  // before and after an action show that no listed column of any row changed.
  QString rows() {
    return db.query(
        QStringLiteral("SELECT list_maschinen_group_name, list_mesh, list_lines_per_cm, list_angle, list_h_res, "
                       "list_v_res, list_form_factor, list_mode_name, raster_corr FROM raster_list ORDER BY list_id"));
  }
  // Nested dialogs of one run, each to its own step.
  template <class D>
  static std::function<void(QDialog&)> step(std::function<void(D&)> act) {
    // A dialog of another type is passed over, so the steps for nested dialogs can stand in one
    // list in any order.
    return [act](QDialog& d) {
      if (auto* dialog = dynamic_cast<D*>(&d)) act(*dialog);
    };
  }
  // Every step is offered each dialog that opens. One still visible afterwards is rejected, so a
  // step that only clicks ends as a cancel, and a dialog that refused to close cannot hang the
  // test.
  void driveAll(std::vector<std::function<void(QDialog&)>> steps) {
    setDialogDriver([steps](QDialog& d) {
      for (const auto& s : steps) s(d);
      if (d.isVisible()) d.reject();
    });
  }
  static void click(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_TRUE(item);
    // visualItemRect() gives viewport coordinates, and the viewport is also the widget that takes
    // the mouse events, so the click must go there and not to the tree itself.
    const QRect r = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  // The row as shown, or -1 without a selection. The tests use it as an index into d.rows(), which
  // keeps the same order as the list.
  static int selectedRow(CRasterListDlg& d) {
    const QList<QTreeWidgetItem*> s = d.list()->selectedItems();
    return s.isEmpty() ? -1 : d.list()->indexOfTopLevelItem(s.front());
  }

  // Declared first and therefore destroyed last: the record set and the list let go of the
  // database before its object goes.
  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<INelcourt> list;
};

TEST_F(RasterList, ColumnsFollowTheDeviceKindTheMachineAndTheScreen) {
  fill();
  // The keys run device, mesh, lines, angle, both resolutions, form factor, mode, correction. A
  // named machine makes the device column needless and a given screen the mesh column. "Endless"
  // is no machine of the list, so it keeps the device column and shows both rasters of mesh 155,
  // zulu's and finKAP's. lastSorted is a position and not a key: 1 is the mesh for Generic but the
  // lines for Endless.
  struct Case {
    const char *device, *screen;
    Keys keys;
    int lastSorted, rows;
  } cases[] = {{"Generic", "", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 5},
               {"Endless", "155", {0, 2, 3, 4, 5, 6, 7, 8}, 1, 2},
               {"zulu", "", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 2},
               {"alpha", "80", {2, 3, 4, 5, 6, 7, 8}, 0, 1}};
  for (const Case& c : cases) {
    CRasterListDlg d(QString::fromLatin1(c.device), QString::fromLatin1(c.screen));
    EXPECT_EQ(d.shownKeys(), c.keys) << c.device;
    EXPECT_EQ(d.lastSorted(), c.lastSorted) << c.device;
    EXPECT_EQ(d.list()->topLevelItemCount(), c.rows) << c.device;
    // The test's text manager shows a text as its number in brackets, so the first header tells
    // which of the three possible columns leads.
    EXPECT_EQ(d.list()->headerItem()->text(0), QStringLiteral("[%1]").arg(c.keys[0] == 0   ? 390
                                                                          : c.keys[0] == 1 ? 389
                                                                                           : 357));
    EXPECT_EQ(d.windowTitle().endsWith(QStringLiteral(" [%1]").arg(QLatin1String(c.device))), true);
    // Nothing is selected when the dialog opens, so neither OK nor Modify has a raster to work on.
    EXPECT_FALSE(d.button(1)->isEnabled());
    EXPECT_FALSE(d.button(CRasterListDlg::Modify)->isEnabled());
    // Machines can be added only where the list shows several of them, that is with the device
    // column.
    EXPECT_EQ(d.button(CRasterListDlg::AddMachine)->isEnabled(), c.keys[0] == 0);
  }
  // A row of the full list: cells in C-locale decimals with their units.
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  const QList<QTreeWidgetItem*> found = d.list()->findItems(QStringLiteral("finKAP"), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  const QTreeWidgetItem* row = found.front();
  EXPECT_EQ(row->text(0), QStringLiteral("finKAP"));
  EXPECT_EQ(row->text(1), QStringLiteral("155"));
  EXPECT_EQ(row->text(2), QStringLiteral("27.000 [363]"));
  EXPECT_EQ(row->text(3), QStringLiteral("15.000\u00b0"));
  EXPECT_EQ(row->text(4), QStringLiteral("20.000 [98]"));
  EXPECT_EQ(row->text(6), QStringLiteral("120.000"));
}

TEST_F(RasterList, InchShowsDotsPerInch) {
  fill();
  // Set before the dialog is made, which fills its rows in the unit then in force. 27 x 2.54 gives
  // 68.580 and 20 x 25.4 gives 508.000.
  controls::unitproxy::CUnitProxy().SetLengthUnit(2);
  CRasterListDlg d(QStringLiteral("finKAP"), QStringLiteral("155"));
  ASSERT_EQ(d.list()->topLevelItemCount(), 1);
  EXPECT_EQ(d.list()->topLevelItem(0)->text(0), QStringLiteral("68.580 [364]"));  // 27 lines per cm
  EXPECT_EQ(d.list()->topLevelItem(0)->text(2), QStringLiteral("508.000 [99]"));  // 20 pixels per mm
}

// The key of each shown column, both ways, against the rows' own order; the raster chosen
// stays selected.
TEST_F(RasterList, EachColumnSortsBothWaysAndKeepsTheChosenRaster) {
  fill();
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  click(d.list(), 2);
  const RasterValues chosen = d.current();
  // The order expected of each column, written apart from the dialog's own sorting. The device
  // ignores case, and the mesh compares as a number: 60.5, 80, 155, 305, where text would put 155
  // first.
  const auto keyOf = [](const RasterValues& v, int key) -> QVariant {
    switch (key) {
      case 0: return v.device.toLower();
      case 1: return v.meshText.toDouble();
      case 2: return v.lines;
      case 3: return v.angle;
      case 4: return v.resX;
      case 5: return v.resY;
      case 6: return v.formFactor;
      case 7: return v.mode;
      default: return v.correction;
    }
  };
  for (int column = 0; column < int(d.shownKeys().size()); ++column) {
    for (const bool ascending : {true, false}) {
      // A click on another column sorts it ascending, a second click on it descending.
      d.list()->header()->sectionClicked(column);
      // The first click may land in either direction, depending on the column sorted before; a
      // second click turns it when needed.
      if (d.ascending() != ascending) d.list()->header()->sectionClicked(column);
      ASSERT_EQ(d.lastSorted(), column);
      ASSERT_EQ(d.ascending(), ascending) << column;
      std::vector<QVariant> keys;
      for (const RasterValues& v : d.rows()) keys.push_back(keyOf(v, d.shownKeys()[std::size_t(column)]));
      const auto less = [](const QVariant& a, const QVariant& b) {
        // QVariant::compare() returns a partial ordering, not a bool, so it has to be compared
        // with Less to serve as a sort predicate.
        return QVariant::compare(a, b) == QPartialOrdering::Less;
      };
      std::vector<QVariant> oracle = keys;
      std::stable_sort(oracle.begin(), oracle.end(), less);
      // Reversing also turns equal keys around, for example alpha's two rasters. That is why the
      // loop below compares only the keys and does not ask for the same raster in each row.
      if (!ascending) std::reverse(oracle.begin(), oracle.end());
      for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(QVariant::compare(keys[i], oracle[i]), QPartialOrdering::Equivalent)
            << "column " << column << (ascending ? " up" : " down") << " row " << i;
      const int at = selectedRow(d);
      ASSERT_GE(at, 0) << column;
      // The selected row number may move with each sort; what must stay is the raster, so the
      // values are compared.
      EXPECT_TRUE(d.rows()[std::size_t(at)] == chosen);
    }
  }
}

TEST_F(RasterList, AddNeedsAMachineAndAnExistingRasterIsOnlySelected) {
  {
    CRasterListDlg d(QStringLiteral("Generic"), QString());
    EXPECT_TRUE(d.button(CRasterListDlg::Add)->isEnabled());  // finKAP from the module manager
  }
  // Takes finKAP away. With no foreign machine left either, the next dialog has no machine a
  // raster could belong to.
  modules->camDevices.removeLast();
  {
    CRasterListDlg d(QStringLiteral("Generic"), QString());
    EXPECT_FALSE(d.button(CRasterListDlg::Add)->isEnabled());
    // A foreign machine typed (its name cut at 25 characters) makes Add possible.
    driveAll({step<CMachineNameDlg>([](CMachineNameDlg& n) {
      QTest::keyClicks(n.edit(), QString(30, u'm'));
      EXPECT_EQ(n.edit()->text().size(), 25);
      n.accept();
    })});
    d.button(CRasterListDlg::AddMachine)->click();
    EXPECT_TRUE(d.button(CRasterListDlg::Add)->isEnabled());
    // A new machine alone stores no raster.
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM raster_list")), QStringLiteral("0"));
    // The same name again: warning 76, nothing stored twice.
    driveAll({step<CMachineNameDlg>([](CMachineNameDlg& n) {
      n.edit()->setText(QString(25, u'm'));
      n.accept();
    })});
    d.button(CRasterListDlg::AddMachine)->click();
    EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{76});
  }
  fill();
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  const QString before = rows();
  // The entry dialog for a kind offers the machines and takes the first.
  driveAll({step<CModifyRasterListDlg>([](CModifyRasterListDlg& e) {
    QComboBox* devices = e.combo(13011);
    EXPECT_TRUE(devices->isEnabled());
    EXPECT_EQ(devices->currentIndex(), 0);
    devices->setCurrentIndex(devices->findText(QStringLiteral("alpha")));
    e.combo(21208)->setEditText(QStringLiteral("80"));
    e.combo(13010)->setCurrentIndex(3);
    e.combo(13012)->setCurrentIndex(1);
    e.field(21209)->SetValue(13.25);
    e.field(21210)->SetValue(45);
    e.field(13016)->SetValue(40);
    e.field(13017)->SetValue(41);
    e.accept();
  })});
  d.button(CRasterListDlg::Add)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{5021});
  EXPECT_EQ(rows(), before);
  // Add leads to the raster already there: its row becomes the selected one, and OK is enabled as
  // after a click.
  const int at = selectedRow(d);
  ASSERT_GE(at, 0);
  EXPECT_EQ(d.rows()[std::size_t(at)].device, QStringLiteral("alpha"));
  EXPECT_EQ(d.rows()[std::size_t(at)].lines, 13.25);
  EXPECT_TRUE(d.button(1)->isEnabled());
}

TEST_F(RasterList, ChangeAndDeleteAskFirstAndTouchExactlyTheirRow) {
  fill();
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  // The raster of 60.5: a mesh with decimals is found by the text the database gave.
  int row = -1;
  // The dialog sorts its rows, so the place of a raster has to be searched and cannot be taken
  // from the order in fill().
  for (std::size_t i = 0; i < d.rows().size(); ++i)
    if (d.rows()[i].meshText == QStringLiteral("60.5")) row = int(i);
  ASSERT_GE(row, 0);
  click(d.list(), row);
  const QString before = rows();
  const auto change = step<CModifyRasterListDlg>([](CModifyRasterListDlg& e) {
    // A change cannot move a raster to another machine: the device is shown but locked.
    EXPECT_FALSE(e.combo(13011)->isEnabled());
    EXPECT_EQ(e.combo(13011)->currentText(), QStringLiteral("zulu"));
    e.field(21210)->SetValue(22.5);
    e.accept();
  });
  // Set before the click, because the question comes up inside click() and is answered before it
  // returns.
  texts->answer = IDNO;
  driveAll({change});
  d.button(CRasterListDlg::Modify)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{58});
  EXPECT_EQ(texts->messages.back().buttons, 260u);
  EXPECT_EQ(rows(), before);
  texts->answer = IDYES;
  driveAll({change});
  d.button(CRasterListDlg::Modify)->click();
  const QString after = rows();
  EXPECT_NE(after, before);
  // The mesh left as it was keeps its decimals.
  EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM raster_list WHERE list_maschinen_group_name = 'zulu' AND "
                                    "list_lines_per_cm = 9.5 AND list_mesh = 60.5 AND list_angle = 22.5")),
            QStringLiteral("1"));
  // The same number of lines: the raster was changed in place and not stored a second time beside
  // the old one.
  EXPECT_EQ(after.count(u'\n'), before.count(u'\n'));
  EXPECT_EQ(d.current().angle, 22.5);
  ASSERT_GE(selectedRow(d), 0);
  // The list has been refreshed as well: the selected row shows the new angle, not only the values
  // behind it.
  EXPECT_EQ(d.rows()[std::size_t(selectedRow(d))].angle, 22.5);

  texts->answer = IDNO;
  d.button(CRasterListDlg::Delete)->click();
  EXPECT_EQ(rows(), after);
  texts->answer = IDYES;
  d.button(CRasterListDlg::Delete)->click();
  EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM raster_list")), QStringLiteral("4"));
  EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM raster_list WHERE list_angle = 22.5")), QStringLiteral("0"));
  // Nothing takes the place of the deleted raster as the selection, so a second click on Delete
  // cannot remove its neighbour.
  EXPECT_EQ(selectedRow(d), -1);
  EXPECT_FALSE(d.button(CRasterListDlg::Delete)->isEnabled());
}

TEST_F(RasterList, AChangeOfARasterAnotherWorkstationChangedSinceAsksToShowTheListOrStoreItsOwn) {
  fill();
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  int row = -1;
  for (std::size_t i = 0; i < d.rows().size(); ++i)
    if (d.rows()[i].meshText == QStringLiteral("60.5")) row = int(i);
  ASSERT_GE(row, 0);
  click(d.list(), row);
  // Another workstation: a store and a connection of its own (its own thread here).
  const RasterValues o = d.rows()[std::size_t(row)];
  std::thread([&] {
    const ComPtr<INelcourt> other = createInstance<INelcourt>(CLSID_Nelcourt);
    // The first nine values name the raster as it was, the other nine what it becomes. Only the
    // angle differs, 37.5 becoming 33, so the dialog's old values no longer match a stored row.
    EXPECT_EQ(other->ModifyRasterDetails(o.device, QString(), o.angle, o.lines, o.resX, o.resY, o.formFactor, o.mode,
                                         o.correction, o.meshKey(), 33.0, o.lines, o.resX, o.resY, o.formFactor, o.mode,
                                         o.correction, o.meshKey()),
              S_OK);
  }).join();
  const QString elsewhere = rows();
  const auto change = step<CModifyRasterListDlg>([](CModifyRasterListDlg& e) {
    e.field(21210)->SetValue(22.5);
    e.accept();
  });
  const auto angles = [&] {
    std::vector<double> a;
    for (const RasterValues& r : d.rows()) a.push_back(r.angle);
    return a;
  };
  texts->answers = {IDNO};
  driveAll({change});
  d.button(CRasterListDlg::Modify)->click();
  // Question 90 comes instead of the usual 58, not after it.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{90});
  EXPECT_EQ(rows(), elsewhere) << "No stores nothing";
  EXPECT_NE(std::find(angles().begin(), angles().end(), 33.0), angles().end()) << "and shows the stored list";
  texts->answers = {IDYES};
  driveAll({change});
  // Yes stores the raster with 22.5 beside the one with 33, so mesh 60.5 is there twice
  // afterwards.
  d.button(CRasterListDlg::Modify)->click();
  EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM raster_list WHERE list_mesh = 60.5 AND list_angle = 33")),
            QStringLiteral("1"))
      << "the other workstation's change stays";
  EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM raster_list WHERE list_mesh = 60.5 AND list_angle = 22.5")),
            QStringLiteral("1"));
  EXPECT_EQ(d.current().angle, 22.5);
}

TEST_F(RasterList, ForeignMachinesAreDeletedOnlyWhenConfirmed) {
  fill();
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  const auto pick = step<CMachinePickDlg>([](CMachinePickDlg& p) {
    EXPECT_EQ(p.combo()->currentText(), QStringLiteral("alpha"));
    p.combo()->setCurrentIndex(p.combo()->findText(QStringLiteral("zulu")));
    p.accept();
  });
  texts->answer = IDNO;
  driveAll({pick});
  d.button(CRasterListDlg::DeleteMachine)->click();
  ASSERT_FALSE(texts->messages.empty());
  // Compares the whole message, so the question must also name the machine about to be deleted.
  EXPECT_EQ(texts->messages.back(),
            (veyra::test::RecordingTextManager::Message{QStringLiteral("question"), 65, 260, QStringLiteral("zulu")}));
  QStringList machines;
  unsigned int n = 0;
  // A new object reads the machines afresh; the one from the fixture was made before the dialog
  // changed them.
  list = createInstance<INelcourt>(CLSID_Nelcourt);
  list->GetForeignMachines(&machines, &n);
  EXPECT_TRUE(machines.contains(QStringLiteral("zulu")));
  texts->answer = IDYES;
  driveAll({pick});
  d.button(CRasterListDlg::DeleteMachine)->click();
  list = createInstance<INelcourt>(CLSID_Nelcourt);
  list->GetForeignMachines(&machines, &n);
  EXPECT_EQ(machines, QStringList{QStringLiteral("alpha")});
}

TEST_F(RasterList, OkWritesTheChosenRasterAndCancelNothing) {
  fill();
  const ComPtr<IRasterListDlg> rasters = createInstance<IRasterListDlg>(CLSID_SelectionDlg);
  ASSERT_TRUE(rasters);
  // -1 is a value no raster here has, so an output left untouched can be told from one written.
  double angle = -1, lines = -1, resX = -1, resY = -1;
  int mode = -1, correction = -1;
  long selected = -1;
  // The step only clicks the row; driveAll() then rejects the open dialog, which is the cancel.
  driveAll({step<CRasterListDlg>([](CRasterListDlg& d) { click(d.list(), 0); })});
  ASSERT_EQ(rasters->ShowRasterListDialog(QStringLiteral("finKAP"), QString(), &angle, &lines, &resX, &resY, &mode,
                                          &correction, &selected),
            S_OK);
  // The call returns S_OK for a cancel too. Only this flag tells whether a raster was chosen.
  EXPECT_EQ(selected, 0);  // clicked, then cancelled
  EXPECT_EQ(angle, -1);
  driveAll({step<CRasterListDlg>([](CRasterListDlg& d) {
    click(d.list(), 0);
    d.button(1)->click();
  })});
  ASSERT_EQ(rasters->ShowRasterListDialog(QStringLiteral("finKAP"), QString(), &angle, &lines, &resX, &resY, &mode,
                                          &correction, &selected),
            S_OK);
  EXPECT_EQ(selected, 1);
  // The order is angle, lines and the two resolutions, the values of finKAP's single raster in
  // fill().
  EXPECT_EQ(std::vector<double>({angle, lines, resX, resY}), std::vector<double>({15, 27, 20, 22}));
  EXPECT_EQ(mode, 10);
  EXPECT_EQ(correction, 4);
  // A double-click chooses at once.
  driveAll({step<CRasterListDlg>([](CRasterListDlg& d) {
    const QRect r = d.list()->visualItemRect(d.list()->topLevelItem(0));
    // A real double-click begins with a plain click, which selects the row that the second one
    // then confirms.
    QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(d.list()->viewport(), Qt::LeftButton, {}, r.center());
  })});
  // Set back because the call before left 1 here; otherwise the check below would pass even if
  // nothing were chosen.
  selected = 0;
  ASSERT_EQ(rasters->ShowRasterListDialog(QStringLiteral("finKAP"), QString(), &angle, &lines, &resX, &resY, &mode,
                                          &correction, &selected),
            S_OK);
  EXPECT_EQ(selected, 1);
}

TEST_F(RasterList, TheExchangeFileIsValidXmlAndABadOneChangesNothing) {
  fill();
  const QString file = dir.filePath(QStringLiteral("rasters.xml"));
  // The name is captured by value since the step runs later, when the file dialog opens inside the
  // button's click.
  const auto choose = [](const QString& name) {
    return step<CVeyraFileDialog>([name](CVeyraFileDialog& f) {
      typeName(f, name);
      f.accept();
    });
  };
  CRasterListDlg d(QStringLiteral("Generic"), QString());
  driveAll({choose(file)});
  d.button(CRasterListDlg::Export)->click();
  ASSERT_TRUE(QFile::exists(file));
  // QProcess::execute() returns -2 when the program cannot be started; the check of the XML is
  // then left out. Otherwise xmllint runs again and must find the file well formed.
  if (QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}) != -2) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), 0);
  }
  const QString bad = dir.filePath(QStringLiteral("bad.xml"));
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Breaks off inside a tag, so no XML parser can accept it. The import must report an error and
  // leave both the stored rows and the shown list as they were.
  f.write("<RASTERLIST><oops");
  f.close();
  const QString before = rows();
  driveAll({choose(bad)});
  d.button(CRasterListDlg::Import)->click();
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(d.list()->topLevelItemCount(), 5);
  EXPECT_FALSE(texts->numbers(QStringLiteral("error")).empty());
}

TEST_F(RasterList, TheEntryDialogKeepsDigitsRefusesBigMeshesAndHidesUnchoosableModes) {
  fill();
  CModifyRasterListDlg add(QStringLiteral("alpha"), nullptr);
  EXPECT_FALSE(add.combo(13011)->isEnabled());  // a machine's list: its own machine
  EXPECT_EQ(add.combo(13011)->currentText(), QStringLiteral("alpha"));
  QComboBox* mesh = add.combo(21208);
  EXPECT_EQ(mesh->currentText(), QStringLiteral("155"));
  mesh->lineEdit()->clear();
  // A paste is cut at the first character that is no digit: "15a5" gives "15" and not "155".
  QApplication::clipboard()->setText(QStringLiteral("15a5"));
  mesh->lineEdit()->paste();
  EXPECT_EQ(mesh->lineEdit()->text(), QStringLiteral("15"));
  QTest::keyClicks(mesh->lineEdit(), QStringLiteral("x"));
  EXPECT_EQ(mesh->lineEdit()->text(), QStringLiteral("15"));
  mesh->lineEdit()->clear();
  QTest::keyClicks(mesh->lineEdit(), QStringLiteral("170"));
  QTest::keyClick(mesh->lineEdit(), Qt::Key_Return);  // stays in the field
  // 170 is not among the meshes offered, so no entry is current; the value taken on OK comes from
  // the typed text.
  EXPECT_EQ(mesh->currentIndex(), -1);
  add.accept();
  EXPECT_EQ(add.values().mesh, 170u);
  // Five digits at most; above 16 bits OK warns and stays open.
  CModifyRasterListDlg big(QStringLiteral("alpha"), nullptr);
  big.combo(21208)->lineEdit()->clear();
  // The sixth digit is dropped, leaving 70000. That still exceeds 65535, the most 16 bits hold, so
  // the limit on digits alone does not replace the check on OK.
  QTest::keyClicks(big.combo(21208)->lineEdit(), QStringLiteral("700001"));
  EXPECT_EQ(big.combo(21208)->lineEdit()->text(), QStringLiteral("70000"));
  big.show();
  big.accept();
  EXPECT_TRUE(big.isVisible());
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{5022});
  big.reject();

  // Modes 0, 4 and 7 cannot be chosen; the form factor only for mode 10, 100 otherwise.
  RasterValues circle;
  // A machine neither the module manager nor the foreign machines know. The dialog adds it to the
  // choices so that the raster can be shown and changed at all.
  circle.device = QStringLiteral("nowhere");
  circle.mode = 10;
  circle.formFactor = 120;
  circle.mesh = 80;
  CModifyRasterListDlg modify(circle, nullptr);
  modify.show();
  QComboBox* modes = modify.combo(13010);
  // The item flags can be read only from a QStandardItemModel, so the test depends on the mode box
  // keeping that kind of model.
  const auto* model = qobject_cast<QStandardItemModel*>(modes->model());
  ASSERT_TRUE(model);
  for (int m = 0; m < 11; ++m)
    EXPECT_EQ(bool(model->item(m)->flags() & Qt::ItemIsEnabled), m != 0 && m != 4 && m != 7) << m;
  // The keys walk past them: Up from 5 lands on 3, Down from 3 on 5.
  modes->setCurrentIndex(5);
  QTest::keyClick(modes, Qt::Key_Up);
  EXPECT_EQ(modes->currentIndex(), 3);
  modes->setCurrentIndex(3);
  QTest::keyClick(modes, Qt::Key_Down);
  EXPECT_EQ(modes->currentIndex(), 5);
  // Back to the raster's own mode, which brings the form factor back too: its label is visible
  // again and OK returns the 120 it came with.
  modes->setCurrentIndex(10);
  EXPECT_EQ(modify.combo(13011)->count(), 4);  // finKAP, alpha, zulu, and the raster's own one
  EXPECT_EQ(modify.combo(13011)->currentText(), QStringLiteral("nowhere"));
  EXPECT_FALSE(modify.combo(13011)->isEnabled());
  EXPECT_TRUE(modify.formFactorLabel()->isVisible());
  modify.accept();
  EXPECT_EQ(modify.values().formFactor, 120);
  CModifyRasterListDlg other(circle, nullptr);
  other.show();
  // Away from mode 10 the form factor is hidden, and the raster's 120 is not carried along: OK
  // returns 100.
  other.combo(13010)->setCurrentIndex(3);
  EXPECT_FALSE(other.formFactorLabel()->isVisible());
  other.accept();
  EXPECT_EQ(other.values().formFactor, 100);
  EXPECT_EQ(other.values().mode, 3);
}

}  // namespace
}  // namespace raster_list_test
}  // namespace veyra::selection::test
