// Loading a calibration into the pages and storing the pages back, on the real calibration
// database: every value comes back, the pages' own rules normalise what they must, and what
// may not be stored is not.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <thread>

#include "platform/log_hook.h"
#include "plugins/prodcalib/calibration_record.h"
#include "plugins/prodcalib/pages/measure_page.h"
#include "plugins/prodcalib/pages/page_fields.h"
#include "plugins/prodcalib/pages/raster_page.h"
#include "prodcalib_fixture.h"
#include "testsupport/system_database.h"
#include "testsupport/time_registration_fake.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::prodcalib::test {
namespace {

using calibration::test::save;

// The record goes in through the calibrator, out to the pages by a click and back through the Save
// button, so any value a page drops, rounds or replaces shows up as a changed row. roundTripping
// has to supply values that the pages keep as they are.
TEST_F(ProdCalibWindow, SaveLoadSaveStoresTheSameRowOverAllValues) {
  ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Cotton 80"))), S_OK);
  const QString stored = row(QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  // The curve and the spline points are also read as vectors, so a difference in them is reported
  // with its values and not only as a changed row text.
  const auto rasterBefore =
      calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  open();
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  EXPECT_EQ(dialog->currentCalibration(), QStringLiteral("Cotton 80"));
  dialog->saveButton()->click();
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Cotton 80")), stored) << "the pages lost or changed a value";
  const auto rasterAfter =
      calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  EXPECT_EQ(rasterAfter.curve, rasterBefore.curve);
  EXPECT_EQ(rasterAfter.splines, rasterBefore.splines);
  // A second pass, loaded by a direct call because the calibration is already the current one. It
  // reads what the pages themselves wrote, so a rounding that only shows on values already rounded
  // once would still change the row.
  dialog->LoadCalibrationIntoPages(QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  dialog->saveButton()->click();
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Cotton 80")), stored);
  EXPECT_TRUE(texts->messages.empty());
}

TEST_F(ProdCalibWindow, TheRasterPageNormalisesModesAndCorrectionsItDoesNotOffer) {
  // mode and corr are written straight through the calibrator, which takes them unchecked;
  // storedMode and storedCorr are what the database must hold once the pages have loaded and saved
  // the calibration.
  struct Case {
    _ERasterMode mode;
    _ERasterCorr corr;
    _ERasterMode storedMode;
    _ERasterCorr storedCorr;
  };
  // RasterMode_Last falls back to the chessboard, and the corrections 2 and 3 fall back to none
  // while their mode stays. The last row is the counter-check: a mode and a correction the page
  // does offer must come through unchanged, so a page that reset everything would fail.
  const Case cases[] = {{RasterMode_Last, RasterCorr_None, RasterMode_ChessBoard, RasterCorr_None},
                        {RasterMode_Random, _ERasterCorr(2), RasterMode_Random, RasterCorr_None},
                        {RasterMode_EqualCircle, _ERasterCorr(3), RasterMode_EqualCircle, RasterCorr_None},
                        {RasterMode_2Level, RasterCorr_Uncorrected, RasterMode_2Level, RasterCorr_Uncorrected}};
  int n = 0;
  for (const Case& c : cases) {
    Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Mode %1").arg(++n));
    k.mode = c.mode;
    k.corr = c.corr;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  }
  open();
  // Counting starts again so that the second loop builds the same names as the first, "Mode 1" to
  // "Mode 4", in the order of the cases.
  n = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("Mode %1").arg(++n);
    clickCalibration(QStringLiteral("Acme"), name);
    // Nothing is edited before this click. The test relies on Save storing unmodified pages too:
    // were it skipped, the first row would still hold RasterMode_Last.
    dialog->saveButton()->click();
    const auto r = calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), name);
    EXPECT_EQ(r.mode, c.storedMode) << n;
    EXPECT_EQ(r.corr, c.storedCorr) << n;
  }
}

