/*
 * Turns a stream of enhanced-metafile records into calls on a QPainter. `play` builds one reader
 * over a record's data and offers it to four dispatchers in turn until one claims the type. State
 * records change `state_`, which `apply` and `applyClip` push to the painter, so the drawing code
 * can rely on the painter's current transform. Shapes arrive in logical units and are either drawn
 * at once or, between BeginPath and EndPath, mapped into `path_`. That path and the clip are kept
 * in painter pixels, so later transform changes do not move them.
 */
#include "emf_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dib_image.h"

namespace veyra::import {
namespace {

// Limits what a file full of SaveDC records can make `saved_` hold; a save beyond this depth is
// not stored.
constexpr std::size_t kMaxSavedStates = 1024;

enum : std::uint32_t {
  kEmrPolyBezier = 2,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrPolyBezierTo = 5,
  kEmrPolylineTo = 6,
  kEmrPolyPolyline = 7,
  kEmrPolyPolygon = 8,
  kEmrSetWindowExt = 9,
  kEmrSetWindowOrg = 10,
  kEmrSetViewportExt = 11,
  kEmrSetViewportOrg = 12,
  kEmrSetBrushOrg = 13,
  kEmrSetMapperFlags = 16,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetStretchBltMode = 21,
  kEmrSetTextAlign = 22,
  kEmrSetColorAdjustment = 23,
  kEmrSetTextColor = 24,
  kEmrSetBkColor = 25,
  kEmrMoveTo = 27,
  kEmrSetMetaRgn = 28,
  kEmrExcludeClipRect = 29,
  kEmrIntersectClipRect = 30,
  kEmrScaleViewportExt = 31,
  kEmrScaleWindowExt = 32,
  kEmrSaveDC = 33,
  kEmrRestoreDC = 34,
  kEmrSetWorldTransform = 35,
  kEmrModifyWorldTransform = 36,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrush = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrRoundRect = 44,
  kEmrArc = 45,
  kEmrChord = 46,
  kEmrPie = 47,
  kEmrSelectPalette = 48,
  kEmrCreatePalette = 49,
  kEmrRealizePalette = 52,
  kEmrLineTo = 54,
  kEmrArcTo = 55,
  kEmrSetArcDirection = 57,
  kEmrSetMiterLimit = 58,
  kEmrBeginPath = 59,
  kEmrEndPath = 60,
  kEmrCloseFigure = 61,
  kEmrFillPath = 62,
  kEmrStrokeAndFillPath = 63,
  kEmrStrokePath = 64,
  kEmrFlattenPath = 65,
  kEmrSelectClipPath = 67,
  kEmrAbortPath = 68,
  kEmrComment = 70,
  kEmrExtSelectClipRgn = 75,
  kEmrStretchDibits = 81,
  kEmrCreateFont = 82,
  kEmrPolyBezier16 = 85,
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
  kEmrPolyBezierTo16 = 88,
  kEmrPolylineTo16 = 89,
  kEmrPolyPolyline16 = 90,
  kEmrPolyPolygon16 = 91,
  kEmrCreateMonoBrush = 93,
  kEmrCreateDibPatternBrush = 94,
  kEmrExtCreatePen = 95,
  kEmrSetIcmMode = 98,
  kEmrCreateColorSpace = 99,
  kEmrSetLayout = 115,
  kEmrCreateColorSpaceW = 122,
};

// The values are those stored in the clip records, which `combineClip` switches on directly, so
// they must not be renumbered.
enum RegionMode { kAnd = 1, kOr = 2, kXor = 3, kDiff = 4, kCopy = 5 };
enum ArcKind { kOpenArc, kChordArc, kPieArc };

// Set in an object index that names a predefined pen or brush instead of a slot of the object
// table.
constexpr std::uint32_t kStockObject = 0x80000000u;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;

// Refuses NaN and infinity as well as huge magnitudes, for values that end up in a transform.
bool finiteValue(double v) { return std::isfinite(v) && std::abs(v) < 1e12; }

// A bounded count of points, none of them far beyond what a painter can take.
bool saneSize(QSizeF s) {
  // `page` divides by the window extent, so a zero side must never be stored. Negative sides pass,
  // since they are how a file flips an axis.
  return s.width() != 0 && s.height() != 0 && finiteValue(s.width()) && finiteValue(s.height());
}

// The pen width a path drawn in the painter's pixels needs to look as under `t`.
double scaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

}  // namespace

// The table gets its size from the header, before any record can create an object. The closing
// `apply` gives the painter the initial transform, pen and brush, so a file that draws without
// selecting anything still starts from a defined state.
EmfPlayer::EmfPlayer(QPainter& painter, const EmfHeader& header, QTransform deviceToBand, QSizeF picture)
    : painter_(painter), header_(header), deviceToBand_(deviceToBand), picture_(picture), objects_(header.handles) {
  state_.pen = metafilePen(0, 0, 0);
  apply();
}

// Maps logical units to reference-device pixels: subtract the window origin, scale, add the
// viewport origin. Qt applies the left factor of a product first, so the order of the factors
// matters. With window origin 100, window extent 1000, viewport extent 500 and viewport origin 10
// in mode 8, x = 300 becomes (300 - 100) * 0.5 + 10 = 110. A mode outside 2 to 8 keeps the scale
// at 1.
QTransform EmfPlayer::page() const {
  const State& s = state_;
  double sx = 1, sy = 1;
  const double pxPerMMX = double(header_.devicePixels[0]) / header_.deviceMM[0],
               pxPerMMY = double(header_.devicePixels[1]) / header_.deviceMM[1];
  // Millimetres per logical unit of the fixed mapping modes 2 to 6 (y grows upwards there).
  static constexpr double kUnitMM[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
  // On a device of 1920 pixels over 480 mm there are 4 pixels per mm, so a unit of mode 2 is 0.1 *
  // 4 = 0.4 pixels.
  if (s.mapMode >= 2 && s.mapMode <= 6) {
    sx = kUnitMM[s.mapMode - 2] * pxPerMMX;
    sy = -kUnitMM[s.mapMode - 2] * pxPerMMY;
  } else if (s.mapMode == 7 || s.mapMode == 8) {
    sx = s.viewportExt.width() / s.windowExt.width();
    sy = s.viewportExt.height() / s.windowExt.height();
    // Scales of 2 and -0.5 become 0.5 and -0.5: proportions are kept and the flipped axis stays
    // flipped.
    if (s.mapMode == 7) {  // isotropic: the smaller scale both ways, each keeping its sign
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx), sy = std::copysign(m, sy);
    }
  }
  return QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) * QTransform::fromScale(sx, sy) *
         QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
}

