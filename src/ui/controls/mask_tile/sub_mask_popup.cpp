/*
 * Keeps a list of sub-mask rows and draws them in a window that grows with the list. A row's place
 * is fixed when it is added, from its index and the window's width, and fit then sets the height
 * from the row count at the place last stored. The window paints names and highlights itself,
 * while each kind picture sits on a child button whose click changes only that row.
 */
#include "sub_mask_popup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::veilstone {

CSubMaskPopup::CSubMaskPopup(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), owner_(owner) {
  setObjectName(QStringLiteral("204"));
  setWindowTitle(QStringLiteral("Sub-masks"));
  setFont(owner->font());
  // The width must stand before the first addRow, which takes the row's right edge from width();
  // fit sets the height afterwards.
  resize(kWidth, 0);
  for (int i = 0; i < 5; ++i) addRow(QStringLiteral("SubMask 1"), 1);
  fit();
}

void CSubMaskPopup::addRow(const QString& name, int kind) {
  const int i = int(rows_.size());
  SubMaskRow r;
  r.name = name;
  r.kind = kind;
  // QRect corners are inclusive, hence the - 1: at width 206 row 0 covers x 10 to 195 and y 10 to
  // 34, row 2 y 60 to 84.
  r.row = QRect(QPoint(kMargin, kMargin + kRowHeight * i),
                QPoint(width() - kMargin - 1, kMargin + kRowHeight * (i + 1) - 1));
  const int h = kRowHeight;
  r.button = QRect(QPoint(r.row.right() + 1 - 30, r.row.top() + h / 2 - 9),
                   QPoint(r.row.right() + 1 - 10 - 1, r.row.top() + h / 2 + 10 - 1));
  r.widget = new QToolButton(this);
  r.widget->setObjectName(QStringLiteral("106"));
  r.widget->setGeometry(r.button);
  r.widget->setIcon(kindPicture(kind));
  r.widget->setIconSize(QSize(20, 20));
  r.widget->show();
  // The index is captured, not a reference to the row, because push_back can move the rows in
  // memory.
  QObject::connect(r.widget, &QToolButton::clicked, r.widget, [this, i] { cycle(i); });
  rows_.push_back(r);
}

void CSubMaskPopup::appendRow(const QString& name, int kind) {
  // A full list drops the row without a sign to the caller.
  if (rowCount() >= kMaxRows) return;
  addRow(name, kind);
  fit();
  update();
}

void CSubMaskPopup::cycle(int i) {
  SubMaskRow& r = rows_[std::size_t(i)];
  r.kind = r.kind % 3 + 1;
  r.widget->setIcon(kindPicture(r.kind));
  r.widget->update();
}

// count × 25 + 25 high, at the stored place.
void CSubMaskPopup::fit() { setGeometry(QRect(place_, QSize(kWidth, rowCount() * kRowHeight + 25))); }

void CSubMaskPopup::placeAt(QPoint topLeft) {
  place_ = topLeft;
  fit();
}

QPixmap CSubMaskPopup::kindPicture(int kind) {
  QPixmap pm(20, 20);
  pm.fill(qcolor(GetSysColor(COLOR_BTNFACE)));
  QPainter p(&pm);
  p.setPen(Qt::black);
  if (kind == 1) {
    for (int d = -20; d < 20; d += 4) p.drawLine(d, 20, d + 20, 0);  // hatched
  } else if (kind == 2) {
    p.fillRect(2, 2, 16, 16, QColor(0xF0, 0xF0, 0xF0));
    p.fillRect(2, 8, 16, 4, Qt::black);  // a horizontal bar
  } else {
    p.fillRect(2, 2, 16, 16, QColor(0xF0, 0xF0, 0xF0));
    p.drawLine(10, 3, 10, 16);  // an eight-pointed star
    p.drawLine(3, 10, 16, 10);
    p.drawLine(5, 5, 15, 15);
    p.drawLine(5, 15, 15, 5);
  }
  return pm;
}

void CSubMaskPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), qcolor(GetSysColor(COLOR_BTNFACE)));
  p.setFont(owner_->font());
  for (const SubMaskRow& r : rows_) {
    p.fillRect(r.row, qcolor(GetSysColor(r.selected ? COLOR_ACTIVECAPTION : COLOR_BTNFACE)));
    p.setPen(r.selected ? Qt::white : Qt::black);
    // The box is far larger than the row, so a long name is neither wrapped nor cut at the row's
    // end.
    p.drawText(QRect(r.row.left() + 10, r.row.top() + kRowHeight / 2 - 5, 1 << 12, 1 << 12),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, r.name);
    drawEdge(p, Rect{r.row.left(), r.row.top(), r.row.right() + 1, r.row.bottom() + 1}, EDGE_SUNKEN);
  }
  drawEdge(p, Rect{0, 0, width(), height()}, EDGE_SUNKEN);
}

// A press on a row's button goes to the child widget and leaves the highlight alone. Rows toggle
// independently, so several can be selected.
void CSubMaskPopup::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  for (SubMaskRow& r : rows_)
    if (r.row.contains(at)) r.selected = !r.selected;
  update();
}

}  // namespace veyra::controls::veilstone
