// The frame's life: construction, the creation steps in their order, the road of commands
// and the frame messages, teardown.
#include "main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "activity_watch.h"
#include "app/shell/frame/commands/key_routing.h"
#include "app/shell/frame/print/print_entries.h"
#include "app/shell/frame/status/progress_observer.h"
#include "app/shell/frame/status/status_panes.h"
#include "app/shell/frame/toolbars/toolbar_customizer.h"
#include "app/shell/frame/workspace/close_query.h"
#include "design_view.h"
#include "escape_watch.h"
#include "frame_dialogs.h"
#include "frame_ids.h"
#include "frame_messages.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/progress.h"
#include "platform/log_hook.h"

namespace veyra::shell {

bool isFrameMessage(const QEvent* event) {
  switch (int(event->type()) - int(QEvent::User)) {
    case msg::StartCommand:
    case msg::ShowColorInfoForView:
    case msg::ShowColorInfo:
    case msg::PrintPreviewColorInfoOn:
    case msg::PrintPreviewColorInfoOff:
    case msg::PrintPreviewColorInfo: return dynamic_cast<const FrameMessageEvent*>(event) != nullptr;
    default:
      return isStatusMessage(int(event->type()) - int(QEvent::User)) && dynamic_cast<const FrameMessageEvent*>(event);
  }
}

CMainFrame::CMainFrame(Options options)
    : modules_(options.modules),
      cmdMgr_(options.commands),
      servicesGiven_(options.modules || options.commands),
      table_(this, [this](int id) { router_.execute(id); }),
      router_([this] {
        std::vector<CommandTarget*> stops;
        if (CVeyraView* view = GetActiveVeyraView()) {
          stops.push_back(dynamic_cast<CommandTarget*>(view));
          stops.push_back(view->documentTarget());
        }
        if (QMdiSubWindow* child = mdi_ ? mdi_->currentSubWindow() : nullptr)
          stops.push_back(dynamic_cast<CommandTarget*>(child));
        stops.push_back(this);
        stops.push_back(app_);
        return stops;
      }),
      repeat_(options.clock ? std::move(options.clock) : steadyMilliseconds()),
      print_(std::make_unique<PrintEntries>(this, std::move(options.printers))) {
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  setAcceptDrops(true);
  new EscapeWatch(this);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
    updateCommandStates();
    ShowActiveDocumentStatus();
  });
  // Once more when the window is in the area's list, or gone from it.
  connect(
      mdi_, &QMdiArea::subWindowActivated, this,
      [this] {
        updateCommandStates();
        ShowActiveDocumentStatus();
      },
      Qt::QueuedConnection);
}

// Qt deletes the bars, panes and child frames with the window; the module manager and the
// command manager are let go first, before the windows they may still know.
CMainFrame::~CMainFrame() {
  // An open customisation ends while the bars and the frame's members are still there.
  delete customize_.data();
  // The area's windows are hidden as Qt takes the frame down, after the command table is gone.
  if (mdi_) mdi_->disconnect(this);
  // A zoom box that has the focus ends its editing as Qt takes the window down: not into a
  // frame that is already gone.
  for (QComboBox* box : comboButtons(cmd::ZoomCombo))
    if (QLineEdit* edit = box->lineEdit()) edit->disconnect(this);
  disconnectProgress();
  print_.reset();  // the print dialog's window goes before the frame it was made over
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    SaveUserImages();
    ResetToolbarStateOnLanguageChange();
  });
  withdrawTrash(this);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { releaseColourViewManager(); });
  deferred_.clear();
  cmdMgr_ = nullptr;
  modules_ = nullptr;
}

