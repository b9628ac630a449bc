/*
 * Translates between the style numbers in the settings and a dock side with a floating flag, and
 * works out where floating bars and new design windows go. The functions keep no state; the child
 * frame reads a style when it makes a bar and writes one back in DestroyWindow.
 */
#include "app/shell/childframes/child_frame_placement.h"

namespace veyra::app {
namespace {
constexpr int kKeep = 80;
}

BarPlacement colorInfoPlacement(int style) {
  BarPlacement p;
  // An unknown style such as 7 docks right and is stored back as 0.
  p.area = style == 1 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
  p.floating = style == 2;
  return p;
}

int colorInfoStyle(const BarPlacement& p) {
  if (p.floating) return 2;
  return p.area == Qt::LeftDockWidgetArea ? 1 : 0;
}

BarPlacement vectorInfoPlacement(int style, Qt::DockWidgetArea callerPlace) {
  BarPlacement p;
  switch (style) {
    case 1: p.area = Qt::LeftDockWidgetArea; break;
    case 2: p.area = Qt::TopDockWidgetArea; break;
    case 3: p.area = Qt::BottomDockWidgetArea; break;
    case 4: p.floating = true; break;
    // Also takes 0, the number written for a bar docked right.
    default: p.area = callerPlace; break;
  }
  return p;
}

int vectorInfoStyle(const BarPlacement& p) {
  if (p.floating) return 4;
  switch (p.area) {
    case Qt::LeftDockWidgetArea: return 1;
    case Qt::TopDockWidgetArea: return 2;
    case Qt::BottomDockWidgetArea: return 3;
    default: return 0;
  }
}

QPoint correctedFloatPosition(QPoint stored, const QRect& desktop, const QRect& firstMonitor) {
  QPoint p = stored;
  const int right = desktop.x() + desktop.width(), bottom = desktop.y() + desktop.height();
  // With a 1920 pixel wide desktop at 0, x is kept from -80 to 1840.
  if (p.x() < desktop.x() - kKeep || p.x() > right - kKeep) p.setX(firstMonitor.width() / 2);
  if (p.y() < desktop.y() || p.y() > bottom - kKeep) p.setY(firstMonitor.height() / 2);
  return p;
}

QRect newChildGeometry(QSize client, const FramePlacement& frame) {
  constexpr int kLess = 30;
  if (frame.minimized) return {0, 0, 500, 400};
  const int height = client.height() > kLess ? client.height() - kLess : client.height();
  // A 3840 x 1050 client with a 1920 wide monitor at 0 gives 1920, 0, 1920 x 1020.
  if (!frame.maximized || !frame.dualHead || client.width() <= frame.monitor.width())
    return {0, 0, client.width(), height};
  if (frame.monitor.x() == 0) return {frame.monitor.width(), 0, client.width() - frame.monitor.width(), height};
  return {0, 0, frame.monitor.width(), height};
}

}  // namespace veyra::app
