// The dialog offscreen: the new calibration, the caption's mark, the save question on
// closing, the commands' states, and measurements of the SF600 simulator through the real
// front end.
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "funclib/colour_conversion/colour_space.h"
#include "merivel_fixture.h"
#include "testsupport/spectro_front_end.h"

namespace veyra::print::printer_calibration::test {
namespace calibration_dialog_test {
namespace {

using Message = veyra::test::RecordingTextManager::Message;

// The new grid is untouched: no mark, and closing asks nothing (it asked to be saved).
TEST_F(CalibrationTest, OpensOnANewGridWithTheFirstPatchSelectedAndUnmodified) {
  // The grid has eleven levels for each of red, green and blue, so 11 × 11 × 11 = 1331 patches,
  // numbered 0 to 1330.
  EXPECT_EQ(dialog->patches().size(), 1331u);
  EXPECT_EQ(dialog->selectedPatch(), 0);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration"));
  EXPECT_FALSE(dialog->isModified());
  // Starting a new calibration over an untouched one must leave the flag clear, or the Escape
  // below would bring up the save question.
  dialog->OnNewCalibration();
  EXPECT_FALSE(dialog->isModified());
  dialog->show();
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(questions().empty());
  EXPECT_FALSE(dialog->isInkCalibration());
  EXPECT_EQ(dialog->patchList()->sizeHintForRow(0), 50);
}

TEST_F(CalibrationTest, TheMarkComesOnceAndGoesWithTheModifiedFlag) {
  dialog->SetModifiedFlag(1);
  // The second call repeats a flag that is already set. If the mark were simply appended on each
  // call, the caption would end in two asterisks.
  dialog->SetModifiedFlag(1);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration *"));
  dialog->SetCaptionFile(QStringLiteral("/x/Press.icm"));
  dialog->SetModifiedFlag(0);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration - /x/Press.icm"));
  dialog->SetModifiedFlag(1);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration - /x/Press.icm *"));
  // Setting the caption file rewrites the whole caption, so the mark set two steps earlier is gone
  // here. A caller that wants it shown has to call SetModifiedFlag after SetCaptionFile.
  dialog->SetCaptionFile(QString());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration"));
  EXPECT_EQ(dialog->currentFile(), QStringLiteral("/x/Press.icm")) << "an empty file keeps the current one";
}

TEST_F(CalibrationTest, ClosingAChangedNewCalibrationAsksQuestionThreeAndEnterDoesNotClose) {
  dialog->show();
  dialog->SetModifiedFlag(1);  // a patch measured
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible()) << "Enter";
  // No message at all shows that Enter did not even enter the closing path. A dialog that asked
  // and then stayed open would pass the visibility check alone.
  EXPECT_TRUE(recorder.texts->messages.empty());
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // Escape ends with Rejected, while the Close command below ends with Accepted. Both have to pass
  // through the same save question.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  ASSERT_EQ(recorder.texts->messages.size(), 1u);
  // Never saved: named by the New command's words, not an empty "".
  EXPECT_EQ(recorder.texts->messages[0],
            (Message{QStringLiteral("question"), 3, MB_YESNO, QStringLiteral("New calibration")}));

  // A fresh dialog is needed because the first one is already closed. The recorder outlives it, so
  // its messages are cleared, or the list below would hold question 3 twice.
  makeDialog();
  recorder.texts->messages.clear();
  dialog->show();
  dialog->SetModifiedFlag(1);
  dialog->action(cmd::Close)->trigger();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(questions(), (std::vector<int>{3})) << "the Close command asks too";
}

TEST_F(CalibrationTest, YesToTheQuestionSavesBeforeTheNewCalibration) {
  const QString path = QDir(folder).filePath(QStringLiteral("First.icm"));
  // The file chooser takes its answer from this queue, so the path must be there before the
  // command runs.
  chosen.push_back(path);
  dialog->setProfileInfo({QStringLiteral("Proofer"), QStringLiteral("Matte"), QString()});
  dialog->SetModifiedFlag(1);               // a patch measured
  recorder.texts->answers = {IDYES, IDNO};  // save the changes; no gamut table
  // New finds the changes and asks question 3. Yes leads to Save, which has no path and takes the
  // chosen one, and after writing comes question 31, answered with No. Only then is the grid
  // replaced.
  dialog->action(cmd::New)->trigger();
  EXPECT_TRUE(QFile::exists(path)) << "Save went on to Save As, the path being empty";
  EXPECT_EQ(questions(), (std::vector<int>{3, 31}));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printer calibration")) << "New shows the base caption again";
  EXPECT_EQ(dialog->filePath(), path) << "and keeps the file a later Save writes";
}

TEST_F(CalibrationTest, PrintIsEnabledOnlyWithPrintersAndTheRgbGrid) {
  dialog->UpdateMenuBar();
  EXPECT_TRUE(dialog->action(cmd::Print)->isEnabled());
  printers = makeComObject<veyra::test::FakePrinterMgr>();
  // The old stub must be gone before the new one is built. With a plain assignment the new stub
  // would be built first, and the end of the old one would then withdraw the interface just
  // published.
  app.reset();  // its end withdraws the interface
  app = std::make_unique<veyra::test::AppItfStub>(printers.Get());
  dialog->UpdateMenuBar();
  EXPECT_FALSE(dialog->action(cmd::Print)->isEnabled()) << "no printer installed";
  for (int id : {cmd::New, cmd::Open, cmd::Save, cmd::SaveAs, cmd::Import, cmd::AdditionalInfo, cmd::Close})
    EXPECT_TRUE(dialog->action(id)->isEnabled()) << id;
  EXPECT_EQ(dialog->action(cmd::Print)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(dialog->action(cmd::Import)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
}

TEST_F(CalibrationTest, AdditionalInformationIsTakenOnOkOnly) {
  dialog->SetModifiedFlag(0);
  // OnAdditionalInfo blocks in the modal dialog's own event loop, so the step that fills it in is
  // queued first and runs inside that loop. The edit fields are found by object names that are
  // numbers.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->findChild<QLineEdit*>(QStringLiteral("21119"))->setText(QStringLiteral("Proofer"));
    d->findChild<QLineEdit*>(QStringLiteral("21120"))->setText(QStringLiteral("Gloss"));
    // The texts are typed before the dialog is rejected, which shows that they are copied on
    // acceptance and not while typing.
    d->reject();
  });
  dialog->OnAdditionalInfo();
  EXPECT_TRUE(dialog->profileInfo().printer.isEmpty());
  EXPECT_FALSE(dialog->isModified());
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->findChild<QLineEdit*>(QStringLiteral("21119"))->setText(QStringLiteral("Proofer"));
    d->findChild<QLineEdit*>(QStringLiteral("21122"))->setText(QStringLiteral("Week 12"));
    d->accept();
  });
  dialog->OnAdditionalInfo();
  EXPECT_EQ(dialog->profileInfo().printer, QStringLiteral("Proofer"));
  EXPECT_EQ(dialog->profileInfo().description, QStringLiteral("Week 12"));
  EXPECT_TRUE(dialog->isModified());
}

