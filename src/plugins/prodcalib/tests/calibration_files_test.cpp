// Calibrations in and out of files on the real calibration database: an exported exchange
// file is well-formed XML (xmllint) and reads back to the row it was written from; the
// overwrite question's Yes, No with a name, No without one and Cancel; a damaged or broken
// file is refused with its name and the stored calibration stays whole; the older
// generation's ".prc" text files (Windows-1252, CR LF) with their keys, modes and names.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/interfaces/general_settings.h"
#include "platform/codepage.h"
#include "platform/log_hook.h"
#include "plugins/prodcalib/calibration_files.h"
#include "prodcalib_fixture.h"
#include "services/database/error_numbers.h"
#include "testsupport/system_database.h"
#include "ui/selection/selection_run.h"

namespace veyra::prodcalib::test {
namespace {

using calibration::test::save;
using Message = veyra::test::RecordingTextManager::Message;

// The trailing bar in the second case must not add an empty third entry, and the leading bar in
// the third is dropped without leaving an empty first one.
TEST(CalibrationFileList, TheSelectionsAnswerSplitsAtBarsAndTheFirstFileNamesTheKind) {
  EXPECT_EQ(splitFileList(QStringLiteral("/d/a.xml")), QStringList{QStringLiteral("/d/a.xml")});
  EXPECT_EQ(splitFileList(QStringLiteral("/d/a.xml|/d/b.xml|")),
            (QStringList{QStringLiteral("/d/a.xml"), QStringLiteral("/d/b.xml")}));
  EXPECT_EQ(splitFileList(QStringLiteral("|a.prc")), QStringList{QStringLiteral("a.prc")})
      << "a bar in the first place is no separator";
  // The extension counts in all lower or all upper case; the mixed "Xml" below gives None.
  EXPECT_EQ(importKindOf(QStringLiteral("a.xml")), ImportKind::Xml);
  EXPECT_EQ(importKindOf(QStringLiteral("a.XML")), ImportKind::Xml);
  EXPECT_EQ(importKindOf(QStringLiteral("a.PRC")), ImportKind::Legacy);
  EXPECT_EQ(importKindOf(QStringLiteral("a.Xml")), ImportKind::None);
  EXPECT_EQ(importKindOf(QStringLiteral("a.txt")), ImportKind::None);
}

// Starts each test with "Silk" of customer "Acme" stored and the window open on that customer. The
// name entry is replaced by the list in names, and the questions are answered from texts->answers,
// so an import runs without a user.
class Files : public ProdCalibWindow {
 protected:
  void SetUp() override {
    ProdCalibWindow::SetUp();
    // A skip or fatal failure in the base's SetUp returns from that function alone, so this one
    // has to look before it uses the database.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder.isValid());
    // Stored before open(), so the window finds the customer when it is built.
    ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Silk"))), S_OK);
    open();
    tree()->SelectByNames(QStringLiteral("Acme"), {});
    // Hands out the prepared names in order. An exhausted list answers nullopt, which stands for a
    // cancelled entry; an empty string is a different answer, an entry confirmed without a name.
    dialog->files().askName = [this]() -> std::optional<QString> {
      if (names.empty()) return std::nullopt;
      QString n = names.front();
      names.erase(names.begin());
      return n;
    };
  }
  QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }
  // Expects rather than asserts, because an ASSERT cannot be used in a function that returns a
  // value.
  QString exported() {
    const QString file = path("acme.xml");
    EXPECT_EQ(calibrator->ExportCalibrations(QStringLiteral("Acme"), QStringLiteral("Silk"), file), S_OK);
    return file;
  }
  // Gives the stored calibration another angle than an earlier export holds, so a test can tell
  // whether the file's version or the stored one survived.
  void changeSilk() {
    Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Silk"));
    k.angle = 12.5f;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  }
  // Keeps the order in which the messages were told, so an index tells the question from the
  // report after it.
  std::vector<QString> customTexts() const {
    std::vector<QString> out;
    for (const auto& m : texts->messages)
      if (m.kind == QStringLiteral("custom")) out.push_back(m.text);
    return out;
  }

