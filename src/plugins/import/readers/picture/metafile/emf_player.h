#pragma once
// Plays the records of an enhanced metafile on a painter: mapping modes, window and viewport,
// world transforms, pens, brushes and the object table, saved states, lines, polygons,
// polylines, Bézier curves, rectangles, ellipses, arcs, paths, clipping and bitmaps
// (StretchDIBits). Every other record is counted as not played; a record whose counts or
// offsets do not fit inside it is not played and marks the picture damaged, and so does a
// shape beyond the work one record may cause (`beyondPictureBound`).
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "emf_header.h"
#include "emf_record.h"
#include "metafile_objects.h"

namespace veyra::import {

class EmfPlayer {
 public:
  // `deviceToBand` maps reference-device pixels onto the painter's pixels; `picture` is the
  // picture's size in those pixels.
  EmfPlayer(QPainter& painter, const EmfHeader& header, QTransform deviceToBand, QSizeF picture);
  // One record: its type and its data after type and size.
  void play(std::uint32_t type, std::span<const std::uint8_t> data);
  // A record left out whole (too large to be read).
  void skipped(std::uint32_t type) { ++unplayed_[type]; }
  const std::map<std::uint32_t, unsigned>& unplayed() const { return unplayed_; }
  bool damaged() const { return damaged_; }

 private:
  struct State {
    QPen pen{QColor(Qt::black)};
    QBrush brush{Qt::white};
    Qt::FillRule fill = Qt::OddEvenFill;
    int mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    QPointF at;                        // the current position, logical
    std::optional<QPainterPath> clip;  // in the painter's pixels
    bool clockwise = false;
    bool smoothBitmaps = false;
  };

  // Each group of records plays its own and answers NotMine for the others.
  enum Outcome { NotMine, Done, Bad };
  Outcome dispatchState(std::uint32_t type, EmfRecord& r);
  Outcome dispatchObject(std::uint32_t type, EmfRecord& r);
  Outcome dispatchDrawing(std::uint32_t type, EmfRecord& r);
  Outcome dispatchPath(std::uint32_t type, EmfRecord& r);

  QTransform page() const;
  QTransform toBand() const { return state_.world * page() * deviceToBand_; }
  void apply();
  void applyClip();
  void combineClip(int mode, const QPainterPath& region);
  void select(std::uint32_t index);
  void createPen(EmfRecord& r, bool extended);
  void createPatternBrush(EmfRecord& r);
  bool modifyWorld(EmfRecord& r, bool set);

  // Shapes, in logical units; into the open path or drawn.
  void figure(const QPainterPath& shape, bool filled);
  void continueFigure(std::span<const QPointF> points, bool bezier);
  bool points(EmfRecord& r, bool wide, std::vector<QPointF>* out);
  bool polyPoints(EmfRecord& r, bool wide, bool closed);
  QPainterPath arc(EmfRecord& r, int kind);
  void drawInBand(const QPainterPath& inBand, bool fill, bool stroke);
  // True, and the picture marked damaged, when the path (in the painter's pixels, drawn
  // with a pen of that width) is beyond the work a record may cause.
  bool beyondBound(const QPainterPath& inBand, double penWidth);
  double penWidthInBand() const;
  bool stretchDibits(EmfRecord& r);

  QPainter& painter_;
  EmfHeader header_;
  QTransform deviceToBand_;
  QSizeF picture_;
  MetafileObjects objects_;
  State state_;
  std::vector<State> saved_;
  std::optional<QPainterPath> path_;  // being built, or ended and not yet used; painter's pixels
  bool pathOpen_ = false;
  std::map<std::uint32_t, unsigned> unplayed_;
  bool damaged_ = false;
};

}  // namespace veyra::import
