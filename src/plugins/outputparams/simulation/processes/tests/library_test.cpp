// The library's answers to the tree: loading and saving against the store, deleting a
// customer, and importing simulation files whole or not at all.
#include <QFile>
#include <functional>
#include <thread>

#include "library_fixture.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"

namespace veyra::outputparams::test {
namespace {

using Message = veyra::test::RecordingTextManager::Message;

// With changes pending, Yes means saving them under the process selected before. When there is
// none, the selection must leave the dialog's values and names untouched instead of loading over
// them.
TEST_F(LibraryTest, SelectingWithPendingChangesAndYesButNoPreviousProcessLoadsNothing) {
  stored(QStringLiteral("Acme"), QStringLiteral("Proof 1"));
  rebuild();
  host->modified = true;
  host->values = someValues(7);
  host->SetLoadedNames(QStringLiteral("Old"), QStringLiteral("Loaded"));
  texts->answer = IDYES;
  // Selects by code and not by a left click, so the tree has no previous process to offer.
  tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("Proof 1"));
  EXPECT_EQ(library->OnSelect({QStringLiteral("Acme"), QStringLiteral("Proof 1"), {}}), 0);
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{msg::SaveChanges});
  EXPECT_EQ(host->shown, 0);
  // Still 67, the dialog's own value, and not the 60 stored for Proof 1.
  EXPECT_EQ(host->values.values.dbSimRasterLines, someValues(7).values.dbSimRasterLines);
  EXPECT_EQ(host->customer, QStringLiteral("Old"));
  EXPECT_EQ(host->name, QStringLiteral("Loaded"));
}

// The item is put into the tree by hand, so the tree shows a process the store does not hold.
// Selecting it has to create the record from the dialog's values.
TEST_F(LibraryTest, SelectingAProcessTheStoreLacksStoresTheDialogsValuesUnderIt) {
  rebuild();
  QTreeWidgetItem* acme = tree()->insertCustomer(QStringLiteral("Acme"));
  tree()->insertProcess(acme, QStringLiteral("Fresh"));
  host->values = someValues(3);
  ASSERT_TRUE(tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("Fresh")));
  EXPECT_EQ(library->OnSelect({QStringLiteral("Acme"), QStringLiteral("Fresh"), {}}), 0);
  const Sim k = read(QStringLiteral("Acme"), QStringLiteral("Fresh"));
  // Seed 3 gives 60 + 3 = 63 lines, read back as the size.
  EXPECT_EQ(k.size, 63.0f);
  EXPECT_EQ(k.device, QStringLiteral("Proofer"));
  EXPECT_EQ(k.mode, RasterMode_Hexagon);
  EXPECT_EQ(k.pointSize, 3);
  EXPECT_EQ(k.curve, someValues().values.graph);
  // The printer came back above as the device, while the description and device_name columns stay
  // empty.
  EXPECT_EQ(q(QStringLiteral("SELECT name, description, device_name FROM sim_processes")).trimmed(),
            QStringLiteral("Fresh||"));
  EXPECT_EQ(host->customer, QStringLiteral("Acme"));
  EXPECT_FALSE(host->modified);
  EXPECT_EQ(host->checks, 1);
}

