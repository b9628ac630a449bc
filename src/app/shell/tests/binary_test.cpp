// The real program, started as a user starts it: offscreen, with private home and XDG
// folders, ended by SIGTERM. Its log, its exit code and its single instance.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <vector>

#include "app/shell/frame/help/about_dialog.h"
#include "app_fixture.h"
#include "testsupport/temp_env.h"

namespace binary_test {

using namespace veyra::shelltest;

namespace {

// A user's private folders for the program.
QProcessEnvironment userEnvironment(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "VEYRA_DB_CONNECTION"}) env.remove(QLatin1String(var));
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const QString dir = root + u'/' + QString::fromLatin1(var).toLower();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QLatin1String(var), dir);
  }
  QDir().mkpath(root + QStringLiteral("/plugins"));
  env.insert(QStringLiteral("VEYRA_PLUGIN_DIR"), root + QStringLiteral("/plugins"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

QString logOf(const QString& root) { return root + QStringLiteral("/xdg_cache_home/Weftorane/WeftoraneLog.log"); }

// The last line start-up writes before the event loop runs.
const QString kStarted = QStringLiteral("Success: ColorPicker creation started !");

bool waitForLine(const QString& log, const QString& text, QProcess& program, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (lineWith(readLines(log), text) >= 0) return true;
    if (program.state() == QProcess::NotRunning) return false;
    QThread::msleep(20);
  }
  return false;
}

void startProgram(QProcess& program, const QString& root) {
  program.setProcessEnvironment(userEnvironment(root));
  program.start(QStringLiteral(VEYRA_BINARY), {});
}

// --version, the About window and the log's start line name one version.
TEST(Program, TheVersionIsTheOneTheAboutWindowAndTheLogShow) {
  const QString root = veyra::test::freshDir(QStringLiteral("version"));
  QProcess program;
  program.setProcessEnvironment(userEnvironment(root));
  program.start(QStringLiteral(VEYRA_BINARY), {QStringLiteral("--version")});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), QStringLiteral("Veyra 3.60/00"));
  EXPECT_EQ(veyra::shell::aboutVersionText(0, false).trimmed(), QStringLiteral("3.60/00"));
}

TEST(Program, LogsItsStartTheServicesInOrderAndItsEndLastAndExits0OnSigterm) {
  const QString root = veyra::test::freshDir(QStringLiteral("user"));
  QProcess program;
  startProgram(program, root);
  ASSERT_TRUE(waitForLine(logOf(root), kStarted, program)) << program.readAllStandardError().toStdString();
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QStringList lines = readLines(logOf(root));
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines.first().contains(QStringLiteral("--- Weftorane Version 3.60/00 started ----")));
  EXPECT_TRUE(lines.last().contains(QStringLiteral("--- Weftorane terminated successfully ----")));
  int at = 0;
  for (const char* text : {"Success: Logging mechanism started !", "Success: Text manager mechanism started !",
                           "Success: Font manager mechanism started !", "Success: Observer mechanism started !",
                           "Success: Calibrator creation started !", "Success: Coordinate pool created !",
                           "Success: Fenwarp creation started !", "Success: Memory manager mechanism started !"}) {
    const int found = lineWith(lines, QLatin1String(text), at);
    EXPECT_GT(found, at) << text;
    if (found >= 0) at = found;
  }
}

TEST(Program, OfEightStartsAtOnceOneRunsAndTheOthersEndWithTheirMessage) {
  const QString root = veyra::test::freshDir(QStringLiteral("eight"));
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < 8; ++i) {
    starts.push_back(std::make_unique<QProcess>());
    startProgram(*starts.back(), root);
  }
  int ended = 0;
  QProcess* running = nullptr;
  for (auto& p : starts) {
    if (p->waitForFinished(running ? 30000 : 3000)) {
      ++ended;
      EXPECT_EQ(p->exitCode(), 3);
      EXPECT_TRUE(p->readAllStandardError().contains("(Number: 61490)"));
    } else {
      EXPECT_FALSE(running) << "two instances run";
      running = p.get();
    }
  }
  EXPECT_EQ(ended, 7);
  ASSERT_TRUE(running);
  ASSERT_TRUE(waitForLine(logOf(root), kStarted, *running));
  running->terminate();
  ASSERT_TRUE(running->waitForFinished(30000));
  EXPECT_EQ(running->exitCode(), 0);
}

