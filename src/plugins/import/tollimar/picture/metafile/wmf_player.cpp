/*
 * Plays metafile records on a painter. play checks the parameter count, then changes the drawing
 * state, fills or frees a slot of the object table, or passes a figure on to shape. Pen, brush and
 * window reach the painter through apply, which must follow any change to them; fill mode and
 * current point are read when a figure is drawn. Records that cannot be played go to skipped.
 */
#include "wmf_player.h"

#include <QPainterPath>

namespace veyra::import {
namespace {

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

QColor colourRef(std::int16_t low, std::int16_t high) {
  // Going through uint16_t stops a negative low word from spreading sign bits over the blue byte.
  // Low 0x8040 and high 0x0020 give red 0x40, green 0x80 and blue 0x20.
  const std::uint32_t c = std::uint16_t(low) | std::uint32_t(std::uint16_t(high)) << 16;  // 0x00BBGGRR
  return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// Word 0 is the style, word 1 the width and words 3 and 4 the colour; word 2 is not used. Only the
// low four style bits count here, so flags above them do not disturb the table lookup.
QPen penOf(std::span<const std::int16_t> p) {
  const int style = p[0] & 0x0F;
  if (style == 5) return QPen(Qt::NoPen);
  QPen pen(colourRef(p[3], p[4]));
  pen.setWidthF(std::max<int>(0, p[1]));
  pen.setCosmetic(p[1] <= 0);  // width 0: one device pixel
  if (p[1] <= 0) pen.setWidth(1);
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                             Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
  pen.setStyle(style < 7 ? kStyles[style] : Qt::SolidLine);
  return pen;
}

// Kind 1 paints nothing and kind 2 takes its hatch from word 3; other kinds, and hatch numbers
// outside 0 to 5, become a solid fill.
QBrush brushOf(std::span<const std::int16_t> p) {
  if (p[0] == 1) return QBrush(Qt::NoBrush);
  const QColor colour = colourRef(p[1], p[2]);
  if (p[0] != 2) return QBrush(colour);
  static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(colour, p[3] >= 0 && p[3] < 6 ? kHatches[p[3]] : Qt::SolidPattern);
}

QRectF rectOf(std::span<const std::int16_t> p, int at) {  // bottom, right, top, left
  return QRectF(QPointF(p[at + 3], p[at + 2]), QPointF(p[at + 1], p[at])).normalized();
}

}  // namespace

// The window starts equal to the box, so coordinates map straight to the box until a window record
// arrives.
WmfPlayer::WmfPlayer(QPainter& painter, std::uint16_t objects, QRectF box, QTransform toDevice)
    : painter_(painter), toDevice_(toDevice), box_(box), objects_(objects) {
  state_.window = box;
  apply();
}

void WmfPlayer::apply() {
  const QRectF& w = state_.window;
  // Maps the window onto the box. With both at the origin, a window of 2000 by 1000 and a box of
  // 1000 by 500, the point (400, 200) becomes (200, 100). A negative extent mirrors its axis.
  const QTransform toBox = QTransform::fromTranslate(-w.x(), -w.y()) *
                           QTransform::fromScale(box_.width() / w.width(), box_.height() / w.height()) *
                           QTransform::fromTranslate(box_.x(), box_.y());
  painter_.setTransform(toBox * toDevice_);
  painter_.setPen(state_.pen);
  painter_.setBrush(state_.brush);
}

// Takes the lowest free slot, because later records name objects by slot number; any other choice
// would make them select the wrong one.
void WmfPlayer::create(Object object) {
  for (Object& slot : objects_)
    if (slot.kind == Object::None) {
      slot = std::move(object);
      return;
    }
  objects_.push_back(std::move(object));  // a table the header made too small
}

// Copies the pen or brush into the state, so deleting the object later does not change what is
// being drawn with. An index outside the table is ignored, and an object of another kind changes
// nothing.
void WmfPlayer::select(int index) {
  if (index < 0 || std::size_t(index) >= objects_.size()) return;
  const Object& o = objects_[std::size_t(index)];
  if (o.kind == Object::Pen) state_.pen = o.pen;
  if (o.kind == Object::Brush) state_.brush = o.brush;
  apply();
}

bool WmfPlayer::points(std::span<const std::int16_t> p, int first, int count, QPolygonF* out) const {
  // Checked before any word is read: 3 points starting at word 1 need 7 words.
  if (count < 0 || std::size_t(first) + 2 * std::size_t(count) > p.size()) return false;
  out->clear();
  for (int i = 0; i < count; ++i) out->append(QPointF(p[first + 2 * i], p[first + 2 * i + 1]));
  return true;
}

void WmfPlayer::shape(std::uint16_t f, std::span<const std::int16_t> p) {
  QPolygonF poly;
  switch (f) {
    case kRectangle: return painter_.drawRect(rectOf(p, 0));
    case kEllipse: return painter_.drawEllipse(rectOf(p, 0));
    // The first two words are the corner's height and width, halved into radii, so the rectangle
    // starts at word 2.
    case kRoundRect: return painter_.drawRoundedRect(rectOf(p, 2), p[1] / 2.0, p[0] / 2.0);
    case kPolygon:
    case kPolyline:
      if (!points(p, 1, p[0], &poly)) return skipped(f);
      if (f == kPolyline) return painter_.drawPolyline(poly);
      return painter_.drawPolygon(poly, state_.fill);
    // The polygon count comes first, then one point count per polygon, then the points. With
    // counts 3 and 4 the points start at words 3 and 9 and end at 17. They share one path so that
    // the fill rule works across them and inner outlines can become holes. If one runs past the
    // record, nothing is drawn.
    case kPolyPolygon: {
      const int n = p[0];
      if (n < 0 || std::size_t(n) + 1 > p.size()) return skipped(f);
      QPainterPath path;
      path.setFillRule(state_.fill);
      int at = 1 + n;
      for (int i = 0; i < n; ++i) {
        if (!points(p, at, p[1 + i], &poly)) return skipped(f);
        path.addPolygon(poly);
        path.closeSubpath();
        at += 2 * p[1 + i];
      }
      return painter_.drawPath(path);
    }
    default: return skipped(f);
  }
}

// Coordinate pairs in the state and line records are stored y first, hence p[1] before p[0]; the
// point lists of polygons are x first.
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
      // A negative number counts back from the newest save: with 3 saved, -2 restores the second
      // and leaves only the first on the stack.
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
      state_.window.moveTo(p[1], p[0]);
      return apply();
    case kSetWindowExt:
      // A zero extent is ignored, since apply divides by the window's width and height.
      if (!need(2) || p[0] == 0 || p[1] == 0) return;
      state_.window.setSize(QSizeF(p[1], p[0]));
      return apply();
    case kMoveTo:
      if (need(2)) state_.at = QPointF(p[1], p[0]);
      return;
    case kLineTo:
      if (!need(2)) return;
      painter_.drawLine(state_.at, QPointF(p[1], p[0]));
      state_.at = QPointF(p[1], p[0]);
      return;
    case kCreatePen:
      if (need(5)) create({Object::Pen, penOf(p), {}});
      return;
    case kCreateBrush:
      if (need(4)) create({Object::Brush, {}, brushOf(p)});
      return;
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateFont:
    case kDibCreatePatternBrush:
    case kCreateRegion: skipped(f); return create({Object::Other, {}, {}});  // it takes its slot all the same
    case kSelectObject:
      if (need(1)) select(std::uint16_t(p[0]));
      return;
    case kDeleteObject:
      // An empty object marks the slot free for the next create; the table does not shrink, so the
      // other numbers stay valid.
      if (need(1) && std::uint16_t(p[0]) < objects_.size()) objects_[std::uint16_t(p[0])] = Object{};
      return;
    // Accepted without counting as skipped, so they do not show up among the unplayed records.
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
