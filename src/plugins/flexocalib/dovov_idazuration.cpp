/*
 * Creates the calibration window on demand, shows or hides it, and offers it key presses. The
 * window has a Qt parent as well as this owner, so it is held by a QPointer.
 */
#include "dovov_idazuration.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

#include "flexo_window.h"

namespace veyra::flexocalib {

namespace {

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
  return nullptr;
}

}  // namespace

CDovovIdazuration::CDovovIdazuration() = default;

// If the parent has already deleted the window, data() is null and the delete does nothing.
CDovovIdazuration::~CDovovIdazuration() { delete window_.data(); }

CPlintorDialog* CDovovIdazuration::window() const { return window_; }

HRESULT CDovovIdazuration::ShowWindow(int u_inShow) {
  VEYRA_COM_TRY
  if (!window_) {
    window_ = new CPlintorDialog(mainWindow());
    window_->OnInitDialog();
  }
  // Only the low byte decides: 1 shows the window, 0x100 hides it.
  if (u_inShow & 0xFF) {
    window_->show();
    window_->raise();
    window_->activateWindow();
  } else {
    window_->hide();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

long CDovovIdazuration::PreTranslateMessage(QEvent* u_pMsg) {
  if (!window_ || !u_pMsg || u_pMsg->type() != QEvent::KeyPress) return 0;
  return window_->offerKey(static_cast<QKeyEvent*>(u_pMsg)) ? 1 : 0;
}

}  // namespace veyra::flexocalib
