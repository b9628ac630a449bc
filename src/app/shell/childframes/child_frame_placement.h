#pragma once
// Where a child frame's bars go and how their placement is stored in the settings: the
// colour-information bar as 0 docked right, 1 docked left, 2 floating; the
// vector-information bar as 0 right, 1 left, 2 top, 3 bottom, 4 floating.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace veyra::app {

struct BarPlacement {
  Qt::DockWidgetArea area = Qt::RightDockWidgetArea;
  bool floating = false;
};

BarPlacement colorInfoPlacement(int style);
int colorInfoStyle(const BarPlacement& placement);
// Kind 1 (vector information) follows its stored style; other kinds the caller's place.
BarPlacement vectorInfoPlacement(int style, Qt::DockWidgetArea callerPlace);
int vectorInfoStyle(const BarPlacement& placement);
// A stored floating position is kept per coordinate while it lies on the desktop (x from
// its left minus 80 to its right minus 80, y from its top to its bottom minus 80); an
// outlying coordinate becomes half the first monitor's width or height.
QPoint correctedFloatPosition(QPoint stored, const QRect& desktop, const QRect& firstMonitor);

// A new design window's place in the main frame's work area (its client, in its own
// coordinates): the whole client, less 30 pixels of height when higher than that; on a
// dual-head workstation with the frame maximised and the client wider than the design
// monitor (x, y, width, height in `monitor`), the part beside a monitor at x 0, else the
// monitor's width; with the frame minimised 500 x 400 at the top left.
struct FramePlacement {
  bool maximized = false, minimized = false, dualHead = false;
  QRect monitor;
};
QRect newChildGeometry(QSize client, const FramePlacement& frame);

}  // namespace veyra::app