// Adds a simulated instrument to the dialog fixture. A measurement goes from the simulator through
// the front end to the dialog, which observes the instrument.
class Measuring : public CalibrationTest {
 protected:
  static void SetUpTestSuite() {
    CalibrationTest::SetUpTestSuite();
    ASSERT_TRUE(veyra::test::prepareSpectroFolders(MERIVEL_DRIVER_DIR));
  }
  void SetUp() override {
    spectro = veyra::test::calibratedFrontEnd(sim);
    ASSERT_TRUE(spectro);
    DllSetLumetra(spectro.Get());
    CalibrationTest::SetUp();  // the dialog observes the published instrument
  }
  // Undoes SetUp in reverse order: the dialog goes while the instrument it observes is still
  // published, and the instrument is released after it.
  void TearDown() override {
    CalibrationTest::TearDown();
    DllReleaseLumetra();
  }
  // Reads the front end's latest colour and converts it to Lab. The tests compare this with the
  // patch for exact equality, so the dialog has to reach the same floats.
  std::array<float, 3> measuredLab() {
    float xyz[3] = {};
    spectro->GetXYZColor(xyz);
    std::array<float, 3> lab{};
    XYZToLab(xyz, lab.data());
    return lab;
  }
  // Declared before the front end that works on it. Members are destroyed in reverse order, so the
  // fixture lets go of its front end reference first.
  veyra::test::Sf600Simulator sim;
  ComPtr<ISpectroPhotoMeter> spectro;
};

TEST_F(Measuring, ThreeColoursFillThreePatchesAndTheSelectionMovesOn) {
  dialog->SetModifiedFlag(0);
  std::vector<std::array<float, 3>> measured;
  for (float level : {20.0f, 50.0f, 80.0f}) {
    veyra::test::measure(sim, spectro.Get(), level);
    // The value is taken after every measurement, since the front end gives the latest colour and
    // the next level would replace it.
    measured.push_back(measuredLab());
  }
  EXPECT_EQ(dialog->patches()[0].lab, measured[0]);
  EXPECT_EQ(dialog->patches()[1].lab, measured[1]);
  EXPECT_EQ(dialog->patches()[2].lab, measured[2]);
  // Guards the comparisons above: if all levels gave the same Lab, values stored in the wrong
  // patches would go unnoticed.
  EXPECT_NE(measured[0], measured[2]);
  // An unmeasured patch holds a Lab of three zeros, so the fourth patch shows that three
  // measurements filled no more than three.
  EXPECT_EQ(dialog->patches()[3].lab, (std::array<float, 3>{}));
  EXPECT_EQ(dialog->selectedPatch(), 3);
  EXPECT_TRUE(dialog->isModified());
}

TEST_F(Measuring, TheLastPatchKeepsTheSelection) {
  // Patch 1330 is the last one. Moving on from it would select 1331, which does not exist.
  dialog->selectPatch(1330);
  veyra::test::measure(sim, spectro.Get(), 60.0f);
  EXPECT_EQ(dialog->patches()[1330].lab, measuredLab());
  EXPECT_EQ(dialog->selectedPatch(), 1330);
}

TEST_F(Measuring, AnInkCalibrationTakesNoMeasurement) {
  const QString ccl = QDir(folder).filePath(QStringLiteral("Cal.CCL"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(MERIVEL_OXB_GRID), ccl));
  dialog->OpenCalibrationFile(ccl);
  ASSERT_TRUE(dialog->isInkCalibration());
  // The labs are copied before measuring, because the ink file brings its own values and a
  // comparison with zeros would prove nothing.
  const auto before = labs();
  veyra::test::measure(sim, spectro.Get(), 60.0f);
  EXPECT_EQ(labs(), before);
  EXPECT_EQ(dialog->selectedPatch(), 0);
  EXPECT_FALSE(dialog->isModified());
}

}  // namespace
}  // namespace calibration_dialog_test
}  // namespace veyra::print::printer_calibration::test
