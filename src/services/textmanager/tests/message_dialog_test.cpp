// Messages shown on the offscreen platform: the window lock, the confirmation dialog and
// the critical error dialog, answered by a timer as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "framework/handler_catch.h"
#include "platform/com_object.h"
#include "services/textmanager/confirmation_dialog_p.h"
#include "services/textmanager/critical_error_dialog_p.h"
#include "services/textmanager/explanation_font.h"
#include "services/textmanager/message_catalog.h"
#include "services/textmanager/window_lock_p.h"
#include "text_manager_fixture.h"

namespace veyra::test {
namespace message_dialog_test {
namespace {

// The log check further down spells this number out as "(Number: 4351)"; change both together.
constexpr int kHandlerFailure = 4351;

// Calls act on the first visible top-level window of type T, once, from the event loop;
// a watcher that found nothing ends with the test's scope.
QObject* g_scope = nullptr;

// Has to be called before the box is opened: the call that shows a box returns when the box is
// closed, so the answer must come from a timer that fires in the box's own event loop. Whatever
// act refers to must live until then.
template <class T>
void answerWhenShown(std::function<void(T*)> act) {
  // The parent deletes a timer that never fired, so g_scope must be set first; the fixture's SetUp
  // does that.
  auto* timer = new QTimer(g_scope);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) {
        // Stopped before act runs, since act may close the box or let events through and a further
        // tick could answer the next box as well. deleteLater leaves the timer and the running
        // lambda alive until the event loop is back in control.
        timer->stop();
        timer->deleteLater();
        act(t);
        return;
      }
    }
  });
  timer->start();
}

// Runs work on a worker thread while the user-interface thread keeps its event loop going.
void runOnWorker(const std::function<void()>& work) {
  // Written by the worker and read by the loop below, hence atomic. Joining at once instead would
  // block the thread that has to show the worker's box, and neither would go on. An exception
  // leaving work would end the whole program, as it would leave the thread's function.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
}

// Gives each test a scope object of its own, so a watcher left over from one test cannot answer a
// box of the next.
class MessageDialogTest : public TextManagerTest {
 protected:
  void SetUp() override {
    TextManagerTest::SetUp();
    g_scope = &scope_;
  }

 private:
  QObject scope_;
};

// The two windows differ before the question comes up, one enabled and one disabled. An unlock
// that simply enabled everything would pass for the first and fail for the second.
TEST_F(MessageDialogTest, WorkerQuestionLocksOtherWindowsAndRestoresExactlyTheirStates) {
  tm = create();
  QWidget enabledWindow, disabledWindow;
  enabledWindow.show();
  disabledWindow.show();
  disabledWindow.setEnabled(false);

  bool allDisabledWhileUp = false;
  QString caption;
  // The states are read while the box is still up; after the click the windows are restored and
  // the lock could no longer be seen.
  answerWhenShown<QMessageBox>([&](QMessageBox* box) {
    allDisabledWhileUp = !enabledWindow.isEnabled() && !disabledWindow.isEnabled();
    caption = box->windowTitle();
    box->button(QMessageBox::No)->click();
  });
  int answer = 0;
  runOnWorker([&] {
    EXPECT_EQ(tm->SetQuestionDialog(42, MB_YESNO), S_OK);
    tm->GetResult(&answer);
  });

  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(caption, "Question");
  EXPECT_TRUE(allDisabledWhileUp);
  EXPECT_TRUE(enabledWindow.isEnabled());
  EXPECT_FALSE(disabledWindow.isEnabled());
  EXPECT_EQ(logLinesStartingWith("Question:"), 0) << "shown messages other than errors are not logged";
}

// Both calls leave one log line each in place of a box, and the question counts as answered with
// IDYES, so a job without a user goes on.
TEST_F(MessageDialogTest, BackgroundJobFromAWorkerShowsNothing) {
  tm = create();
  g_backgroundJob = true;
  bool shown = false;
  // Watches for QDialog, the base of QMessageBox, to catch more than one kind of box. Should one
  // appear, reject() closes it, so the test fails instead of hanging.
  answerWhenShown<QDialog>([&](QDialog* d) {
    shown = true;
    d->reject();
  });
  runOnWorker([&] {
    tm->SetInfoDialog(58);
    tm->SetQuestionDialog(42, MB_YESNO);
  });
  // Gives a box that was asked for late the chance to show up before the check.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_FALSE(shown);
  EXPECT_EQ(logger->lines().size(), 2);
  EXPECT_EQ(result(), IDYES);
}

// Two locks need two unlocks: after the first one a lock is still held and w stays disabled, after
// the second w is enabled again.
TEST_F(MessageDialogTest, NestedLocksRestoreOnlyAtTheOutermostUnlock) {
  QWidget w;
  w.show();
  textmanager::lockWindows();
  QWidget opened;  // opened while locked: left alone
  opened.show();
  textmanager::lockWindows();
  textmanager::unlockWindows();
  EXPECT_FALSE(w.isEnabled());
  textmanager::unlockWindows();
  EXPECT_TRUE(w.isEnabled());
  EXPECT_TRUE(opened.isEnabled());
}

