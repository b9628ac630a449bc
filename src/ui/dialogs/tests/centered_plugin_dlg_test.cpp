// The command dialogs' base: the destination checks against real designs and a second
// process, the design's lock from a worker thread and the placement per caption.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <thread>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file64.h"
#include "tagfile/file_archiver.h"
#include "testsupport/child_process.h"
#include "testsupport/test_design.h"
#include "ui/dialogs/tests/plugin_dlg_fixture.h"
#include "ui/dialogs/window_placement.h"

namespace veyra::dialogs::test {
namespace centered_plugin_dlg_test {
namespace {

// Run by DestinationHeldByASecondProcessIsRefused: holds the file open for writing until
// its standard input closes.
TEST(HoldingProcess, HoldsTheFile) {
  // In a normal run the variable is not set and the test skips itself; only the child process gets
  // a path.
  const QString path = qEnvironmentVariable("ORLEMOOR_HOLD");
  if (path.isEmpty()) GTEST_SKIP() << "run by the destination test";
  CFile64 file;
  ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareExclusive));
  fputs("held\n", stdout);
  // Standard output is a pipe here and would keep the word in its buffer, leaving the parent
  // waiting.
  fflush(stdout);
  char c;
  // Blocks until the parent closes the write channel; the bytes themselves do not matter.
  while (fread(&c, 1, 1, stdin) == 1) {
  }
}

// Gives the tests a saved design and a short way to apply to a named file. A test that calls
// withDesign() must do so before open(), as the dialog takes the command's design at its
// construction.
class CenteredDlg : public PlugInDlgTest {
 protected:
  // A real design the command works on, saved as own.ziz.
  void withDesign(bool full = false) {
    own = dir.filePath(QStringLiteral("own.ziz"));
    ::veyra::test::DesignSpec spec;
    // The minimal design serves the tests about file names; the full one brings the vector objects
    // that raise a further question.
    spec.minimal = !full;
    plugIn->design = ::veyra::test::buildDesign(own, spec);
    ASSERT_EQ(plugIn->design->SaveFile(own), S_OK);
  }
  void TearDown() override {
    // The dialog goes first, while the design it observes still exists. The design is then closed
    // before it is destroyed.
    dialog.reset();
    if (plugIn && plugIn->design) {
      plugIn->design->CloseFile(0);
      plugIn->design->Destroy();
      plugIn->design = nullptr;
    }
    PlugInDlgTest::TearDown();
  }
  // Calls OnApply directly, because with a destination the Apply button is disabled. A new dialog
  // starts with applyByButton_ true, so this applies and does not just refresh the preview. The
  // edit is found by its control id as object name.
  void applyTo(const QString& name) {
    dialog->findChild<QLineEdit*>(QString::number(ctl::FileNameEdit))->setText(name);
    dialog->OnApply();
  }
  QString own;
};

TEST_F(CenteredDlg, DestinationHeldByASecondProcessIsRefused) {
  withDesign();
  const QString held = dir.filePath(QStringLiteral("held.ziz"));
  // Creates an empty file for the child to open.
  QFile(held).open(QIODevice::WriteOnly);
  QProcess child;
  ::veyra::test::startTestChild(child, QStringLiteral("HoldingProcess.HoldsTheFile"),
                                {{QStringLiteral("ORLEMOOR_HOLD"), held}});
  // The child's test runner writes its own lines first: wait for the child's word.
  QByteArray said;
  while (!said.contains("held\n") && child.waitForReadyRead(30000)) said += child.readAllStandardOutput();
  // The loop above also ends after 30 seconds of silence; the child's output then shows why it
  // never held the file.
  ASSERT_TRUE(said.contains("held\n")) << said.toStdString() << child.readAllStandardError().toStdString();
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  // Makes sure the file really counts as in use here, so that the warning below has the expected
  // cause.
  EXPECT_TRUE(CFileArchiver::FileInUse(held));
  applyTo(QStringLiteral("held.ziz"));
  // The child is let go only after the attempt, since the file must be held while OnApply checks
  // it.
  child.closeWriteChannel();
  child.waitForFinished();
  // One warning and no question: the file exists too, but the check for use comes first.
  EXPECT_EQ(texts().numbers(QStringLiteral("warning")), std::vector<int>{msg::WarningDestinationInUse});
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 0);
}

