/*
 * Paints small pictures in code on transparent pixmaps, so no image files are loaded. Each
 * function returns a finished pixmap by value, and a Qt GUI application must exist before either
 * is called.
 */
#include "panel_pictures.h"

#include <QPainter>

namespace veyra::print {

QPixmap pagePicture(bool landscape) {
  const QSize page = landscape ? QSize(44, 32) : QSize(32, 44);
  QPixmap p(48, 48);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Centres the page: portrait gets (48 - 32) / 2 = 8 and (48 - 44) / 2 = 2, so it starts at (8,
  // 2), and landscape at (2, 8).
  const QRect r(QPoint((48 - page.width()) / 2, (48 - page.height()) / 2), page);
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(Qt::white);
  g.drawRect(r);
  QFont f = g.font();
  f.setPixelSize(18);
  f.setBold(true);
  g.setFont(f);
  g.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
  return p;
}

QPixmap profileIcon(bool own) {
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter g(&p);
  const QColor colours[] = {own ? QColor(0, 160, 200) : QColor(150, 150, 150),
                            own ? QColor(200, 0, 140) : QColor(110, 110, 110),
                            own ? QColor(240, 210, 0) : QColor(190, 190, 190)};
  for (int i = 0; i < 3; ++i) g.fillRect(3 + i * 5, 3 + i * 4, 8, 8, colours[i]);
  return p;
}

}  // namespace veyra::print