// A QMenu is a window of its own although the menu bar is its parent, so the list of top-level
// windows holds the menus beside w, in no fixed order. Twelve menus make it likely that some come
// before w and some after. The menu's action is checked because the menu bar draws its entry from
// it.
TEST_F(MessageDialogTest, AnUnlockGivesTheMenusOfAMenuBarBackWhateverOrderTheWindowsAreListedIn) {
  QMainWindow w;
  std::vector<QMenu*> menus;
  for (int i = 0; i < 12; ++i) menus.push_back(w.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i)));
  w.show();
  textmanager::lockWindows();
  EXPECT_FALSE(w.isEnabled());
  textmanager::unlockWindows();
  EXPECT_TRUE(w.isEnabled());
  for (QMenu* m : menus) EXPECT_TRUE(m->menuAction()->isEnabled()) << m->title().toStdString();
}

// Unticks the check box of the shown confirmation and closes it with OK or Cancel.
void untickAndClose(bool ok, bool* cancelVisible = nullptr) {
  // Captures by value, as this function has returned long before the dialog appears; what
  // cancelVisible points to must still exist then.
  answerWhenShown<textmanager::CConfirmationDialog>([=](textmanager::CConfirmationDialog* d) {
    d->findChild<QCheckBox*>(textmanager::CConfirmationDialog::kShowAgainBox)->setChecked(false);
    // The dialog has OK in either case, so a second push button means that Cancel is there too.
    if (cancelVisible) *cancelVisible = d->findChildren<QPushButton*>().size() > 1;
    ok ? d->accept() : d->reject();
  });
}

// Cancel comes first, while the setting is still 1, to show that the unticked box alone changes
// nothing. Confirmation 6 is kept at index 5, as the numbers start at 1 and the array at 0. The
// one event at the end stems from the OK run.
TEST_F(MessageDialogTest, UntickedConfirmationWithOkSwitchesItOffAndTellsObservers) {
  auto observer = makeComObject<FakeObserver>();
  DllSetObserver(observer.Get());
  tm = create();
  tm->SetObserverMgr();

  untickAndClose(false);
  tm->SetConfirmationDialog(6);
  EXPECT_EQ(result(), IDCANCEL);
  EXPECT_EQ(settings->confirmations[5], 1) << "Cancel changes no setting";
  EXPECT_TRUE(observer->events.empty());

  untickAndClose(true);
  tm->SetConfirmationDialog(6);
  EXPECT_EQ(result(), IDOK);
  EXPECT_EQ(settings->confirmations[5], 0);
  ASSERT_EQ(observer->events.size(), 1u);
  EXPECT_EQ(observer->events[0], ObserverEvent_ConfirmationSettingsChanged);
}

TEST_F(MessageDialogTest, OkOnlyConfirmationHasNoCancelAndTheCloseBoxCountsAsCancel) {
  tm = create();
  // Starts as true, so the check below also fails when the watcher never ran.
  bool cancelVisible = true;
  untickAndClose(true, &cancelVisible);
  tm->SetConfirmationDialogOnlyOK(22);
  EXPECT_FALSE(cancelVisible);

  answerWhenShown<textmanager::CConfirmationDialog>([](textmanager::CConfirmationDialog* d) {
    d->findChild<QCheckBox*>(textmanager::CConfirmationDialog::kShowAgainBox)->setChecked(false);
    d->close();
  });
  // The box is unticked before closing, so a close box treated like OK would set confirmations[2]
  // to 0 and be noticed.
  tm->SetConfirmationDialogEx(3, "no title here");
  EXPECT_EQ(result(), IDCANCEL);
  EXPECT_EQ(settings->confirmations[2], 1);
}

TEST_F(MessageDialogTest, ConfirmationWithoutHashShowsTheWholeText) {
  tm = create();
  QString shown;
  answerWhenShown<textmanager::CConfirmationDialog>([&](textmanager::CConfirmationDialog* d) {
    shown = d->findChild<QLabel*>(textmanager::CConfirmationDialog::kMessage)->text();
    d->accept();
  });
  tm->SetConfirmationDialogEx(3, "no title here");
  EXPECT_EQ(shown, "no title here");
}

// No question has been asked of this manager, so its result is still -1; the error dialog must not
// put its own OK there.
TEST_F(MessageDialogTest, CriticalErrorUsesItsOwnDialogAndKeepsTheLastResult) {
  tm = create();
  QString explanation;
  answerWhenShown<textmanager::CCriticalErrorDialog>([&](textmanager::CCriticalErrorDialog* d) {
    explanation = d->findChild<QLabel*>(textmanager::CCriticalErrorDialog::kExplanation)->text();
    d->accept();
  });
  ASSERT_EQ(tm->SetErrorDialog(CVeyraException::OutOfMemory), S_OK);
  EXPECT_TRUE(explanation.startsWith("The program ran out of memory"));
  EXPECT_EQ(result(), -1);
  EXPECT_EQ(logLinesStartingWith("Info: An error dialog was displayed to user"), 1);
}