TEST_F(CenteredDlg, AReadOnlyDestinationIsRefusedEvenWhenItIsTheDesignItself) {
  withDesign();
  const QString other = dir.filePath(QStringLiteral("other.ziz"));
  QFile(other).open(QIODevice::WriteOnly);
  // The design's own file passes the check for use, so it gets as far as the read-only check like
  // the other one.
  for (const QString& target : {other, own}) {
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    // Each round must show its own single warning, not that of the round before.
    texts().messages.clear();
    open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
    applyTo(QFileInfo(target).fileName());
    EXPECT_EQ(texts().numbers(QStringLiteral("warning")), std::vector<int>{msg::WarningReadOnly})
        << target.toStdString();
    EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 0);
  }
}

TEST_F(CenteredDlg, TheDesignsOwnFileAsksOnlyAboutTheAlternativeName) {
  withDesign();
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  ASSERT_TRUE(settings);
  char appending = 1;
  settings->GetAppendFunctionName(&appending);
  // With the function name not appended, a run on the own file writes to the alternative name,
  // which is the case tested here.
  settings->SetAppendFunctionName(0);
  // The setting outlives this test, so it is put back even when an ASSERT leaves early.
  struct Restore {
    IGeneralSettings* s;
    char v;
    ~Restore() { s->SetAppendFunctionName(v); }
  } restore{settings.Get(), appending};
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  applyTo(QStringLiteral("./own.ziz"));  // the same file by another spelling
  // own.ziz exists but is not asked about, and the alternative name is still free.
  EXPECT_TRUE(texts().messages.empty());
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 1);
  EXPECT_FALSE(dialog->isEnabled());  // the run writes over its own design's neighbour
  // The alternative name is taken: question 4 about it; No stops.
  const QString alternative = dir.filePath(QStringLiteral("own[348].ziz"));
  QFile(alternative).open(QIODevice::WriteOnly);
  texts().answers = {IDNO};
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  applyTo(QStringLiteral("own.ziz"));
  ASSERT_EQ(texts().messages.size(), 1u);
  EXPECT_EQ(texts().messages[0].number, msg::QuestionDestinationExists);
  EXPECT_EQ(texts().messages[0].text, alternative);
  // Still the one run from the first part: the No kept the second from starting.
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 1);
}

TEST_F(CenteredDlg, ARunThatDoesNotStartLeavesTheDialogUsable) {
  withDesign();
  // The command refuses to start, which OnApply turns into an exception.
  plugIn->okResult = E_FAIL;
  // Answers the question about the existing own.ziz, which comes up when the function name is
  // appended.
  texts().answers = {IDYES};
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  // The design's own file disables the dialog for the run; the failed start enables it.
  dialog->findChild<QLineEdit*>(QString::number(ctl::FileNameEdit))->setText(QStringLiteral("own"));
  EXPECT_THROW(dialog->OnApply(), CVeyraException);
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 1);
  EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(CenteredDlg, AnotherExistingFileIsAskedAbout) {
  withDesign();
  const QString other = dir.filePath(QStringLiteral("other.ziz"));
  QFile(other).open(QIODevice::WriteOnly);
  // The log counts over both rounds: No adds nothing and Yes adds one, hence the single OnDlgOk at
  // the end.
  for (const int answer : {IDNO, IDYES}) {
    texts().answers = {answer};
    open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
    // The name is given without its suffix; the question names the full path with ".ziz" added.
    applyTo(QStringLiteral("other"));
    EXPECT_EQ(texts().messages.back().text, other);
  }
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 1);
}