// A load that fails (the server stopped between the clicks, a table it cannot read) is told
// and leaves the selection and the names the window saves under on the process it shows: the
// next Save stores its values under their own name, never over the clicked one.
TEST_F(LibraryTest, ARefusedLoadLeavesTheSelectionOnTheProcessTheWindowShows) {
  const QString acme = QStringLiteral("Acme"), shown = QStringLiteral("P-08"), clicked = QStringLiteral("P-09");
  struct Case {
    const char* cause;
    bool serverOnly;
    std::function<void()> before, after;
  };
  // Each case breaks the store just before the second click and repairs it right after.
  const Case cases[] = {
      {"a table it cannot read", false,
       [&] { q(QStringLiteral("ALTER TABLE sim_processes RENAME TO sim_processes_away")); },
       [&] { q(QStringLiteral("ALTER TABLE sim_processes_away RENAME TO sim_processes")); }},
      {"the server stopped", true,
       [] { ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("stop"))); },
       [] { ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("start"))); }},
  };
  stored(acme, shown, 1);
  stored(acme, clicked, 2);
  rebuild();
  show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    // A run on SQLite has no server to stop, so it covers the first case alone.
    if (c.serverOnly && !veyra::test::SystemDatabase::onServer()) continue;
    // This load has to succeed, so that there is a shown process for the selection to fall back
    // to.
    click(tree()->processItem(acme, shown));
    ASSERT_EQ(host->name, shown);
    c.before();
    // Drops what was recorded so far; the size check below then counts the failed load alone.
    messages();
    click(tree()->processItem(acme, clicked));
    // Repairs the store before the first assertion on the outcome, since a failing ASSERT leaves
    // the test and would otherwise leave the table renamed or the server stopped.
    c.after();
    const auto told = messages();
    ASSERT_EQ(told.size(), 1u) << "the failed load is told";
    EXPECT_EQ(told[0].kind, QStringLiteral("error"));
    EXPECT_EQ(tree()->GetSelectionNames().name, shown);
    EXPECT_EQ(host->name, shown) << "the window would save under the clicked name";
    // Changes a value and saves under the names the window holds. Had the failed load moved those
    // names, P-09 would now lose its size of 62 (seed 2) and P-08 would lack the angle of 33.
    host->values.values.dbSimRasterAngle = 33;
    host->modified = true;
    ASSERT_EQ(library->SaveProcess(host->customer, host->name), 0);
    EXPECT_FLOAT_EQ(read(acme, clicked).size, 62.0f) << "the shown values were stored under the clicked process";
    EXPECT_FLOAT_EQ(read(acme, shown).angle, 33.0f);
  }
}

TEST_F(LibraryTest, ASavedProcessChecksEqualToTheValuesItWasSavedFrom) {
  host->values = someValues();
  ASSERT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Same")), 0);
  const SimulationProcessValues& v = host->values;
  const _SimpleSimulationParameterStruct& p = v.values;
  // As the window checks it: no description and no device name.
  std::uint64_t flags = 99;
  // Passes the values SaveProcess was given, narrowed to the store's parameter types. A value
  // changed by saving or by this narrowing would show as a difference in flags.
  ASSERT_EQ(
      store->GetValidityFlags(QStringLiteral("Acme"), QStringLiteral("Same"), QString(), v.printer, QString(),
                              float(p.dbSimRasterAngle), float(p.dbSimRasterLines), p.eSimRasterMode,
                              static_cast<unsigned char>(p.dbSimRasterLevel), float(v.resolution), v.spotSizeFactor,
                              v.approved, p.boSimStructure, p.inSimRandomLow, p.inSimRandomHigh, p.boSimContour,
                              float(p.dbSimContourValue), p.graph.data(), unsigned(p.graph.size()), &flags),
      S_OK);
  // The variable started at 99, so zero proves that the call wrote it.
  EXPECT_EQ(flags, 0u);
}

// The refused save must also bring the window back to the stored process, so that it does not go
// on showing values that were not saved.
TEST_F(LibraryTest, SavingAReadOnlyProcessGivesInfo9AndShowsTheStoredValues) {
  stored(QStringLiteral("Acme"), QStringLiteral("Fixed"), 5);
  // The comparison yields a true value in both SQLite and PostgreSQL, whereas PostgreSQL does not
  // take the number 1 for a boolean column.
  q(QStringLiteral("UPDATE sim_processes SET read_only = (1 = 1)"));
  host->values = someValues(9);
  EXPECT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Fixed")), -1);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{msg::SaveReadOnly});
  EXPECT_EQ(host->shown, 1);
  // The stored 60 + 5 = 65 has replaced the 69 that the window held from seed 9.
  EXPECT_EQ(host->values.values.dbSimRasterLines, 65.0);
  EXPECT_EQ(read(QStringLiteral("Acme"), QStringLiteral("Fixed")).size, 65.0f);
}

