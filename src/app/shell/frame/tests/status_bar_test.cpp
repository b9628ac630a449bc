// The status bar over the real progress manager and observer service: progress reported on
// a worker thread reaches the panes only on the user-interface thread; background jobs,
// the slowest sub-thread, the abort button, stale updates, the indicators and the document
// counter.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <thread>

#include "app/shell/frame/status/pane_animation.h"
#include "app/shell/frame/status/progress_observer.h"
#include "app/shell/frame/workspace/windows_dialog.h"
#include "frame_fixture.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/raw_data.h"
#include "services/observer/observer_service.h"
#include "testsupport/time_registration_fake.h"
#include "ui/widgets/view_progress.h"

namespace veyra::shell::test {
namespace {

class CounterTexts : public ComObject<CounterTexts, veyra::test::TextManagerStub> {
 public:
  HRESULT GetString(int n, QString* s) override {
    *s = n == 61468 ? QStringLiteral("Window %d of %d") : QStringLiteral("[%1]").arg(n);
    if (progressTexts && n == 61467) *s = QStringLiteral("Time remaining: ");
    if (progressTexts && n == 11) *s = QStringLiteral("Estimating remaining time ...");
    return S_OK;
  }
  bool progressTexts = false;  // the two texts of the remaining time as the program has them
  HRESULT SetErrorDialogExt(const _QVComError&) override {
    ++errors;
    return S_OK;
  }
  int errors = 0;
};

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    useFreshUserImages(settings.Get());
    DllSetLexivar(texts.Get());
    ASSERT_EQ(createInstance<IObserver>(CLSID_ObserverService, observer.ReleaseAndGetAddressOf()), S_OK);
    DllSetObserver(observer.Get());
    ASSERT_EQ(createInstance<IProgress>(CLSID_ProgressBarMgr, progress.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(queryInterface(progress.Get(), query.ReleaseAndGetAddressOf()), S_OK);
    DllSetFenwarp(progress.Get());
    frame = std::make_unique<CMainFrame>();
    frame->resize(1200, 600);
    ASSERT_TRUE(frame->create());
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    for (ComPtr<IPattern>& d : designs) d->Destroy();
    DllReleaseFenwarp();
    query = nullptr;
    progress = nullptr;
    DllReleaseObserver();
    DllReleaseLexivar();
    EXPECT_EQ(texts->errors, 0);
  }

  TestDesignView* openView() {
    TestDesignView* view = openTestView(*frame, designs);
    drain();
    return view;
  }
  // Runs the reports on a worker thread, as a command's job does.
  void onWorker(const std::function<void()>& work) { std::thread(work).join(); }
  QString pane(int i) const { return frame->findChild<QLabel*>(QStringLiteral("pane%1").arg(i))->text(); }
  QProgressBar* bar() const { return frame->findChild<QProgressBar*>(QStringLiteral("111")); }
  QPushButton* abortButton() const { return frame->findChild<QPushButton*>(QStringLiteral("204")); }
  static void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  ComPtr<IGeneralSettings> settings;
  ComPtr<CounterTexts> texts = makeComObject<CounterTexts>();
  ComPtr<IObserver> observer;
  ComPtr<IProgress> progress;
  ComPtr<IQueryProgress> query;
  std::unique_ptr<CMainFrame> frame;
  std::vector<ComPtr<IPattern>> designs;
};

TEST_F(StatusBarTest, AWorkersProgressShowsOnTheInterfaceThreadAndIsHiddenWhenItEnds) {
  TestDesignView* view = openView();
  char abort = 0;
  onWorker([&] {
    progress->InitProgressForView(7, 1, QStringLiteral("Job"), 0, 0, static_cast<IVeyraView*>(view->itf.Get()));
    progress->UpdateProgress(7, 0, 40, QString(), &abort);
  });
  EXPECT_FALSE(frame->progressShown());  // nothing was touched from the worker
  drain();
  ASSERT_TRUE(frame->progressShown());
  EXPECT_TRUE(bar()->isVisibleTo(frame.get()));
  EXPECT_EQ(bar()->value(), 40);
  EXPECT_EQ(pane(2), QStringLiteral("40 %"));
  EXPECT_TRUE(pane(3).startsWith(QStringLiteral("[61467]")));
  EXPECT_FALSE(abortButton()->isVisibleTo(frame.get()));  // an interactive command has no abort button

  onWorker([&] { progress->EndProgress(7, 0); });
  drain();
  EXPECT_FALSE(frame->progressShown());
  EXPECT_FALSE(bar()->isVisibleTo(frame.get()));
  EXPECT_EQ(pane(2), QString());
  EXPECT_EQ(pane(3), QStringLiteral("Window 1 of 1"));
}

// The remaining time's pane is as wide as its text, the estimate's long one too, while the
// progress lasts; after it the pane has its width again.
TEST_F(StatusBarTest, TheRemainingTimeShowsWholeInItsPane) {
  texts->progressTexts = true;
  TestDesignView* view = openView();
  QLabel* remaining = frame->findChild<QLabel*>(QStringLiteral("pane3"));
  const int before = remaining->width();
  char abort = 0;
  for (int value : {0, 1, 40}) {
    onWorker([&] {
      if (value == 0)
        progress->InitProgressForView(7, 1, QStringLiteral("Job"), 0, 0, static_cast<IVeyraView*>(view->itf.Get()));
      progress->UpdateProgress(7, 0, value, QString(), &abort);
    });
    drain();
    ASSERT_TRUE(frame->progressShown());
    EXPECT_TRUE(pane(3).startsWith(QStringLiteral("Time remaining: "))) << pane(3).toStdString();
    EXPECT_GE(remaining->contentsRect().width(), remaining->fontMetrics().horizontalAdvance(pane(3)))
        << value << ": " << pane(3).toStdString();
  }
  onWorker([&] { progress->EndProgress(7, 0); });
  drain();
  EXPECT_EQ(remaining->width(), before);
}

TEST_F(StatusBarTest, ABackgroundJobHasTheAbortButtonAndTheTaskAnimation) {
  TestDesignView* view = openView();
  char abort = 0;
  onWorker([&] {
    progress->InitProgressForView(9, 1, QStringLiteral("Job"), 1, 0, static_cast<IVeyraView*>(view->itf.Get()));
    progress->UpdateProgress(9, 0, 10, QString(), &abort);
  });
  drain();
  ASSERT_TRUE(frame->progressShown());
  EXPECT_TRUE(abortButton()->isVisibleTo(frame.get()));
  EXPECT_LT(bar()->width(), bar()->parentWidget()->width() - 100);  // room for the button
  auto* task = frame->findChild<PaneAnimation*>(QStringLiteral("animation197"));
  ASSERT_TRUE(task);
  EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("pane0"))->toolTip(), QStringLiteral("[61464]"));

