#include "ui/widgets/view_progress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStatusBar>
#include <QVariant>
#include <QWindow>
#include <exception>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/info_aside.h"

namespace veyra::widgets {

namespace {
// The box that tells a refusal, while it is shown: one for the program, whichever work refused.
QPointer<QWidget> g_busyBox;

// The box's own window (which has its input first) or a widget of it.
bool inBusyBox(QObject* target) {
  if (!g_busyBox) return false;
  if (target->isWidgetType()) return static_cast<QWidget*>(target)->window() == g_busyBox;
  return target == g_busyBox->windowHandle();
}
}  // namespace

// While the display draws, the user's input reaches only the buttons of a status bar (the
// progress display's abort) and the box that tells a refusal; Escape and Break ask to stop.
// The view's command runs on, so nothing else may start meanwhile: a window's close box (the
// main window's would end the program under the work) and a drop are refused, to be told once
// the display has drawn. A second start's hand-over waits in its socket from Begin to End
// (LocalChannelHold).
class ViewProgress::KeyWatch : public QObject {
 public:
  KeyWatch(bool* abort, bool* refused) : abort_(abort), refused_(refused) {}
  bool eventFilter(QObject* target, QEvent* e) override {
    if (inBusyBox(target)) return false;
    switch (e->type()) {
      case QEvent::Close:
        if (!e->spontaneous() || !target->isWidgetType() || !static_cast<QWidget*>(target)->isWindow()) return false;
        e->ignore();
        *refused_ = true;
        return true;
      case QEvent::Drop:
        static_cast<QDropEvent*>(e)->setDropAction(Qt::IgnoreAction);
        e->ignore();
        *refused_ = true;
        return true;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Pause) *abort_ = true;
        return true;
      }
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::MouseButtonDblClick:
      case QEvent::ContextMenu: return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: return !isStatusButton(target) && !takesMouse(target);
      default: return false;
    }
  }

 private:
  static bool takesMouse(QObject* target) {
    for (QObject* o = target; o; o = o->parent())
      if (o->property(kTakesMouseDuringProgress).toBool()) return true;
    return false;
  }
  static bool isStatusButton(QObject* target) {
    auto* button = qobject_cast<QAbstractButton*>(target);
    for (QWidget* w = button; w; w = w->parentWidget())
      if (qobject_cast<QStatusBar*>(w)) return true;
    return false;
  }
  bool* abort_;
  bool* refused_;
};

ViewProgress::ViewProgress() : keys_(new KeyWatch(&keyAbort_, &refused_)) {}

ViewProgress::~ViewProgress() {
  End();
  delete keys_;
}

namespace {

constexpr int kInfoBusy = 69;  // the work must end first

// Tells that a close or a drop waits for the work, in a box that holds neither the work nor
// its events (a modal box's loop would stop the work until answered, though it says that the
// work goes on); a refusal while it is up raises it again.
void tellBusy() {
  if (g_busyBox) {
    g_busyBox->raise();
    g_busyBox->activateWindow();
    return;
  }
  g_busyBox = textmanager::showInfoAside(kInfoBusy);
}

// kNoCmdID without a command manager; the manager's first id is 0.
unsigned int newCommandId() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(&modules);
  ComPtr<IAdminCmdMgr> commands;
  if (modules) modules->GetCommandMgr(&commands);
  unsigned int id = kNoCmdID;
  if (!commands || FAILED(commands->GetNewCmdID(&id))) id = kNoCmdID;
  return id;
}

}  // namespace

unsigned int ViewProgress::Begin(IVeyraView* view, const QString& name) {
  End();
  channels_ = std::make_unique<LocalChannelHold>();
  keyAbort_ = managerStopSeen_ = false;  // only requests from now on count
  id_ = newCommandId();
  if (id_ == kNoCmdID) return kNoCmdID;
  if (!progress_) DllGetFenwarp(progress_.ReleaseAndGetAddressOf());
  if (!progress_) return id_;
  VEYRA_CHECK(progress_->InitProgressForView(id_, 1, name, 0, 1, view), progress_.Get());
  running_ = true;
  return id_;
}

void ViewProgress::SetFrame(unsigned int start, unsigned int end) {
  if (running_) VEYRA_CHECK(progress_->SetProgressFrame(id_, 0, start, end), progress_.Get());
}

bool ViewProgress::Update(unsigned int percent) {
  char abort = 0;
  if (running_) VEYRA_CHECK(progress_->UpdateProgress(id_, 0, percent, QString(), &abort), progress_.Get());
  handleEvents();
  // The manager's stop request stays once made: it asks once, a key press each time.
  const bool stop = (abort && !managerStopSeen_) || keyAbort_;
  managerStopSeen_ = managerStopSeen_ || abort;
  keyAbort_ = false;
  return stop;
}

void ViewProgress::handleEvents() {
  if (!qApp) return;
  qApp->installEventFilter(keys_);
  QApplication::processEvents();
  qApp->removeEventFilter(keys_);
  if (refused_) {
    refused_ = false;
    tellBusy();
  }
}

void ViewProgress::End() {
  // A close or a drop that came while the last step ran without events is refused as well: it
  // would otherwise reach the program once the work's caller handles events again (a close of
  // the main window ending the program before the work's result is shown).
  if (channels_ && !std::uncaught_exceptions()) handleEvents();
  channels_.reset();
  if (!running_) return;
  running_ = false;
  progress_->EndProgress(id_, 0);  // a failure leaves nothing to end
}

}  // namespace veyra::widgets
