// The customer and calibration tree over the real calibration database: the menu's greyed
// entries, names given and refused, copies, moves, deletes and the refresh, with the rows
// read back from the database.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QProcessEnvironment>
#include <tuple>

#include "prodcalib_fixture.h"
#include "testsupport/child_process.h"

namespace veyra::prodcalib::test {
namespace {

using calibration::test::save;
using Tree = CCalibrationTreeCtrl;

class CalibrationTree : public ProdCalibWindow {
 protected:
  void SetUp() override {
    ProdCalibWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [customer, name] : {std::pair{"Acme", "Cotton"}, {"Acme", "Silk"}, {"Bolt", "Wool"}})
      ASSERT_EQ(save(calibrator.Get(), roundTripping(QString::fromLatin1(customer), QString::fromLatin1(name))), S_OK);
    open();
  }
  QStringList calibrationsOf(const QString& customer) {
    QStringList names;
    unsigned int n = 0;
    EXPECT_EQ(calibrator->GetAllCalibrationsOfCustomer(customer, &names, &n), S_OK);
    names.sort();
    return names;
  }
  bool customerStored(const QString& customer) {
    char exists = 0;
    EXPECT_EQ(calibrator->CustomerExists(customer, &exists), S_OK);
    return exists != 0;
  }
  QTreeWidgetItem* customer(const char* name) { return tree()->customerItem(QString::fromLatin1(name)); }
  QTreeWidgetItem* calibration(const char* c, const char* n) {
    return tree()->calibrationItem(QString::fromLatin1(c), QString::fromLatin1(n));
  }
};

TEST_F(CalibrationTree, TheMenuGreysWhatTheClickedPlaceCannotTake) {
  struct Case {
    const char* where;
    std::function<void()> select;
    bool empty;
    std::vector<Tree::Command> greyed;
  };
  const std::vector<Tree::Command> all = {Tree::Delete, Tree::Copy, Tree::Rename,      Tree::NewCustomer,
                                          Tree::Paste,  Tree::Save, Tree::Description, Tree::NewFromTemplate,
                                          Tree::Refresh};
  const Case cases[] = {
      {"empty space",
       [&] { tree()->clearSelection(); },
       true,
       {Tree::Delete, Tree::Copy, Tree::Rename, Tree::Paste, Tree::Save, Tree::Description, Tree::NewFromTemplate}},
      {"a customer",
       [&] { tree()->SelectByNames(QStringLiteral("Acme"), {}); },
       false,
       {Tree::Copy, Tree::Save, Tree::Description, Tree::NewFromTemplate, Tree::Paste}},
      {"a calibration",
       [&] { tree()->SelectCalibration(QStringLiteral("Acme"), QStringLiteral("Silk")); },
       false,
       {Tree::Paste}},
  };
  for (const Case& c : cases) {
    c.select();
    for (const Tree::Command command : all) {
      const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), command) != c.greyed.end();
      EXPECT_EQ(tree()->commandEnabled(command, c.empty), !greyed) << c.where << " " << command;
    }
  }
  tree()->SelectCalibration(QStringLiteral("Acme"), QStringLiteral("Silk"));
  tree()->run(Tree::Copy);
  tree()->SelectByNames(QStringLiteral("Bolt"), {});
  EXPECT_TRUE(tree()->commandEnabled(Tree::Paste, false)) << "a copy source lets a customer paste";
}

TEST_F(CalibrationTree, ANewCustomerAndCalibrationAreNamedAndOnlyTheCalibrationIsStored) {
  tree()->run(Tree::NewCustomer);
  QTreeWidgetItem* created = customer("[337]");
  ASSERT_TRUE(created);
  rename(created, QStringLiteral("Crown"));
  EXPECT_EQ(created->text(0), QStringLiteral("Crown"));
  EXPECT_FALSE(customerStored(QStringLiteral("Crown"))) << "a customer alone lives in the tree only";
  tree()->SelectByNames(QStringLiteral("Crown"), {});
  tree()->run(Tree::NewProduction);
  QTreeWidgetItem* item = calibration("Crown", "[338]");
  ASSERT_TRUE(item);
  rename(item, QStringLiteral("Linen 120"));
  EXPECT_EQ(calibrationsOf(QStringLiteral("Crown")), QStringList{QStringLiteral("Linen 120")});
  EXPECT_FALSE(calibrator.Get() == nullptr);
  char exists = 1;
  calibrator->CalibrationExists(QStringLiteral("Crown"), QStringLiteral("[338]"), &exists);
  EXPECT_EQ(exists, 0) << "nothing is stored under the default name";
}

