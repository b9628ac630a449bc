/*
 * Paints a grid of colours blended between four corner colours and lets the user change a corner
 * by clicking its cell. Painting, clicks and tooltips share the same limited counts, and
 * cellColor() computes a colour afresh on each request, so no cell colours are stored. A new
 * corner colour or count therefore needs nothing but update().
 */
#include "intermediate_color.h"

#include <QColorDialog>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace veyra::fields {
namespace {

// The limit applies on use: the counts are stored as given, and GetColumns() and GetRows() answer
// them unlimited.
int shown(short count) { return count < 1 ? 0 : std::min<int>(count, CIntermediateColor::kMaxCount); }

// The share of the way from the first to the last of count cells.
double share(int index, int count) { return count > 1 ? double(index) / (count - 1) : 0.0; }

QColor blend(const QColor& a, const QColor& b, double t) {
  // Adding 0.5 makes the cut to int round to nearest: from 0 to 255 at 0.25 gives 64.25, so 64.
  // Alpha is not blended; the result is opaque.
  auto mix = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

}  // namespace

// The colours stand in the order of the Corner enumeration, whose values index corners_.
CIntermediateColor::CIntermediateColor(QWidget* parent)
    : QWidget(parent), corners_{QColor(255, 255, 255), QColor(220, 30, 40), QColor(30, 60, 200), QColor(20, 20, 20)} {
  setMinimumSize(60, 24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  chooser_ = [this](const QColor& current) { return QColorDialog::getColor(current, this); };
}

void CIntermediateColor::SetColumns(short columns) {
  columns_ = columns;
  update();
}

void CIntermediateColor::SetRows(short rows) {
  rows_ = rows;
  update();
}

void CIntermediateColor::SetCornerColor(Corner corner, const QColor& colour) {
  corners_[corner] = colour;
  update();
}

int CIntermediateColor::shownColumns() const { return shown(columns_); }
int CIntermediateColor::shownRows() const { return shown(rows_); }

// A single row runs between the two upper corners.
QColor CIntermediateColor::cellColor(int column, int row) const {
  const double x = share(column, shownColumns()), y = share(row, shownRows());
  // Blends along the upper and lower edges first, then between these two results down the column.
  const QColor top = blend(corners_[TopLeft], corners_[TopRight], x);
  const QColor bottom = blend(corners_[BottomLeft], corners_[BottomRight], x);
  return shownRows() > 1 ? blend(top, bottom, y) : top;
}

QRect CIntermediateColor::cellRect(int column, int row) const {
  const int w = width(), h = height(), n = shownColumns(), m = shownRows();
  // Multiplying before dividing spreads the spare pixels and leaves no gaps: 5 columns in a width
  // of 62 start at 0, 12, 24, 37 and 49. The 1 is taken off because the second point of a QRect
  // belongs to it. Both counts must be above 0.
  return QRect(QPoint(column * w / n, row * h / m), QPoint((column + 1) * w / n - 1, (row + 1) * h / m - 1));
}

bool CIntermediateColor::cellAt(QPoint at, int* column, int* row) const {
  const int n = shownColumns(), m = shownRows();
  // The outputs stay unwritten when this answers false. An empty grid must leave here, since n - 1
  // would give the index -1 below.
  if (!n || !m || !rect().contains(at)) return false;
  *column = std::min(at.x() * n / std::max(width(), 1), n - 1);
  *row = std::min(at.y() * m / std::max(height(), 1), m - 1);
  return true;
}

int CIntermediateColor::cornerOf(int column, int row) const {
  const int lastColumn = shownColumns() - 1, lastRow = shownRows() - 1;
  const bool left = column == 0, right = column == lastColumn;
  // Row 0 is tested first, so a single row offers the upper corners only, the ones cellColor()
  // uses for it. In a single column the left corners win.
  if (row == 0) return left ? TopLeft : right ? TopRight : -1;
  if (row == lastRow) return left ? BottomLeft : right ? BottomRight : -1;
  return -1;
}

void CIntermediateColor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const int n = shownColumns(), m = shownRows();
  p.setPen(palette().color(QPalette::Mid));
  for (int row = 0; row < m; ++row)
    for (int column = 0; column < n; ++column) {
      const QRect r = cellRect(column, row);
      p.fillRect(r, cellColor(column, row));
      // An outline one pixel wide reaches one pixel past the rectangle's size, so it is shrunk to
      // stay inside its cell.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void CIntermediateColor::mouseReleaseEvent(QMouseEvent* e) {
  int column = 0, row = 0;
  if (e->button() != Qt::LeftButton || !cellAt(e->position().toPoint(), &column, &row)) return;
  const int corner = cornerOf(column, row);
  if (corner < 0 || !chooser_) return;
  const QColor chosen = chooser_(corners_[corner]);
  // A cancelled colour dialog answers an invalid colour, which leaves the corner as it was.
  if (chosen.isValid()) SetCornerColor(Corner(corner), chosen);
}

// The tooltip names the cell's colour.
bool CIntermediateColor::event(QEvent* e) {
  // Other events must go on to QWidget, which calls the paint and mouse handlers from there.
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  int column = 0, row = 0;
  if (!cellAt(help->pos(), &column, &row)) {
    QToolTip::hideText();
    return true;
  }
  const QColor c = cellColor(column, row);
  QToolTip::showText(help->globalPos(), QStringLiteral("R %1  G %2  B %3").arg(c.red()).arg(c.green()).arg(c.blue()),
                     this);
  return true;
}

}  // namespace veyra::fields