  QTemporaryDir folder;
  std::vector<QString> names;
};

TEST_F(Files, AnExportIsWellFormedAndYesReadsItBackOverTheChangedCalibration) {
  const QString stored = row(QStringLiteral("Acme"), QStringLiteral("Silk"));
  const QString file = exported();
  // QProcess::execute answers a negative number when the program cannot be started, which tells a
  // missing xmllint from one that finds an error.
  if (QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--version")}) < 0)
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), 0);
  changeSilk();
  // Without this check an import that did nothing would pass the comparison below.
  ASSERT_NE(row(QStringLiteral("Acme"), QStringLiteral("Silk")), stored);
  texts->answers = {IDYES};
  dialog->files().ImportFiles({file});
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Silk")), stored) << "the file's calibration replaced it";
  ASSERT_EQ(texts->messages.size(), 1u);
  // In the Windows message box flags 291 is 3 + 32 + 256: the three buttons, the question icon and
  // the second button as default.
  EXPECT_EQ(texts->messages[0].buttons, 291u) << "Yes, No, Cancel with No as default";
  EXPECT_TRUE(tree()->toolTip().contains(QStringLiteral("   Silk"))) << "the summary names what came in";
  EXPECT_FALSE(dialog->importRunning());
}

// The export asks through the program's own save dialog, which takes the extension from the
// exchange type: a bare name typed becomes an ".xml" file holding the calibration.
TEST_F(Files, TheExportsSaveDialogGivesATypedNameTheExchangeExtension) {
  ComPtr<IGeneralSettings> settings;  // the dialog's folders and placement
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(settings);
  QStringList filters;
  // Plays the user inside the modal dialog: it goes to the temporary folder, types the bare name
  // and accepts. The line edit is found by the object name Qt's own file dialog gives it, and
  // accept is invoked by name because it is protected in QFileDialog.
  selection::setDialogDriver([&](QDialog& d) {
    auto& f = dynamic_cast<QFileDialog&>(d);
    filters = f.nameFilters();
    f.setDirectory(folder.path());
    f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("silk"));
    QMetaObject::invokeMethod(&f, "accept");
  });
  const int answer = dialog->files().Export({QStringLiteral("Acme"), QStringLiteral("Silk"), QString()});
  // The driver refers to local variables of this test, so it is taken away before they go out of
  // scope.
  selection::setDialogDriver({});
  DllReleaseVeyraRegistry();
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(filters, QStringList{QStringLiteral("Exchange files (*.xml)")});
  // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(texts->messages.empty()) << texts->messages.front().kind.toStdString() << " "
                                       << texts->messages.front().number;
  QStringList names;
  unsigned int n = 0;
  // Opening "silk.xml" proves the added extension, and the name read from it proves that the
  // calibration was written.
  ASSERT_EQ(calibrator->GetCalibNamesFromXMLFile(path("silk.xml"), QStringLiteral("Acme"), &n, &names), S_OK);
  EXPECT_EQ(names, QStringList{QStringLiteral("Silk")});
}

