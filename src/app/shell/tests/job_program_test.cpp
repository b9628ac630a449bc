// The background jobs of the real program as a shop's scripts run them: no display, private
// home and XDG folders, the import command with a test reader for "*.tst" files and test
// commands under 4167 (rasterise) and 4144 (flexo pre-processing). One table of command lines
// with their exit codes, files and stderr; the chain of jobs; progress into a pipe and on a
// pseudo-terminal; the end by a signal.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tagfile/bin_archiver.h"
#include "testsupport/temp_env.h"

namespace job_program_test {

namespace {

// The values of one test input. The defaults import without an error, and a test overrides single
// fields with designated initialisers, which must follow the order of declaration here.
struct Input {
  unsigned int width = 12, height = 8;
  unsigned short fileScreens = 2;
  // A negative value goes with an import that succeeds; the tests set 3 or 5, both within the
  // default 8 lines, to make it break off.
  int failLine = -1;
  unsigned int defectEvery = 0;
};

// The values go in by position, so whatever reads the file has to take them in this order and with
// these types. Creating over an existing file is allowed: a test may write the same name again
// with other values.
void writeInput(const QString& path, const Input& in) {
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  a.SaveValue(in.width);
  a.SaveValue(in.height);
  a.SaveValue(in.fileScreens);
  a.SaveValue(in.failLine);
  a.SaveValue(in.defectEvery);
  a.Close();
}

// A file that cannot be opened gives an empty array, which no real hash is, not even that of an
// empty file.
QByteArray digest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A file that is not there yet reads as no lines, so the job log can be polled before the program
// has made it.
QStringList linesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A code of -1 stays for a run that overran its time or was ended by a signal; no exit code of a
// finished program can be negative.
struct Outcome {
  int code = -1;
  QString err;
};

// Every test gets a fresh root with a work folder for inputs and designs. The environment is a
// member that is read only when a program is started, so a test changes it first and then calls
// one of the run helpers.
class JobProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root = veyra::test::freshDir(QStringLiteral("jobs"));
    dir = root + QStringLiteral("/work");
    QDir().mkpath(dir);
    // A copy: the changes reach the started programs and leave the test process as it is.
    env = QProcessEnvironment::systemEnvironment();
    // Settings of the machine that runs the tests would change the outcome; with a usable display,
    // for instance, the row that expects exit code 3 would open a window.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VEYRA_DB_CONNECTION",
                            "VEYRA_JOBTEST_FAIL", "VEYRA_JOBTEST_WAIT"})
      env.remove(QLatin1String(var));
    // Each folder is named after its variable in lower case, so HOME becomes "home" under the
    // root.
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
      const QString d = root + u'/' + QString::fromLatin1(var).toLower();
      QDir().mkpath(d);
      // Qt wants the runtime folder open to its owner alone and warns otherwise; the other folders
      // get the same mode.
      QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      env.insert(QLatin1String(var), d);
    }
    env.insert(QStringLiteral("VEYRA_PLUGIN_DIR"), QStringLiteral(JOBTEST_PLUGIN_DIR));
    env.insert(QStringLiteral("VEYRA_JOBTEST_LOG"), jobLog());
  }

  // Beside the work folder and not in it, so listings of the work folder do not show it.
  QString jobLog() const { return root + QStringLiteral("/jobs.log"); }
  QString at(const QString& name) const { return dir + u'/' + name; }

  // A failed assertion here leaves only this helper. The run that called it then finds no process
  // to wait for and returns -1.
  void start(QProcess& p, const QStringList& args) {
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VEYRA_BINARY), args);
    ASSERT_TRUE(p.waitForStarted());
  }
  Outcome run(const QStringList& args) {
    QProcess p;
    start(p, args);
    Outcome r;
    // After two minutes the program is killed and waited for, so that no running process is left
    // to the destructor. The code stays -1 and the text it wrote is dropped.
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    // The exit code means nothing after a crash, so -1 takes its place.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  // An imported design to run the jobs on.
  QString importedDesign(const QString& name) {
    // The design's name keeps the old extension behind an underscore: "scan" is written as
    // scan.tst and imported as scan_tst.ziz.
    writeInput(at(name + QStringLiteral(".tst")), {});
    const Outcome r = run({QStringLiteral("-c"), at(name + QStringLiteral(".tst"))});
    // A fatal assertion cannot stand in a function that returns a value, so after a failed import
    // the test goes on with the path of a design that may be missing.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return at(name + QStringLiteral("_tst.ziz"));
  }

  // Differs from the -1 of a failed run, so the caller can skip the test where no terminal can be
  // had.
  static constexpr int kNoTerminal = -2;
  // The program with a pseudo-terminal as its standard streams: what the terminal received.
  Outcome runOnTerminal(const QStringList& args) {
    // Arguments and environment are laid out before the fork, so the child has nothing left to do
    // but change the folder and start the program.
    std::vector<std::string> strings{VEYRA_BINARY};
    for (const QString& a : args) strings.push_back(a.toStdString());
    const std::size_t argc = strings.size();
    for (const QString& e : env.toStringList()) strings.push_back(e.toStdString());
    std::vector<char*> argv, envp;
    // The pointers are taken only once the list of strings is complete, since a growing vector
    // would move the strings they point into. The first argc entries are the arguments: with
    // "-rst" and a design argc is 3, and index 3 is the first environment entry.
    for (std::size_t i = 0; i < strings.size(); ++i) (i < argc ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string workDir = dir.toStdString();
    int master = -1;
    // The child gets 0 here and has the terminal as its standard input, output and error; this
    // process keeps the master side.
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
      // Reached past the exec only on failure. Leaving by _exit keeps the child from running the
      // exit handlers and flushing the buffers it inherited from the test process.
      if (::chdir(workDir.c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    Outcome r;
    if (child < 0) {
      r.code = kNoTerminal;
      return r;
    }
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    for (;;) {  // until the terminal's other side is closed (EIO once the program ended)
      // Set up anew in each round, so the returned events are 0 when the poll timed out or was
      // interrupted, and the loop goes round again to look at the clock.
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 1000) < 0 && errno != EINTR) break;
      // The kill does not leave the loop: the death of the child closes its side, the read below
      // then ends the loop, and what was written until then is kept.
      if (clock.elapsed() > 120000) ::kill(child, SIGKILL);
      if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, n);
    }
    ::close(master);
    // Collects the child so that no zombie is left; a child ended by a signal, the kill above
    // included, counts as -1.
    int status = 0;
    ::waitpid(child, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The terminal carries standard output and standard error alike, so both are in this text.
    r.err = QString::fromUtf8(received);
    return r;
  }

  QString root, dir;
  QProcessEnvironment env;
};

// The rows share one work folder that is not emptied between them, so their order matters. The
// refused "-xyz" row comes before the first row that makes good_tst.ziz, and the row with "-3"
// follows one that made it again and must find it gone afterwards.
TEST_F(JobProgram, CommandLinesEndWithTheirExitCodesAndTellEachFailureOnce) {
  writeInput(at(QStringLiteral("good.tst")), {});
  writeInput(at(QStringLiteral("-dash.tst")), {});
  writeInput(at(QStringLiteral("broken.tst")), {.failLine = 3});
  // Empty but present, so its row ends with Error 4169 and not with the 5126 of a missing file.
  QFile(at(QStringLiteral("x.unknown"))).open(QIODevice::WriteOnly);
  // The dot in the folder's name must stay: only the one before the file's extension turns into an
  // underscore. The space checks that a name split into two arguments is put together again,
  // "scans.v2/in" and "put.tst" giving "scans.v2/in put.tst".
  QDir().mkpath(at(QStringLiteral("scans.v2")));
  writeInput(at(QStringLiteral("scans.v2/in put.tst")), {});
  struct Case {
    QStringList args;
    int code;
    const char* made;     // a file the run leaves, or null
    const char* notMade;  // a file the run must not leave, or null
    const char* stderrHas;
  };
  // Code 0 is a finished run, 1 a job that failed, 2 a command line that was refused and 3 windows
  // without a display. Two words that together name no file are refused with 2, while a single
  // missing name is a failed job with 1.
  const Case cases[] = {
      {{"-xyz", "-c", "good.tst"}, 2, nullptr, "good_tst.ziz", "\"xyz\" is unknown"},
      {{"-c", "good.tst"}, 0, "good_tst.ziz", nullptr, nullptr},
      {{"/c", "-r", "-i", "scans.v2/in", "put.tst"}, 0, "scans.v2/in put_tst.ziz", "scans_v2/in put.tst.ziz", nullptr},
      {{"-c", "x.unknown"}, 1, nullptr, "x_unknown.ziz", "Error 4169:"},
      {{"-c", "missing.tst"}, 1, nullptr, "missing_tst.ziz", "Error 5126: The file does not exist. (@missing.tst)"},
      {{"-c", "two", "words"}, 2, nullptr, nullptr, "one file, and \"two words\" is none"},
      {{"-c", "broken.tst", "x.unknown"}, 2, nullptr, "broken_tst.ziz", "Usage: veyra"},
      {{"-c", "scans.v2"},
       1,
       nullptr,
       "scans_v2.ziz",
       "Error 5127: The name is that of a folder, not of a file. (@scans.v2)"},
      {{"-c", "broken.tst"}, 1, nullptr, "broken_tst.ziz", "Error 4161:"},
      {{"--bogus"}, 2, nullptr, nullptr, "Usage: veyra"},
      {{"-3", "good.tst"}, 2, nullptr, "good_3_00.tst", "-3 needs a job switch"},
      // Windows without a display: one line, no abort of the window platform.
      {{"good.tst"}, 3, nullptr, nullptr, "no display:"},
      {{"-c", "good.tst"}, 0, "good_tst.ziz", nullptr, nullptr},
      {{"-c", "good.tst", "-3"}, 0, "good_tst_3_00.ziz", "good_tst.ziz", nullptr},
      {{"-c"}, 2, nullptr, nullptr, "needs a file"},
      {{"-fp", "good_tst.ziz", "-customer"}, 2, nullptr, nullptr, "-customer needs a value"},
      {{"--help"}, 0, nullptr, nullptr, nullptr},
      // "--" ends the switches: a file whose name starts with a dash.
      {{"-c", "--", "-dash.tst"}, 0, "-dash_tst.ziz", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    if (c.made) {
      EXPECT_TRUE(QFile::exists(at(QLatin1String(c.made))));
    }
    if (c.notMade) {
      EXPECT_FALSE(QFile::exists(at(QLatin1String(c.notMade))));
    }
    if (c.stderrHas) {  // "@" stands for the work folder
      // The message must show the full path although the argument was relative: "@missing.tst"
      // becomes the work folder followed by missing.tst.
      const QString has = QString::fromUtf8(c.stderrHas).replace(u'@', dir + u'/');
      EXPECT_TRUE(r.err.contains(has)) << r.err.toStdString();
    }
    // A failed job is told in exactly one error line, not once more by a caller further up.
    if (c.code == 1) {
      EXPECT_EQ(r.err.count(QStringLiteral("veyra: Error ")), 1) << r.err.toStdString();
    }
  }
}

// A display that is not there (a stale ssh forwarding): the windows end with 3 and the
// program's own line naming the display, not with Qt's abort; a job runs as without a display.
TEST_F(JobProgram, ADisplayNobodyServesEndsTheWindowsWith3AndLetsJobsRun) {
  // Counts down to a display number without a socket file, so no X server running on this machine
  // can answer.
  int number = 9999;
  while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) --number;
  const QString display = QStringLiteral(":%1").arg(number);
  writeInput(at(QStringLiteral("good.tst")), {});
  // First the choice of the platform is left to Qt, then xcb is forced; both ways have to end
  // alike.
  for (const char* platform : {"", "xcb"}) {
    SCOPED_TRACE(platform);
    env.insert(QStringLiteral("DISPLAY"), display);
    if (*platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(platform));
    const Outcome windows = run({QStringLiteral("good.tst")});
    EXPECT_EQ(windows.code, 3) << windows.err.toStdString();
    EXPECT_TRUE(
        windows.err.startsWith(QStringLiteral("veyra: the display \"%1\" (DISPLAY) cannot be reached").arg(display)))
        << windows.err.toStdString();
    // Without its first letter the word matches in either case; it belongs to Qt's own advice to
    // reinstall the application when no platform plugin starts.
    EXPECT_FALSE(windows.err.contains(QStringLiteral("einstall"))) << windows.err.toStdString();
    EXPECT_EQ(windows.err.count(u'\n'), 1) << windows.err.toStdString();
  }
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  // The variable still names the dead display here, so the job has to run without trying to reach
  // it.
  const Outcome job = run({QStringLiteral("-c"), QStringLiteral("good.tst")});
  EXPECT_EQ(job.code, 0) << job.err.toStdString();
  EXPECT_TRUE(QFile::exists(at(QStringLiteral("good_tst.ziz"))));
}

// As cron and env -i run it: Qt's warning that the runtime folder is not set is not printed.
TEST_F(JobProgram, AJobWithoutARuntimeFolderPrintsNothingOfIt) {
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.insert(QStringLiteral("TMPDIR"), root);  // where the runtime folder goes then
  writeInput(at(QStringLiteral("good.tst")), {});
  // Both runs use the same temporary folder, so the second has to take the runtime folder the
  // first one made; the count of 1 below would otherwise be 2.
  for (const QStringList& args :
       {QStringList{QStringLiteral("-c"), QStringLiteral("good.tst")},
        QStringList{QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("good.tst")}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << r.err.toStdString();
  }
  // Qt's own fallback, made private to the user as before.
  EXPECT_EQ(QDir(root).entryList({QStringLiteral("runtime-*")}, QDir::Dirs).size(), 1);
}

// A full disk (a small file system of the job's own, in a mount namespace of its own): the
// error names the design, the cause and what is kept, not the side file the design was written
// into, and an earlier design of that name stays as it was.
TEST_F(JobProgram, AFullDiskNamesTheDesignTheCauseAndWhatIsKept) {
  // Even the superuser may be refused a mount namespace, in a container for instance, so a trial
  // run decides. A missing unshare command also gives a result other than 0 and skips the test.
  if (::geteuid() != 0 || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}))
    GTEST_SKIP() << "no private mount namespace (needs root)";
  // The input file holds only a handful of values and fits the small file system, while the design
  // of 3000 by 3000 points made from it does not fit into 96 KiB.
  writeInput(at(QStringLiteral("big.tst")), {.width = 3000, .height = 3000, .fileScreens = 4});
  QFile earlier(at(QStringLiteral("earlier.ziz")));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  // No real design, only bytes that the script compares after the failed import.
  earlier.write("an earlier design");
  earlier.close();
  // $1 the small file system, $2 the input, $3 the program, $4 the earlier design or nothing.
  const QString script = QStringLiteral(
      "mount -t tmpfs -o size=96k none \"$1\" && cp \"$2\" \"$1/\" || exit 99\n"
      "[ -z \"$4\" ] || cp \"$4\" \"$1/big_tst.ziz\" || exit 99\n"
      "\"$3\" --quiet -c \"$1/big.tst\"; rc=$?\n"
      "ls -A \"$1\" | grep -v '^big' >&2\n"
      "[ -z \"$4\" ] && [ -e \"$1/big_tst.ziz\" ] && rc=98\n"
      "[ -z \"$4\" ] || cmp -s \"$4\" \"$1/big_tst.ziz\" || rc=97\n"
      "exit $rc\n");
  const QString small = at(QStringLiteral("small"));
  const struct {
    QString earlier;
    const char* told;
  } cases[] = {{{},
                "@big_tst.ziz was not made: no space left on the device; @big.tst is kept, and nothing of the design "
                "is left"},
               {earlier.fileName(),
                "@big_tst.ziz was not written: no space left on the device; the design @big_tst.ziz is kept as it was, "
                "and so is @big.tst"}};
  for (const auto& c : cases) {
    QDir().mkpath(small);
    QProcess p;
    p.setProcessEnvironment(env);
    // The mount exists only inside this command's namespace and goes with it, so the script itself
    // has to check what is left. The second "sh" fills $0, which makes the small folder $1.
    p.start(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), small,
             at(QStringLiteral("big.tst")), QStringLiteral(VEYRA_BINARY), c.earlier});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The script passes the program's own code on. 99 would mean that the setup failed, 98 that a
    // design was left where none had been, and 97 that the earlier design was changed.
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Error 4163: The file could not be written. (") +
                             QString::fromUtf8(c.told).replace(u'@', small + u'/')))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral(".import-"))) << err.toStdString();
  }
}