  // The abort button stops the job: its next report is told so.
  abortButton()->click();
  onWorker([&] { progress->UpdateProgress(9, 0, 20, QString(), &abort); });
  EXPECT_EQ(abort, 1);
}

// A background job that failed or was aborted stays in the task list (ended) until dismissed.
// The next job of the same design window ends as well: its bar, at 100 % and "finishing", goes
// (it stayed until some other progress came, while the ended job's entry was the view's last).
TEST_F(StatusBarTest, AJobsProgressEndsWithTheJobWhileAnEarlierFailedJobOfItsViewIsListed) {
  TestDesignView* view = openView();
  IVeyraView* itf = static_cast<IVeyraView*>(view->itf.Get());
  char abort = 0;
  for (const bool aborted : {false, true}) {
    onWorker([&] {
      progress->InitProgressForView(20, 1, QStringLiteral("Print job"), 1, 0, itf);
      progress->UpdateProgress(20, 0, 30, QString(), &abort);
    });
    drain();
    if (aborted) {
      abortButton()->click();
      drain();
    }
    onWorker([&] { progress->EndProgress(20, 1); });  // failed, or ended by the abort
    drain();
    EXPECT_FALSE(frame->progressShown()) << aborted;

    onWorker([&] {
      progress->InitProgressForView(21, 1, QStringLiteral("Print job"), 1, 0, itf);
      progress->UpdateProgress(21, 0, 100, QString(), &abort);
    });
    drain();
    ASSERT_TRUE(frame->progressShown()) << aborted;
    EXPECT_EQ(pane(2), QStringLiteral("100 %"));
    onWorker([&] { progress->EndProgress(21, 0); });
    drain();
    EXPECT_FALSE(frame->progressShown()) << aborted;
    EXPECT_FALSE(bar()->isVisibleTo(frame.get())) << aborted;
    EXPECT_FALSE(abortButton()->isVisibleTo(frame.get())) << aborted;
    EXPECT_EQ(pane(2), QString()) << aborted;
    unsigned int listed = 0;
    ASSERT_EQ(query->GetNrOfProgresses(&listed), S_OK);
    ASSERT_EQ(listed, 1u);  // the failed job, until it is dismissed
    ASSERT_EQ(query->AbortProgress(0), S_OK);
    drain();
  }
}