// Has to run after a change to the world transform, the mapping, the pen or the brush. Besides
// drawing, the bound check and the pen width read the transform back from the painter.
void EmfPlayer::apply() {
  painter_.setTransform(toBand());
  painter_.setPen(state_.pen);
  painter_.setBrush(state_.brush);
}

// Qt interprets a clip path through the current transform. The stored clip is already in painter
// pixels, so the transform is taken off while the clip is set and put back afterwards.
void EmfPlayer::applyClip() {
  const QTransform t = painter_.transform();
  painter_.resetTransform();
  if (state_.clip)
    painter_.setClipPath(*state_.clip);
  else
    painter_.setClipping(false);
  painter_.setTransform(t);
}

// Combines `region`, given in painter pixels, with the current clip. No clip means everything is
// visible, which path operations cannot express, so a rectangle one pixel larger than the device
// on each side takes its place. Excluding a rectangle from "no clip" thus leaves the rest of the
// device.
void EmfPlayer::combineClip(int mode, const QPainterPath& region) {
  QPainterPath all;
  all.addRect(QRectF(QPointF(-1, -1), QSizeF(painter_.device()->width() + 2, painter_.device()->height() + 2)));
  const QPainterPath now = state_.clip.value_or(all);
  switch (mode) {
    case kAnd: state_.clip = now.intersected(region); break;
    case kOr: state_.clip = now.united(region); break;
    case kXor: state_.clip = now.united(region).subtracted(now.intersected(region)); break;
    case kDiff: state_.clip = now.subtracted(region); break;
    default: state_.clip = region; break;
  }
  applyClip();
}

// Copies the pen or brush into the state instead of pointing at the slot, so the selection
// outlives a later deletion or reuse of that slot.
void EmfPlayer::select(std::uint32_t index) {
  if (index & kStockObject) {
    // Stock numbers 0 to 4 are solid brushes from white to black: index 0x80000002 gives 2, a grey
    // of 128. Numbers not handled here, such as the stock fonts, leave pen and brush as they were.
    const std::uint32_t stock = index & ~kStockObject;
    static constexpr int kGreys[] = {255, 192, 128, 64, 0};
    if (stock <= 4) state_.brush = QBrush(QColor(kGreys[stock], kGreys[stock], kGreys[stock]));
    if (stock == 5) state_.brush = QBrush(Qt::NoBrush);
    if (stock == 6 || stock == 7) state_.pen = metafilePen(0, 0, stock == 6 ? 0xFFFFFF : 0);
    if (stock == 8) state_.pen = QPen(Qt::NoPen);
    if (stock == 18) state_.brush = QBrush(Qt::white);
    if (stock == 19) state_.pen = metafilePen(0, 0, 0);
    return apply();
  }
  const MetafileObject* o = objects_.at(index);
  if (!o) return;  // a font, palette or colour space, or a slot never filled
  if (o->kind == MetafileObject::Pen) state_.pen = o->pen;
  if (o->kind == MetafileObject::Brush) state_.brush = o->brush;
  apply();
}

