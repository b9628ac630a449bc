// The main window's size and place: as it was closed, else (a first start) most of one monitor.
#include <QGuiApplication>
#include <QScreen>

#include "app/shell/frame/main_frame.h"
#include "platform/log_hook.h"
#include "workspace_layout.h"

namespace veyra::shell {

// A frame given no size reopens as it was closed: maximised, or at its size and place, moved
// onto a monitor that is still there (the toolkit's restore does both). A first start takes
// 90 % of the first monitor's work area, at its top left; a screen wider than twice its height
// is two monitors side by side, as the settings count them.
void CMainFrame::placeFrame() {
  if (testAttribute(Qt::WA_Resized)) return;
  const QByteArray stored = loadFramePlacement();
  if (!stored.isEmpty() && restoreGeometry(stored)) return;
  if (!stored.isEmpty())
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The stored place of the main window cannot be used !"));
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect monitor = screen->availableGeometry();
  if (monitor.width() > 2 * monitor.height()) monitor.setWidth(monitor.width() / 2);
  const QSize size = monitor.size() * 0.9;
  resize(size);
  move(monitor.topLeft());
}

void CMainFrame::keepFramePlacement() { saveFramePlacement(saveGeometry()); }

}  // namespace veyra::shell
