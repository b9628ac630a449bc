// The command line as a shop's scripts write it: switches, their values and the file list.
#include <gtest/gtest.h>

#include <QFile>

#include "app/shell/jobs/command_line.h"
#include "testsupport/temp_env.h"

namespace command_line_test {

using veyra::app::CVeyraCommandLineInfo;
using veyra::app::parseCommandLine;

namespace {

CVeyraCommandLineInfo parsed(std::initializer_list<const char*> args) {
  QStringList list;
  for (const char* a : args) list << QString::fromUtf8(a);
  return parseCommandLine(list);
}

TEST(CommandLine, JobSwitchesSetTheirJobsAndBackgroundModeAndTurnTheSplashOff) {
  struct Case {
    std::initializer_list<const char*> args;
    bool import, rasterise, flexo, background;
  };
  const Case cases[] = {
      {{"-c", "design.tif"}, true, false, false, true},
      {{"/C", "-RST", "/fp", "design.tif"}, true, true, true, true},
      {{"-rst", "x.ziz"}, false, true, false, true},
      {{"/fp", "x.ziz"}, false, false, true, true},
      {{"-r", "-i", "x.ziz"}, false, false, false, false},
      {{"-fp", "-3", "x.ziz"}, false, false, true, true},
      {{"x.ziz"}, false, false, false, false},
  };
  for (const Case& c : cases) {
    const CVeyraCommandLineInfo info = parsed(c.args);
    SCOPED_TRACE(*c.args.begin());
    EXPECT_EQ(info.importJob, c.import);
    EXPECT_EQ(info.rasteriseJob, c.rasterise);
    EXPECT_EQ(info.flexoJob, c.flexo);
    EXPECT_EQ(info.backgroundJobMode, c.background);
    EXPECT_EQ(info.showSplash, !c.background);
    EXPECT_TRUE(info.fault().isEmpty()) << info.fault().toStdString();
  }
}

TEST(CommandLine, CustomerAndCalibrationTakeTheNextPlainParameterNeverTheFileList) {
  const CVeyraCommandLineInfo info =
      parsed({"-customer", "Weberei Nord", "/calibration", "Satin 40", "-fp", "/data/x.ziz"});
  EXPECT_EQ(info.customer, QStringLiteral("Weberei Nord"));
  EXPECT_EQ(info.calibration, QStringLiteral("Satin 40"));
  EXPECT_EQ(info.fileList, QStringLiteral("/data/x.ziz"));
  // The later of two pending switches takes the value.
  const CVeyraCommandLineInfo crossed = parsed({"-customer", "-calibration", "C1", "-fp", "x.ziz"});
  EXPECT_TRUE(crossed.customer.isEmpty());
  EXPECT_EQ(crossed.calibration, QStringLiteral("C1"));
}

TEST(CommandLine, PlainParametersJoinWithOneBlankAndAPlainThreeIsOneOfThem) {
  const CVeyraCommandLineInfo info = parsed({"-c", "my", "design", "3", "-3", "x.tif"});
  EXPECT_EQ(info.fileList, QStringLiteral("my design 3 x.tif"));
  EXPECT_EQ(info.fileName, QStringLiteral("my"));
  EXPECT_TRUE(info.save3_00);
}

TEST(CommandLine, SlashMarksOnlyTheJobSwitchesAnythingElseIsAPath) {
  const CVeyraCommandLineInfo info = parsed({"-rst", "/fp", "/c/design.ziz", "/xyz"});
  EXPECT_TRUE(info.flexoJob);
  EXPECT_FALSE(info.importJob);
  EXPECT_EQ(info.fileList, QStringLiteral("/c/design.ziz /xyz"));
}

// One file per run: parts given apart are a name with blanks only when that file exists;
// two files are refused with their joined name, not imported as one that is not there.
TEST(CommandLine, SeveralPlainParametersAreOneFileWithBlanksOrRefused) {
  const QString dir = veyra::test::freshDir(QStringLiteral("command line"));
  QFile(dir + QStringLiteral("/my design.tif")).open(QIODevice::WriteOnly);
  QFile(dir + QStringLiteral("/a.png")).open(QIODevice::WriteOnly);
  const QByteArray blanks = (dir + QStringLiteral("/my")).toUtf8(), a = (dir + QStringLiteral("/a.png")).toUtf8();
  EXPECT_TRUE(parsed({"-c", blanks.constData(), "design.tif"}).fault().isEmpty());
  EXPECT_TRUE(parsed({"-c", a.constData()}).fault().isEmpty());
  const QString two = parsed({"-c", a.constData(), "b.pgm"}).fault();
  EXPECT_TRUE(two.contains(QStringLiteral("one file")) && two.contains(QStringLiteral("a.png b.pgm\"")))
      << two.toStdString();
  EXPECT_FALSE(parsed({"-rst", "/fp", "/c/design.ziz", "/xyz"}).fault().isEmpty());
  EXPECT_TRUE(parsed({"first.ziz", "second.ziz"}).fault().isEmpty());  // no job: the shell opens the first
}

TEST(CommandLine, AnUnknownSwitchIsRefusedByName) {
  for (const auto& args : {std::initializer_list<const char*>{"-xyz", "-c", "a.tif"},
                           {"-c", "a.tif", "--xyz"},
                           {"-embedding", "-xyz", "a.tif"}}) {
    SCOPED_TRACE(*args.begin());
    EXPECT_TRUE(parsed(args).fault().contains(QStringLiteral("\"xyz\""))) << parsed(args).fault().toStdString();
  }
  // The shell's printing and registration switches are not carried, and not refused.
  EXPECT_TRUE(parsed({"/embedding", "-dde", "a.tif"}).fault().isEmpty());
}

TEST(CommandLine, AJobWithoutAFileOrASwitchWithoutItsValueCannotRun) {
  for (const auto& args : {std::initializer_list<const char*>{"-c"},
                           {"-rst", "-fp"},
                           {"-fp", "x.ziz", "-customer"},
                           {"-calibration", "-fp", "x.ziz"},
                           {"-3", "x.ziz"}}) {
    SCOPED_TRACE(*args.begin());
    EXPECT_FALSE(parsed(args).fault().isEmpty());
  }
}

// "--" ends the switches, as command lines do: a name that starts with "-" or "/" is a name.
TEST(CommandLine, TwoDashesEndTheSwitches) {
  const CVeyraCommandLineInfo info = parsed({"-c", "--quiet", "--", "-dash.tif"});
  EXPECT_TRUE(info.importJob && info.quiet);
  EXPECT_EQ(info.fileList, QStringLiteral("-dash.tif"));
  EXPECT_EQ(info.fileName, QStringLiteral("-dash.tif"));
  EXPECT_TRUE(info.fault().isEmpty()) << info.fault().toStdString();
  const CVeyraCommandLineInfo after = parsed({"--", "/fp", "--", "--help"});
  EXPECT_FALSE(after.flexoJob || after.help);
  EXPECT_EQ(after.fileList, QStringLiteral("/fp -- --help"));
}

// A file manager hands a file as its name or as its "file:" address: an address names the
// local file, decoded; other addresses and a customer's name stay as typed.
TEST(CommandLine, AFileAddressIsTheFileItNames) {
  struct Case {
    const char* given;
    const char* file;
  };
  for (const Case& c : {Case{"file:///tmp/a%20b.png", "/tmp/a b.png"},
                        Case{"FILE:///work/caf%C3%A9.tif", "/work/café.tif"}, Case{"file://localhost/x.ziz", "/x.ziz"},
                        Case{"http://host/x.png", "http://host/x.png"}, Case{"plain.tif", "plain.tif"}}) {
    const CVeyraCommandLineInfo job = parsed({"-c", c.given});
    EXPECT_EQ(job.fileList, QString::fromUtf8(c.file)) << c.given;
    EXPECT_EQ(parsed({c.given}).fileName, QString::fromUtf8(c.file)) << c.given;
  }
  const CVeyraCommandLineInfo customer = parsed({"-c", "-customer", "file:///named", "file:///tmp/x.tif"});
  EXPECT_EQ(customer.customer, QStringLiteral("file:///named"));
  EXPECT_EQ(customer.fileList, QStringLiteral("/tmp/x.tif"));
}

TEST(CommandLine, TheProgramsOwnSwitches) {
  const CVeyraCommandLineInfo info = parsed({"--quiet", "--help", "--version"});
  EXPECT_TRUE(info.quiet && info.help && info.version);
  EXPECT_TRUE(info.fileList.isEmpty());
}

}  // namespace

}  // namespace command_line_test
