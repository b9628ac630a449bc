#pragma once
// One segment of a readout cell: an outline in cell units (83 high, the cell's width across),
// each point a move, a line or a curve point; a run of curve points is drawn as one cubic
// fitted through them.
#include <QPoint>
#include <QRectF>
#include <vector>

class QPainterPath;

namespace veyra::widgets {

class CDigiSegment {
 public:
  enum PointType : unsigned char { kCurve = 4, kLine = 2, kMove = 6 };

  CDigiSegment() = default;
  CDigiSegment(std::vector<QPoint> points, std::vector<PointType> types)
      : points_(std::move(points)), types_(std::move(types)) {}

  const std::vector<QPoint>& Points() const { return points_; }
  const std::vector<PointType>& Types() const { return types_; }

  // Mirrored in x about the middle of a cell of the width (x to width - 1 - x), in y about
  // the middle row (y to 82 - y), or both.
  CDigiSegment Mirrored(bool inX, bool inY, int width) const;

  // The closed outline in device pixels for a cell of unitWidth units drawn into cell.
  QPainterPath Outline(const QRectF& cell, int unitWidth) const;

 private:
  std::vector<QPoint> points_;
  std::vector<PointType> types_;
};

}  // namespace veyra::widgets