TEST_F(JobProgram, AFileOrFolderWithoutPermissionIsNamedWithTheCause) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  writeInput(at(QStringLiteral("locked.tst")), {});
  // The owner may write but not read: the file is found, and only opening it for reading fails.
  QFile::setPermissions(at(QStringLiteral("locked.tst")), QFileDevice::WriteOwner);
  Outcome r = run({QStringLiteral("-c"), at(QStringLiteral("locked.tst"))});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Error 5128: The file cannot be read: permission denied. (") +
                             at(QStringLiteral("locked.tst"))))
      << r.err.toStdString();
  QDir().mkpath(at(QStringLiteral("shut")));
  writeInput(at(QStringLiteral("shut/in.tst")), {});
  // The folder can be listed and entered but not written to, so the input is readable and only the
  // making of the design beside it fails.
  QFile::setPermissions(at(QStringLiteral("shut")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  r = run({QStringLiteral("-c"), at(QStringLiteral("shut/in.tst"))});
  // Write permission comes back at once, since without it the file inside could not be deleted
  // when the folder is cleared.
  QFile::setPermissions(at(QStringLiteral("shut")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Error 5129: No file can be made in the folder: permission denied. (") +
                             at(QStringLiteral("shut)"))))
      << r.err.toStdString();
}

TEST_F(JobProgram, AFailedImportKeepsTheDesignThatStoodThereAndAGoodOneReplacesIt) {
  const QString design = importedDesign(QStringLiteral("scan"));
  const QByteArray before = digest(design);
  // Two missing files would have equal, empty digests, and the comparison after the failed import
  // would then prove nothing.
  ASSERT_FALSE(before.isEmpty());
  writeInput(at(QStringLiteral("scan.tst")), {.width = 20, .failLine = 5});
  EXPECT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("scan.tst"))}).code, 1);
  EXPECT_EQ(digest(design), before);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).filter(QStringLiteral("import-")), QStringList());
  writeInput(at(QStringLiteral("scan.tst")), {.width = 20});
  EXPECT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("scan.tst"))}).code, 0);
  // The new width is what makes the digest differ; importing the first input again could not show
  // that the design was replaced.
  EXPECT_NE(digest(design), before);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).filter(QStringLiteral("import-")), QStringList());
}