TEST_F(StatusBarTest, TheSlowestSubThreadShowsWhenTheProgressAsksForIt) {
  TestDesignView* view = openView();
  for (const auto& [slowest, shown] : {std::pair{char(1), 30}, std::pair{char(0), 70}}) {
    char abort = 0;
    onWorker([&, slowest = slowest] {  // a copy: clang before 16 does not capture bindings
      progress->InitProgressForView(11, 2, QStringLiteral("Job"), 0, slowest,
                                    static_cast<IVeyraView*>(view->itf.Get()));
      progress->UpdateProgress(11, 0, 70, QString(), &abort);
      progress->UpdateProgress(11, 1, 30, QString(), &abort);
    });
    drain();
    EXPECT_EQ(bar()->value(), shown) << "slowest " << int(slowest);
    onWorker([&] { progress->EndProgress(11, 0); });
    drain();
  }
}

TEST_F(StatusBarTest, IndicatorsAndTheirTooltips) {
  auto* model = frame->findChild<QLabel*>(QStringLiteral("pane4"));
  auto* lock = frame->findChild<QLabel*>(QStringLiteral("pane5"));
  EXPECT_EQ(model->toolTip(), QStringLiteral("[61488]"));
  EXPECT_EQ(lock->toolTip(), QStringLiteral("[61489]"));
  struct Case {
    std::function<void()> set;
    QLabel* pane;
    const char* content;
    const char* tip;
  };
  const Case cases[] = {
      {[&] { frame->SetLockIndicator(true); }, lock, "PATTERNLOCKED", "[61494]"},
      {[&] { frame->SetLockIndicator(false); }, lock, "PATTERNUNLOCKED", "[61495]"},
      {[&] { frame->SetModelIndicator(true); }, model, "FULLMODEL", "[61492]"},
      {[&] { frame->SetModelIndicator(false); }, model, "PARTMODEL", "[61493]"},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(c.pane->property("content").toString(), QLatin1String(c.content));
    EXPECT_EQ(c.pane->toolTip(), QLatin1String(c.tip)) << c.content;
    EXPECT_FALSE(c.pane->pixmap().isNull());
  }
  // The busy animation takes pane 4; the model does not show over it.
  frame->SetBusyAnimation(true);
  EXPECT_TRUE(model->findChild<PaneAnimation*>(QStringLiteral("animation219")));
  frame->SetModelIndicator(true);
  EXPECT_EQ(model->property("content").toString(), QString());
  frame->SetBusyAnimation(false);
  EXPECT_FALSE(model->findChild<PaneAnimation*>());
}

TEST_F(StatusBarTest, TheDocumentCounterFollowsTheActiveWindow) {
  openView();
  openView();
  EXPECT_EQ(pane(3), QStringLiteral("Window 2 of 2"));
  frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().front());
  drain();
  EXPECT_EQ(pane(3), QStringLiteral("Window 1 of 2"));
  for (QMdiSubWindow* w : frame->mdiArea()->subWindowList()) delete w;
  drain();
  EXPECT_EQ(pane(3), QString());
}

// The design window shown is the project the user works on: a published time registration
// hears its design's project each time the window becomes the shown one.
TEST_F(StatusBarTest, TheShownDesignWindowsProjectIsReportedToTheTimeRegistration) {
  const auto registration = makeComObject<veyra::test::CFakeTimeReg>();
  DllSetTimeReg(registration.Get());
  const auto unpublish = qScopeGuard([] { DllReleaseTimeReg(); });
  TestDesignView* first = openView();
  ComPtr<IRawData> raw;
  ASSERT_EQ(first->pattern()->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  const GUID one = GUID::parse("{11111111-2222-3333-4444-555555555555}");
  ASSERT_EQ(raw->SetProjectIdentification(one), S_OK);
  openView();
  registration->reported.clear();
  frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().front());
  drain();
  ASSERT_FALSE(registration->reported.empty());
  EXPECT_EQ(registration->reported.back(), one);
}