TEST_F(LibraryTest, ASaveOfAProcessAnotherWorkstationSavedSinceAsksReloadOrOverwrite) {
  stored(QStringLiteral("Acme"), QStringLiteral("Shared"));
  // Loading gives the library the state that later saves are compared with.
  library->LoadProcess(QStringLiteral("Acme"), QStringLiteral("Shared"));
  // Another workstation: a store and a connection of its own (its own thread here).
  const auto saveElsewhere = [&](float size) {
    // The join finishes the other workstation's save before the test goes on, so the order of the
    // two saves is fixed.
    std::thread([&] {
      Sim k;
      k.customer = QStringLiteral("Acme");
      k.name = QStringLiteral("Shared");
      k.size = size;
      EXPECT_EQ(production::test::save(createInstance<ISimulatorAccess>(CLSID_SimulatorAccess).Get(), k), S_OK);
    }).join();
  };
  const auto storedSize = [&] { return read(QStringLiteral("Acme"), QStringLiteral("Shared")).size; };
  saveElsewhere(70);
  host->values.values.dbSimRasterLines = 80;
  // Taken in order: Cancel answers the first save below and No the second. Cancel settles nothing,
  // so the second save has to ask again.
  texts->answers = {IDCANCEL, IDNO};
  EXPECT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Shared")), -1);
  EXPECT_EQ(host->values.values.dbSimRasterLines, 80.0) << "Cancel keeps the window's values";
  EXPECT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Shared")), -1);
  EXPECT_EQ(storedSize(), 70.0f) << "the other workstation's save was overwritten";
  EXPECT_EQ(host->values.values.dbSimRasterLines, 70.0) << "No shows the stored process";
  // No has just loaded the other workstation's 70, so this save starts from the current record and
  // goes through without a question.
  host->values.values.dbSimRasterLines = 75;
  EXPECT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Shared")), 0) << "nothing changed since";
  saveElsewhere(90);
  host->values.values.dbSimRasterLines = 80;
  // Yes overwrites the 90 saved elsewhere with the window's 80.
  texts->answers = {IDYES};
  EXPECT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Shared")), 0);
  EXPECT_EQ(storedSize(), 80.0f);
  // Cancel, No and Yes make three questions; the save of 75 in between added none.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>(3, msg::ChangedElsewhere));
  EXPECT_EQ(texts->messages.back().text, QStringLiteral("Shared"));
}

// Runs the same story twice, ending once with No and once with Yes. Both rounds give Cancel first,
// to show that it leaves the question open and the changes pending.
TEST_F(LibraryTest, ASaveOfAProcessAnotherWorkstationDeletedAsksWhetherToStoreItAgain) {
  const QString acme = QStringLiteral("Acme"), shared = QStringLiteral("Shared");
  const auto exists = [&] {
    char found = 0;
    EXPECT_EQ(store->SimulationExists(acme, shared, &found), S_OK);
    return found != 0;
  };
  for (const int answer : {IDNO, IDYES}) {
    stored(acme, shared);
    // Puts the process into the tree while it is still stored, so the check after No can show that
    // its item was removed.
    library->RebuildProcessTree();
    library->LoadProcess(acme, shared);
    // Deletes through a store instance of its own, and the join makes sure the record is gone
    // before the save below.
    std::thread([&] {
      EXPECT_EQ(createInstance<ISimulatorAccess>(CLSID_SimulatorAccess)->RemoveSimulation(acme, shared), S_OK);
    }).join();
    host->values.values.dbSimRasterLines = 80;
    host->modified = true;
    texts->answers = {IDCANCEL, answer};
    EXPECT_EQ(library->SaveProcess(acme, shared), -1);
    EXPECT_FALSE(exists()) << "Cancel stores nothing";
    EXPECT_TRUE(host->modified) << "Cancel keeps the changes";
    // Yes stores the process again and succeeds with 0. No gives -1, as Cancel did, but also drops
    // the window's changes.
    EXPECT_EQ(library->SaveProcess(acme, shared), answer == IDYES ? 0 : -1);
    EXPECT_EQ(exists(), answer == IDYES);
    if (answer == IDYES) {
      EXPECT_EQ(read(acme, shared).size, 80.0f);
    }
    if (answer == IDNO) {
      EXPECT_FALSE(host->modified) << "No drops the changes";
      EXPECT_FALSE(tree()->SelectProcess(acme, shared)) << "the tree shows what is stored";
    }
  }
  // Two rounds with two questions each.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>(4, msg::DeletedElsewhere));
  EXPECT_EQ(texts->messages.back().text, shared);
}