TEST_F(Files, NoImportsUnderTheNameGivenAndCancelStopsAtOnce) {
  const QString file = exported();
  // The first answer is an empty name and the second a usable one, so both being used up shows
  // that the entry was repeated.
  names = {QString(), QStringLiteral("Silk again")};
  texts->answers = {IDNO};
  EXPECT_EQ(dialog->files().ImportCalibrationXmlFile(file), 0);
  EXPECT_TRUE(names.empty()) << "an empty name is asked again";
  // "Silk" has not changed since the export, so its stored values serve as the expected ones for
  // the copy.
  const auto again = calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Silk again"));
  const auto silk = calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Silk"));
  ASSERT_EQ(again.hr, S_OK);
  EXPECT_EQ(again.curve, silk.curve);
  EXPECT_EQ(again.splines, silk.splines);
  EXPECT_EQ(again.angle, silk.angle);
  EXPECT_EQ(again.mode, silk.mode);
  // The stored angle now differs from the file's, so a Cancel that still wrote something would
  // show in the row.
  changeSilk();
  const QString changed = row(QStringLiteral("Acme"), QStringLiteral("Silk"));
  texts->answers = {IDCANCEL};
  // The answer 2 reports the cancel, where the import above answered 0.
  EXPECT_EQ(dialog->files().ImportCalibrationXmlFile(file), 2);
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Silk")), changed);
  // No, and the name entry cancelled: the file failed, and the whole import tells so.
  texts->messages.clear();
  texts->answers = {IDNO};
  dialog->files().ImportFiles({file});
  const std::vector<QString> custom = customTexts();
  // The first message is the overwrite question, the second the report that has to name the file.
  ASSERT_EQ(custom.size(), 2u);
  EXPECT_TRUE(custom[1].contains(file)) << custom[1].toStdString();
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Silk")), changed);
}

// The server is stopped in the middle of an import: one message in words says so and how many
// calibrations were stored, and the tree shows them although it cannot be read again. A
// server restarted there is met by connecting again: the import goes on without a word.
TEST_F(Files, AServerStoppedDuringAnImportIsToldOnceWithTheCountStoredAndARestartIsNot) {
  if (!onServer()) GTEST_SKIP() << "a server of the run's own is stopped";
  // With "Silk" from SetUp these three make the four calibrations of "Acme" that the file is
  // expected to hold.
  for (const char* name : {"A-01", "A-02", "A-03"})
    ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QString::fromLatin1(name))), S_OK);
  const QString file = path("all.xml");
  ASSERT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), S_OK);
  QStringList inFile;
  unsigned int n = 0;
  ASSERT_EQ(calibrator->GetCalibNamesFromXMLFile(file, QStringLiteral("Acme"), &n, &inFile), S_OK);
  ASSERT_EQ(inFile.size(), 4);
  for (const char* action : {"stop", "restart"}) {
    SCOPED_TRACE(action);
    // All but the file's last are imported afresh; the last exists, and the name asked for it
    // comes after the server was stopped or restarted.
    for (qsizetype i = 0; i + 1 < inFile.size(); ++i)
      ASSERT_EQ(calibrator->RemoveCalibration(QStringLiteral("Acme"), inFile[i]), S_OK);
    // "Renamed" does not exist yet in the first round, so this also relies on the removal of an
    // unknown name answering S_OK.
    ASSERT_EQ(calibrator->RemoveCalibration(QStringLiteral("Acme"), QStringLiteral("Renamed")), S_OK);
    // Drops the removed calibrations from the tree, so finding their items later proves that the
    // import put them there.
    dialog->FillCalibrationTree();
    // Called in the middle of the import, after three calibrations were stored and before the
    // fourth is. That fixes the moment of the stop or restart without any timing.
    dialog->files().askName = [action]() -> std::optional<QString> {
      EXPECT_TRUE(veyra::test::SystemDatabase::controlServer(QString::fromLatin1(action)));
      return QStringLiteral("Renamed");
    };
    texts->messages.clear();
    // Only the file's last calibration is still stored, so one question comes up, and No leads to
    // the name entry above.
    texts->answers = {IDNO};
    dialog->files().ImportFiles({file});
    const bool stopped = QLatin1String(action) == QLatin1String("stop");
    std::vector<Message> errors;
    for (const Message& m : texts->messages)
      if (m.kind == QStringLiteral("error")) errors.push_back(m);
    // The three imported items and the one that stayed must be shown in both rounds, even while
    // the server is down.
    for (qsizetype i = 0; i < inFile.size(); ++i)
      EXPECT_TRUE(tree()->calibrationItem(QStringLiteral("Acme"), inFile[i])) << inFile[i].toStdString();
    EXPECT_EQ(bool(tree()->calibrationItem(QStringLiteral("Acme"), QStringLiteral("Renamed"))), !stopped);
    if (stopped) {
      // Started before the assertion on the errors, whose failure would otherwise leave the test
      // with the server still down.
      ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("start")));
    }
    if (!stopped) {
      EXPECT_TRUE(errors.empty()) << errors.front().text.toStdString();
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << "one message, not one per failing call";
    EXPECT_EQ(errors[0].number, sysdb::err::ServerClosedConnection);
    // Three were stored before the name was asked; the fourth met the stopped server.
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("3 of the 4 calibrations of %1 were stored.").arg(file)))
        << errors[0].text.toStdString();
    EXPECT_FALSE(errors[0].text.contains(QLatin1String("SELECT")) || errors[0].text.contains(QLatin1String("FATAL")))
        << "told in words: " << errors[0].text.toStdString();
    char exists = 0;
    ASSERT_EQ(calibrator->CalibrationExists(QStringLiteral("Acme"), QStringLiteral("Renamed"), &exists), S_OK)
        << "the next use connects again";
    EXPECT_EQ(exists, 0);
  }
}