TEST_F(CalibrationTree, RefusedNamesAreToldAndTheEditStartsAgain) {
  struct Case {
    const char* item[2];
    QString name;
    int info;
  };
  const Case cases[] = {{{"Acme", "Silk"}, QString(), msg::EmptyName},
                        {{"Acme", nullptr}, QStringLiteral("Bolt"), msg::CustomerExists},
                        {{"Acme", "Silk"}, QStringLiteral("Cotton"), msg::CalibrationExists}};
  for (const Case& c : cases) {
    texts->messages.clear();
    QTreeWidgetItem* item = c.item[1] ? calibration(c.item[0], c.item[1]) : customer(c.item[0]);
    tree()->setCurrentItem(item);
    tree()->run(Tree::Rename);
    rename(item, c.name);
    EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{c.info}) << c.name.toStdString();
    EXPECT_TRUE(tree()->labelEditing()) << "the edit starts again";
    settle();
    QLineEdit* editor = labelEditor();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
  }
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cotton"), QStringLiteral("Silk")}));
  EXPECT_TRUE(customerStored(QStringLiteral("Acme")));
}

TEST_F(CalibrationTree, RenamesReachTheDatabaseWithTheirFullNames) {
  const QString longName = QString(kMaxNameLength, QLatin1Char('n'));
  QTreeWidgetItem* silk = calibration("Acme", "Silk");
  tree()->setCurrentItem(silk);
  tree()->run(Tree::Rename);
  rename(silk, longName + QStringLiteral("cut"));
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cotton"), longName}))
      << "the editor takes 48 characters";
  QTreeWidgetItem* renamed = calibration("Acme", longName.toLatin1().constData());
  ASSERT_TRUE(renamed);
  tree()->setCurrentItem(renamed);
  tree()->run(Tree::Rename);
  rename(renamed, QStringLiteral("Silk"));
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cotton"), QStringLiteral("Silk")}));
  tree()->setCurrentItem(customer("Bolt"));
  tree()->run(Tree::Rename);
  rename(customer("Bolt"), QStringLiteral("Bolt & Sons"));
  EXPECT_EQ(calibrationsOf(QStringLiteral("Bolt & Sons")), QStringList{QStringLiteral("Wool")});
  EXPECT_FALSE(customerStored(QStringLiteral("Bolt")));
}

TEST_F(CalibrationTree, PasteCopiesByNameUnderAFreeName) {
  tree()->run(Tree::Paste);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{msg::NothingToPaste}) << "nothing selected";
  tree()->SelectCalibration(QStringLiteral("Acme"), QStringLiteral("Silk"));
  tree()->run(Tree::Paste);
  tree()->run(Tree::Copy);
  tree()->run(Tree::Paste);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")),
            (std::vector<int>{msg::NothingToPaste, msg::NothingToPaste, msg::SelectCustomer}));
  tree()->SelectByNames(QStringLiteral("Acme"), {});
  tree()->run(Tree::Paste);
  tree()->SelectByNames(QStringLiteral("Acme"), {});
  tree()->run(Tree::Paste);
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")),
            (QStringList{QStringLiteral("Cotton"), QStringLiteral("Silk"), QStringLiteral("Silk_Copy"),
                         QStringLiteral("Silk_Copy_Copy")}));
  EXPECT_TRUE(calibration("Acme", "Silk_Copy_Copy"));
  ASSERT_EQ(calibrator->RemoveCalibration(QStringLiteral("Acme"), QStringLiteral("Silk")), S_OK);
  texts->messages.clear();
  tree()->SelectByNames(QStringLiteral("Bolt"), {});
  tree()->run(Tree::Paste);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{msg::NothingToPaste})
      << "the remembered calibration is gone";
}