TEST_F(JobProgram, ImportRasteriseAndFlexoRunInTurnAndTheValuesReachTheFlexoJob) {
  writeInput(at(QStringLiteral("design.tst")), {});
  // Switches with a dash and with a slash are mixed on purpose, and the values hold spaces, which
  // must survive as single arguments.
  const Outcome r = run({QStringLiteral("-c"), QStringLiteral("-rst"), QStringLiteral("/fp"),
                         QStringLiteral("-customer"), QStringLiteral("Weberei Nord"), QStringLiteral("/calibration"),
                         QStringLiteral("Satin 40"), at(QStringLiteral("design.tst"))});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  const QString imported = at(QStringLiteral("design_tst.ziz"));
  const QString rastered = at(QStringLiteral("design_tst_rst.ziz"));
  // The log shows both the order and the hand-over: each command starts with the customer and the
  // calibration, and 4144 works on design_tst_rst.ziz, which the rasterising made, not on the
  // imported design_tst.ziz.
  EXPECT_EQ(linesOf(jobLog()),
            (QStringList{QStringLiteral("start 4167 Weberei Nord|Satin 40"), QStringLiteral("do 4167 ") + imported,
                         QStringLiteral("start 4144 Weberei Nord|Satin 40"), QStringLiteral("do 4144 ") + rastered}));
  EXPECT_TRUE(QFile::exists(rastered));
}