TEST_F(ProdCalibWindow, AReadOnlyCalibrationIsNeverStored) {
  Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Fixed"));
  k.readOnly = 1;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  const QString stored = row(QStringLiteral("Acme"), QStringLiteral("Fixed"));
  open();
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Fixed"));
  // 60 differs from the 120 that roundTripping gives, so the pages hold something that a store
  // would really change.
  dialog->rasterPage()->SetFormFactor(60);
  // OnSave is called directly to see its result, 0 for a save and -1 for a refusal. The flag is
  // true in these tests for a calibration that does not exist yet and false for one already
  // stored.
  EXPECT_EQ(dialog->OnSave({QStringLiteral("Acme"), QStringLiteral("Fixed"), {}}, false), -1);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{msg::SaveReadOnly});
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Fixed")), stored);
}

// A save is the command's work for the published time registration, started then stopped; a
// registration that refuses fails the save after the calibration is stored.
TEST_F(ProdCalibWindow, ASaveStartsAndStopsTheModuleWithTheTimeRegistration) {
  const auto registration = makeComObject<veyra::test::CFakeTimeReg>();
  DllSetTimeReg(registration.Get());
  // The registration is published for the whole process, so the guard withdraws it even when an
  // ASSERT leaves the test early. Declared after the fake, it runs first, while the fake still
  // exists.
  const auto unpublish = qScopeGuard([] { DllReleaseTimeReg(); });
  open();
  ASSERT_EQ(dialog->OnSave({QStringLiteral("Acme"), QStringLiteral("Timed"), {}}, true), 0);
  // The whole list is compared, so a second start, a missing stop or the wrong order fails as
  // well.
  EXPECT_EQ(registration->moduleWork, (std::vector<QString>{"start 4130", "stop 4130"}));

  registration->moduleAnswer = E_ACCESSDENIED;
  dialog->rasterPage()->SetFormFactor(60);
  // Here -1 comes with a stored calibration, unlike the read-only refusal, which leaves the row
  // alone. A caller cannot read -1 as "nothing was written".
  EXPECT_EQ(dialog->OnSave({QStringLiteral("Acme"), QStringLiteral("Timed"), {}}, false), -1);
  EXPECT_FLOAT_EQ(
      calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Timed")).formFactor, 60.0f)
      << "stored before the registration was told";
}

TEST_F(ProdCalibWindow, AnEmptyDescriptionIsStoredAsABlankAndANewCalibrationGetsTheDefaultForm) {
  open();
  dialog->setDescription(QString());
  ASSERT_EQ(dialog->OnSave({QStringLiteral("Acme"), QStringLiteral("Fresh"), {}}, true), 0);
  QString description;
  ASSERT_EQ(calibrator->GetDescriptionOfCalibration(QStringLiteral("Acme"), QStringLiteral("Fresh"), &description),
            S_OK);
  EXPECT_EQ(description, QStringLiteral(" "));
  const auto r = calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Fresh"));
  EXPECT_EQ(r.curve, identityCurve());
  // The identity curve rises by 4095 / 255, about 16.0588 a step, and cuts off the fraction: index
  // 1 gives 16, and index 254 gives 4078.94, stored as 4078. Rounding instead would give 4079,
  // which is why both ends are pinned as plain numbers beside the comparison with identityCurve().
  EXPECT_EQ(r.curve[1], 16);
  EXPECT_EQ(r.curve[254], 4078);
  EXPECT_EQ(r.splines, defaultTestForm());
  // Spline points lie flat as x, y pairs, so 90 numbers are 45 points. The measurement page shows
  // them as 44 patches, because the first point is not a patch.
  EXPECT_EQ(r.splines.size(), 90u);
  EXPECT_FLOAT_EQ(r.formFactor, 100.0f) << "a newly created calibration stores the form factor 100";
  EXPECT_EQ(r.maxDev, 100);
}

// Both records are saved with thickness 0, so the thickness that loadCalibration returns cannot be
// the saved one: it comes from the material's default, or is 30 when the material is not in the
// list.
TEST_F(ProdCalibWindow, AMaterialTheStoreDoesNotKnowLoadsWithThickness30) {
  Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Foil"));
  k.material = QStringLiteral("Unobtainium");
  k.thickness = 0;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  // The same record is stored again under another name and with a known material; nothing else
  // differs, so the material alone decides between the two results.
  k.name = QStringLiteral("Known");
  k.material = QStringLiteral("Default material");
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  // Set after both saves and before the loads, so 1.5 can only be found if the default is looked
  // up at load time. It also keeps the known material's answer apart from the fallback of 30.
  q(QStringLiteral(
      "UPDATE material_list SET material_default_thickness = 1.5 WHERE material_name = 'Default material'"));
  EXPECT_FLOAT_EQ(loadCalibration(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Foil")).thickness, 30.0f);
  EXPECT_FLOAT_EQ(loadCalibration(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Known")).thickness, 1.5f)
      << "the store's own default thickness";
}

TEST_F(ProdCalibWindow, SelectingACalibrationAnotherWorkstationRemovedStoresNothing) {
  ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Gone"))), S_OK);
  ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Stays"))), S_OK);
  open();
  // The pages must hold a loaded calibration before the vanished one is clicked; otherwise there
  // would be no values that could wrongly be stored under its name.
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Stays"));
  // Removed through another calibrator, so this window's tree still lists the calibration and the
  // next click can land on it.
  ASSERT_EQ(another()->RemoveCalibration(QStringLiteral("Acme"), QStringLiteral("Gone")), S_OK);
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Gone"));
  // Starts at 1 so that a call which succeeds without writing its answer fails the check below.
  char exists = 1;
  ASSERT_EQ(calibrator->CalibrationExists(QStringLiteral("Acme"), QStringLiteral("Gone"), &exists), S_OK);
  EXPECT_EQ(exists, 0) << "the pages were not stored under a calibration the database lost";
  EXPECT_EQ(tree()->calibrationItem(QStringLiteral("Acme"), QStringLiteral("Gone")), nullptr)
      << "the tree was refilled";
}

TEST_F(ProdCalibWindow, ChangedPagesAskBeforeAnotherCalibrationIsLoaded) {
  for (const char* name : {"First", "Second"})
    ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QString::fromLatin1(name))), S_OK);
  open();
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("First"));
  dialog->rasterPage()->SetFormFactor(60);
  // The question depends on the page's modified flag. Raising it here keeps the test independent
  // of whether SetFormFactor does so itself.
  dialog->rasterPage()->SetModified(true);
  // The answer has to be queued before the click, because the box opens and is answered while the
  // click is handled.
  texts->answers = {IDYES};
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Second"));
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{msg::SaveChanges});
  // Yes stores the change under First, the calibration the pages showed when the click came, and
  // not under Second, the one clicked.
  EXPECT_FLOAT_EQ(
      calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("First")).formFactor, 60.0f);
  // Second is loaded now, with the 120 it was saved with. After No, 70 must not reach the
  // database.
  dialog->rasterPage()->SetFormFactor(70);
  dialog->rasterPage()->SetModified(true);
  texts->answers = {IDNO};
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("First"));
  EXPECT_FLOAT_EQ(
      calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Second")).formFactor, 120.0f)
      << "No drops the change";
}