TEST_F(CenteredDlg, VectorObjectsTheCommandDoesNotCopyAreAskedAbout) {
  withDesign(true);  // the full test design carries vector objects
  for (const int answer : {IDNO, IDYES}) {
    texts().messages.clear();
    texts().answers = {answer};
    open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
    // No file of this name exists, so the question about vector objects is the only one.
    applyTo(QStringLiteral("fresh"));
    ASSERT_EQ(texts().messages.size(), 1u);
    EXPECT_EQ(texts().messages[0].kind, QStringLiteral("custom"));
    EXPECT_EQ(texts().messages[0].text, QStringLiteral("[484]"));
    // 0x44 is MB_YESNO (0x4) with MB_ICONINFORMATION (0x40).
    EXPECT_EQ(texts().messages[0].buttons, 0x44u);
  }
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 1);
  // A command that copies them to its destination runs without the question.
  plugIn->copiesVectorObjects = 1;
  texts().messages.clear();
  open(PlugInDlgFlag_Destination | PlugInDlgFlag_Apply);
  applyTo(QStringLiteral("fresh"));
  EXPECT_TRUE(texts().messages.empty());
  EXPECT_EQ(log->count(QStringLiteral("OnDlgOk")), 2);
}

TEST_F(CenteredDlg, LockEventsFromAWorkerReachTheButtonsOnTheDialogsThread) {
  withDesign();
  open(PlugInDlgFlag_Apply | PlugInDlgFlag_Preview);
  auto* apply = dialog->findChild<QPushButton*>(QString::number(ctl::Apply));
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(plugIn->design.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  const Qt::HANDLE uiThread = QThread::currentThreadId();
  // The 200 alternating events put the queue under load from a foreign thread; the last one leaves
  // the design locked.
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      plugIn->locked = char(i % 2);
      observing->InformObservers(ObserverEvent_PatternLockChanged, nullptr, 0);
    }
    plugIn->locked = 1;
    observing->InformObservers(ObserverEvent_PatternLockChanged, nullptr, 0);
  });
  // Joined before the check, so all the events are queued by then but none has run: this thread
  // has not been back in its event loop.
  worker.join();
  EXPECT_TRUE(apply->isEnabled());  // nothing changed on the worker's thread
  // Runs the queued lockChanged() calls here, on the dialog's thread, and only now may the button
  // change.
  QCoreApplication::processEvents();
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(QThread::currentThreadId(), uiThread);
  // The design's end: the dialog lets go of it and hears it no more.
  plugIn->design->Destroy();
  // No processEvents() is needed: the sink handles a destruction at once, inside Destroy().
  EXPECT_EQ(dialog->design(), nullptr);
}

TEST_F(CenteredDlg, EachCaptionKeepsItsOwnPlacement) {
  open(PlugInDlgFlag_Resizable);
  dialog->setWindowTitle(QStringLiteral("Drop 1/2"));
  EXPECT_EQ(dialog->GetDialogProfileEntry(), QStringLiteral("WindowPlacement\\Drop 1/2"));
  // The slash of the caption is written as %2F in the key, while the backslash after the prefix
  // stays a separator.
  EXPECT_TRUE(placementKey(dialog->GetDialogProfileEntry()).endsWith(QStringLiteral("\\WindowPlacement\\Drop 1%2F2")));
  EXPECT_NE(placementKey(QStringLiteral("WindowPlacement\\Grid")),
            placementKey(QStringLiteral("WindowPlacement\\Size")));
  dialog->setGeometry(40, 50, 420, 260);
  dialog->show();
  // Hiding stores the placement under the caption of that moment.
  dialog->hide();
  open(PlugInDlgFlag_Resizable);
  // Set before show(), because the first show looks the placement up once, by caption.
  dialog->setWindowTitle(QStringLiteral("Drop 1/2"));
  dialog->show();
  EXPECT_EQ(dialog->size(), QSize(420, 260));
  open(PlugInDlgFlag_Resizable);
  dialog->setWindowTitle(QStringLiteral("Other"));
  dialog->show();
  // Nothing was stored under this caption, so the size of the other one must not turn up.
  EXPECT_NE(dialog->size(), QSize(420, 260));
}

}  // namespace
}  // namespace centered_plugin_dlg_test
}  // namespace veyra::dialogs::test