TEST_F(JobProgram, ProgressIntoAPipeIsALineAtEachTenthAndNoneWhenQuiet) {
  const QString design = importedDesign(QStringLiteral("p"));
  const Outcome shown = run({QStringLiteral("-rst"), design});
  EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
  const QStringList lines = shown.err.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("Rasterise: "));
  ASSERT_FALSE(lines.isEmpty()) << shown.err.toStdString();
  EXPECT_EQ(lines.last(), QStringLiteral("Rasterise: 100 %"));
  // Returning to the start of the line is for terminals; in a log file it would run the steps
  // together.
  EXPECT_FALSE(shown.err.contains(u'\r'));
  const Outcome quiet = run({QStringLiteral("--quiet"), QStringLiteral("-rst"), design});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_FALSE(quiet.err.contains(u'%')) << quiet.err.toStdString();
}

TEST_F(JobProgram, ProgressOnATerminalIsOneLineRewritten) {
  const QString design = importedDesign(QStringLiteral("t"));
  const Outcome shown = runOnTerminal({QStringLiteral("-rst"), design});
  if (shown.code == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal on this machine";
  EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
  const qsizetype first = shown.err.indexOf(QStringLiteral("\rRasterise: "));
  const qsizetype last = shown.err.indexOf(QStringLiteral("\rRasterise: 100 %"));
  ASSERT_GE(first, 0) << shown.err.toStdString();
  ASSERT_GE(last, first) << shown.err.toStdString();
  // Equal counts mean that every step begins with a carriage return and so overwrites the one
  // before it.
  EXPECT_EQ(shown.err.count(QStringLiteral("Rasterise: ")), shown.err.count(QStringLiteral("\rRasterise: ")));
  // Between the first step and the last one nothing may start a new line.
  EXPECT_FALSE(shown.err.mid(first, last - first).contains(u'\n')) << shown.err.toStdString();
  // The terminal turns the program's line feed into CR LF. As the search found the first 100 %,
  // this also shows that no further step is written right after it.
  EXPECT_TRUE(shown.err.mid(last).startsWith(QStringLiteral("\rRasterise: 100 %\r\n")));  // the line ends once
}

TEST_F(JobProgram, AFailedRasteriseEndsTheChainWithExit1) {
  const QString design = importedDesign(QStringLiteral("d"));
  env.insert(QStringLiteral("VEYRA_JOBTEST_FAIL"), QStringLiteral("4167"));
  const Outcome r = run({QStringLiteral("-rst"), QStringLiteral("-fp"), design});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.count(QStringLiteral("veyra: Error ")), 1) << r.err.toStdString();
  // Not even a start line of the second command may be in the log: the chain stops before it.
  EXPECT_EQ(linesOf(jobLog()).filter(QStringLiteral("4144")), QStringList());
  EXPECT_TRUE(QFile::exists(design));
}

