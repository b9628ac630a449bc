/*
 * Draws a chart of hexagonal cells and turns mouse presses into a selected cell. A builder fills
 * the cell list with centres in units of the cell radius, and these are scaled to the widget on
 * each use, so painting and hit testing agree at any size and a resize needs no rebuild. The
 * selection is an index into that list, or -1, so it is reset when the list is replaced. A press
 * stores the index before running the callback, which can therefore read the new selection.
 */
#include "hexagon_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "colour_rules.h"

namespace veyra::picker {

namespace {

constexpr int kRings = 6;       // 1 + 6 + 12 + ... + 36 = 127 cells
constexpr int kGreyCells = 17;  // lightness in sixteenths: 0.5 is a cell
const double kRoot3 = std::sqrt(3.0);

std::vector<HexagonCell> colourCells() {
  std::vector<HexagonCell> cells;
  for (int r = -kRings; r <= kRings; ++r)
    for (int q = -kRings; q <= kRings; ++q) {
      // The distance from the centre in cell steps: q = 3, r = -5 gives max(3, 5, 2) = 5. Pairs
      // beyond the last ring are the two cut corners of the 13 x 13 grid, 42 of its 169.
      const int ring = std::max({std::abs(q), std::abs(r), std::abs(q + r)});
      if (ring > kRings) continue;
      HexagonCell c;
      // Cells in a row lie root 3 radii apart and rows 1.5 radii; r / 2 shifts each row by half a
      // cell so that the hexagons interlock.
      c.centre = QPointF(kRoot3 * (q + r / 2.0), 1.5 * r);
      c.lightness = 1.0 - ring / (2.0 * kRings);
      if (ring > 0) {
        // Widget y grows downwards, so it is negated to count angles counter-clockwise. The cell q
        // = 0, r = -6 lies at (-5.2, -9) and gets hue 120.
        double hue = std::atan2(-c.centre.y(), c.centre.x()) * 180.0 / M_PI;
        if (hue < 0) hue += 360.0;
        c.hue = hue;
        c.saturation = 1.0;
      }
      c.rgb = hlsToRgb(c.hue, c.lightness, c.saturation);
      cells.push_back(c);
    }
  return cells;
}

std::vector<HexagonCell> greyCells() {
  std::vector<HexagonCell> cells;
  for (int i = 0; i < kGreyCells; ++i) {
    HexagonCell c;
    c.centre = QPointF(kRoot3 * (i - (kGreyCells - 1) / 2.0), 0.0);
    c.lightness = double(i) / (kGreyCells - 1);
    c.rgb = hlsToRgb(0.0, c.lightness, 0.0);
    cells.push_back(c);
  }
  return cells;
}

int channelDistance(unsigned long rgb, int r, int g, int b) {
  // The squared distance is enough for comparing, and its maximum of 3 * 255 * 255 fits an int.
  const int dr = int(rgb & 0xFF) - r, dg = int((rgb >> 8) & 0xFF) - g, db = int((rgb >> 16) & 0xFF) - b;
  return dr * dr + dg * dg + db * db;
}

QColor colourOf(unsigned long rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

}  // namespace

CHexagonChart::CHexagonChart(QWidget* parent) : QWidget(parent), cells_(colourCells()) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CHexagonChart::SetType(int type) {
  type_ = type == kGreys ? kGreys : kColours;
  cells_ = type_ == kGreys ? greyCells() : colourCells();
  selected_ = -1;
  setSizePolicy(QSizePolicy::Expanding, type_ == kGreys ? QSizePolicy::Fixed : QSizePolicy::Expanding);
  // The size hint depends on the type, so the layout has to ask for it again.
  updateGeometry();
  update();
}

void CHexagonChart::SelectCellHexagon(int r, int g, int b) {
  int best = -1, bestDistance = 0;
  for (int i = 0; i < int(cells_.size()); ++i) {
    const int d = channelDistance(cells_[i].rgb, r, g, b);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  selected_ = best;
  update();
}

void CHexagonChart::GetHLS(double* hue, double* lightness, double* saturation) const {
  const HexagonCell none;
  const HexagonCell& c = selected_ >= 0 ? cells_[selected_] : none;
  if (hue) *hue = c.hue;
  if (lightness) *lightness = c.lightness;
  if (saturation) *saturation = c.saturation;
}

unsigned long CHexagonChart::selectedColor() const { return selected_ >= 0 ? cells_[selected_].rgb : 0; }

// The cells fill the widget: 13 cells across and 20 radii down for the colours, one row
// of greys.
double CHexagonChart::cellRadius() const {
  // The smaller quotient wins so that the chart fits both ways. For colours in 240 x 200 the width
  // allows 10.66 and the height 200 / 20 = 10, so the radius is 10.
  if (type_ == kGreys) return std::min(width() / (kRoot3 * kGreyCells), height() / 2.0);
  return std::min(width() / (kRoot3 * (2 * kRings + 1)), height() / (3.0 * kRings + 2.0));
}

QPointF CHexagonChart::origin() const { return QPointF(width() / 2.0, height() / 2.0); }

QPointF CHexagonChart::cellCentre(int i) const { return origin() + cells_[i].centre * cellRadius(); }

int CHexagonChart::cellAt(QPointF p) const {
  const double radius = cellRadius();
  int best = -1;
  double bestDistance = 0;
  for (int i = 0; i < int(cells_.size()); ++i) {
    const QPointF d = p - cellCentre(i);
    const double distance = std::hypot(d.x(), d.y());
    // The circles around neighbouring centres overlap, so the nearest centre decides. At the
    // chart's edge a point just outside a hexagon's flat side still hits it.
    if (distance <= radius && (best < 0 || distance < bestDistance)) best = i, bestDistance = distance;
  }
  return best;
}

QSize CHexagonChart::sizeHint() const { return type_ == kGreys ? QSize(240, 20) : QSize(240, 200); }

void CHexagonChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double radius = cellRadius();
  auto hexagon = [&](QPointF c, double r) {
    QPolygonF shape;
    for (int k = 0; k < 6; ++k) {
      // Starting at 30 degrees puts a corner at the top and bottom, as the spacing of the centres
      // requires.
      const double a = (60.0 * k + 30.0) * M_PI / 180.0;
      shape << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return shape;
  };
  p.setPen(QPen(palette().color(QPalette::Window), 1));
  for (int i = 0; i < int(cells_.size()); ++i) {
    p.setBrush(colourOf(cells_[i].rgb));
    p.drawPolygon(hexagon(cellCentre(i), radius));
  }
  // The outline comes after all cells, otherwise later neighbours would paint over it.
  if (selected_ < 0) return;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 2));
  p.drawPolygon(hexagon(cellCentre(selected_), radius));
  p.setPen(QPen(Qt::white, 1));
  p.drawPolygon(hexagon(cellCentre(selected_), radius - 2));
}

void CHexagonChart::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int cell = cellAt(e->position());
  if (cell < 0) return;
  selected_ = cell;
  update();
  if (clicked) clicked();
}

// Replaces the base handler, which would call mousePressEvent and so run clicked() a second time.
void CHexagonChart::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

}  // namespace veyra::picker