TEST_F(CalibrationTree, DropsMoveACalibrationAndRefuseTheirOwnPlace) {
  const auto rasterBefore = calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Silk"));
  const auto outputBefore = calibration::test::output(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Silk"));
  struct Case {
    const char* target[2];
  };
  int beeps = 0;
  for (const Case c : {Case{{"Acme", nullptr}}, Case{{"Acme", "Silk"}}, Case{{"Acme", "Cotton"}}}) {
    QTreeWidgetItem* silk = calibration("Acme", "Silk");
    click(silk);
    tree()->dropOn(silk, c.target[1] ? calibration(c.target[0], c.target[1]) : customer(c.target[0]));
    ++beeps;
    EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cotton"), QStringLiteral("Silk")}))
        << beeps;
  }
  click(calibration("Acme", "Silk"));
  tree()->dropOn(calibration("Acme", "Silk"), calibration("Bolt", "Wool"));
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), QStringList{QStringLiteral("Cotton")});
  EXPECT_EQ(calibrationsOf(QStringLiteral("Bolt")), (QStringList{QStringLiteral("Silk"), QStringLiteral("Wool")}));
  // The values moved with it, the measured curve too (not the default form of a new one).
  const auto raster = calibration::test::raster(calibrator.Get(), QStringLiteral("Bolt"), QStringLiteral("Silk"));
  const auto output = calibration::test::output(calibrator.Get(), QStringLiteral("Bolt"), QStringLiteral("Silk"));
  EXPECT_EQ(raster.curve, rasterBefore.curve);
  EXPECT_EQ(raster.splines, rasterBefore.splines);
  EXPECT_EQ(std::tuple(raster.minDev, raster.maxDev, raster.angle, raster.mode),
            std::tuple(rasterBefore.minDev, rasterBefore.maxDev, rasterBefore.angle, rasterBefore.mode));
  EXPECT_EQ(std::tuple(output.deviceName, output.width, output.flags, output.material, output.thickness),
            std::tuple(outputBefore.deviceName, outputBefore.width, outputBefore.flags, outputBefore.material,
                       outputBefore.thickness));
  EXPECT_TRUE(calibration("Bolt", "Silk"));
  EXPECT_FALSE(calibration("Acme", "Silk"));
  click(calibration("Bolt", "Silk"));
  tree()->dropOn(calibration("Bolt", "Silk"), customer("Acme"));
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cotton"), QStringLiteral("Silk")}));
}

TEST_F(CalibrationTree, DeletesAskFirstAndACustomerWithSimulationsAsksTwice) {
  click(calibration("Acme", "Silk"));
  texts->answers = {IDNO};
  tree()->run(Tree::Delete);
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")).size(), 2);
  texts->answers = {IDYES};
  tree()->run(Tree::Delete);
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), QStringList{QStringLiteral("Cotton")});
  EXPECT_FALSE(calibration("Acme", "Silk"));
  tree()->SelectByNames(QStringLiteral("Bolt"), {});
  texts->answers = {IDYES};
  tree()->run(Tree::Delete);
  EXPECT_FALSE(customerStored(QStringLiteral("Bolt")));
  EXPECT_FALSE(customer("Bolt"));
  const std::vector<int> asked = texts->numbers(QStringLiteral("question"));
  EXPECT_EQ(asked, (std::vector<int>{msg::DeleteCalibration, msg::DeleteCalibration, msg::DeleteCustomer}));
}

TEST_F(CalibrationTree, RefreshShowsAnotherWorkstationsRenameAndSelectsTheClickAgain) {
  click(calibration("Acme", "Silk"));
  ASSERT_EQ(another()->RenameCustomer(QStringLiteral("Bolt"), QStringLiteral("Bolton")), S_OK);
  QTest::keyClick(tree(), Qt::Key_F5);
  EXPECT_TRUE(customer("Bolton"));
  EXPECT_FALSE(customer("Bolt"));
  EXPECT_EQ(tree()->GetSelectionNames().calibration, QStringLiteral("Silk"));
  click(customer("Acme"));
  QTest::keyClick(tree(), Qt::Key_F5);
  EXPECT_EQ(tree()->GetSelectionKind(), Tree::None) << "a click on a customer leaves nothing to select again";
  tree()->setCurrentItem(tree()->topLevelItem(0));
  texts->messages.clear();
  QTest::keyClick(tree(), Qt::Key_Up);
  EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0)) << "Up at the first item is consumed";
}