// Another workstation: a store and a connection of its own (its own thread here) loads the
// calibration, changes its angle and saves it.
void saveElsewhere(const QString& customer, const QString& name, float angle) {
  // An exception that leaves a std::thread ends the process, so the error is carried out as text
  // and checked on the test's own thread. join() comes before the read, so the string needs no
  // lock.
  QString failure;
  std::thread([&] {
    try {
      const ComPtr<ICalibrator> other = createInstance<ICalibrator>(CLSID_Calibrator);
      CalibrationRecord r = loadCalibration(other.Get(), customer, name);
      r.rasterAngle = angle;
      saveCalibration(other.Get(), r);
    } catch (const CVeyraException& e) {
      failure = QStringLiteral("error %1: %2").arg(e.errNumber()).arg(e.text());
    }
  }).join();
  // ASSERT returns only from this helper. A failure is recorded, but the calling test carries on
  // after the call.
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

TEST_F(ProdCalibWindow, ASaveOfACalibrationAnotherWorkstationSavedSinceAsksReloadOrOverwrite) {
  const QString both = QStringLiteral("Both 1"), a00 = QStringLiteral("A-00");
  Calibration k = roundTripping(both, a00);
  // Every angle used from here on is different (0, 11.5, 22.5, 15, 30), so the value found in the
  // database or in the field tells which save or load it came from.
  k.angle = 0;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  open();
  clickCalibration(both, a00);
  const auto angleHere = [&] { return valueOf(dialog->rasterPage()->field("angle")); };
  const auto storedAngle = [&] { return calibration::test::raster(calibrator.Get(), both, a00).angle; };

  // Cancel stores nothing and keeps the pages; No loads what the other stored.
  saveElsewhere(both, a00, 11.5f);
  setValue(dialog->rasterPage()->field("angle"), 22.5);
  // Two answers for two clicks on Save, used in order. The second click must ask again: Cancel
  // leaves the conflict open and does not count as having seen the other workstation's version.
  texts->answers = {IDCANCEL, IDNO};
  dialog->saveButton()->click();
  EXPECT_FLOAT_EQ(storedAngle(), 11.5f);
  EXPECT_DOUBLE_EQ(angleHere(), 22.5);
  dialog->saveButton()->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("question")),
            (std::vector<int>{msg::ChangedElsewhere, msg::ChangedElsewhere}));
  EXPECT_FLOAT_EQ(storedAngle(), 11.5f) << "the other workstation's save was overwritten";
  EXPECT_DOUBLE_EQ(angleHere(), 11.5) << "No shows the stored calibration";

  // Saved again without a change elsewhere: no question. Yes overwrites.
  setValue(dialog->rasterPage()->field("angle"), 15);
  // After No the pages hold the stored version, so this save has no conflict. A question here
  // would raise the final count of questions from three to four.
  dialog->saveButton()->click();
  EXPECT_FLOAT_EQ(storedAngle(), 15.0f);
  saveElsewhere(both, a00, 30.0f);
  setValue(dialog->rasterPage()->field("angle"), 22.5);
  texts->answers = {IDYES};
  dialog->saveButton()->click();
  EXPECT_FLOAT_EQ(storedAngle(), 22.5f);
  EXPECT_EQ(texts->numbers(QStringLiteral("question")).size(), 3u);
  EXPECT_EQ(texts->messages.back().text, a00) << "the question names the calibration";
}