TEST_F(JobProgram, TheCopyIn300FormatTakesTheDesignsPlaceOnlyAfterTheJobSucceeded) {
  const QString design = importedDesign(QStringLiteral("x"));
  const QString copy = at(QStringLiteral("x_tst_3_00.ziz"));
  // The failing run comes first on the same design that the good run needs afterwards, so it has
  // to leave the design in place and take its copy away.
  env.insert(QStringLiteral("VEYRA_JOBTEST_FAIL"), QStringLiteral("4144"));
  EXPECT_EQ(run({QStringLiteral("-fp"), QStringLiteral("-3"), design}).code, 1);
  EXPECT_TRUE(QFile::exists(design));
  EXPECT_FALSE(QFile::exists(copy));
  env.remove(QStringLiteral("VEYRA_JOBTEST_FAIL"));
  const Outcome r = run({QStringLiteral("-fp"), QStringLiteral("-3"), design});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // After success only the copy is left: x_tst_3_00.ziz stands in for x_tst.ziz.
  EXPECT_FALSE(QFile::exists(design));
  EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(JobProgram, ASignalAbortsTheRunningJobAndEndsWith128PlusItsNumber) {
  const QString design = importedDesign(QStringLiteral("long"));
  const QByteArray before = digest(design);
  // Makes the 4144 command write "waiting 4144" to the log and stay there, so the signal meets a
  // job that is under way.
  env.insert(QStringLiteral("VEYRA_JOBTEST_WAIT"), QStringLiteral("4144"));
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // The first round leaves its "waiting 4144" line behind; with it still there the second round
    // would send its signal before its own job had begun.
    QFile::remove(jobLog());
    QProcess p;
    start(p, {QStringLiteral("-fp"), design});
    QElapsedTimer t;
    t.start();
    // Also stops when the program has ended by itself, which the assertion after the loop then
    // reports with what it printed.
    while (!linesOf(jobLog()).contains(QStringLiteral("waiting 4144")) && t.elapsed() < 60000 &&
           p.state() == QProcess::Running)
      QThread::msleep(20);
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(p.processId()), signal);
    ASSERT_TRUE(p.waitForFinished(60000));
    // That is 143 for SIGTERM and 130 for SIGINT, the codes a shell would show for a program ended
    // by them.
    EXPECT_EQ(p.exitCode(), 128 + signal) << p.readAllStandardError().toStdString();
    EXPECT_EQ(digest(design), before);  // finished unsaved
  }
}

}  // namespace

}  // namespace job_program_test