void EmfPlayer::createPen(EmfRecord& r, bool extended) {
  const std::uint32_t slot = r.u32();
  QPen pen;
  if (!extended) {
    const std::uint32_t style = r.u32();
    const double width = r.i32();
    // The width is stored as a point, of which x alone counts; its y is passed over.
    r.skip(4);
    pen = metafilePen(style, width, r.u32());
  } else {
    r.skip(16);  // the bitmap of a pattern pen (its brush colour stands for it)
    const std::uint32_t style = r.u32(), width = r.u32(), brushStyle = r.u32(), colour = r.u32();
    // A pen without this bit is cosmetic: its stored width is ignored and 0 is passed on. Cap and
    // join are taken from the style for geometric pens only.
    const bool geometric = style & 0x00010000;
    pen = brushStyle == 1 ? QPen(Qt::NoPen) : metafilePen(style, geometric ? double(width) : 0.0, colour);
    static constexpr Qt::PenCapStyle kCaps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static constexpr Qt::PenJoinStyle kJoins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    // Style 0x00010200 has cap bits 2 and join bits 0, giving a flat cap and round joins. The
    // comparison with 3 keeps values outside the tables from indexing them.
    if (geometric && (style >> 8 & 0xF) < 3) pen.setCapStyle(kCaps[style >> 8 & 0xF]);
    if (geometric && (style >> 12 & 0xF) < 3) pen.setJoinStyle(kJoins[style >> 12 & 0xF]);
  }
  // The reads are checked once, here: after a failed read the reader returns zeros, and a pen made
  // from those must not reach the table. Slot 0 is reserved.
  if (!r.ok() || slot == 0 || !objects_.put(slot, {MetafileObject::Pen, pen, {}})) damaged_ = true;
}

// Separates two failures. Offsets or a slot that do not fit mean damage; a bitmap that yields no
// image is counted as not played.
void EmfPlayer::createPatternBrush(EmfRecord& r) {
  const std::uint32_t slot = r.u32(), usage = r.u32();
  const std::uint32_t offInfo = r.u32(), infoBytes = r.u32(), offBits = r.u32(), bitsBytes = r.u32();
  const std::span<const std::uint8_t> info = r.bytesAt(offInfo, infoBytes), bits = r.bytesAt(offBits, bitsBytes);
  if (!r.ok() || slot == 0 || info.empty()) {
    damaged_ = true;
    return;
  }
  const QImage pattern = usage == 0 ? dibImage(info, bits) : QImage();
  if (pattern.isNull()) {
    skipped(kEmrCreateDibPatternBrush);
    // The slot is still filled, so selecting it finds an object that is neither pen nor brush and
    // keeps the current brush.
    objects_.put(slot, {MetafileObject::Other, {}, {}});
    return;
  }
  if (!objects_.put(slot, {MetafileObject::Brush, {}, QBrush(pattern)})) damaged_ = true;
}

// Reads six floats and, unless `set` is true, a mode; a plain set behaves as mode 4. Everything is
// validated before the world transform is touched, so a refused record leaves it unchanged.
bool EmfPlayer::modifyWorld(EmfRecord& r, bool set) {
  float m[6];
  for (float& v : m) v = r.f32();
  const std::uint32_t mode = set ? 4 : r.u32();
  if (!r.ok()) return false;
  for (const float v : m)
    if (!finiteValue(v)) return false;
  const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
  switch (mode) {
    case 1: state_.world = QTransform(); break;
    // Mode 2 puts the new matrix before the existing one, so it acts on the logical coordinates
    // first; mode 3 puts it after. With a world that scales by 2, a translation by 10 shifts the
    // result by 20 in mode 2 and by 10 in mode 3.
    case 2: state_.world = x * state_.world; break;
    case 3: state_.world = state_.world * x; break;
    case 4: state_.world = x; break;
    default: return false;
  }
  apply();
  return true;
}

bool EmfPlayer::beyondBound(const QPainterPath& inBand, double penWidth) {
  // The rectangle of the control points encloses the curves without computing their exact extent.
  // It grows by half the pen width on each side, as a stroke lies centred on its line: a width of
  // 10 adds 5.
  const QRectF box = inBand.controlPointRect().adjusted(-penWidth / 2, -penWidth / 2, penWidth / 2, penWidth / 2);
  if (!beyondPictureBound(box, inBand.elementCount(), picture_)) return false;
  damaged_ = true;
  return true;
}

// A cosmetic pen keeps its width whatever the transform; other widths are in logical units and are
// scaled. Call it while the painter still holds the logical transform, not after a reset.
double EmfPlayer::penWidthInBand() const {
  if (state_.pen.style() == Qt::NoPen) return 0.0;
  return state_.pen.isCosmetic() ? state_.pen.widthF() : state_.pen.widthF() * scaleOf(painter_.transform());
}