TEST_F(LibraryTest, AShortGraphIsSavedAs256ValuesOfItsLast) {
  struct Case {
    std::vector<unsigned short> graph;
    unsigned short rest;
  };
  // The last given value fills the curve up to 256 entries: {0, 4000} becomes one 0 followed by
  // 255 times 4000. An empty graph has no last value and becomes zeros.
  for (const Case& c : {Case{{0, 4000}, 4000}, Case{{}, 0}, Case{{0}, 0}}) {
    host->values = someValues();
    host->values.values.graph = c.graph;
    ASSERT_EQ(library->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Short")), 0);
    std::vector<unsigned short> expected(256, c.rest);
    // The first entry is 0 in the three cases; for {0, 4000} it is the one place that differs from
    // the fill value.
    expected[0] = 0;
    EXPECT_EQ(read(QStringLiteral("Acme"), QStringLiteral("Short")).curve, expected) << c.graph.size();
  }
  // Three saves under one name leave a single set of 256 rows, so a save replaces the old curve
  // and does not add to it.
  EXPECT_EQ(count(QStringLiteral("sim_curve_values")), QStringLiteral("256"));
}

TEST_F(LibraryTest, LoadingAProcessHandsTheWindowItsStoredValues) {
  // Fields not set here keep Sim's defaults, which is where the expected angle of 37.5, contour
  // value of 0.125 and the curve come from.
  Sim k;
  k.device = QStringLiteral("HP");
  k.res = 72;
  k.mode = RasterMode_Hexagon;
  ASSERT_EQ(production::test::save(store.Get(), k), S_OK);
  library->LoadProcess(k.customer, k.name);
  const SimulationProcessValues& v = host->values;
  EXPECT_EQ(v.printer, QStringLiteral("HP"));
  EXPECT_EQ(v.resolution, 72.0);
  EXPECT_EQ(v.spotSizeFactor, 3);
  EXPECT_EQ(v.approved, 1);
  EXPECT_EQ(v.values.eSimRasterMode, RasterMode_Hexagon);
  EXPECT_EQ(v.values.dbSimRasterLevel, 128.0);
  EXPECT_EQ(v.values.dbSimRasterAngle, 37.5);
  EXPECT_EQ(v.values.graph, k.curve);
  EXPECT_EQ(v.values.inSimRandomHigh, 9);
  EXPECT_EQ(v.values.dbSimContourValue, 0.125);
  EXPECT_EQ(host->name, k.name);
}

// Each customer covers one path of deleteCustomerAsked: no objection, the calibration question
// answered No, and a read-only process.
TEST_F(LibraryTest, ACustomerGoesUnaskedUnlessItHasCalibrationsOrAReadOnlyProcess) {
  stored(QStringLiteral("Plain"), QStringLiteral("A"));
  stored(QStringLiteral("Calibrated"), QStringLiteral("B"));
  stored(QStringLiteral("Locked"), QStringLiteral("C"));
  q(QStringLiteral("UPDATE sim_processes SET read_only = (1 = 1) WHERE name = 'C'"));
  calibration::test::Calibration cal;
  cal.customer = QStringLiteral("Calibrated");
  ASSERT_EQ(calibration::test::save(calibrator.Get(), cal), S_OK);
  rebuild();
  // Makes the customer's item current, as it is when a user deletes it, and passes an empty
  // process name so that the request concerns the whole customer.
  const auto removeCustomer = [&](const QString& customer) {
    tree()->setCurrentItem(tree()->customerItem(customer));
    return library->OnDelete({customer, {}, {}});
  };
  EXPECT_EQ(removeCustomer(QStringLiteral("Plain")), 0);
  // Plain has neither calibrations nor a read-only process, so it goes without a message.
  EXPECT_TRUE(messages().empty());
  texts->answer = IDNO;
  EXPECT_EQ(removeCustomer(QStringLiteral("Calibrated")), -1);
  EXPECT_EQ(messages(), (std::vector<Message>{{QStringLiteral("question"), msg::DeleteCustomerWithCalibrations,
                                               MB_YESNO, QStringLiteral("Calibrated")}}));
  // Locked has no calibrations, so it skips the question and is stopped by its read-only process
  // with an info message.
  EXPECT_EQ(removeCustomer(QStringLiteral("Locked")), -1);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{msg::CustomerHasReadOnly});
  EXPECT_EQ(customers(), (QStringList{QStringLiteral("Calibrated"), QStringLiteral("Locked")}));
  // Three customers were stored and Plain was deleted; the tree has to agree with the store.
  EXPECT_EQ(tree()->topLevelItemCount(), 2);
}

