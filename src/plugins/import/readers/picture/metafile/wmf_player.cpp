/*
 * Carries out Windows metafile records on a painter, one call of play per record. play checks the
 * parameter count, then changes the current state, changes the object table or passes a figure to
 * shape. The state holds pen, brush, window, position and fill rule; apply copies the first three
 * into the painter and must follow a change to them. Records have to arrive in file order, since
 * each draws with what earlier ones set up.
 */
#include "wmf_player.h"

#include <QPainterPath>
#include <cmath>

namespace veyra::import {
namespace {

// Bounds the stack of saved states, which a file could otherwise grow with every save record.
constexpr std::size_t kMaxSaved = 1024;

enum : std::uint16_t {
  kSaveDC = 0x001E,
  kRestoreDC = 0x0127,
  kSetPolyFillMode = 0x0106,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kMoveTo = 0x0214,
  kLineTo = 0x0213,
  kRectangle = 0x041B,
  kRoundRect = 0x061C,
  kEllipse = 0x0418,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kPolyPolygon = 0x0538,
  kSelectObject = 0x012D,
  kDeleteObject = 0x01F0,
  kCreatePen = 0x02FA,
  kCreateBrush = 0x02FC,
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kCreateFont = 0x02FB,
  kDibCreatePatternBrush = 0x0142,
  kCreateRegion = 0x06FF,
  // Records that change nothing drawn here.
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kSetTextAlign = 0x012E,
  kSetStretchBltMode = 0x0107,
};

std::uint32_t colourRef(std::int16_t low, std::int16_t high) {
  // Both halves go through an unsigned type first, or a negative word would spread its sign bit
  // over the upper bits.
  return std::uint16_t(low) | std::uint32_t(std::uint16_t(high)) << 16;
}

QRectF rectOf(std::span<const std::int16_t> p, int at) {  // bottom, right, top, left
  // Normalized because a record may give its corners in either order.
  return QRectF(QPointF(p[at + 3], p[at + 2]), QPointF(p[at + 1], p[at])).normalized();
}

}  // namespace

WmfPlayer::WmfPlayer(QPainter& painter, std::uint16_t objects, QRectF box, QTransform toDevice)
    : painter_(painter), toDevice_(toDevice), box_(box), objects_(objects) {
  // With the window equal to the box the first mapping changes nothing, so a file that sets no
  // window draws in the box's units.
  state_.window = box;
  apply();
}

// Maps the window onto the box, then the box onto the device. A window 2000 wide over a box 1000
// wide halves x, so 500 becomes 250. A negative extent gives a negative scale and mirrors the
// drawing. Neither extent may be zero.
void WmfPlayer::apply() {
  const QRectF& w = state_.window;
  const QTransform toBox = QTransform::fromTranslate(-w.x(), -w.y()) *
                           QTransform::fromScale(box_.width() / w.width(), box_.height() / w.height()) *
                           QTransform::fromTranslate(box_.x(), box_.y());
  painter_.setTransform(toBox * toDevice_);
  painter_.setPen(state_.pen);
  painter_.setBrush(state_.brush);
}

void WmfPlayer::select(int index) {
  const MetafileObject* o = objects_.at(std::size_t(index));
  if (!o) return;
  // The pen or brush is copied into the state, so deleting the object later leaves the current one
  // in use.
  if (o->kind == MetafileObject::Pen) state_.pen = o->pen;
  if (o->kind == MetafileObject::Brush) state_.brush = o->brush;
  apply();
}

bool WmfPlayer::points(std::span<const std::int16_t> p, int first, int count, QPolygonF* out) const {
  // A negative count is refused before the conversion to an unsigned type would make it huge. Each
  // point takes two words, x then y.
  if (count < 0 || std::size_t(first) + 2 * std::size_t(count) > p.size()) return false;
  out->clear();
  for (int i = 0; i < count; ++i) out->append(QPointF(p[first + 2 * i], p[first + 2 * i + 1]));
  return true;
}

bool WmfPlayer::beyondBound(const QRectF& logical, qsizetype elements) {
  const QTransform& t = painter_.transform();
  const QPen& pen = state_.pen;
  double width = 0;
  if (pen.style() != Qt::NoPen)
    width = pen.isCosmetic() ? pen.widthF() : pen.widthF() * std::sqrt(std::abs(t.determinant()));
  const QRectF box = t.mapRect(logical).adjusted(-width / 2, -width / 2, width / 2, width / 2);
  if (!beyondPictureBound(box, elements, toDevice_.mapRect(box_).size())) return false;
  damaged_ = true;
  return true;
}

// Reads its first parameters unchecked and relies on play for the minimum: 4 words for rectangle
// and ellipse, 6 for a round rectangle, 1 for the polygons.
void WmfPlayer::shape(std::uint16_t f, std::span<const std::int16_t> p) {
  QPolygonF poly;
  switch (f) {
    case kRectangle:
    case kEllipse:
      if (beyondBound(rectOf(p, 0), 4)) return;
      return f == kRectangle ? painter_.drawRect(rectOf(p, 0)) : painter_.drawEllipse(rectOf(p, 0));
    case kRoundRect:
      if (beyondBound(rectOf(p, 2), 4)) return;
      // The first two words are the corner ellipse's height and width, and Qt wants radii: 20
      // becomes 10.
      return painter_.drawRoundedRect(rectOf(p, 2), p[1] / 2.0, p[0] / 2.0);
    case kPolygon:
    case kPolyline:
      if (!points(p, 1, p[0], &poly)) return skipped(f);
      if (beyondBound(poly.boundingRect(), poly.size())) return;
      if (f == kPolyline) return painter_.drawPolyline(poly);
      return painter_.drawPolygon(poly, state_.fill);
    case kPolyPolygon: {
      const int n = p[0];
      if (n < 0 || std::size_t(n) + 1 > p.size()) return skipped(f);
      QPainterPath path;
      path.setFillRule(state_.fill);
      // The counts come first, then all points. With two polygons of 3 and 4 points, the points
      // start at words 3 and 9 and the record needs 17 words. One polygon that does not fit drops
      // the whole record.
      int at = 1 + n;
      for (int i = 0; i < n; ++i) {
        if (!points(p, at, p[1 + i], &poly)) return skipped(f);
        // All polygons share one path, so the fill rule works across them and an inner one can cut
        // a hole.
        path.addPolygon(poly);
        path.closeSubpath();
        at += 2 * p[1 + i];
      }
      if (beyondBound(path.controlPointRect(), path.elementCount())) return;
      return painter_.drawPath(path);
    }
    default: return skipped(f);
  }
}

void WmfPlayer::play(std::uint16_t f, std::span<const std::int16_t> p) {
  // The parameters each record needs; a shorter record is not played.
  const auto need = [&](std::size_t n) {
    if (p.size() >= n) return true;
    skipped(f);
    return false;
  };
  switch (f) {
    case kSaveDC:
      if (saved_.size() < kMaxSaved) saved_.push_back(state_);
      return;
    case kRestoreDC: {
      if (!need(1)) return;
      // A negative number counts back from the newest save: -1 is the latest, -2 the one before.
      // Zero and positive numbers act as -1. The restored state and those saved after it leave the
      // stack.
      const int back = p[0] < 0 ? -p[0] : 1;
      if (std::size_t(back) > saved_.size()) return skipped(f);
      state_ = saved_[saved_.size() - std::size_t(back)];
      saved_.resize(saved_.size() - std::size_t(back));
      return apply();
    }
    case kSetPolyFillMode:
      if (need(1)) state_.fill = p[0] == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      return;
    case kSetWindowOrg:
      if (!need(2)) return;
      // Parameters are stored last to first, so y comes before x here and in the records below.
      state_.window.moveTo(p[1], p[0]);
      return apply();
    case kSetWindowExt:
      // A zero extent is ignored because apply divides by it.
      if (!need(2) || p[0] == 0 || p[1] == 0) return;
      state_.window.setSize(QSizeF(p[1], p[0]));
      return apply();
    case kMoveTo:
      if (need(2)) state_.at = QPointF(p[1], p[0]);
      return;
    case kLineTo:
      if (!need(2)) return;
      if (!beyondBound(QRectF(state_.at, QPointF(p[1], p[0])).normalized(), 2))
        painter_.drawLine(state_.at, QPointF(p[1], p[0]));
      // The position moves even when the line was left out, so the next line starts where the file
      // expects.
      state_.at = QPointF(p[1], p[0]);
      return;
    case kCreatePen:
      if (need(5))
        objects_.add({MetafileObject::Pen, metafilePen(std::uint16_t(p[0]), p[1], colourRef(p[3], p[4])), {}});
      return;
    case kCreateBrush:
      if (need(4))
        objects_.add({MetafileObject::Brush,
                      {},
                      metafileBrush(std::uint16_t(p[0]), colourRef(p[1], p[2]), std::uint16_t(p[3]))});
      return;
    // Created but not drawn with, these still need a slot. With pen 0, font 1 and brush 2, leaving
    // out the font would move the brush to 1 and every later selection would miss.
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateFont:
    case kDibCreatePatternBrush:
    case kCreateRegion:
      skipped(f);
      return objects_.add({MetafileObject::Other, {}, {}});  // it takes its slot all the same
    case kSelectObject:
      if (need(1)) select(std::uint16_t(p[0]));
      return;
    case kDeleteObject:
      if (need(1)) objects_.erase(std::uint16_t(p[0]));
      return;
    // Named here so that they are not counted as unplayed.
    case kSetBkMode:
    case kSetMapMode:
    case kSetBkColor:
    case kSetTextColor:
    case kSetViewportOrg:
    case kSetViewportExt:
    case kSetTextAlign:
    case kSetStretchBltMode: return;
    case kRectangle:
    case kEllipse:
      if (need(4)) shape(f, p);
      return;
    case kRoundRect:
      if (need(6)) shape(f, p);
      return;
    case kPolygon:
    case kPolyline:
    case kPolyPolygon:
      if (need(1)) shape(f, p);
      return;
    default: skipped(f);
  }
}

}  // namespace veyra::import
