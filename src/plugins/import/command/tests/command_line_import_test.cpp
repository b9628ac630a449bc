// The real program's background import (`veyra -c`) with the installed plug-ins, as a shop's
// scripts run it on pictures other programs wrote: the Linux names of TIFF and JPEG files,
// binary and plain PGM, and the side files a killed import left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "testsupport/temp_env.h"

namespace {

struct Outcome {
  int code = -1;
  QString err;
};

class CommandLineImport : public ::testing::Test {
 protected:
  void SetUp() override {
    root = veyra::test::freshDir(QStringLiteral("command line import"));
    dir = root + QStringLiteral("/work");
    QDir().mkpath(dir);
    env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(var));
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
      const QString d = root + u'/' + QString::fromLatin1(var).toLower();
      QDir().mkpath(d);
      QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      env.insert(QLatin1String(var), d);
    }
  }
  QString at(const QString& name) const { return dir + u'/' + name; }
  // The design folder of the private home, where imports go by default.
  QString designFolder() const { return root + QStringLiteral("/xdg_data_home/Weftorane/Pattern"); }

  Outcome run(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VEYRA_BINARY), args);
    Outcome r;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  bool sh(const QString& command) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // A ramp of 16 x 8 grey pixels, binary, as ramp.pgm.
  bool ramp() { return sh(QStringLiteral("pgmramp -lr 16 8 > ramp.pgm")); }

  QString root, dir;
  QProcessEnvironment env;
};

bool haveTools(const QStringList& tools) {
  for (const QString& t : tools)
    if (QStandardPaths::findExecutable(t).isEmpty()) return false;
  return true;
}

// A process number no process has any more.
pid_t deadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(CommandLineImport, TheLinuxNamesOfTiffAndJpegAndBothFormsOfPgmImport) {
  if (!haveTools({"pgmramp", "pnmtotiff", "pnmtojpeg", "pnmtoplainpnm"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(ramp());
  ASSERT_TRUE(
      sh(QStringLiteral("pnmtotiff ramp.pgm > a.tiff && cp a.tiff A.TIFF && pnmtojpeg ramp.pgm > a.jpeg && "
                        "cp a.jpeg a.jpe && pnmtoplainpnm ramp.pgm > plain.pgm")));
  const struct {
    const char* name;
    const char* design;
  } cases[] = {{"a.tiff", "a_tiff.ziz"}, {"A.TIFF", "A_TIFF.ziz"},     {"a.jpeg", "a_jpeg.ziz"},
               {"a.jpe", "a_jpe.ziz"},   {"ramp.pgm", "ramp_pgm.ziz"}, {"plain.pgm", "plain_pgm.ziz"}};
  for (const auto& c : cases) {
    const Outcome r = run({QStringLiteral("-c"), at(QLatin1String(c.name))});
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
    EXPECT_GT(QFileInfo(at(QLatin1String(c.design))).size(), 0) << c.name;
  }
}

// Only names of the exact pattern whose process has ended go, with their companions; at the
// next import into their folder and at the start of the program for the design folder.
TEST_F(CommandLineImport, AKilledImportsSideFilesGoAtTheNextImportAndAtStartUp) {
  if (!haveTools({"pgmramp"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(ramp());
  ASSERT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("ramp.pgm"))}).code, 0);  // the design the next replaces
  const QString dead = QString::number(deadProcess()), alive = QString::number(::getpid());
  const QStringList stale = {"ramp_pgm.ziz.import-" + dead + "-0.ziz", "ramp_pgm.ziz.import-" + dead + "-0.ziz.tmp",
                             "ramp_pgm.ziz.import-" + dead + "-0.ziz.tag", "other.ziz.import-" + dead + "-7.ziz"};
  const QStringList kept = {"ramp_pgm.ziz.import-" + alive + "-0.ziz", "ramp_pgm.ziz.import-" + dead + "-0.ziz.bak",
                            "ramp_pgm.ziz.import-" + dead + ".ziz", "ramp_pgm.ziz.import-x" + dead + "-0.ziz",
                            "notes.import-" + dead + "-0.txt"};
  QDir().mkpath(designFolder());
  for (const QString& folder : {dir, designFolder()})
    for (const QString& name : stale + kept) {
      QFile f(folder + u'/' + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("left");
    }
  ASSERT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("ramp.pgm"))}).code, 0);
  for (const QString& folder : {dir, designFolder()}) {
    QStringList left = QDir(folder).entryList({QStringLiteral("*.import-*")}, QDir::Files | QDir::Hidden);
    QStringList want = kept;
    left.sort();
    want.sort();
    EXPECT_EQ(left, want) << folder.toStdString();
  }
}

}  // namespace
