#include "window_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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

}  // namespace

void tileInRows(QMdiArea* area) { tile(area, true); }
void tileInColumns(QMdiArea* area) { tile(area, false); }

}  // namespace veyra::shell