// Another workstation deletes the calibration the pages show: a Save asks whether to store
// it again. Cancel keeps the pages, No drops them, Yes stores the pages' values.
TEST_F(ProdCalibWindow, ASaveOfACalibrationAnotherWorkstationDeletedAsksWhetherToStoreItAgain) {
  const QString both = QStringLiteral("Both 1"), a01 = QStringLiteral("A-01");
  ASSERT_EQ(save(calibrator.Get(), roundTripping(both, QStringLiteral("A-00"))), S_OK);
  // A store of its own on a thread of its own, as in saveElsewhere. The join makes sure that the
  // row is gone before the test goes on to click Save.
  const auto deleteElsewhere = [&] {
    std::thread([&] {
      EXPECT_EQ(createInstance<ICalibrator>(CLSID_Calibrator)->RemoveCalibration(both, a01), S_OK);
    }).join();
  };
  const auto stored = [&] {
    // Starts at 0, so a call that fails reads as "not stored", and the EXPECT reports the failure
    // itself.
    char found = 0;
    EXPECT_EQ(calibrator->CalibrationExists(both, a01, &found), S_OK);
    return found != 0;
  };
  ASSERT_EQ(save(calibrator.Get(), roundTripping(both, a01)), S_OK);
  open();
  clickCalibration(both, a01);
  // 55 marks the pages' unsaved value. It shows after Cancel that the pages were kept, and after
  // Yes that the row was written from the pages and not from the deleted version.
  setValue(dialog->rasterPage()->field("angle"), 55);
  deleteElsewhere();
  texts->answers = {IDCANCEL, IDNO};
  dialog->saveButton()->click();
  EXPECT_FALSE(stored()) << "Cancel stores nothing";
  EXPECT_DOUBLE_EQ(valueOf(dialog->rasterPage()->field("angle")), 55.0) << "Cancel keeps the pages";
  dialog->saveButton()->click();
  EXPECT_FALSE(stored()) << "No stores nothing";
  EXPECT_FALSE(dialog->AnyPageModified()) << "No drops the changes";
  EXPECT_FALSE(tree()->calibrationItem(both, a01)) << "the tree shows what is stored";
  EXPECT_EQ(texts->numbers(QStringLiteral("question")),
            (std::vector<int>{msg::DeletedElsewhere, msg::DeletedElsewhere}));
  EXPECT_EQ(texts->messages.back().text, a01) << "the question names the calibration";

  ASSERT_EQ(save(calibrator.Get(), roundTripping(both, a01)), S_OK);
  // The calibration was stored again past the window, and the No above took its item out of the
  // tree, so the tree must be refilled before it can be clicked.
  dialog->FillCalibrationTree();
  clickCalibration(both, a01);
  setValue(dialog->rasterPage()->field("angle"), 55);
  deleteElsewhere();
  texts->answers = {IDYES};
  dialog->saveButton()->click();
  ASSERT_TRUE(stored()) << "Yes stores it again";
  EXPECT_FLOAT_EQ(calibration::test::raster(calibrator.Get(), both, a01).angle, 55.0f);
  EXPECT_EQ(texts->numbers(QStringLiteral("question")).size(), 3u);
}