bool CMainFrame::create() {
  placeFrame();
  try {
    createColourViewManager();
    applyReInitRequest();
    loadUserImages();
    if (!InitMenuBar()) VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed InitMenuBar() !"));
    InitAccelerators();
    if (!SetBasicCommands(nullptr, -1))
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed SetBasicCommands() !"));
    if (!InitToolBar()) VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed InitToolBar() !"));
    if (!InitUserToolBar(false)) VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed InitUserToolBar() !"));
    if (!InitStatusBar()) VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed InitStatusBar() !"));
    applyDisplayFont();
    connectProgress();
    dockBars();
    InitUserToolbars();
    loadCommandImageMap();
    restoreWorkspaceState();
    CreateCursorDialog();
    new KeyPreTranslation(this);
    new ActivityWatch(this);
    // Alt held, a button is dragged to another place or bar, or off every bar.
    new ToolbarCustomizer(this, ToolbarCustomizer::Mode::AltDrag);
    setHelpContext(this, kFrameHelpContext);
    setHelpContext(statusBar(), kStatusBarHelpContext);
    updateCommandStates();
    return true;
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    return false;
  }
}

CVeyraView* CMainFrame::GetActiveVeyraView() const { return designViewOf(mdi_ ? mdi_->currentSubWindow() : nullptr); }

CVeyraView* CMainFrame::designViewOf(QMdiSubWindow* child) {
  if (!child || !child->widget()) return nullptr;
  // A design window holds its view inside its child frame.
  if (auto* view = dynamic_cast<CVeyraView*>(child->widget())) return view;
  for (QWidget* w : child->widget()->findChildren<QWidget*>())
    if (auto* view = dynamic_cast<CVeyraView*>(w)) return view;
  return nullptr;
}

QToolBar* CMainFrame::toolBar(int id) const {
  return findChild<QToolBar*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CMainFrame::updateCommandStates() { router_.update(table_); }

bool CMainFrame::childFrameOpen() const { return mdi_ && !mdi_->subWindowList().isEmpty(); }

// While a start is inside the command manager, the frame messages that start commands wait
// and run, one by one, after it returned: a start never nests in another.
bool CMainFrame::event(QEvent* e) {
  if (showIdleForEmptyTip(e)) return true;
  // The desktop's colours changed: the plug-in buttons' images are made again for them.
  if (e->type() == QEvent::PaletteChange && toolbarsCreated_) InitUserToolBar(true);
  if (!isFrameMessage(e)) return QMainWindow::event(e);
  const auto& m = static_cast<const FrameMessageEvent&>(*e);
  if (m.message == msg::MoveMinimizedFrames)
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnMoveMinimizedFrames(int(m.wParam), int(m.lParam)); });
  else if (isStatusMessage(m.message))
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { handleStatusMessage(m.message, m.wParam); });
  else if (startDepth_ > 0)
    deferred_.emplace_back(m.clone());
  else
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { handleFrameMessage(m); });
  return true;
}

// Every window that asks is asked once; a Cancel in one ends the whole close. Only when all
// agreed do they close, without asking again.
void CMainFrame::closeEvent(QCloseEvent* e) {
  if (mdi_) {
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* w : windows)
      if (auto* q = dynamic_cast<CloseQuery*>(w); q && !q->queryClose()) return e->ignore();
    for (QMdiSubWindow* w : windows) {
      if (auto* q = dynamic_cast<CloseQuery*>(w)) q->closeAgreed();
      w->close();
    }
    if (!mdi_->subWindowList().isEmpty()) return e->ignore();
  }
  // The list of new plug-ins, a window of its own: open, it would keep the program running.
  if (newPlugIns_) newPlugIns_->close();
  if (customize_) customize_->close();
  // Every other window without a parent goes with the frame: one left open would keep the
  // program running without its main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && !w->parentWidget() && w->isVisible()) w->close();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    keepFramePlacement();
    saveToolbarStates();
  });
  QMainWindow::closeEvent(e);
}

void CMainFrame::releaseDeferred() {
  for (auto& m : deferred_) QCoreApplication::postEvent(this, m.release());
  deferred_.clear();
}

}  // namespace veyra::shell
