// The main window's size and place: as it was closed, else (a first start) most of one monitor.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

#include "app/shell/frame/main_frame.h"
#include "workspace_layout.h"

namespace veyra::shell {
namespace {

// The work area of the monitor that holds most of r, none when no monitor holds any of it.
QRect monitorHolding(const QRect& r) {
  QRect best;
  qint64 most = 0;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect common = s->availableGeometry().intersected(r);
    const qint64 area = qint64(common.width()) * common.height();
    if (area > most) {
      most = area;
      best = s->availableGeometry();
    }
  }
  return best;
}

// r moved (and cut when larger) into area.
QRect inside(QRect r, const QRect& area) {
  r.setSize(r.size().boundedTo(area.size()));
  r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
  return r;
}

}  // namespace

// A frame given no size reopens as it was closed: maximised, or at its size and place, on the
// monitor that holds most of it (one that is gone: on the first monitor). A first start takes
// 90 % of the first monitor's work area, at its top left; a screen wider than twice its height
// is two monitors side by side, as the settings count them. The client area is kept, not the
// frame's: without a window manager the toolkit's own restore moved a window at the top of
// the screen down by a title bar it does not have.
void CMainFrame::placeFrame() {
  if (testAttribute(Qt::WA_Resized)) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect monitor = screen->availableGeometry();
  if (monitor.width() > 2 * monitor.height()) monitor.setWidth(monitor.width() / 2);
  if (const std::optional<FramePlacement> stored = loadFramePlacement()) {
    const QRect holding = monitorHolding(stored->normal);
    setGeometry(inside(stored->normal, holding.isValid() ? holding : monitor));
    if (stored->maximised) setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  const QSize size = monitor.size() * 0.9;
  resize(size);
  move(monitor.topLeft());
}

void CMainFrame::keepFramePlacement() { saveFramePlacement({normalGeometry(), isMaximized()}); }

}  // namespace veyra::shell