// For paths already in painter pixels, which must not be transformed a second time. With the
// transform off, Qt no longer scales the pen, so its width is scaled by hand: a transform of 2 by
// 8 gives sqrt(16) = 4 times the width.
void EmfPlayer::drawInBand(const QPainterPath& inBand, bool fill, bool stroke) {
  if (beyondBound(inBand, stroke ? penWidthInBand() : 0.0)) return;
  const QTransform t = painter_.transform();
  painter_.resetTransform();
  if (fill) painter_.fillPath(inBand, state_.brush);
  if (stroke && state_.pen.style() != Qt::NoPen) {
    QPen pen = state_.pen;
    if (!pen.isCosmetic()) pen.setWidthF(pen.widthF() * scaleOf(t));
    painter_.strokePath(inBand, pen);
  }
  // Later records draw through this transform without setting it again.
  painter_.setTransform(t);
}

// While a path is open nothing is painted: the shape is mapped with the transform in force now and
// added. Otherwise the painter's own transform does the mapping, and the mapped copy serves just
// for the bound check.
void EmfPlayer::figure(const QPainterPath& shape, bool filled) {
  if (pathOpen_) {
    path_->addPath(toBand().map(shape));
    return;
  }
  if (beyondBound(painter_.transform().map(shape), penWidthInBand())) return;
  if (filled)
    painter_.drawPath(shape);
  else
    painter_.strokePath(shape, state_.pen);
}

// Draws on from the current position, which the record does not contain. Bézier points come in
// threes, two controls and an end, so 6 points make two curves and 5 are refused before the
// position moves.
void EmfPlayer::continueFigure(std::span<const QPointF> pts, bool bezier) {
  if (bezier && pts.size() % 3) {
    damaged_ = true;
    return;
  }
  QPainterPath line(state_.at);
  for (std::size_t i = 0; i < pts.size(); i += bezier ? 3 : 1) {
    if (bezier)
      line.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    else
      line.lineTo(pts[i]);
  }
  // Set after `line` has taken the old position as its start, and before the bound check, so the
  // position advances even when the stroke is refused.
  if (!pts.empty()) state_.at = pts.back();
  if (!pathOpen_) {
    if (!beyondBound(painter_.transform().map(line), penWidthInBand())) painter_.strokePath(line, state_.pen);
    return;
  }
  // In a path the figure goes on from where it stands.
  const QTransform t = toBand();
  // A move is added just when the path is empty or ends elsewhere. An unconditional one would
  // split connected lines into separate subpaths, losing the joins and changing what CloseFigure
  // closes.
  if (path_->elementCount() == 0 || path_->currentPosition() != t.map(line.elementAt(0)))
    path_->moveTo(t.map(QPointF(line.elementAt(0))));
  for (int i = 1; i < line.elementCount(); ++i) {
    const QPainterPath::Element e = line.elementAt(i);
    if (e.type == QPainterPath::LineToElement) {
      path_->lineTo(t.map(QPointF(e)));
    } else if (e.type == QPainterPath::CurveToElement) {
      path_->cubicTo(t.map(QPointF(e)), t.map(QPointF(line.elementAt(i + 1))), t.map(QPointF(line.elementAt(i + 2))));
      // Qt stores a cubic as three elements; the two after the first were consumed above.
      i += 2;
    }
  }
}

// Fills `out` from a record of bounds, count and points, 8 bytes each when `wide` and 4 otherwise.
bool EmfPlayer::points(EmfRecord& r, bool wide, std::vector<QPointF>* out) {
  r.skip(16);  // bounds
  const std::uint32_t count = r.u32();
  // Checked before the resize, so a false count cannot cause an allocation larger than the record
  // justifies.
  if (!r.holds(count, wide ? 8 : 4)) return false;
  out->resize(count);
  for (QPointF& p : *out) p = wide ? r.point32() : r.point16();
  return r.ok();
}

// Reads several figures from one record: first all their point counts, then all points in a single
// run.
bool EmfPlayer::polyPoints(EmfRecord& r, bool wide, bool closed) {
  r.skip(16);  // bounds
  const std::uint32_t figures = r.u32(), total = r.u32();
  if (!r.holds(figures, 4)) return false;
  std::vector<std::uint32_t> counts(figures);
  std::uint64_t sum = 0;
  for (std::uint32_t& c : counts) sum += (c = r.u32());
  // Counts of 4 and 3 need a total of 7 and 56 bytes of wide points, or 28 of narrow ones. After
  // this check the loops below cannot run past the record.
  if (sum != total || !r.holds(total, wide ? 8 : 4)) return false;
  QPainterPath shape;
  shape.setFillRule(state_.fill);
  for (const std::uint32_t c : counts) {
    QPolygonF poly;
    poly.reserve(qsizetype(c));
    for (std::uint32_t i = 0; i < c; ++i) poly.append(wide ? r.point32() : r.point16());
    if (poly.isEmpty()) continue;
    shape.moveTo(poly[0]);
    for (qsizetype i = 1; i < poly.size(); ++i) shape.lineTo(poly[i]);
    if (closed) shape.closeSubpath();
  }
  // All figures go out as one path, so the fill rule works across them and an inner polygon can
  // become a hole.
  figure(shape, closed);
  return r.ok();
}