// Exports Acme's "One" and "Two" into a file and changes the stored ones afterwards.
class ImportTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // The base SetUp can return early without a store or library, and the export below needs the
    // store.
    if (IsSkipped() || HasFatalFailure()) return;
    dir = veyra::test::freshDir(QStringLiteral("simulation_import"));
    file = dir + QStringLiteral("/acme.xml");
    stored(QStringLiteral("Acme"), QStringLiteral("One"), 1);
    stored(QStringLiteral("Acme"), QStringLiteral("Two"), 2);
    // The empty process name exports all of Acme's processes.
    ASSERT_EQ(store->ExportSimulations(QStringLiteral("Acme"), QString(), file), S_OK);
    // The file now holds sizes 61 and 62 while the store holds 71 and 72, so a size read later
    // tells which of the two it came from.
    stored(QStringLiteral("Acme"), QStringLiteral("One"), 11);
    stored(QStringLiteral("Acme"), QStringLiteral("Two"), 12);
    rebuild();
  }
  float size(const QString& name) { return read(QStringLiteral("Acme"), name).size; }
  QString dir, file;
};

// One is answered with Yes and takes the file's 61. Two is answered with No and keeps its stored
// 72, while the file's version with 62 goes under the typed name.
TEST_F(ImportTest, YesReplacesNoImportsUnderTheNameTypedAndAnEmptyNameIsAskedAgain) {
  texts->answers = {IDYES, IDNO};
  // The empty name is refused and asked for again; the second entry is then accepted.
  names = {QString(), QStringLiteral("Two again")};
  chosen = file;
  EXPECT_EQ(library->OnImport({}), 0);
  EXPECT_EQ(size(QStringLiteral("One")), 61.0f);
  EXPECT_EQ(size(QStringLiteral("Two")), 72.0f);
  EXPECT_EQ(size(QStringLiteral("Two again")), 62.0f);
  // Both entries were used, which proves that the name was asked for twice.
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(texts->numbers(QStringLiteral("custom")), (std::vector<int>{0, 0}));
  // One, Two and the newly named process.
  EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 3);
  EXPECT_TRUE(tree()->toolTip().contains(QStringLiteral("   Two")));
}

// In the first case One is already approved for replacement when Cancel comes at Two. It must keep
// its stored 71 all the same, because a file is imported whole or not at all.
TEST_F(ImportTest, CancelOrNoNameStoresNothingOfTheFileAndSaysItWasNotImported) {
  // Ordered by name, so that equal contents give equal text when compared after each case.
  const QString before = q(QStringLiteral("SELECT name, raster_size FROM sim_processes ORDER BY name"));
  struct Case {
    std::deque<int> answers;
    std::deque<QString> names;
  };
  // Cancel at the second question after Yes at the first; No, then Cancel in the name dialog.
  for (const Case& c : {Case{{IDYES, IDCANCEL}, {}}, Case{{IDNO}, {}}}) {
    texts->messages.clear();
    texts->answers = c.answers;
    names = c.names;
    // Passes the path directly, so the file chooser plays no part here.
    library->ImportFiles({file});
    const auto custom = texts->messages.back();
    EXPECT_EQ(custom.kind, QStringLiteral("custom"));
    EXPECT_EQ(custom.text, QStringLiteral("[432]") + file);
    EXPECT_EQ(q(QStringLiteral("SELECT name, raster_size FROM sim_processes ORDER BY name")), before);
  }
}