// A restart while a calibration is being written cuts its open transaction: the import writes
// it again on the new connection and goes on, every calibration stored and nothing told.
TEST_F(Files, ARestartDuringAnImportStoresEveryCalibration) {
  if (!onServer()) GTEST_SKIP() << "a server of the run's own is restarted";
  const QString customer = QStringLiteral("Restarted");
  // Enough calibrations that many are still to be written when the restart comes; they are named
  // R-000 to R-149.
  constexpr int kCount = 150;
  for (int i = 0; i < kCount; ++i)
    ASSERT_EQ(save(calibrator.Get(), roundTripping(customer, QStringLiteral("R-%1").arg(i, 3, 10, QLatin1Char('0')))),
              S_OK);
  const QString file = path("restart.xml");
  ASSERT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), S_OK);
  // The count starts from zero again, so the rows counted below come from the import alone.
  ASSERT_EQ(calibrator->DeleteCustomer(customer), S_OK);
  const QString countSql = QStringLiteral(
                               "SELECT COUNT(*) FROM prod_processes p JOIN customers c ON c.customer_id = "
                               "p.customer_id WHERE c.customer_name = '%1'")
                               .arg(customer);
  texts->messages.clear();
  texts->answers = {IDYES};  // the file's "Silk" is stored here already
  // Joined however the import ends (a failure that escapes it is the test's to report).
  std::jthread restarter([&] {
    // A few stored, the rest still to come: the restart falls inside the import.
    while (q(countSql).toInt() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Expects rather than asserts: it runs on the second thread, and a failure must not keep the
    // import from being checked.
    EXPECT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("restart")));
  });
  // Turns an escaping exception into a recorded failure, so the checks below still run.
  EXPECT_NO_THROW(dialog->files().ImportFiles({file}));
  // Waits until the restart is over, since the count below needs a running server.
  restarter.join();
  std::vector<QString> errors;
  for (const Message& m : texts->messages)
    if (m.kind == QStringLiteral("error")) errors.push_back(m.text);
  EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
  // Fewer would mean a calibration lost with the cut transaction, more would mean one stored twice
  // by the repeated write.
  EXPECT_EQ(q(countSql).toInt(), kCount);
}