// The other workstation: this program started again on the same database, doing one thing
// with a calibrator of its own ("rename/Old/New" for a customer, "remove/Customer/Name").
TEST(OtherWorkstation, DoesWhatItIsTold) {
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString connection = env.value(QStringLiteral("VEYRA_OTHER_WORKSTATION_DB"));
  if (connection.isEmpty()) GTEST_SKIP() << "started by the tests of two workstations";
  const veyra::test::PublishedObserver published;
  const ComPtr<IVeyraDBRecSet> records = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->SetConnection(connection), S_OK);
  const ComPtr<ICalibrator> other = createInstance<ICalibrator>(CLSID_Calibrator);
  ASSERT_TRUE(other);
  const QStringList act = env.value(QStringLiteral("VEYRA_OTHER_WORKSTATION_ACT")).split(QLatin1Char('/'));
  ASSERT_EQ(act.size(), 3);
  if (act[0] == QLatin1String("rename"))
    EXPECT_EQ(other->RenameCustomer(act[1], act[2]), S_OK);
  else
    EXPECT_EQ(other->RemoveCalibration(act[1], act[2]), S_OK);
}

class TwoWorkstations : public CalibrationTree {
 protected:
  void other(const QString& act) {
    QString output;
    ASSERT_TRUE(veyra::test::runTestChild(QStringLiteral("OtherWorkstation.DoesWhatItIsTold"),
                                          {{QStringLiteral("VEYRA_OTHER_WORKSTATION_DB"), db.connection()},
                                           {QStringLiteral("VEYRA_OTHER_WORKSTATION_ACT"), act}},
                                          &output))
        << output.toStdString();
  }
};

TEST_F(TwoWorkstations, ARenameElsewhereShowsAfterRefreshAndADeleteElsewhereRefillsOnTheClick) {
  other(QStringLiteral("rename/Bolt/Bolton"));
  EXPECT_TRUE(customer("Bolt")) << "nothing changes before the refresh";
  QTest::keyClick(tree(), Qt::Key_F5);
  EXPECT_TRUE(customer("Bolton"));
  EXPECT_FALSE(customer("Bolt"));
  other(QStringLiteral("remove/Acme/Silk"));
  ASSERT_TRUE(calibration("Acme", "Silk")) << "the tree still shows what the other removed";
  click(calibration("Acme", "Silk"));
  EXPECT_FALSE(calibration("Acme", "Silk")) << "the click refilled the tree";
  EXPECT_EQ(calibrationsOf(QStringLiteral("Acme")), QStringList{QStringLiteral("Cotton")})
      << "nothing was stored under the removed calibration";
}

// The other workstation removes a calibration of an open customer; the click on it refills the
// tree. The customers stay open, and the click selects the pressed calibration's customer (it
// is gone), not whatever lies under the pointer after the refill.
TEST_F(TwoWorkstations, ARefillKeepsTheOpenCustomersAndTheClickLandsOnWhatWasPressed) {
  customer("Acme")->setExpanded(true);
  customer("Bolt")->setExpanded(true);
  click(calibration("Bolt", "Wool"));
  other(QStringLiteral("remove/Acme/Silk"));
  click(calibration("Acme", "Silk"));
  ASSERT_FALSE(calibration("Acme", "Silk")) << "the click refilled the tree";
  EXPECT_TRUE(customer("Acme")->isExpanded());
  EXPECT_TRUE(customer("Bolt")->isExpanded());
  EXPECT_EQ(tree()->GetSelectionKind(), Tree::CustomerWithCalibrations);
  EXPECT_EQ(tree()->GetSelectionNames().customer, QStringLiteral("Acme"));

  click(calibration("Bolt", "Wool"));
  QTest::keyClick(tree(), Qt::Key_F5);
  EXPECT_TRUE(customer("Acme")->isExpanded()) << "a refresh keeps them too";
  EXPECT_TRUE(customer("Bolt")->isExpanded());
  EXPECT_EQ(tree()->GetSelectionNames().calibration, QStringLiteral("Wool"));
}

}  // namespace
}  // namespace veyra::prodcalib::test