// The nightly restart: the server went down and came back since the calibration was loaded.
// The Save connects again and stores, without a box.
TEST_F(ProdCalibWindow, TheFirstSaveAfterAServerRestartStoresWithoutABox) {
  // Decided before anything is stored or opened, so a skipped run leaves nothing of its own
  // behind.
  if (!onServer()) GTEST_SKIP() << "the embedded database has no server to restart";
  const QString both = QStringLiteral("Both 1"), a07 = QStringLiteral("A-07");
  ASSERT_EQ(save(calibrator.Get(), roundTripping(both, a07)), S_OK);
  open();
  clickCalibration(both, a07);
  // The restart comes after the load, so the connection that the pages were loaded through is dead
  // by the time Save is clicked.
  ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("restart")));
  setValue(dialog->rasterPage()->field("angle"), 77);
  texts->messages.clear();
  dialog->saveButton()->click();
  // The text after the check is built only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(texts->messages.empty()) << texts->messages.front().kind.toStdString() << " "
                                       << texts->messages.front().number << ": "
                                       << texts->messages.front().text.toStdString();
  EXPECT_FLOAT_EQ(calibration::test::raster(calibrator.Get(), both, a07).angle, 77.0f);
}

// A load that fails (the server stopped between the clicks, a row the program cannot read)
// is told and leaves the selection on the calibration the pages show: the next Save stores
// the pages under their own name, never over the clicked one.
TEST_F(ProdCalibWindow, ARefusedLoadLeavesTheSelectionOnTheCalibrationThePagesShow) {
  const QString both = QStringLiteral("Both 1"), shown = QStringLiteral("A-08"), clicked = QStringLiteral("A-09");
  // prepare runs before the window opens, before just ahead of the click that must fail, and after
  // straight behind it. A cause that lies in the data needs only prepare; a stopped server has to
  // be stopped after the first load and be back for the checks.
  struct Case {
    const char* cause;
    bool serverOnly;
    std::function<void()> prepare, before, after;
  };
  const Case cases[] = {
      {"a row it cannot read", false,
       [&] { q(QStringLiteral("UPDATE prod_processes SET raster_angle = NULL WHERE name = 'A-09'")); }, [] {}, [] {}},
      {"the server stopped", true, [] {},
       [] { ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("stop"))); },
       [] { ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("start"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    if (c.serverOnly && !onServer()) continue;
    // Both calibrations are saved anew for each cause. The shown one still exists from the pass
    // before, with the angle 33, and is set back to 10 here.
    Calibration k = roundTripping(both, shown);
    k.angle = 10;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
    k = roundTripping(both, clicked);
    k.angle = 20;
    // A flat curve of sevens sets the clicked row clearly apart from the shown one, so a store
    // under the wrong name cannot leave it looking the same.
    k.curve.assign(255, 7);
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
    c.prepare();
    open();
    clickCalibration(both, shown);
    // Read after prepare, so it includes the damage made on purpose, and before the server may be
    // stopped, because reading the row needs the database.
    const QString clickedRow = row(both, clicked);
    c.before();
    texts->messages.clear();
    clickCalibration(both, clicked);
    // Must come before the checks: the Save and the row comparison below need the server running
    // again.
    c.after();
    EXPECT_EQ(texts->numbers(QStringLiteral("error")).size(), 1u) << "the failed load is told";
    EXPECT_EQ(tree()->GetSelectionNames().calibration, shown);
    EXPECT_EQ(dialog->currentCalibration(), shown);
    setValue(dialog->rasterPage()->field("angle"), 33);
    dialog->saveButton()->click();
    EXPECT_EQ(row(both, clicked), clickedRow) << "the shown calibration was stored under the clicked one";
    EXPECT_FLOAT_EQ(calibration::test::raster(calibrator.Get(), both, shown).angle, 33.0f);
    // The clicked row is removed so that the damage from one cause is not carried into the next.
    ASSERT_EQ(calibrator->RemoveCalibration(both, clicked), S_OK);
  }
}

// A refill that loses the shown calibration, and question 91's No, leave no calibration in
// the pages: greyed, a Save says why it stores nothing, and the next click asks nothing.
TEST_F(ProdCalibWindow, AfterARefillOrNoToDeletedElsewhereThePagesHoldNoCalibration) {
  const QString both = QStringLiteral("Both 1"), gone = QStringLiteral("A-10"), other = QStringLiteral("A-11");
  ASSERT_EQ(save(calibrator.Get(), roundTripping(both, other)), S_OK);
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "question 91's No" : "a refill");
    // Each pass deletes this calibration, so it is stored afresh at the start.
    ASSERT_EQ(save(calibrator.Get(), roundTripping(both, gone)), S_OK);
    // One window serves both passes; the second starts from the state that the first one left, and
    // the refill below brings the new row into its tree.
    if (!dialog) open();
    dialog->FillCalibrationTree();
    clickCalibration(both, gone);
    setValue(dialog->rasterPage()->field("angle"), 44);
    // With a change pending, the later check means something: a flag left standing would make the
    // click on the other calibration ask whether to save.
    dialog->rasterPage()->SetModified(true);
    ASSERT_EQ(another()->RemoveCalibration(both, gone), S_OK);
    texts->answers = {IDNO};
    if (asked)
      dialog->saveButton()->click();
    else
      dialog->FillCalibrationTree();
    EXPECT_FALSE(dialog->tabs()->isEnabled()) << "the pages hold a calibration the tree does not select";
    // Cleared so that the next check sees only what this second Save says, and not the question
    // from the first.
    texts->messages.clear();
    dialog->saveButton()->click();
    EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{msg::NothingSelected})
        << "a Save that stores nothing says why";
    clickCalibration(both, other);
    EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{}) << "nothing is left to save";
    EXPECT_TRUE(dialog->tabs()->isEnabled());
    char exists = 1;
    ASSERT_EQ(calibrator->CalibrationExists(both, gone, &exists), S_OK);
    EXPECT_EQ(exists, 0);
  }
}

