// The command progress in the status bar: pane 1 the progress control (with the abort
// button for a background job), pane 2 the percentage, pane 3 the time remaining; the task
// animation in pane 0. The progress manager's events reach these on the user-interface
// thread through the frame's progress observer.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_settings.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/status/task_list.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/veyra_view.h"
#include "pane_animation.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "progress_observer.h"
#include "progress_state.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"
#include "status_panes.h"

namespace veyra::shell {

// A progress that is gone answers as ended.
ProgressState readProgress(IQueryProgress* query, int index) {
  // The defaults stand for an ended progress, so the early return has nothing more to set. A
  // negative index is caught before the call, where the cast to unsigned would turn it into a huge
  // one.
  ProgressState s;
  unsigned int threads = 0;
  unsigned int* values = nullptr;
  char running = 0, slowest = 0;
  if (index < 0 ||
      FAILED(query->GetProgressStatus(unsigned(index), &threads, &values, &s.remaining, &s.name, &running, &slowest)))
    return s;
  s.running = running != 0;
  // The slowest sub-thread when the progress asks for it, else the furthest.
  s.value = slowest ? 100 : 0;
  // Starting from 100 for the minimum and 0 for the maximum lets the first sub-thread's value
  // through: 30 and 70 give 30 when the slowest counts and 70 otherwise.
  for (unsigned int i = 0; i < threads && values; ++i)
    s.value = slowest ? std::min<int>(s.value, int(values[i])) : std::max<int>(s.value, int(values[i]));
  CoTaskMemFree(values);
  s.value = std::clamp(s.value, 0, 100);
  return s;
}

void CMainFrame::connectProgress() {
  ComPtr<IProgress> progress;
  DllGetFenwarp(progress.ReleaseAndGetAddressOf());
  if (!progress) return;
  if (FAILED(queryInterface(progress.Get(), progressQuery_.ReleaseAndGetAddressOf())) ||
      FAILED(queryInterface(progress.Get(), progressSource_.ReleaseAndGetAddressOf())))
    return;
  // The observer and its lambda hold bare pointers to the frame, so disconnectProgress() has to
  // run before the frame goes.
  progressObserver_ = makeComObject<ProgressObserver>(this, [this](_EObserverEvent e, int index) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onProgressEvent(e, index); });
  });
  if (FAILED(progressSource_->AddObserver(progressObserver_.Get()))) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: The main frame cannot observe the progress manager !"));
    // A set progressObserver_ means a registered one: clearing it here makes disconnectProgress()
    // return at once.
    progressObserver_->detach();
    progressObserver_ = nullptr;
  }
}

void CMainFrame::disconnectProgress() {
  if (!progressObserver_) return;
  // Detaching comes first: an event already queued, or one that arrives while the manager is
  // removing the observer, then no longer reaches the frame.
  progressObserver_->detach();
  progressSource_->TryRemoveObserver(progressObserver_.Get());
  progressObserver_ = nullptr;
}

void CMainFrame::onProgressEvent(_EObserverEvent event, int index) {
  // The task list, while it shows, follows every change of the progresses.
  if (taskList_ && taskList_->isVisible() && event != ObserverEvent_RegistrySettingsChanged) taskList_->refresh();
  // Termination and error events take the default branch: they touch pane 0 only, as the bar is
  // taken down at the pre-termination.
  switch (event) {
    case ObserverEvent_ProgressInitialized: return OnProgressStarted(index);
    case ObserverEvent_ProgressUpdated: return OnProgressUpdate(index);
    case ObserverEvent_ProgressPreTerminated: return OnProgressEnded(index);
    case ObserverEvent_RegistrySettingsChanged: return OnRegistrySettingsChanged();
    default: return RefreshTaskAnimation();
  }
}

int CMainFrame::viewlessProgress() const {
  int index = -1;
  // A null view asks for the progress that belongs to no view; the index is reset in case a failed
  // call has written to it.
  if (progressQuery_ && FAILED(progressQuery_->GetProgressIndex(nullptr, &index))) index = -1;
  return index;
}

int CMainFrame::activeViewProgress() const {
  CVeyraView* view = GetActiveVeyraView();
  int index = -1;
  if (view && view->veyraView() && FAILED(progressQuery_->GetProgressIndex(view->veyraView(), &index))) index = -1;
  return index;
}

bool CMainFrame::backgroundProgress(int index) const {
  char job = 0;
  return index >= 0 && SUCCEEDED(progressQuery_->IsBackgroundJob(unsigned(index), &job)) && job;
}

void CMainFrame::ShowProgress(bool backgroundJob) {
  // A bar already up is taken down first; otherwise the time remaining now in pane 3 would be
  // saved as the text to restore.
  if (progressShown_) HideProgress();
  QLabel* remaining = statusPane(pane::Remaining);
  savedRemaining_ = remaining->text();
  remaining->clear();
  remaining->setFixedWidth(kRemainingPaneWidthInProgress);
  statusPane(pane::Percent)->setText(QStringLiteral("0 %"));
  abort_->setVisible(backgroundJob);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->show();
  progressShown_ = true;
  progressBackground_ = backgroundJob;
}

void CMainFrame::HideProgress() {
  abort_->hide();
  progress_->hide();
  QLabel* remaining = statusPane(pane::Remaining);
  if (progressShown_) remaining->setText(savedRemaining_);
  remaining->setFixedWidth(kRemainingPaneWidth);
  statusPane(pane::Percent)->clear();
  // Cleared before the next call, since ShowDocumentStatus() leaves pane 3 alone while
  // progressShown_ is set; the document counter is then worked out afresh over the restored text.
  progressShown_ = false;
  ShowActiveDocumentStatus();
}