TEST_F(StatusBarTest, TheIdleTextStandsInForEmptyStatusTipsWhileASelectionToolIsActive) {
  QStatusBar* bar = frame->statusBar();
  const auto tip = [&](const QString& text) {
    QStatusTipEvent e(text);
    QCoreApplication::sendEvent(frame.get(), &e);
  };
  frame->EnableSelectionOptionsForTool(true);
  EXPECT_EQ(bar->currentMessage(), QStringLiteral("[57349]"));
  tip(QStringLiteral("An entry's text"));
  EXPECT_EQ(bar->currentMessage(), QStringLiteral("An entry's text"));
  tip(QString());  // the menu closed
  EXPECT_EQ(bar->currentMessage(), QStringLiteral("[57349]"));
  frame->OnSetStatusText(QStringLiteral("sent"), true);
  EXPECT_EQ(bar->currentMessage(), QStringLiteral("[57349]"));
  frame->OnSetStatusText(QStringLiteral("sent"));
  EXPECT_EQ(bar->currentMessage(), QStringLiteral("sent"));
  frame->EnableSelectionOptionsForTool(false);
  tip(QString());
  EXPECT_EQ(bar->currentMessage(), QString());
}

TEST_F(StatusBarTest, TheWindowListActivatesAndClosesDesignWindows) {
  openView();
  openView();
  const QList<QMdiSubWindow*> windows = frame->mdiArea()->subWindowList();
  windows[0]->setWindowTitle(QStringLiteral("A.ziz[*]"));
  windows[0]->setWindowModified(true);
  WindowsDialog dialog(frame->mdiArea(), frame.get());
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("windows"));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("A.ziz*"));
  EXPECT_EQ(list->currentRow(), 1);  // the active one
  list->setCurrentRow(0);
  dialog.findChild<QPushButton*>(QStringLiteral("activate"))->click();
  EXPECT_EQ(frame->mdiArea()->currentSubWindow(), windows[0]);
  list->setCurrentRow(1);
  dialog.findChild<QPushButton*>(QStringLiteral("closeWindow"))->click();
  drain();
  EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(list->count(), 1);
}

// Pane 0 is clicked: the task list shows every progress the manager follows and reads them
// again while they change; it is made once.
TEST_F(StatusBarTest, AClickOnPaneZeroShowsTheTaskListWithTheRunningCommands) {
  TestDesignView* view = openView();
  onWorker([&] {
    progress->InitProgressForView(501, 1, QStringLiteral("&Rasterise"), 1, 0,
                                  static_cast<IVeyraView*>(view->itf.Get()));
  });
  onWorker([&] {
    char abort = 0;
    progress->UpdateProgress(501, 0, 40, QString(), &abort);
  });
  drain();
  auto* pane = frame->findChild<QLabel*>(QStringLiteral("pane0"));
  ASSERT_TRUE(pane);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pane->width() > 0; }));
  QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(2, 2));
  auto* tasks = frame->findChild<QDialog*>(QStringLiteral("21021"));
  ASSERT_TRUE(tasks);
  EXPECT_TRUE(tasks->isVisible());
  auto* list = tasks->findChild<QTreeWidget*>(QStringLiteral("taskList"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Rasterise"));
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("running"));
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("background job"));
  EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("40 %"));
  onWorker([&] {
    char abort = 0;
    progress->UpdateProgress(501, 0, 75, QString(), &abort);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItem(0)->text(3) == QStringLiteral("75 %"); }));
  tasks->hide();
  QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(frame->findChildren<QDialog*>(QStringLiteral("21021")).size(), 1);
  EXPECT_TRUE(tasks->isVisible());
  // The animation takes the pane less a pixel at each edge, also after the bar laid it out.
  auto* animation = pane->findChild<QWidget*>(QStringLiteral("animation197"));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->geometry(), pane->rect().adjusted(1, 1, -1, -1));
  onWorker([&] { progress->EndProgress(501, 0); });
  drain();
}