TEST_F(ProdCalibWindow, DamagedRowsAreToldAndTheWindowStaysUsable) {
  ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Broken"))), S_OK);
  ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Whole"))), S_OK);
  // Written with SQL because these values are meant to reach the load as damage: a raster mode of
  // 200, then an angle and a size that are NULL.
  q(QStringLiteral("UPDATE prod_processes SET raster_mode = 200, name = name WHERE name = 'Broken'"));
  q(QStringLiteral("UPDATE prod_processes SET raster_angle = NULL, raster_size = NULL WHERE name = 'Broken'"));
  open();
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Broken"));
  // The real check is the step after the failure: another calibration must still load, become the
  // current one and save with the window open.
  clickCalibration(QStringLiteral("Acme"), QStringLiteral("Whole"));
  EXPECT_EQ(dialog->currentCalibration(), QStringLiteral("Whole"));
  dialog->saveButton()->click();
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ProdCalibWindow, F1AsksForTheWindowsHelpTopic) {
  open();
  QStringList logged;
  // The handler writes into a local list by reference, so it is installed just around the key
  // press and the previous one is put back before the list is checked.
  const PlatformLogHandler previous =
      setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) { logged << text; });
  QTest::keyClick(dialog.get(), Qt::Key_F1);
  setPlatformLogHandler(previous);
  // Looks for the one line among all those logged, since the key press may log others too.
  EXPECT_TRUE(logged.contains(QStringLiteral("Info: No help is installed for help context 1760.")))
      << logged.join('\n').toStdString();
}

}  // namespace
}  // namespace veyra::prodcalib::test