// The database refuses the change (a read-only server, a full disk): a Save and an import
// say so in words with the reason, nothing of the change is stored, and an import says how
// many of the file's calibrations were.
TEST_F(Files, AServerThatRefusesChangesIsToldInWordsOnSaveAndImport) {
  if (!onServer()) GTEST_SKIP() << "the run's server is made to refuse";
  // ALTER DATABASE takes a literal name, not an expression, so the name is fetched first.
  const QString database = q(QStringLiteral("SELECT current_database()"));
  // New sessions only take the database's setting: the workstation's are ended, and it
  // connects again.
  const QString endSessions = QStringLiteral(
      "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = current_database() AND "
      "pid <> pg_backend_pid()");
  // One way of making the server refuse: the statements that start and end it, and the error
  // number the user must be told.
  struct Case {
    const char* refusal;
    int number;
    QString refuse, allow;
  };
  // The read-only setting also holds for new sessions that want to undo it, hence the explicit
  // read-write transaction around RESET. The full disk is imitated by a trigger that raises
  // PostgreSQL's SQLSTATE 53100 before a row of prod_processes is inserted or updated.
  const Case cases[] = {
      {"read-only", sysdb::err::RefusedReadOnly,
       QStringLiteral("ALTER DATABASE \"%1\" SET default_transaction_read_only = on").arg(database),
       QStringLiteral("BEGIN READ WRITE; ALTER DATABASE \"%1\" RESET default_transaction_read_only; COMMIT")
           .arg(database)},
      {"disk full", sysdb::err::RefusedDiskFull,
       QStringLiteral("CREATE FUNCTION full_disk() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'could not extend "
                      "file: No space left on device' USING ERRCODE = '53100'; END $$ LANGUAGE plpgsql; CREATE "
                      "TRIGGER full_disk BEFORE INSERT OR UPDATE ON prod_processes FOR EACH ROW EXECUTE FUNCTION "
                      "full_disk()"),
       QStringLiteral("DROP TRIGGER full_disk ON prod_processes; DROP FUNCTION full_disk()")},
  };
  // Exported while the server still accepts changes; both cases import this one file.
  const QString file = exported();
  const QString silk = row(QStringLiteral("Acme"), QStringLiteral("Silk"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    dialog->FillCalibrationTree();
    // Loads "Silk" into the pages before the refusal starts, so the Save below is a change of that
    // calibration.
    clickCalibration(QStringLiteral("Acme"), QStringLiteral("Silk"));
    q(c.refuse);
    // Comes after the setting, because sessions opened before it would keep the old one.
    q(endSessions);
    texts->messages.clear();
    QStringList logged;
    // Collects the log, where the failing statement is expected, apart from the messages, where it
    // must not appear.
    const PlatformLogHandler previous =
        setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) { logged << text; });
    // Changes a page, so that Save has something to store.
    setValue(dialog->rasterPage()->field("angle"), 40);
    dialog->saveButton()->click();
    tree()->SelectByNames(QStringLiteral("Acme"), {});
    names = {QStringLiteral("Wool")};
    texts->answers = {IDNO};  // "Silk" is stored: imported as "Wool"
    dialog->files().ImportFiles({file});
    // The collecting handler refers to local variables, so the previous one is put back before an
    // assertion can leave the test.
    setPlatformLogHandler(previous);
    // Allowed again before the first assertion, so a failure does not leave the database refusing
    // changes for later tests. The sessions are ended once more so that new ones take the restored
    // setting.
    q(c.allow);
    q(endSessions);
    std::vector<Message> errors;
    for (const Message& m : texts->messages)
      if (m.kind == QStringLiteral("error")) errors.push_back(m);
    // They come in the order of the actions, so errors[1] below is the import's.
    ASSERT_EQ(errors.size(), 2u) << "one for the Save, one for the import";
    for (const Message& m : errors) {
      EXPECT_EQ(m.number, c.number) << m.text.toStdString();
      EXPECT_FALSE(m.text.contains(QLatin1String("UPDATE")) || m.text.contains(QLatin1String("INSERT")))
          << "told in words: " << m.text.toStdString();
    }
    // The file holds "Silk" alone, and its import as "Wool" was refused.
    EXPECT_TRUE(errors[1].text.startsWith(QStringLiteral("0 of the 1 calibrations of %1 were stored.").arg(file)))
        << errors[1].text.toStdString();
    // One line for the Save and one for the import; a change tried again and logged again would
    // raise the count.
    const QStringList refusals = logged.filter(QStringLiteral("The database refused the change"));
    EXPECT_EQ(refusals.size(), 2) << logged.join('\n').toStdString();
    for (const QString& line : refusals)
      EXPECT_TRUE(line.contains(QLatin1String("[UPDATE")) || line.contains(QLatin1String("[INSERT")) ||
                  line.contains(QLatin1String("[DELETE")))
          << "the statement goes to the log: " << line.toStdString();
    EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Silk")), silk) << "nothing of the Save was stored";
    // Preset to 1, so an answer that was not written cannot pass for a missing calibration.
    char exists = 1;
    ASSERT_EQ(calibrator->CalibrationExists(QStringLiteral("Acme"), QStringLiteral("Wool"), &exists), S_OK);
    EXPECT_EQ(exists, 0);
    // The edited angle was not stored; clearing the flag lets the next case begin with pages that
    // count as unchanged.
    dialog->SetPagesModified(false);
  }
}