// A command handler of a dialog that fails with a record of its own.
int g_handlerThrowLine = 0;
// The assignment stores __LINE__ + 1 as the line of the throw, so the two statements must stay on
// neighbouring lines. Anything put between them, even a comment, makes the log check of the next
// test fail.
void failingCommandHandler() {
  VEYRA_HANDLER_TRY
  g_handlerThrowLine = __LINE__ + 1;
  VEYRA_THROW_TEXT(kHandlerFailure, QStringLiteral("Weave.ziz"));
  VEYRA_HANDLER_CATCH
}

const QString kErrorShown = QStringLiteral("Info: An error dialog was displayed to user, Error: ");

// The same handler runs twice. Before DllSetLexivar its failure finds no text manager and leaves
// no such line; afterwards exactly one line appears. Background mode keeps the second run from
// opening a box that nobody answers.
TEST_F(MessageDialogTest, AFailedHandlerIsLoggedInBackgroundJobsAndOnlyWithAPublishedTextManager) {
  tm = create();
  g_backgroundJob = true;
  failingCommandHandler();
  EXPECT_EQ(logLinesStartingWith(kErrorShown), 0) << "no text manager is published";

  DllSetLexivar(tm.Get());
  failingCommandHandler();
  const QString tail =
      QStringLiteral("(Number: 4351) in File: message_dialog_test.cpp at Line: %1").arg(g_handlerThrowLine);
  int matching = 0;
  // Start and end must fit on the same line, which ties the number, the file and the line of the
  // throw to one report.
  for (const QString& l : logger->lines()) matching += l.startsWith(kErrorShown) && l.endsWith(tail);
  EXPECT_EQ(matching, 1);
}

TEST_F(MessageDialogTest, AFailedHandlerIsShownInAnErrorBoxAndTheHandlerReturns) {
  tm = create();
  DllSetLexivar(tm.Get());
  QString text;
  answerWhenShown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    box->accept();
  });
  // A std::runtime_error carries no error number, so the box shows the text for Unexpected. That
  // the checks below are reached shows that the guard lets nothing through.
  veyra::handlerGuard("OptionsDialog", 12, [] { throw std::runtime_error("lost"); });
  EXPECT_TRUE(text.contains(GetErrorString(CVeyraException::Unexpected))) << text.toStdString();
  EXPECT_EQ(logLinesStartingWith(kErrorShown), 1);
}

// Explanation font sources of the set-up tests; restored by the scope.
struct FontSourceScope {
  explicit FontSourceScope(textmanager::ExplanationFontSource s) { textmanager::setExplanationFontSource(s); }
  // Sets nullptr and not the source that was there before, so two of these scopes must not be
  // nested.
  ~FontSourceScope() { textmanager::setExplanationFontSource(nullptr); }
};
QFont fontOfAForeignLibrary() { throw std::runtime_error("no font"); }
QFont fontOutOfMemory() { throw std::bad_alloc(); }

// A missing label gives an empty text, so an incomplete dialog fails the comparison with "Why"
// instead of crashing the test.
QString explanationOf(const textmanager::CCriticalErrorDialog& d) {
  const auto* label = d.findChild<QLabel*>(textmanager::CCriticalErrorDialog::kExplanation);
  return label ? label->text() : QString();
}

TEST_F(MessageDialogTest, CriticalDialogReportsAFailedSetUpAndIsStillComplete) {
  tm = create();
  DllSetLexivar(tm.Get());
  // The report is made while the constructor below runs; in background mode it goes to the log and
  // no box waits for an answer.
  g_backgroundJob = true;
  const FontSourceScope failing(&fontOfAForeignLibrary);
  textmanager::CCriticalErrorDialog dialog("Why", "What");
  int matching = 0;
  for (const QString& l : logger->lines())
    matching += l.startsWith(kErrorShown) && l.contains("(Number: 3) in File: CriticalErrorDialog at Line: ");
  EXPECT_EQ(matching, 1);
  EXPECT_EQ(explanationOf(dialog), "Why");
}

TEST_F(MessageDialogTest, CriticalDialogOutOfMemoryInItsSetUpReportsOnceWithoutRecursing) {
  tm = create();
  DllSetLexivar(tm.Get());
  const FontSourceScope failing(&fontOutOfMemory);
  // The report is itself a critical error; its own dialog fails the same way and ends the report.
  textmanager::CCriticalErrorDialog dialog("Why", "What");
  // Two dialogs fail here, the one built above and the one meant to report it. The first accounts
  // for the line counted here, the second for the warning counted below; a second line of either
  // kind would mean that the report had started over.
  EXPECT_EQ(logLinesStartingWith(kErrorShown), 1);
  int notShown = 0;
  for (const QString& l : logger->lines())
    notShown += l.startsWith("Warning: Error 1 ") && l.contains("could not be shown");
  EXPECT_EQ(notShown, 1);
  EXPECT_EQ(explanationOf(dialog), "Why");
}

}  // namespace
}  // namespace message_dialog_test
}  // namespace veyra::test