// Reads a box and two points that give the start and end directions. The caller must check the
// reader afterwards, as a short record still returns a path here.
QPainterPath EmfPlayer::arc(EmfRecord& r, int kind) {
  const QRectF box = r.rect();
  const QPointF from = r.point32(), to = r.point32();
  const QPointF c = box.center();
  // Qt measures angles in degrees, counter-clockwise, while y grows downwards, hence the minus
  // sign.
  const auto angle = [&](QPointF p) { return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180 / std::numbers::pi; };
  const double start = angle(from);
  double sweep = angle(to) - start;
  // Gives the sweep the sign of the drawing direction. From 0 to 90 degrees it is 90
  // counter-clockwise but 90 - 360 = -270 clockwise. Equal angles become a whole turn, not an
  // empty arc.
  if (state_.clockwise) {
    if (sweep >= 0) sweep -= 360;
  } else if (sweep <= 0) {
    sweep += 360;
  }
  QPainterPath path;
  if (kind == kPieArc)
    path.moveTo(c);  // arcTo draws the radius to the arc's start
  else
    path.arcMoveTo(box, start);
  path.arcTo(box, start, sweep);
  if (kind != kOpenArc) path.closeSubpath();
  return path;
}

// Returns false just for a record whose offsets do not fit. An unsupported raster operation,
// colour usage or bitmap is counted as not played and returns true, as does a copy with nothing to
// show.
bool EmfPlayer::stretchDibits(EmfRecord& r) {
  r.skip(16);  // bounds
  const double x = r.i32(), y = r.i32(), srcX = r.i32(), srcY = r.i32(), srcW = r.i32(), srcH = r.i32();
  const std::uint32_t offInfo = r.u32(), infoBytes = r.u32(), offBits = r.u32(), bitsBytes = r.u32();
  const std::uint32_t usage = r.u32(), rop = r.u32();
  const double w = r.i32(), h = r.i32();
  const std::span<const std::uint8_t> info = r.bytesAt(offInfo, infoBytes), bits = r.bytesAt(offBits, bitsBytes);
  if (!r.ok() || info.empty() || (bitsBytes && bits.empty())) return false;
  // Parallel to `kModes`: the position found here picks the composition mode, so both tables must
  // keep the same order.
  static constexpr std::uint32_t kRops[] = {kSrcCopy, 0x008800C6, 0x00EE0086, 0x00660046};  // copy, and, or, xor
  static constexpr QPainter::CompositionMode kModes[] = {
      QPainter::CompositionMode_SourceOver, QPainter::RasterOp_SourceAndDestination,
      QPainter::RasterOp_SourceOrDestination, QPainter::RasterOp_SourceXorDestination};
  const auto* mode = std::find(std::begin(kRops), std::end(kRops), rop);
  QImage image = usage == 0 && mode != std::end(kRops) ? dibImage(info, bits) : QImage();
  if (image.isNull()) {
    skipped(kEmrStretchDibits);
    return true;
  }
  // A bottom-up bitmap counts its source rows from the bottom.
  const bool core = info[0] == 12 && info[1] == 0 && info[2] == 0 && info[3] == 0;
  const bool bottomUp =
      core || (info.size() >= 12 && std::int32_t(info[8] | info[9] << 8 | info[10] << 16 | info[11] << 24) > 0);
  // In a bottom-up bitmap 100 rows high, 20 rows from source row 10 begin at 100 - 10 - 20 = 70 in
  // the decoded image.
  const double top = bottomUp ? image.height() - srcY - srcH : srcY;
  const QRectF source = QRectF(srcX, top, srcW, srcH).normalized(), dest = QRectF(x, y, w, h).normalized();
  // Only the part of the source inside the bitmap is copied, onto the part of the destination it covers.
  const QRectF shown = source & QRectF(image.rect());
  if (shown.isEmpty() || dest.isEmpty()) return true;
  // Both rectangles were normalized, so the flip survives only in the signs read: one negative
  // extent mirrors, two cancel out.
  const bool mirrorX = (w < 0) != (srcW < 0), mirrorY = (h < 0) != (srcH < 0);
  // Maps the visible stretch v0 to v1 of the source onto the destination. With source 0 to 100,
  // visible 0 to 50 and destination 0 to 200 the result is 0 to 100, or 100 to 200 when mirrored.
  const auto part = [](double d0, double dLength, double s0, double sLength, double v0, double v1, bool mirror) {
    const double a = (v0 - s0) / sLength, b = (v1 - s0) / sLength;
    return mirror ? std::pair(d0 + (1 - b) * dLength, d0 + (1 - a) * dLength)
                  : std::pair(d0 + a * dLength, d0 + b * dLength);
  };
  const auto [x0, x1] =
      part(dest.left(), dest.width(), source.left(), source.width(), shown.left(), shown.right(), mirrorX);
  const auto [y0, y1] =
      part(dest.top(), dest.height(), source.top(), source.height(), shown.top(), shown.bottom(), mirrorY);
  image = image.copy(shown.toAlignedRect()).mirrored(mirrorX, mirrorY).convertToFormat(QImage::Format_ARGB32);
  // Keeps the composition mode and the smoothing hint from reaching later shapes.
  painter_.save();
  painter_.setCompositionMode(kModes[mode - std::begin(kRops)]);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.smoothBitmaps);
  painter_.drawImage(QRectF(QPointF(x0, y0), QPointF(x1, y1)), image);
  painter_.restore();
  return true;
}