// The observer alone: updates coalesce while one waits, and one queued before a progress
// ended is dropped.
TEST(ProgressObserverTest, QueuesCopiesCoalescesUpdatesAndDropsStaleOnes) {
  QObject receiver;
  std::vector<std::pair<_EObserverEvent, int>> got;
  auto obs = makeComObject<ProgressObserver>(&receiver, [&](_EObserverEvent e, int i) { got.emplace_back(e, i); });
  int index = 0;
  const auto tell = [&](_EObserverEvent e, int i) {
    index = i;
    obs->InformedAction(0, e, reinterpret_cast<unsigned char*>(&index), sizeof index);
  };
  std::thread([&] {
    for (int i = 0; i < 1000; ++i) tell(ObserverEvent_ProgressUpdated, 0);
    tell(ObserverEvent_ProgressUpdated, 1);
  }).join();
  EXPECT_TRUE(got.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(got, (std::vector<std::pair<_EObserverEvent, int>>{{ObserverEvent_ProgressUpdated, 0},
                                                               {ObserverEvent_ProgressUpdated, 1}}));
  got.clear();
  tell(ObserverEvent_ProgressUpdated, 0);
  tell(ObserverEvent_ProgressPreTerminated, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(got, (std::vector<std::pair<_EObserverEvent, int>>{{ObserverEvent_ProgressPreTerminated, 0}}));
  got.clear();
  tell(ObserverEvent_ProgressUpdated, 0);
  obs->detach();
  QCoreApplication::processEvents();
  EXPECT_TRUE(got.empty());
  // Short data and other events are not taken as progress.
  tell(ObserverEvent_ProgressNrOfThreadsChanged, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(got.empty());
}

// A command that runs on the user-interface thread (a printer calibration's print, the data
// check) holds the mouse back while its display draws, but not from the task mark: a click on
// it opens the task list, which lists the job by its name.
TEST_F(StatusBarTest, TheTaskMarkOpensTheTaskListDuringACommandOnThisThread) {
  TestDesignView* view = openView();
  onWorker([&] {
    char abort = 0;
    progress->InitProgressForView(30, 1, QStringLiteral("Printer calibration"), 1, 0,
                                  static_cast<IVeyraView*>(view->itf.Get()));
    progress->UpdateProgress(30, 0, 10, QString(), &abort);
  });
  drain();
  auto* mark = frame->findChild<QLabel*>(QStringLiteral("pane0"));
  ASSERT_TRUE(frame->findChild<PaneAnimation*>(QStringLiteral("animation197")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark->width() > 0; }));
  widgets::ViewProgress command;  // its own entry needs a command manager; its input watch does not
  command.Begin(nullptr);
  QTimer::singleShot(0, mark, [mark] { QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(2, 2)); });
  command.Update(20);
  auto* tasks = frame->findChild<QDialog*>(QStringLiteral("21021"));
  ASSERT_TRUE(tasks && tasks->isVisible());
  auto* list = tasks->findChild<QTreeWidget*>(QStringLiteral("taskList"));
  ASSERT_TRUE(list && list->topLevelItemCount() >= 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Printer calibration"));
  // The task list takes the mouse during the command as well: its Close button hides it.
  auto* close = tasks->findChild<QPushButton*>();
  ASSERT_TRUE(close);
  QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
  command.Update(30);
  EXPECT_FALSE(tasks->isVisible());
  command.End();
  onWorker([&] { progress->EndProgress(30, 0); });
  drain();
}

// While a modal window blocks the frame no click reaches the task mark: it stands still and
// grey, and turns again once the window has gone.
TEST_F(StatusBarTest, TheTaskMarkStandsStillWhileAModalWindowBlocksTheFrame) {
  TestDesignView* view = openView();
  onWorker([&] {
    char abort = 0;
    progress->InitProgressForView(31, 1, QStringLiteral("Job"), 1, 0, static_cast<IVeyraView*>(view->itf.Get()));
    progress->UpdateProgress(31, 0, 10, QString(), &abort);
  });
  drain();
  auto* task = frame->findChild<PaneAnimation*>(QStringLiteral("animation197"));
  ASSERT_TRUE(task);
  const auto turns = [task] {
    const QImage before = task->grab().toImage();
    QTest::qWait(300);
    return task->grab().toImage() != before;
  };
  EXPECT_TRUE(turns());
  QDialog modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  drain();
  const QImage still = task->grab().toImage();
  EXPECT_FALSE(turns());
  modal.hide();
  drain();
  EXPECT_TRUE(turns());
  EXPECT_NE(task->grab().toImage(), still);
  onWorker([&] { progress->EndProgress(31, 0); });
  drain();
}

}  // namespace
}  // namespace veyra::shell::test