void CMainFrame::showProgressValue(int value, const QString& remaining, bool backgroundJob) {
  // The abort button is decided when the bar is built, so a switch between background job and
  // foreground command rebuilds it. An update can also raise the bar by itself, for instance after
  // a change to a view whose job started earlier.
  if (progressShown_ && progressBackground_ != backgroundJob) HideProgress();
  if (!progressShown_) ShowProgress(backgroundJob);
  progress_->setValue(value);
  statusPane(pane::Percent)->setText(QStringLiteral("%1 %").arg(value));
  QLabel* pane = statusPane(pane::Remaining);
  pane->setText(textOf(text::TimeRemaining) + remaining);
  // The pane grows to its text ("Time remaining: Estimating remaining time ..." is wider than
  // the pane's width in progress), and keeps that width while the progress lasts.
  const int needed = pane->fontMetrics().horizontalAdvance(pane->text()) + 2 * pane->margin() + 8;
  // The minimum width is the fixed width last set. A pane at 150 pixels whose text needs 180 grows
  // to 180 and stays there when a later text needs 160; HideProgress() sets the normal width
  // again.
  if (needed > pane->minimumWidth()) pane->setFixedWidth(needed);
}

void CMainFrame::OnProgressStarted(int index) {
  if (!progressQuery_) return;
  // A progress without a view takes precedence: while one exists, starts of other progresses leave
  // the bar as it is, and a viewless background job shows nothing here.
  if (const int viewless = viewlessProgress(); viewless >= 0) {
    if (!backgroundProgress(viewless) && viewless == index) {
      RefreshTaskAnimation();
      ShowProgress(false);
    }
    return;
  }
  if (!GetActiveVeyraView()) return HideProgress();
  RefreshTaskAnimation();
  if (index == activeViewProgress()) ShowProgress(backgroundProgress(index));
}

void CMainFrame::OnProgressUpdate(int index) {
  if (!progressQuery_) return;
  const int viewless = viewlessProgress();
  const bool ours = (viewless >= 0 && viewless == index && !backgroundProgress(viewless)) ||
                    (GetActiveVeyraView() && index == activeViewProgress());
  if (ours) {
    const ProgressState s = readProgress(progressQuery_.Get(), index);
    // A job that has ended can still be listed, and its late update must not raise the bar again.
    if (s.running) showProgressValue(s.value, s.remaining, backgroundProgress(index));
  } else if (!GetActiveVeyraView() && viewless < 0) {
    HideProgress();
  }
}

void CMainFrame::OnProgressEnded(int index) {
  if (!progressQuery_) return;
  const int viewless = viewlessProgress();
  if (viewless >= 0 && viewless == index && !backgroundProgress(viewless)) return HideProgress();
  if (!GetActiveVeyraView()) return HideProgress();
  const int own = activeViewProgress();
  // The view's last progress may be a job that ended (failed or aborted: listed until it is
  // dismissed): it shows nothing, so the bar goes as when the view has none.
  if (index == own || own < 0 || !readProgress(progressQuery_.Get(), own).running) HideProgress();
  // The end of a viewless foreground progress, or one without an active view, has returned above
  // and stays silent. The sound marks a background job's end, or an end that leaves the active
  // view with no progress.
  if (backgroundProgress(index) || own < 0) {
    char sound = 0;
    if (const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
        settings && SUCCEEDED(settings->GetSound(&sound)) && sound)
      QApplication::beep();
  }
}

// Pane 0 follows the background jobs: running, failed, or nothing left to show.
void CMainFrame::RefreshTaskAnimation() {
  if (!progressQuery_) return;
  _EBackgroundStatus status = BackgroundStatus_Empty;
  if (FAILED(progressQuery_->GetBackgroundStatus(&status))) status = BackgroundStatus_Empty;
  // Ready alone does not tell whether a job still runs, so the list is searched until the first
  // running one; with none, the pane is emptied.
  if (status == BackgroundStatus_Ready) {
    unsigned int count = 0;
    progressQuery_->GetNrOfProgresses(&count);
    bool running = false;
    for (unsigned int i = 0; i < count && !running; ++i) running = readProgress(progressQuery_.Get(), int(i)).running;
    status = running ? BackgroundStatus_Running : BackgroundStatus_Empty;
  }
  QLabel* label = statusPane(pane::Task);
  const int wanted = status == BackgroundStatus_Failure   ? kTaskFailedAnimation
                     : status == BackgroundStatus_Running ? kTaskRunningAnimation
                                                          : 0;
  // An unchanged mark is kept, as a new one would start its ring from the first frame again.
  if (task_ && task_->animation() == wanted) return;
  delete task_;
  task_ = nullptr;
  if (wanted == 0) {
    label->setFixedWidth(0);
    label->setFrameStyle(QFrame::NoFrame);
    label->setEnabled(false);
  } else {
    label->setFixedWidth(kTaskPaneWidth);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setEnabled(true);
    task_ = new PaneAnimation(wanted, label);
  }
  label->setToolTip(paneToolTip(pane::Task, {}, task_ != nullptr));
}

// The abort button stops the active view's progress.
void CMainFrame::OnProgressAbort() {
  // The index is looked up at the click, not remembered from ShowProgress(), so the button acts on
  // the view active now; -1 means there is nothing to abort.
  if (const int index = progressQuery_ ? activeViewProgress() : -1; index >= 0)
    VEYRA_CHECK(progressQuery_->AbortProgress(unsigned(index)), progressQuery_.Get());
}

}  // namespace veyra::shell
