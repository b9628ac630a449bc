// The dialog's files: measurement texts imported at the selection, own profiles saved and read
// back (and by Argyll's iccdump and xicclu), files refused with their name and cause while
// nothing changes, and 8-ink measurement files with their installed profile.
#include <lcms2.h>

#include <QProcess>
#include <cmath>

#include "colour/icc/printer_grid.h"
#include "framework/interfaces/print_header_settings.h"
#include "merivel_fixture.h"
#include "plugins/print/printer_calibration/error_numbers.h"
#include "plugins/print/printer_calibration/merivel_texts.h"

namespace veyra::print::printer_calibration::test {
namespace calibration_files_test {
namespace {

// What the dialog shows and would write, to prove that a refused file changed none of it.
struct Shown {
  // The defaulted comparison covers every member and compares the floats exactly, so even a small
  // change to one patch counts as a difference.
  std::vector<std::array<float, 3>> labs;
  bool inks, modified;
  QString path, caption;
  bool operator==(const Shown&) const = default;
};

class Files : public CalibrationTest {
 protected:
  Shown shown() const {
    return {labs(), dialog->isInkCalibration(), dialog->isModified(), dialog->filePath(), dialog->windowTitle()};
  }
  // Fills the whole grid with the Lab values of an sRGB printer by way of a text file. On a fresh
  // dialog the selection is patch 0, so all 1331 lines find a patch.
  QString importGrid() {
    const QString text = writeFile(QStringLiteral("grid.txt"), measurementText(srgbGridLab()));
    dialog->ImportMeasurementFile(text);
    return text;
  }
};

TEST_F(Files, ImportedTextsFillPatchesFromTheSelection) {
  std::vector<std::array<double, 3>> ten;
  // L runs from 1 to 10, so the last line can be told from the others, and no line is all zeros,
  // which would count as unfilled below.
  for (int i = 0; i < 10; ++i) ten.push_back({double(i + 1), 1.5, -2});
  std::vector<std::array<double, 3>> many(2000, {40, 5, 6});
  // The selection moves on by the number of lines, unless that would pass the end. Ten lines at
  // patch 100 lead to 110. 1331 lines at patch 0 would lead to 1331, so it stays at 0. 2000 lines
  // at patch 1000 fill the 331 patches from 1000 to 1330 and leave it at 1000.
  const struct {
    const char* name;
    QByteArray text;
    int from, filledFrom, filled, selectedAfter;
  } cases[] = {
      {"1331 lines at patch 0", measurementText(std::vector<std::array<double, 3>>(1331, {60, 5, 6})), 0, 0, 1331, 0},
      {"10 lines at patch 100", measurementText(ten), 100, 100, 10, 110},
      {"CR LF line ends", measurementText(ten, "\r\n"), 5, 5, 10, 15},
      {"no BEGIN_DATA", "1\tA\t50\t1\t1\n2\tB\t50\t1\t1\n", 7, 7, 0, 7},
      {"2000 lines at patch 1000", measurementText(many), 1000, 1000, 331, 1000},
  };
  for (const auto& c : cases) {
    // Each case needs an empty grid, because the patches filled by the case before would be
    // counted too.
    makeDialog();
    dialog->SetModifiedFlag(0);
    dialog->selectPatch(c.from);
    dialog->ImportMeasurementFile(writeFile(QStringLiteral("m.txt"), c.text));
    int filled = 0;
    for (const CalibrationPatch& p : dialog->patches()) filled += p.lab != std::array<float, 3>{} ? 1 : 0;
    // Only the ten-line cases have a last line that can be recognised. Started at patch 100, it
    // must be in patch 109 with L = 10.
    if (c.filled == 10) {
      EXPECT_EQ(dialog->patches()[std::size_t(c.filledFrom + 9)].lab, (std::array<float, 3>{10, 1.5f, -2})) << c.name;
    }
    EXPECT_EQ(filled, c.filled) << c.name;
    EXPECT_EQ(dialog->selectedPatch(), c.selectedAfter) << c.name;
    // This holds for the text without BEGIN_DATA as well: an import that fills no patch still sets
    // the flag.
    EXPECT_TRUE(dialog->isModified()) << c.name;
    // An import does not make the text file the current file, so a later Save cannot write a
    // profile over the measurements.
    EXPECT_EQ(dialog->filePath(), QString()) << c.name;
  }
}

TEST_F(Files, AnUnreadableLineCountsAndLeavesItsPatch) {
  dialog->ImportMeasurementFile(
      writeFile(QStringLiteral("m.txt"), "BEGIN_DATA\n1 A 10 1 1\n2 B ten 1 1\n3 C 30 3 3\nEND_DATA\n"));
  EXPECT_EQ(dialog->patches()[0].lab, (std::array<float, 3>{10, 1, 1}));
  // The second line has a word in place of L. It still uses up patch 1, so the third line lands on
  // patch 2 where it belongs, and the selection moves by three lines, not two.
  EXPECT_EQ(dialog->patches()[1].lab, (std::array<float, 3>{}));
  EXPECT_EQ(dialog->patches()[2].lab, (std::array<float, 3>{30, 3, 3}));
  EXPECT_EQ(dialog->selectedPatch(), 3);
}

TEST_F(Files, AMeasurementFileThatCannotBeOpenedChangesNothing) {
  dialog->SetModifiedFlag(0);
  const Shown before = shown();
  chosen.push_back(QDir(folder).filePath(QStringLiteral("missing.txt")));
  // The import goes through the command and not through ImportMeasurementFile, so that the file
  // chooser's request is recorded as well and can be checked below.
  dialog->action(cmd::Import)->trigger();
  EXPECT_EQ(errors(), (std::vector<int>{3}));
  EXPECT_TRUE(lastErrorText().contains(QStringLiteral("missing.txt"))) << lastErrorText().toStdString();
  EXPECT_EQ(shown(), before);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].defaultExtension, QStringLiteral(".txt"));
  EXPECT_EQ(asked[0].folder, QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/icc"));
  EXPECT_TRUE(QDir(asked[0].folder).exists()) << "the colour folder is made when missing";
}

TEST_F(Files, SaveAsWritesAnOwnProfileThatArgyllReadsAndOpenGivesBack) {
  importGrid();
  dialog->setProfileInfo({QStringLiteral("Proofer"), QStringLiteral("Matte"), QStringLiteral("Week 12")});
  const QString path = QDir(folder).filePath(QStringLiteral("Press Proof.icm"));
  chosen.push_back(path);
  dialog->action(cmd::SaveAs)->trigger();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  // Only the gamut question appears. The command asks for a file in any case, so the changes made
  // by the import do not bring up question 3.
  EXPECT_EQ(questions(), (std::vector<int>{31}));
  EXPECT_EQ(recorder.texts->messages.back().text, path) << "the gamut question names the profile saved";
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration - ") + path);
  EXPECT_EQ(dialog->filePath(), path);

  QProcess dump;
  dump.start(QStringLiteral("iccdump"), {path});
  ASSERT_TRUE(dump.waitForFinished(20000));
  EXPECT_EQ(dump.exitCode(), 0);
  EXPECT_TRUE(dump.readAllStandardOutput().contains("Output")) << "a printer (output) profile";

  const std::vector<std::array<double, 3>> lab = srgbGridLab();
  // Three places in the grid: one inside it, one on its edge, and one with equal levels on all
  // three axes.
  const int probes[] = {icc::sampleNumber(2, 5, 9), icc::sampleNumber(10, 0, 3), icc::sampleNumber(7, 7, 7)};
  QByteArray input;
  for (int p : probes) {
    const auto& rgb = dialog->patches()[std::size_t(p)].rgb;
    // xicclu reads device values from 0 to 1, so a level of 255 is written as 1.000000. Each probe
    // gets its own line.
    input += QByteArray::number(rgb[0] / 255.0, 'f', 6) + " " + QByteArray::number(rgb[1] / 255.0, 'f', 6) + " " +
             QByteArray::number(rgb[2] / 255.0, 'f', 6) + "\n";
  }
  QProcess lookup;
  // The options ask for the forward table, from device to colour, with the relative colorimetric
  // intent and results in Lab.
  lookup.start(QStringLiteral("xicclu"), {QStringLiteral("-ff"), QStringLiteral("-ir"), QStringLiteral("-pl"), path});
  ASSERT_TRUE(lookup.waitForStarted());
  lookup.write(input);
  // xicclu reads until its input ends. Without closing the channel it would go on waiting and the
  // wait below would run out.
  lookup.closeWriteChannel();
  ASSERT_TRUE(lookup.waitForFinished(20000));
  const QList<QByteArray> lines = lookup.readAllStandardOutput().split('\n');
  int checked = 0;
  for (const QByteArray& line : lines) {
    // A result line can hold more than one arrow, because the kind of lookup stands between input
    // and output. The values follow the last one, and lines without an arrow are no results.
    const qsizetype arrow = line.lastIndexOf("->");
    if (arrow < 0) continue;
    const QList<QByteArray> v = line.mid(arrow + 2).simplified().split(' ');  // "L a b [Lab]"
    ASSERT_GE(v.size(), 3) << line.toStdString();
    const std::array<double, 3> got{v[0].toDouble(), v[1].toDouble(), v[2].toDouble()};
    // Results come in the order of the input lines, so the count of results so far is also the
    // index of the probe.
    EXPECT_LT(deltaE(got, lab[std::size_t(probes[checked])]), 1.0) << line.toStdString();
    ++checked;
  }
  // Without this count the test would pass if xicclu printed nothing, since the loop would then
  // have compared nothing.
  EXPECT_EQ(checked, 3);

  // The values are copied before makeDialog replaces the dialog that holds them.
  const auto saved = labs();
  makeDialog();
  chosen.push_back(path);
  dialog->action(cmd::Open)->trigger();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  EXPECT_FALSE(dialog->isModified());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration - ") + path) << "no mark after Open";
  EXPECT_EQ(dialog->profileInfo().printer, QStringLiteral("Proofer"));
  EXPECT_EQ(dialog->profileInfo().media, QStringLiteral("Matte"));
  EXPECT_EQ(dialog->profileInfo().description, QStringLiteral("Week 12"));
  // Keeps the largest single difference over all patches and all three Lab components, so one
  // check covers the whole grid.
  double worst = 0;
  for (std::size_t i = 0; i < saved.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, double(std::abs(labs()[i][k] - saved[i][k])));
  EXPECT_LT(worst, 0.01) << "the 1331 Lab values come back";
}

TEST_F(Files, YesToTheGamutQuestionSavesAgainWithTheTransform) {
  importGrid();
  dialog->setProfileInfo({QStringLiteral("Proofer"), QStringLiteral("Matte"), QString()});
  const QString path = QDir(folder).filePath(QStringLiteral("Gamut.icm"));
  dialog->SaveCalibrationAs(path);
  // The answer is queued only after the first save, so that it is still there for the question
  // asked by OnSaveCalibration, which writes to the path that first save set.
  recorder.texts->answers = {IDYES};
  dialog->OnSaveCalibration();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  ASSERT_EQ(recorder.texts->messages.back().number, msg::GamutTable);
  EXPECT_EQ(recorder.texts->messages.back().text, path) << "the current file is the inserted text";
  EXPECT_FALSE(dialog->isModified());
  const auto saved = labs();
  makeDialog();
  dialog->OpenCalibrationFile(path);
  EXPECT_EQ(dialog->patches().size(), saved.size()) << "the profile saved with its gamut table reads back";
  // One patch from the middle of the grid stands for the rest. The small tolerance leaves room for
  // rounding on the way through the file.
  EXPECT_NEAR(dialog->patches()[700].lab[0], saved[700][0], 0.01);
}

TEST_F(Files, RefusedFilesNameThemselvesAndChangeNothing) {
  const QString own = QDir(folder).filePath(QStringLiteral("Own.icm"));
  importGrid();
  dialog->setProfileInfo({QStringLiteral("P"), QStringLiteral("M"), QString()});
  // Gives the dialog an own profile as its current file, so there is a path and a caption that a
  // refused file could wrongly replace.
  dialog->SaveCalibrationAs(own);
  QFile whole(own);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const QString foreign = QDir(folder).filePath(QStringLiteral("Foreign.ICM"));
  ASSERT_TRUE(QFile::copy(kSrgb, foreign));
  // The first half of a real own profile: it begins correctly and then breaks off, so the failure
  // shows only while its contents are read.
  const QString cut = writeFile(QStringLiteral("Cut.icm"), bytes.left(bytes.size() / 2));
  const QString other = writeFile(QStringLiteral("Notes.txt"), "BEGIN_DATA\n");
  const QString badInk = writeFile(QStringLiteral("Bad.ccl"), QByteArray(60, '\x7f'));
  // The flag is set so that a refused Open that cleared it would show up in the comparison. With a
  // clear flag that change would be invisible.
  dialog->SetModifiedFlag(1);
  const Shown before = shown();
  const struct {
    QString path;
    // Zero means that the error number is left open. There must still be exactly one error, and
    // its text must name the file.
    int error;
  } cases[] = {{foreign, err::NotOwnProfile}, {cut, 0}, {other, err::NotOwnProfile}, {badInk, 0}};
  for (const auto& c : cases) {
    recorder.texts->messages.clear();
    chosen.push_back(c.path);
    dialog->action(cmd::Open)->trigger();
    ASSERT_EQ(errors().size(), 1u) << c.path.toStdString();
    if (c.error) {
      EXPECT_EQ(errors()[0], c.error) << c.path.toStdString();
    }
    EXPECT_TRUE(lastErrorText().contains(QFileInfo(c.path).fileName()))
        << c.path.toStdString() << ": " << lastErrorText().toStdString();
    EXPECT_EQ(shown(), before) << c.path.toStdString();
  }
  // Runs after all the refusals. If one of them had left its path behind as the current file, this
  // save would write there, and the checks below would find the own profile or the foreign one
  // changed.
  dialog->OnSaveCalibration();
  QFile after(own);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.size(), bytes.size()) << "Save still writes the own profile, no foreign one";
  QFile sRgb(foreign);
  ASSERT_TRUE(sRgb.open(QIODevice::ReadOnly));
  QFile original(kSrgb);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(sRgb.readAll(), original.readAll()) << "the foreign profile is untouched";
}

TEST_F(Files, AnInkFileOpensWithItsInksAndSaveInstallsItsProfile) {
  const QString ccl = QDir(folder).filePath(QStringLiteral("Cal.CCL"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(MERIVEL_OXB_GRID), ccl));
  chosen.push_back(ccl);
  dialog->action(cmd::Open)->trigger();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  ASSERT_TRUE(dialog->isInkCalibration());
  ASSERT_FALSE(dialog->patches().empty());
  // It is enough that one patch has inks, since a measurement file may also hold patches without
  // them.
  bool inks = false;
  for (const CalibrationPatch& p : dialog->patches()) inks = inks || p.hasInks();
  EXPECT_TRUE(inks);
  EXPECT_EQ(dialog->patches()[0].name, QStringLiteral("KCMYSTUV"));
  EXPECT_EQ(dialog->filePath(), ccl) << "the path keeps its case";
  dialog->UpdateMenuBar();
  EXPECT_FALSE(dialog->action(cmd::Print)->isEnabled()) << "the print-out needs the RGB grid";

  dialog->setProfileInfo({QStringLiteral("Eight"), QStringLiteral("Cotton"), QString()});
  // The count so far includes the chooser shown by Open, so Save As is judged by whether the count
  // grows and not by its being zero.
  const std::size_t askedBefore = asked.size();
  dialog->action(cmd::SaveAs)->trigger();
  ASSERT_TRUE(errors().empty()) << lastErrorText().toStdString();
  EXPECT_EQ(asked.size(), askedBefore) << "Save As of an 8-ink calibration chooses no file";
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("info")), (std::vector<int>{msg::InkProfileTakesTime}));
  // The profile takes the base name of the measurement file and lies next to it: Cal.CCL gives
  // Cal.icm. A copy goes to the colour folder.
  const QString profile = QDir(folder).filePath(QStringLiteral("Cal.icm"));
  EXPECT_TRUE(QFile::exists(profile));
  const QString installed = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/icc/Cal.icm");
  EXPECT_TRUE(QFile::exists(installed));
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  ComPtr<IPrintHeaderSettings> print;
  ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
  QString labProfile;
  print->GetLabProfileName(&labProfile);
  // The setting must name the installed copy in the colour folder, not the profile written beside
  // the measurement file.
  EXPECT_EQ(labProfile, installed);
  EXPECT_FALSE(dialog->isModified());
  QFile ccm(ccl);
  ASSERT_TRUE(ccm.open(QIODevice::ReadOnly));
  QFile seed(QStringLiteral(MERIVEL_OXB_GRID));
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  EXPECT_EQ(ccm.readAll(), seed.readAll()) << "the measurement file stays as it was";

  // Unlike New on an RGB calibration, which keeps the file for a later Save, New after an ink
  // calibration must drop the path, because that path is the measurement file.
  dialog->OnNewCalibration();
  EXPECT_FALSE(dialog->isInkCalibration());
  EXPECT_TRUE(dialog->filePath().isEmpty()) << "an RGB profile never lands on the measurement file";
  EXPECT_EQ(dialog->patches().size(), 1331u);
}

}  // namespace
}  // namespace calibration_files_test
}  // namespace veyra::print::printer_calibration::test