// Cases that `break` share the ending: check the reader, then `apply`. Those that return have done
// their own checks and need no such update, or have made it themselves.
EmfPlayer::Outcome EmfPlayer::dispatchState(std::uint32_t type, EmfRecord& r) {
  State& s = state_;
  switch (type) {
    case kEmrSetMapMode: s.mapMode = r.i32(); break;
    case kEmrSetWindowExt:
    case kEmrSetViewportExt: {
      const QPointF p = r.point32();
      if (!saneSize(QSizeF(p.x(), p.y()))) return r.ok() ? Done : Bad;  // GDI keeps the extent it had
      (type == kEmrSetWindowExt ? s.windowExt : s.viewportExt) = QSizeF(p.x(), p.y());
      break;
    }
    case kEmrSetWindowOrg: s.windowOrg = r.point32(); break;
    case kEmrSetViewportOrg: s.viewportOrg = r.point32(); break;
    case kEmrScaleViewportExt:
    case kEmrScaleWindowExt: {
      const double xNum = r.i32(), xDenom = r.i32(), yNum = r.i32(), yDenom = r.i32();
      QSizeF& ext = type == kEmrScaleWindowExt ? s.windowExt : s.viewportExt;
      // A short record is caught here too: once a read fails the following ones give 0, so
      // `yDenom` is 0.
      if (xDenom == 0 || yDenom == 0) return Bad;
      const QSizeF scaled(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
      if (saneSize(scaled)) ext = scaled;
      break;
    }
    case kEmrSetWorldTransform: return modifyWorld(r, true) ? Done : Bad;
    case kEmrModifyWorldTransform: return modifyWorld(r, false) ? Done : Bad;
    case kEmrSetPolyFillMode: s.fill = r.u32() == 2 ? Qt::WindingFill : Qt::OddEvenFill; return r.ok() ? Done : Bad;
    case kEmrSetArcDirection: s.clockwise = r.u32() == 2; return r.ok() ? Done : Bad;
    case kEmrSetStretchBltMode: s.smoothBitmaps = r.u32() == 4; return r.ok() ? Done : Bad;
    case kEmrMoveTo:
      s.at = r.point32();
      // The move is also recorded in the open path, so the next line continues from it.
      if (pathOpen_ && r.ok()) path_->moveTo(toBand().map(s.at));
      return r.ok() ? Done : Bad;
    case kEmrSaveDC:
      if (saved_.size() < kMaxSavedStates) saved_.push_back(s);
      return Done;
    case kEmrRestoreDC: {
      const std::int32_t n = r.i32();
      // Only relative restores are accepted, -1 being the latest save. The negation is done in 64
      // bits because the lowest 32-bit value has no positive counterpart.
      if (!r.ok() || n >= 0 || std::uint32_t(-std::int64_t(n)) > saved_.size()) return Bad;
      state_ = saved_[saved_.size() - std::size_t(-std::int64_t(n))];
      // The restored state leaves the stack along with those saved after it: with 3 saved, -2
      // restores index 1 and leaves 1.
      saved_.resize(saved_.size() - std::size_t(-std::int64_t(n)));
      apply();
      applyClip();
      return Done;
    }
    case kEmrIntersectClipRect:
    case kEmrExcludeClipRect: {
      QPainterPath rect;
      rect.addRect(r.rect());
      if (!r.ok()) return Bad;
      combineClip(type == kEmrIntersectClipRect ? kAnd : kDiff, toBand().map(rect));
      return Done;
    }
    case kEmrExtSelectClipRgn: {
      const std::uint32_t bytes = r.u32(), mode = r.u32();
      if (!r.ok() || mode < kAnd || mode > kCopy) return Bad;
      // Without region data the copy mode removes the clip altogether; the other modes would have
      // nothing to combine.
      if (bytes == 0) {
        if (mode != kCopy) return Bad;
        state_.clip.reset();
        applyClip();
        return Done;
      }
      // The region's rectangles, in device pixels, after its 32-byte header.
      r.skip(8);
      const std::uint32_t rects = r.u32();
      r.skip(4 + 16);
      // `bytes` is tested against 32 first, as the unsigned subtraction would otherwise wrap round
      // to a huge allowance.
      if (bytes < 32 || !r.holds(rects, 16) || std::uint64_t(rects) * 16 > bytes - 32) return Bad;
      QPainterPath region;
      for (std::uint32_t i = 0; i < rects; ++i) region.addRect(r.rect());
      // The region is in device pixels, so the world transform and the mapping are left out.
      combineClip(int(mode), deviceToBand_.map(region.simplified()));
      return Done;
    }
    default: return NotMine;
  }
  if (!r.ok()) return Bad;
  apply();
  return Done;
}

// Creation records fill slots of the object table, and SelectObject later takes from them.
EmfPlayer::Outcome EmfPlayer::dispatchObject(std::uint32_t type, EmfRecord& r) {
  switch (type) {
    case kEmrCreatePen:
    case kEmrExtCreatePen: createPen(r, type == kEmrExtCreatePen); return Done;
    case kEmrCreateBrush: {
      const std::uint32_t slot = r.u32(), style = r.u32(), colour = r.u32(), hatch = r.u32();
      if (!r.ok() || slot == 0 || !objects_.put(slot, {MetafileObject::Brush, {}, metafileBrush(style, colour, hatch)}))
        damaged_ = true;
      return Done;
    }
    case kEmrCreateDibPatternBrush: createPatternBrush(r); return Done;
    case kEmrCreateMonoBrush:
    case kEmrCreateFont:
    case kEmrCreatePalette:
    case kEmrCreateColorSpace:
    case kEmrCreateColorSpaceW: {
      const std::uint32_t slot = r.u32();
      // Brushes of this kind and fonts affect what is seen, so they are counted as not played;
      // palettes and colour spaces are not.
      if (type != kEmrCreatePalette && type != kEmrCreateColorSpace && type != kEmrCreateColorSpaceW) skipped(type);
      if (!r.ok() || !objects_.put(slot, {MetafileObject::Other, {}, {}})) damaged_ = true;
      return Done;
    }
    case kEmrSelectObject: {
      const std::uint32_t index = r.u32();
      if (!r.ok()) return Bad;
      select(index);
      return Done;
    }
    case kEmrDeleteObject: {
      const std::uint32_t index = r.u32();
      if (!r.ok()) return Bad;
      objects_.erase(index);
      return Done;
    }
    default: return NotMine;
  }
}

// Comes last in `play`. The shapes are built in logical units and passed to `figure` or
// `continueFigure`, which decide between painting and the open path.
EmfPlayer::Outcome EmfPlayer::dispatchDrawing(std::uint32_t type, EmfRecord& r) {
  std::vector<QPointF> pts;
  QPainterPath shape;
  shape.setFillRule(state_.fill);
  // The record types with 16-bit points start at this number, and their 32-bit counterparts all
  // lie below it: 3 is a wide polygon, 86 a narrow one.
  const bool wide = type < kEmrPolyBezier16;
  switch (type) {
    case kEmrRectangle:
    case kEmrEllipse: {
      const QRectF box = r.rect();
      if (!r.ok()) return Bad;
      type == kEmrRectangle ? shape.addRect(box) : shape.addEllipse(box);
      figure(shape, true);
      return Done;
    }
    case kEmrRoundRect: {
      const QRectF box = r.rect();
      const QPointF corner = r.point32();
      if (!r.ok()) return Bad;
      // The record gives the full width and height of the corner ellipse, Qt wants radii: 20 by 10
      // becomes 10 by 5.
      shape.addRoundedRect(box, std::abs(corner.x()) / 2, std::abs(corner.y()) / 2);
      figure(shape, true);
      return Done;
    }
    case kEmrArc:
    case kEmrArcTo:
    case kEmrChord:
    case kEmrPie: {
      shape = arc(r, type == kEmrChord ? kChordArc : type == kEmrPie ? kPieArc : kOpenArc);
      if (!r.ok()) return Bad;
      if (type != kEmrArcTo) {
        figure(shape, type != kEmrArc);
        return Done;
      }
      // An arc Qt could not make (coordinates out of its range) draws nothing and moves nothing.
      if (shape.elementCount() == 0) return Done;
      // ArcTo draws a line from the current position to the arc's start, then the arc.
      QPainterPath joined(state_.at);
      joined.lineTo(shape.elementAt(0));
      joined.connectPath(shape);
      state_.at = shape.currentPosition();
      figure(joined, false);
      return Done;
    }
    case kEmrLineTo: {
      const QPointF to = r.point32();
      if (!r.ok()) return Bad;
      continueFigure(std::span(&to, 1), false);
      return Done;
    }
    case kEmrPolygon:
    case kEmrPolygon16:
    case kEmrPolyline:
    case kEmrPolyline16:
    case kEmrPolyBezier:
    case kEmrPolyBezier16: {
      if (!points(r, wide, &pts)) return Bad;
      if (pts.empty()) return Done;
      const bool bezier = type == kEmrPolyBezier || type == kEmrPolyBezier16;
      // One start point plus three per curve: 7 points make two curves. The emptiness test above
      // keeps the subtraction from wrapping.
      if (bezier && (pts.size() - 1) % 3) return Bad;
      shape.moveTo(pts[0]);
      for (std::size_t i = 1; i < pts.size(); i += bezier ? 3 : 1)
        bezier ? shape.cubicTo(pts[i], pts[i + 1], pts[i + 2]) : shape.lineTo(pts[i]);
      const bool closed = type == kEmrPolygon || type == kEmrPolygon16;
      if (closed) shape.closeSubpath();
      figure(shape, closed);
      return Done;
    }
    case kEmrPolylineTo:
    case kEmrPolylineTo16:
    case kEmrPolyBezierTo:
    case kEmrPolyBezierTo16:
      if (!points(r, wide, &pts)) return Bad;
      continueFigure(pts, type == kEmrPolyBezierTo || type == kEmrPolyBezierTo16);
      return Done;
    case kEmrPolyPolygon:
    case kEmrPolyPolygon16:
    case kEmrPolyPolyline:
    case kEmrPolyPolyline16:
      return polyPoints(r, wide, type == kEmrPolyPolygon || type == kEmrPolyPolygon16) ? Done : Bad;
    case kEmrStretchDibits: return stretchDibits(r) ? Done : Bad;
    default: return NotMine;
  }
}

// A path is opened, ended, then used once: filling, stroking or clipping needs it ended and
// discards it afterwards, so a second use is refused.
EmfPlayer::Outcome EmfPlayer::dispatchPath(std::uint32_t type, EmfRecord& r) {
  switch (type) {
    case kEmrBeginPath:
      path_ = QPainterPath();
      path_->setFillRule(state_.fill);
      pathOpen_ = true;
      return Done;
    case kEmrEndPath: pathOpen_ = false; return path_ ? Done : Bad;
    case kEmrAbortPath:
      path_.reset();
      pathOpen_ = false;
      return Done;
    case kEmrCloseFigure:
      if (pathOpen_) path_->closeSubpath();
      return Done;
    case kEmrFlattenPath: return Done;  // Qt draws curves as they are
    case kEmrFillPath:
    case kEmrStrokeAndFillPath:
    case kEmrStrokePath:
      if (!path_ || pathOpen_) return Bad;
      // The fill mode may have changed since BeginPath; the one in force at use counts.
      path_->setFillRule(state_.fill);
      drawInBand(*path_, type != kEmrStrokePath, type != kEmrFillPath);
      path_.reset();
      return Done;
    case kEmrSelectClipPath: {
      const std::uint32_t mode = r.u32();
      if (!r.ok() || !path_ || pathOpen_) return Bad;
      path_->setFillRule(state_.fill);
      combineClip(int(mode), *path_);
      path_.reset();
      return Done;
    }
    default: return NotMine;
  }
}

void EmfPlayer::play(std::uint32_t type, std::span<const std::uint8_t> data) {
  switch (type) {
    // Records that change nothing drawn here.
    case kEmrSetBrushOrg:
    case kEmrSetMapperFlags:
    case kEmrSetBkMode:
    case kEmrSetTextAlign:
    case kEmrSetColorAdjustment:
    case kEmrSetTextColor:
    case kEmrSetBkColor:
    case kEmrSetMetaRgn:
    case kEmrSelectPalette:
    case kEmrRealizePalette:
    case kEmrSetMiterLimit:
    case kEmrSetIcmMode:
    case kEmrSetLayout: return;
    case kEmrComment:
      // GDI+ records ride in comments ("EMF+"); the GDI records beside them are what is played.
      if (data.size() >= 8 && data[4] == 'E' && data[5] == 'M' && data[6] == 'F' && data[7] == '+') skipped(type);
      return;
    default: break;
  }
  // The dispatchers share this reader. That works because each answers NotMine before reading a
  // field, leaving the position at the start for the next.
  EmfRecord r(data);
  Outcome outcome = dispatchState(type, r);
  if (outcome == NotMine) outcome = dispatchObject(type, r);
  if (outcome == NotMine) outcome = dispatchPath(type, r);
  if (outcome == NotMine) outcome = dispatchDrawing(type, r);
  if (outcome == NotMine) skipped(type);
  if (outcome == Bad) damaged_ = true;  // a record whose counts or offsets do not fit it
}

}  // namespace veyra::import