// A second start with a file: the running instance opens it and the second ends at once.
TEST(Program, ASecondStartHandsItsFileToTheRunningInstance) {
  const QString root = veyra::test::freshDir(QStringLiteral("handover"));
  QProcess first;
  startProgram(first, root);
  ASSERT_TRUE(waitForLine(logOf(root), kStarted, first)) << first.readAllStandardError().toStdString();
  const QString design = root + QStringLiteral("/files/handed.ziz");
  QDir().mkpath(root + QStringLiteral("/files"));
  ASSERT_EQ(QProcess::execute(QStringLiteral(SHELL_DESIGN_MAKER), {design}), 0);

  const struct {
    QStringList arguments;
    QString handedOver;
    int exitCode;
    const char* told;  // on the second start's error output
  } cases[] = {
      {{design}, design, 0, ""},
      // No such file: the parameters joined are handed over, the running instance says it is
      // missing, and the second start ends as a failed job with what it said.
      {{root + QStringLiteral("/files/missing"), QStringLiteral("name.ziz")},
       root + QStringLiteral("/files/missing name.ziz"),
       1,
       "could not open @/files/missing name.ziz: Error ( ZUL 5126 ): The file does not exist."},
  };
  for (const auto& c : cases) {
    QProcess second;
    second.setProcessEnvironment(userEnvironment(root));
    second.setWorkingDirectory(root + QStringLiteral("/files"));
    second.start(QStringLiteral(VEYRA_BINARY), c.arguments);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), c.exitCode) << c.arguments.join(u' ').toStdString();
    const QString err = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.told).replace(u'@', root))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("61521"))) << err.toStdString();
    EXPECT_TRUE(
        waitForLine(logOf(root), QStringLiteral("Info: a second start hands over ") + c.handedOver, first, 10000))
        << c.handedOver.toStdString();
  }
  first.terminate();
  ASSERT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), 0);
}

// The desktop entry as a file manager runs it for two designs picked at once (through gio, a
// real launcher): one start per file, all at once, and the later ones hand their file to the
// first while it still starts. Both designs open: both are the latest used.
TEST(Program, TwoDesignsOpenedThroughTheDesktopEntryBothOpen) {
  if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) GTEST_SKIP() << "gio is not installed";
  const QString root = veyra::test::freshDir(QStringLiteral("desktop-entry"));
  const QString files = root + QStringLiteral("/files"), bin = root + QStringLiteral("/bin");
  QDir().mkpath(files);
  QDir().mkpath(bin);
  ASSERT_TRUE(QFile::link(QStringLiteral(VEYRA_BINARY), bin + QStringLiteral("/veyra")));
  QStringList designs;
  for (const char* name : {"a_png.ziz", "b_png.ziz"}) {
    designs << files + u'/' + QLatin1String(name);
    ASSERT_EQ(QProcess::execute(QStringLiteral(SHELL_DESIGN_MAKER), {designs.back()}), 0);
  }
  QProcessEnvironment env = userEnvironment(root);
  env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  QProcess launcher;
  launcher.setProcessEnvironment(env);
  launcher.start(QStringLiteral("gio"),
                 QStringList{QStringLiteral("launch"), QStringLiteral(VEYRA_DESKTOP_ENTRY)} + designs);
  ASSERT_TRUE(launcher.waitForFinished(30000));
  ASSERT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();

  const QString hive = root + QStringLiteral("/xdg_config_home/TrevoZul/registry.ini");
  const auto bothUsed = [&] {
    const QString text = QString::fromUtf8(readLines(hive).join(u'\n').toUtf8());
    return text.contains(designs[0]) && text.contains(designs[1]);
  };
  QElapsedTimer t;
  t.start();
  while (!bothUsed() && t.elapsed() < 90000) QThread::msleep(100);
  EXPECT_TRUE(bothUsed()) << readLines(hive).join(u'\n').toStdString() << "\n"
                          << readLines(logOf(root)).join(u'\n').toStdString();
  // The one instance holds the lock: its process number is the lock file's first line.
  const QStringList lock =
      readLines(root + QStringLiteral("/xdg_runtime_dir/{14CE9CDB-AEE9-11D3-821B-00508B03223A}.lock"));
  ASSERT_FALSE(lock.isEmpty());
  const pid_t instance = lock[0].toInt();
  ASSERT_GT(instance, 0);
  ::kill(instance, SIGTERM);
  // Not its process (gio's child, which another reaps), but its log's end line.
  const auto ended = [&] { return lineWith(readLines(logOf(root)), QStringLiteral("terminated successfully")) >= 0; };
  t.restart();
  while (!ended() && t.elapsed() < 30000) QThread::msleep(50);
  EXPECT_TRUE(ended()) << "the workstation still runs";
}

TEST(Program, AKilledInstanceLeavesNothingThatKeepsTheNextStartOut) {
  const QString root = veyra::test::freshDir(QStringLiteral("killed"));
  QProcess first;
  startProgram(first, root);
  ASSERT_TRUE(waitForLine(logOf(root), kStarted, first));
  first.kill();
  ASSERT_TRUE(first.waitForFinished(30000));
  QFile::remove(logOf(root));
  QProcess next;
  startProgram(next, root);
  ASSERT_TRUE(waitForLine(logOf(root), kStarted, next)) << next.readAllStandardError().toStdString();
  next.terminate();
  ASSERT_TRUE(next.waitForFinished(30000));
  EXPECT_EQ(next.exitCode(), 0);
}

}  // namespace

}  // namespace binary_test