// A broken file may fail before, during or after its first readable process. In each case nothing
// of it may stay in the store, and the user is told which file was not imported.
TEST_F(ImportTest, AFileThatCannotBeReadWholeStoresNothing) {
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray whole = in.readAll();
  in.close();
  // The second simulation announces more curve values than it gives.
  QByteArray damaged = whole;
  // The search starts at the second process, so the first stays intact. An import that stored
  // processes as it read them would be caught having replaced One.
  const qsizetype second = damaged.indexOf("<Simulation Name='Two'");
  const QByteArray four = "<nr_of_curve_values>4<";
  // Announces 9 curve values where the file gives 4.
  damaged.replace(damaged.indexOf(four, second), four.size(), "<nr_of_curve_values>9<");
  QByteArray many =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<SIM>\r\n<sim_version>3600</sim_version>\r\n"
      "<Customer Name='Many'>\r\n";
  // These processes are well formed and have no curve values; it is their number that gets the
  // file refused.
  for (int i = 0; i < 10000; ++i)
    many +=
        "<Simulation Name='P" + QByteArray::number(i) + "'><nr_of_curve_values>0</nr_of_curve_values></Simulation>\r\n";
  many += "</Customer>\r\n</SIM>\r\n";
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"not a simulation file", "<?xml version=\"1.0\"?><Calibrations><Customer Name='Acme'/></Calibrations>"},
      {"not XML", "PNG\r\n\x1a\n binary"},
      {"truncated", whole.left(whole.size() / 2)},
      {"a damaged second process", damaged},
      {"10000 processes", many}};
  // Joined with the customers, so a process that moved to another customer would show as well.
  const QString before =
      q(QStringLiteral("SELECT c.customer_name, s.name, s.raster_size FROM sim_processes s JOIN "
                       "customers c ON c.customer_id = s.customer_id ORDER BY s.name"));
  // Counted separately because curve rows left behind would not show in the process list.
  const QString curves = count(QStringLiteral("sim_curve_values"));
  for (const Case& c : cases) {
    const QString bad = dir + QStringLiteral("/bad.xml");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.bytes);
    // Closing flushes the bytes to disk before the import opens the same path.
    out.close();
    texts->messages.clear();
    // Yes to each question, so a refusal comes from the file and not from an answer.
    texts->answer = IDYES;
    library->ImportFiles({bad});
    ASSERT_FALSE(texts->messages.empty()) << c.what;
    EXPECT_EQ(texts->messages.back().text, QStringLiteral("[432]") + bad) << c.what;
    EXPECT_EQ(q(QStringLiteral("SELECT c.customer_name, s.name, s.raster_size FROM sim_processes s JOIN customers c "
                               "ON c.customer_id = s.customer_id ORDER BY s.name")),
              before)
        << c.what;
    EXPECT_EQ(count(QStringLiteral("sim_curve_values")), curves) << c.what;
    // The customer named Many in the largest file must not stay behind without its processes.
    EXPECT_EQ(customers(), QStringList{QStringLiteral("Acme")}) << c.what;
  }
}

// The request decides the extent of an export: an empty one writes every customer, one with
// customer and process names writes that process. The written files are read back through the
// store's own XML calls.
TEST_F(ImportTest, ExportAllWritesEveryCustomerTheStoreHolds) {
  stored(QStringLiteral("Zeta"), QStringLiteral("Z"));
  chosen = dir + QStringLiteral("/all.xml");
  EXPECT_EQ(library->OnExport({}), 0);
  unsigned n = 0;
  QStringList names;
  ASSERT_EQ(store->GetCustomerNamesFromXMLFile(chosen, &n, &names), S_OK);
  EXPECT_EQ(names, (QStringList{QStringLiteral("Acme"), QStringLiteral("Zeta")}));
  // A second target path, so the answer below cannot come from the first export.
  chosen = dir + QStringLiteral("/one.xml");
  EXPECT_EQ(library->OnExport({QStringLiteral("Acme"), QStringLiteral("Two"), {}}), 0);
  ASSERT_EQ(store->GetSimulationNamesFromXMLFile(chosen, QStringLiteral("Acme"), &n, &names), S_OK);
  // Acme also holds One, which must not be in this file.
  EXPECT_EQ(names, QStringList{QStringLiteral("Two")});
}

}  // namespace
}  // namespace veyra::outputparams::test
