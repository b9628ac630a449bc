/*
 * Runs the logger against real files in a fresh folder and reads them back, and checks the line
 * format directly through formatLogLine. The fixture makes a new logger for each test but leaves
 * it closed, so a test that expects output calls Open first. Failure cases use /dev/full, a
 * removed file and a path that can't exist.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <set>
#include <thread>
#include <vector>

#include "platform/class_table.h"
#include "services/logger/log_line_p.h"
#include "services/logger/logger.h"
#include "testsupport/temp_env.h"

namespace logger_test {

using veyra::logger::formatLogLine;

namespace {

// A file that can't be opened gives an empty list, the same as an empty file, so tests that expect
// lines compare the count.
QStringList readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  EXPECT_TRUE(all.isEmpty() || all.endsWith('\n')) << "the last line is whole";
  QStringList lines = QString::fromUtf8(all).split(QLatin1Char('\n'));
  // The split leaves an empty piece after the final line break: "a\nb\n" gives "a", "b" and "". An
  // empty file gives one empty piece, so the list ends up empty.
  lines.removeLast();
  return lines;
}

// The part after "<time> <level> <thread> <file>:<line> ".
QString textOf(const QString& line) { return line.section(QLatin1Char(' '), 4); }

class Logger : public ::testing::Test {
 protected:
  void SetUp() override {
    logger = createInstance<ILogger>(CLSID_Logger);
    ASSERT_TRUE(logger);
    // The logs/run folders do not exist yet, which makes Open create them.
    path = veyra::test::freshDir("logger") + "/logs/run/Veyra.log";
  }
  ComPtr<ILogger> logger;
  QString path;
};

}  // namespace

TEST_F(Logger, IsCreatedByProgId) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID("Veyra.Logger.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Logger);
}

TEST_F(Logger, LinesBeforeOpenGoNowhere) {
  EXPECT_EQ(logger->WriteLog(LogLevel_Normal, "a.cpp", 1, "Info: early"), S_OK);
  // Starts non-empty, so the check below proves that the logger overwrote it with an empty path.
  QString name = "x";
  ASSERT_EQ(logger->GetLogFileName(&name), S_OK);
  EXPECT_TRUE(name.isEmpty());
  ASSERT_EQ(logger->Open(path), S_OK) << "missing folders are created";
  ASSERT_EQ(logger->GetLogFileName(&name), S_OK);
  EXPECT_EQ(name, path);
  // The early line was dropped and not kept back for the file opened later.
  EXPECT_TRUE(readLines(path).isEmpty());
}

TEST_F(Logger, LineCarriesTimeLevelThreadSourceAndTheTextAsGiven) {
  ASSERT_EQ(logger->Open(path), S_OK);
  // The samples hold a backslash, a percent sign, non-ASCII letters, a trailing space and double
  // spaces, all of which must come back unchanged.
  const QStringList texts = {"Error: disk C:\\scratch\\Design 1.ziz", "Warning: 50 % done", "Info: Größe ✓",
                             "Success: ", "no prefix  two  spaces"};
  for (const QString& t : texts) ASSERT_EQ(logger->WriteLog(LogLevel_Normal, "src/app/shell.cpp", 42, t), S_OK);
  const QStringList lines = readLines(path);
  ASSERT_EQ(lines.size(), texts.size());
  // The level is written as its number, 4096 for LogLevel_Normal.
  const QRegularExpression shape(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} 4096 \d+ src/app/shell\.cpp:42 )");
  for (int i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(shape.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(textOf(lines[i]), texts[i]);
  }
}

TEST_F(Logger, EmbeddedLineBreaksStayOnOneLine) {
  // Fixed values allow a comparison of the whole line; 12 ms must be padded to .012.
  const QByteArray line = formatLogLine(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 12)), 5000, 77, "a\nb.cpp", 3,
                                        "Error: first\nsecond\r\nthird");
  EXPECT_EQ(line, QByteArray("2024-03-05T07:08:09.012 5000 77 a\\nb.cpp:3 Error: first\\nsecond\\r\\nthird\n"));
}

TEST_F(Logger, AppendsAndStopsAtClose) {
  ASSERT_EQ(logger->Open(path), S_OK);
  logger->WriteLog(LogLevel_Normal, "a.cpp", 1, "Info: one");
  ASSERT_EQ(logger->Close(), S_OK);
  EXPECT_EQ(logger->WriteLog(LogLevel_Normal, "a.cpp", 2, "Info: lost"), S_OK);
  auto second = createInstance<ILogger>(CLSID_Logger);
  // A second logger on the same path must keep the first one's line, so Open may not truncate.
  ASSERT_EQ(second->Open(path), S_OK);
  second->WriteLog(LogLevel_Normal, "a.cpp", 3, "Info: two");
  const QStringList lines = readLines(path);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(textOf(lines[0]), "Info: one");
  EXPECT_EQ(textOf(lines[1]), "Info: two");
}

TEST_F(Logger, ConcurrentWritersGiveWholeLines) {
  ASSERT_EQ(logger->Open(path), S_OK);
  constexpr int threads = 8;
  constexpr int perThread = 1000;
  std::vector<std::thread> workers;
  // The thread index also goes in as the line number, so each line names its thread twice, before
  // and inside the text.
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i)
        logger->WriteLog(LogLevel_Normal, "worker.cpp", t, QString("Info: thread %1 line %2 end").arg(t).arg(i));
    });
  for (auto& w : workers) w.join();

  const QStringList lines = readLines(path);
  ASSERT_EQ(lines.size(), threads * perThread);
  // One digit is enough for the thread, since the indexes run from 0 to 7.
  const QRegularExpression whole(R"( worker\.cpp:(\d) Info: thread (\d) line (\d+) end$)");
  std::set<std::pair<int, int>> seen;
  for (const QString& line : lines) {
    const auto m = whole.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    // Differing numbers would mean that pieces of two threads' lines were mixed.
    EXPECT_EQ(m.captured(1), m.captured(2));
    seen.insert({m.captured(2).toInt(), m.captured(3).toInt()});
  }
  // The set drops duplicates, so 8000 distinct pairs in 8000 lines show that none was lost or
  // written twice.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(threads * perThread));
}

TEST_F(Logger, AFailedWriteIsReportedWithoutPilingUpRecords) {
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ASSERT_EQ(logger->Open("/dev/full"), S_OK);  // every write fails as on a full disk
  for (int i = 0; i < 3; ++i) EXPECT_EQ(logger->WriteLog(LogLevel_Normal, "a.cpp", i, "Error: x"), E_FAIL);
  auto errors = logger.As<IQVError>();
  _QVComError r;
  ASSERT_EQ(errors->GetAllInfo(&r), S_OK);
  // The record carries the path of the log file that failed.
  EXPECT_EQ(r.bstrLangIndependant, "/dev/full");
  // The first GetAllInfo took the record away, so a second one would only succeed if the later
  // failures had left their own.
  EXPECT_EQ(errors->GetAllInfo(&r), E_POINTER) << "one record for the whole outage";
}

TEST_F(Logger, ARemovedFileDoesNotBreakLogging) {
  ASSERT_EQ(logger->Open(path), S_OK);
  // On POSIX systems the open descriptor stays usable after the name is gone, so the write still
  // succeeds.
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(logger->WriteLog(LogLevel_Normal, "a.cpp", 1, "Info: after removal"), S_OK);
}

TEST_F(Logger, AFileThatCannotBeOpenedKeepsThePreviousOne) {
  ASSERT_EQ(logger->Open(path), S_OK);
  const QString blocked = path + "/below/a/file.log";  // the log file is no folder
  EXPECT_EQ(logger->Open(blocked), E_FAIL);
  EXPECT_EQ(logger->Open(""), E_FAIL);
  QString name;
  logger->GetLogFileName(&name);
  EXPECT_EQ(name, path);
  logger->WriteLog(LogLevel_Normal, "a.cpp", 1, "Info: still here");
  // The line must land in the first file, which shows that the failed calls left its descriptor
  // open.
  EXPECT_EQ(readLines(path).size(), 1);
}

}  // namespace logger_test
