#include "window_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace veyra::shell {
namespace {

QList<QMdiSubWindow*> arranged(QMdiArea* area) {
  QList<QMdiSubWindow*> list;
  for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) {
      w->showNormal();
      list << w;
    }
  return list;
}

void tile(QMdiArea* area, bool rows) {
  const QList<QMdiSubWindow*> list = arranged(area);
  if (list.isEmpty()) return;
  const QRect r = area->viewport()->rect();
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    if (rows) {
      const int top = r.height() * i / n, bottom = r.height() * (i + 1) / n;
      list[i]->setGeometry(0, top, r.width(), bottom - top);
    } else {
      const int left = r.width() * i / n, right = r.width() * (i + 1) / n;
      list[i]->setGeometry(left, 0, right - left, r.height());
    }
  }
}

// The toolkit's own cascade gives every window its size hint, which shrinks a single design
// window to a corner of the area.
void cascadeAll(QMdiArea* area) {
  QMdiSubWindow* active = area->activeSubWindow();
  const QList<QMdiSubWindow*> list = arranged(area);
  if (list.isEmpty()) return;
  const QRect r = area->viewport()->rect();
  const int step = list.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, list.first());
  const int n = static_cast<int>(list.size());
  // Each window keeps at least half the area; past that the steps start over at the top left.
  const int fitting = std::max(1, std::min(n, std::min(r.width(), r.height()) / 2 / std::max(1, step) + 1));
  const QSize size(std::max(1, r.width() - (fitting - 1) * step), std::max(1, r.height() - (fitting - 1) * step));
  for (int i = 0; i < n; ++i) {
    list[i]->setGeometry(QRect(QPoint((i % fitting) * step, (i % fitting) * step), size));
    list[i]->raise();
  }
  area->setActiveSubWindow(active && list.contains(active) ? active : list.last());
}

}  // namespace

void tileInRows(QMdiArea* area) { tile(area, true); }
void tileInColumns(QMdiArea* area) { tile(area, false); }
void cascade(QMdiArea* area) { cascadeAll(area); }

}  // namespace veyra::shell
