#pragma once
// Plays the records of a Windows metafile on a painter: window origin and extent, pens and
// brushes in the object table, saved states, lines, rectangles, round rectangles, ellipses,
// polygons and polylines. Every other record is counted as not played; a shape beyond the
// work one record may cause (`beyondPictureBound`) is left out and marks the picture damaged.
#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QTransform>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "metafile_objects.h"

namespace veyra::import {

class WmfPlayer {
 public:
  // `toDevice` maps the picture's box (in its own units) onto the painter's pixels.
  WmfPlayer(QPainter& painter, std::uint16_t objects, QRectF box, QTransform toDevice);
  // One record; its parameters are 16-bit words, as many as it holds.
  void play(std::uint16_t function, std::span<const std::int16_t> params);
  // Functions not played, and how often.
  const std::map<std::uint16_t, unsigned>& unplayed() const { return unplayed_; }
  bool damaged() const { return damaged_; }

 private:
  struct State {
    QPen pen{Qt::black};
    QBrush brush{Qt::white};
    QRectF window;
    QPointF at;
    Qt::FillRule fill = Qt::OddEvenFill;
  };

  void apply();
  void select(int index);
  void shape(std::uint16_t function, std::span<const std::int16_t> p);
  bool points(std::span<const std::int16_t> p, int first, int count, QPolygonF* out) const;
  // True, and the picture marked damaged, when a shape of this box (logical) is beyond the bound.
  bool beyondBound(const QRectF& logical, qsizetype elements);
  void skipped(std::uint16_t function) { ++unplayed_[function]; }

  QPainter& painter_;
  QTransform toDevice_;
  QRectF box_;
  MetafileObjects objects_;
  State state_;
  std::vector<State> saved_;
  std::map<std::uint16_t, unsigned> unplayed_;
  bool damaged_ = false;
};

}  // namespace veyra::import