TEST_F(Files, ADamagedOrBrokenFileIsRefusedWithItsNameAndTheStoredCalibrationStays) {
  const QString file = exported();
  // Makes the stored row differ from the file's, so an import that wrote or removed anything
  // before it noticed the damage would show.
  changeSilk();
  const QString changed = row(QStringLiteral("Acme"), QStringLiteral("Silk"));
  {
    // A count of curve values the list does not hold.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QByteArray count = "<nr_of_curve_values>255<";
    // If the exporter wrote this element differently, the replacement would do nothing and the
    // file would stay whole.
    ASSERT_TRUE(bytes.contains(count));
    // The file stays well-formed XML, so the refusal has to come from comparing the count with the
    // list and not from the parser.
    bytes.replace(count, "<nr_of_curve_values>300<");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Even with the overwrite allowed, the old calibration may not be given up before the file has
  // proved readable.
  texts->answers = {IDYES};
  dialog->files().ImportFiles({file});
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Silk")), changed) << "the refused import lost nothing";
  ASSERT_EQ(texts->numbers(QStringLiteral("error")), std::vector<int>{4164});
  EXPECT_TRUE(texts->messages.back().text.contains(file)) << texts->messages.back().text.toStdString();
  const QString broken = path("broken.xml");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ends inside a start tag, so unlike the damaged file this one is no XML at all.
    f.write("<calibrations><customer name=\"Acme\"");
  }
  texts->messages.clear();
  // The unreadable file comes first, and its message must name it and not the one after it.
  dialog->files().ImportFiles({broken, file});
  const std::vector<QString> custom = customTexts();
  ASSERT_FALSE(custom.empty());
  EXPECT_TRUE(custom[0].contains(broken)) << custom[0].toStdString();
  EXPECT_EQ(row(QStringLiteral("Acme"), QStringLiteral("Silk")), changed);
}

// A ".prc" file as the older generation wrote it: Windows-1252, CR LF.
QByteArray legacyFile(const QString& rasterMode, bool table = true, bool keyInColumnZero = false) {
  // The text is a run of pairs, a line with the key and a line with its values. The key names
  // stand behind a blank or a bracket, so none begins in the first column.
  QString text = QStringLiteral(" min.device\n10 90 5 95\n");
  // The variant without the bracket puts the name in the first column, where the reader must not
  // take it for a key; its angle then stays at 0 instead of 45.
  text += keyInColumnZero ? QStringLiteral("Rastersize\n45 60\n") : QStringLiteral("[Rastersize]\n45 60\n");
  text += QStringLiteral(" fixed\n1\n Rastermode\n") + rasterMode + QStringLiteral("\n Rastercorrection\n2\n");
  // The "é" is one byte in Windows-1252 and would be two in UTF-8, so the file is not plain ASCII.
  text += QStringLiteral(" HRes\n50 80 80\n Mesh\n120 lé\n Screentype\n1\n OutputDevice\n0\n");
  if (table) {
    text += QStringLiteral(" open raster\n");
    // Writes 255 pairs, for 0 to 254, raised by a quarter and capped at 255: 100 gives 125, 203
    // gives 253, and from 204 on (204 + 51) the value is 255.
    for (int i = 0; i < 255; ++i) text += QStringLiteral("%1 %2\n").arg(i).arg(std::min(255, i + i / 4));
  }
  // Done once at the end, so the lines above can be written with a plain line feed.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return *toWindows1252(text);
}

