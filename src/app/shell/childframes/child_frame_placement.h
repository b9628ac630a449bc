#pragma once
// Where a child frame's bars go and how their placement is stored in the settings: the
// colour-information bar as 0 docked right, 1 docked left, 2 floating; the
// vector-information bar as 0 right, 1 left, 2 top, 3 bottom, 4 floating.
#include <QPoint>
#include <QRect>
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

}  // namespace veyra::app