class LegacyFiles : public Files {
 protected:
  // Opened without the text flag, so the bytes and their CR LF reach the disk unchanged. The file
  // is closed when f goes out of scope, before the caller imports it.
  QString write(const char* name, const QByteArray& bytes) {
    const QString file = path(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return file;
  }
  calibration::test::Raster raster(const QString& name) {
    return calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), name);
  }
};

TEST_F(LegacyFiles, ThreeFilesAreThreeCalibrationsAndInformationFortySixComesOnce) {
  const QString linear = write("Linear.prc", legacyFile(QStringLiteral("4")));
  const QString seven = write("Seven.prc", legacyFile(QStringLiteral("7"), true, true));
  // "Linear" comes twice on purpose: the second finds its name taken and is stored as "Linear_new"
  // without a question.
  dialog->files().ImportFiles({linear, seven, linear});
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{46});
  QStringList names;
  unsigned int n = 0;
  calibrator->GetAllCalibrationsOfCustomer(QStringLiteral("Acme"), &names, &n);
  // Sorted here, so the test does not depend on the order the database answers in.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Linear"), QStringLiteral("Linear_new"), QStringLiteral("Seven"),
                                QStringLiteral("Silk")}));
  const calibration::test::Raster l = raster(QStringLiteral("Linear"));
  EXPECT_EQ(l.mode, RasterMode_Hexagon) << "4 is the hexagon";
  EXPECT_EQ(l.corr, RasterCorr_Raster) << "2 is read as 1";
  // The first number of the line "45 60"; the two device limits below are likewise the first two
  // of "10 90 5 95".
  EXPECT_FLOAT_EQ(l.angle, 45);
  EXPECT_EQ(l.minDev, 10);
  EXPECT_EQ(l.maxDev, 90);
  // Rebuilds the table by the formula legacyFile writes with, so the stored curve is compared with
  // one built from the same 255 values.
  tone::Table table{};
  for (int i = 0; i < 255; ++i) table[size_t(i)] = std::uint16_t(std::min(255, i + i / 4));
  EXPECT_EQ(l.curve, tone::buildCorrectionCurve(table.data()));
  const calibration::test::Raster s = raster(QStringLiteral("Seven"));
  EXPECT_EQ(s.mode, RasterMode_2Level) << "7 leaves the mode as it was";
  EXPECT_FLOAT_EQ(s.angle, 0) << "a key in the first column is not one";
  // "Linear" and "Linear_new" are both taken by now, so the ending is added a second time.
  dialog->files().ImportFiles({linear});
  calibrator->GetAllCalibrationsOfCustomer(QStringLiteral("Acme"), &names, &n);
  EXPECT_TRUE(names.contains(QStringLiteral("Linear_new_new")));
}

TEST_F(LegacyFiles, AFileWithoutItsWholeToneTableIsRefusedByNameAndTheNextFollows) {
  const QString cut = write("Cut.prc", legacyFile(QStringLiteral("4"), false));
  const QString good = write("Good.prc", legacyFile(QStringLiteral("4")));
  const QString missing = path("Missing.prc");
  // The good file stands last, so its import proves that neither the refused nor the missing one
  // ended the run.
  dialog->files().ImportFiles({cut, missing, good});
  EXPECT_EQ(texts->numbers(QStringLiteral("error")), std::vector<int>{4164});
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{3}) << "the missing file";
  bool named = false;
  for (const auto& m : texts->messages) named = named || m.text.contains(cut);
  EXPECT_TRUE(named) << "the refusal names the file";
  // Starts at 1 and has to become 0 for "Cut"; the same variable must then turn back to 1 for
  // "Good", so each result has to be written by its own call.
  char exists = 1;
  calibrator->CalibrationExists(QStringLiteral("Acme"), QStringLiteral("Cut"), &exists);
  EXPECT_EQ(exists, 0);
  calibrator->CalibrationExists(QStringLiteral("Acme"), QStringLiteral("Good"), &exists);
  EXPECT_EQ(exists, 1);
}

}  // namespace
}  // namespace veyra::prodcalib::test
