/*
 * Turns poppler's paint calls for a page into painted paths, cut by the clip and by the pictures
 * painted later, and hands them to the sink. Paths come in through paintPath and strings through
 * drawChar and endString; both take a step number and end in paintShape, which cuts the shape and
 * calls handOn. In a survey the same calls only count steps while cover notes where pictures lie,
 * and endSurvey merges those notes for the painting pass. The two passes must therefore number
 * their steps alike. Exceptions from painting and from noting covers are kept in failure, which
 * stops further painting.
 */
#include "pdf_collector.h"

#include <GfxState.h>
#include <splash/SplashFont.h>
#include <splash/SplashPath.h>

#include <QRectF>
#include <algorithm>
#include <memory>

#include "pdf_colour.h"
#include "pdf_outline.h"

namespace veyra::import::pdf {
namespace {

SplashColor* paperWhite() {
  static SplashColor white = {0xff, 0xff, 0xff, 0xff};
  return &white;
}

// PDF numbers its caps 0 flat, 1 round and 2 square; a number outside these falls back to flat,
// and joinOf falls back to miter in the same way.
_EVectorLineCap capOf(int c) {
  return c == 1 ? VectorLineCap_Round : c == 2 ? VectorLineCap_Square : VectorLineCap_Flat;
}
_EVectorJoiningMode joinOf(int j) {
  return j == 1 ? VectorJoiningMode_Round : j == 2 ? VectorJoiningMode_Bevel : VectorJoiningMode_Miter;
}

// A glyph's outline, in user space at the glyph's origin, into design points.
void appendGlyph(QPainterPath& out, SplashPath& glyph, GfxState* state, double x, double y,
                 const QTransform& toDesign) {
  // Splash flags a curve's two control points but not its end point, so the controls wait here
  // until the next unflagged point completes the cubic.
  QPointF control[2];
  int controls = 0;
  for (int i = 0; i < glyph.getLength(); ++i) {
    double gx = 0, gy = 0, dx = 0, dy = 0;
    unsigned char flags = 0;
    glyph.getPoint(i, &gx, &gy, &flags);
    state->transform(gx + x, gy + y, &dx, &dy);
    const QPointF p = toDesign.map(QPointF(dx, dy));
    if (flags & splashPathFirst) {
      out.moveTo(p);
      controls = 0;
    } else if ((flags & splashPathCurve) && controls < 2) {
      control[controls++] = p;
      continue;
    } else if (controls == 2) {
      out.cubicTo(control[0], control[1], p);
    } else {
      out.lineTo(p);
    }
    controls = 0;
    // Only a subpath's last point can close it, and only after its own segment has been added.
    if ((flags & splashPathLast) && (flags & splashPathClosed)) out.closeSubpath();
  }
}

}  // namespace

// The sink is held by reference and must outlive the collector.
PageCollector::PageCollector(const std::function<void(PdfPaintedPath&)>& sink, std::uint64_t mostPaths)
    : SplashOutputDev(splashModeMono1, 4, false, *paperWhite()), sink_(sink), mostPaths_(mostPaths) {}

// Clears the covers, so it belongs before a page's survey and not between the survey and the
// painting pass. With 0.5 points per pixel and basePt 800, device y 100 lands at 100 * 0.5 + 800 =
// 850.
void PageCollector::placePage(double basePt, double pointsPerPixel) {
  pointsPerPixel_ = pointsPerPixel;
  toDesign_ = QTransform(pointsPerPixel, 0, 0, pointsPerPixel, 0, basePt);
  covers_.clear();
  surveying_ = false;
}

void PageCollector::beginSurvey() {
  surveying_ = true;
  covers_.clear();
}

namespace {

// An area of too many elements as its bounding box, which only paints more into the picture.
QPainterPath boxOf(const QPainterPath& area) {
  QPainterPath box;
  box.addRect(area.boundingRect());
  return box;
}

}  // namespace

void PageCollector::endSurvey() {
  surveying_ = false;
  // Runs from the last cover to the first, so each takes in a neighbour that already holds
  // everything after it. Covers noted at steps 3, 5 and 9 end as the union of three, of two and of
  // one, and a single lookup then tells a step what hides it. With fewer than two covers the loop
  // does not run.
  for (std::size_t i = covers_.size(); i-- > 1;) {
    Cover& c = covers_[i - 1];
    const Cover& later = covers_[i];
    c.area = c.area.united(later.area);
    if (!later.rasters.isEmpty()) c.rasters = c.rasters.isEmpty() ? later.rasters : c.rasters.united(later.rasters);
    // The box reaches beyond what the pictures really cover, so it must count as raster too:
    // whatever is cut from the paths there has to be painted into the picture instead.
    if (c.area.elementCount() > kMostCoverElements || c.rasters.elementCount() > kMostCoverElements) {
      c.area = c.rasters = boxOf(c.area);
    }
  }
}

// Needs endSurvey first: since rasters then include those of later covers, the first empty one
// ends the list.
PageCovers PageCollector::pageCovers() const {
  const double* m = getDefCTM();
  // QTransform products apply the left factor first: default user space to device, then device to
  // design. The inverse brings the design's areas back to the page.
  const QTransform toPage = (QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * toDesign_).inverted();
  PageCovers out;
  for (const Cover& c : covers_) {
    if (c.rasters.isEmpty()) break;  // nor any later cover's
    out.push_back({c.stepsBefore, toPage.map(c.rasters)});
  }
  return out;
}

// The covers lie in painting order and the steps only grow: the first cover still ahead moves on.
const QPainterPath* PageCollector::hiddenAfter(std::uint64_t step) {
  while (nextCover_ < covers_.size() && covers_[nextCover_].stepsBefore <= step) ++nextCover_;
  // The index only moves forward, so steps must be asked for in rising order until startPage
  // resets it. A cover with stepsBefore 5 hides steps 0 to 4: step 4 still finds it, step 5 goes
  // past it.
  return nextCover_ < covers_.size() ? &covers_[nextCover_].area : nullptr;
}

// Looks through the whole stack of groups, because a plain group nested in a soft mask's group is
// no part of the page either. Such paints use up no number.
std::optional<std::uint64_t> PageCollector::nextStep() {
  if (std::find(groups_.begin(), groups_.end(), true) != groups_.end()) return std::nullopt;
  return steps_++;
}

// A picture painted onto the page covers what was painted there before. An opaque one straight
// on the page hides it; one that lets it show through has it painted into the picture beneath.
void PageCollector::cover(GfxState* state, bool showsThrough) {
  ++skipped.pictures;
  if (stopped() || !surveying_ || std::find(groups_.begin(), groups_.end(), true) != groups_.end()) return;
  try {
    addCover(state, showsThrough);
  } catch (...) {
    failure = std::current_exception();
  }
}

void PageCollector::addCover(GfxState* state, bool showsThrough) {
  // An open group counts as showing through even when the picture itself is opaque, as do a blend
  // mode other than normal and an active soft mask.
  showsThrough = showsThrough || !groups_.empty() || state->getFillOpacity() < 1.0 ||
                 state->getBlendMode() != gfxBlendNormal || softMasked_;
  QPolygonF corners;
  // Bit 0 is x and bit 1 is y of the unit square a picture fills, so 0, 1, 3, 2 walks (0,0),
  // (1,0), (1,1), (0,1) around its edge. Counting 0, 1, 2, 3 would cross over itself.
  for (const int corner : {0, 1, 3, 2}) {
    double x = 0, y = 0;
    state->transform(corner & 1, corner >> 1, &x, &y);
    corners << toDesign_.map(QPointF(x, y));
  }
  QPainterPath area;
  area.addPolygon(corners);
  area.closeSubpath();
  if (clips_.back()) area = area.intersected(*clips_.back());
  // A picture clipped away entirely hides nothing and takes no place among the covers.
  if (area.isEmpty()) return;
  const QPainterPath rasters = showsThrough ? area : QPainterPath();
  if (!covers_.empty() && covers_.back().stepsBefore == steps_) {
    // No step between them: the last cover takes this picture in.
    Cover& last = covers_.back();
    last.area = last.area.united(area);
    if (showsThrough) last.rasters = last.rasters.isEmpty() ? rasters : last.rasters.united(rasters);
    if (last.area.elementCount() > kMostCoverElements || last.rasters.elementCount() > kMostCoverElements)
      last.area = last.rasters = boxOf(last.area);
    return;
  }
  if (covers_.size() >= kMostCovers) {
    // One cover too many: the last takes in the box of this picture too. The steps between the
    // two now lie beneath both, so it paints them into the picture.
    Cover& last = covers_.back();
    QPainterPath box;
    box.addRect(last.area.boundingRect().united(area.boundingRect()));
    last.area = last.rasters = box;
    // Moving the count up keeps the covers in rising order, which hiddenAfter relies on.
    last.stepsBefore = steps_;
    return;
  }
  covers_.push_back({steps_, area, rasters});
}

// Resets what belongs to one reading of the page but leaves covers_ alone, since the painting pass
// needs what the survey found. Steps start again at 0 so that both readings give a paint the same
// number.
void PageCollector::startPage(int pageNum, GfxState* state, XRef* xref) {
  SplashOutputDev::startPage(pageNum, state, xref);
  steps_ = 0;
  nextCover_ = 0;
  softMasked_ = false;
  // One entry, without a clip, stands for the whole page; restoreState never pops it, so
  // clips_.back() is valid even when restores outnumber saves.
  clips_.assign(1, std::nullopt);
  groups_.clear();
  glyphs_ = textClip_ = QPainterPath();
  textClips_ = false;
  fontChanged_ = true;
}

void PageCollector::saveState(GfxState* state) {
  SplashOutputDev::saveState(state);
  clips_.push_back(clips_.back());
}

void PageCollector::restoreState(GfxState* state) {
  SplashOutputDev::restoreState(state);
  if (clips_.size() > 1) clips_.pop_back();
}

void PageCollector::updateFont(GfxState* state) {
  SplashOutputDev::updateFont(state);
  fontChanged_ = true;
}

namespace {

// The state's path in design points, segment by segment: each subpath's start, its lines and
// curves, and its closing as written.
template <class Sink>
void walkPath(GfxState* state, const QTransform& toDesign, Sink& sink) {
  // The sink may be a QPainterPath or a RecordSink; both offer the same four calls, so the shape
  // and its records come from one walk.
  const GfxPath* path = state->getPath();
  const auto at = [&](const GfxSubpath* sub, int i) {
    double x = 0, y = 0;
    state->transform(sub->getX(i), sub->getY(i), &x, &y);
    return toDesign.map(QPointF(x, y));
  };
  for (int s = 0; s < path->getNumSubpaths(); ++s) {
    const GfxSubpath* sub = path->getSubpath(s);
    const int n = sub->getNumPoints();
    if (n < 1) continue;
    sink.moveTo(at(sub, 0));
    for (int i = 1; i < n;) {
      // A curve needs points i, i + 1 and i + 2. With 4 points a curve at 1 fits (3 < 4); with 3
      // points it does not, and the remaining points become lines.
      if (sub->getCurve(i) && i + 2 < n) {
        sink.cubicTo(at(sub, i), at(sub, i + 1), at(sub, i + 2));
        i += 3;
      } else {
        sink.lineTo(at(sub, i));
        ++i;
      }
    }
    if (sub->isClosed()) sink.closeSubpath();
  }
}

// The operator records of a walk.
struct RecordSink {
  QByteArray out;
  void moveTo(const QPointF& p) { appendOp(out, kMoveTo, {p.x(), p.y()}); }
  void lineTo(const QPointF& p) { appendOp(out, kLineTo, {p.x(), p.y()}); }
  void cubicTo(const QPointF& a, const QPointF& b, const QPointF& c) {
    appendOp(out, kCurveTo, {a.x(), a.y(), b.x(), b.y(), c.x(), c.y()});
  }
  void closeSubpath() { appendOp(out, kClose, {}); }
};

}  // namespace

QPainterPath PageCollector::shapeOf(GfxState* state, Qt::FillRule rule) const {
  QPainterPath out;
  out.setFillRule(rule);
  walkPath(state, toDesign_, out);
  return out;
}

// The path's own records, its closings as written: a closed stroke joins at its start.
QByteArray PageCollector::recordsOf(GfxState* state) const {
  // Written from the state and not from shapeOf's result, because QPainterPath stores a closing as
  // a plain line and the close operator would be lost.
  RecordSink sink;
  walkPath(state, toDesign_, sink);
  return sink.out;
}

void PageCollector::penOf(GfxState* state, PdfPen& pen) const {
  _SimpleGraphicStateStruct& s = pen.state;
  s.m_eVecJoiningMode = joinOf(state->getLineJoin());
  s.m_eVecLineCapStart = s.m_eVecLineCapEnd = capOf(state->getLineCap());
  // Device pixels to points to millimetres: 2 pixels at 0.5 points each are 1 point, or 25.4 / 72
  // = 0.353 mm.
  s.m_dbStrokeWidth = state->getTransformedLineWidth() * pointsPerPixel_ * 25.4 / 72.0;
  s.m_dbMiterLimit = state->getMiterLimit();
  s.m_flFlatness = static_cast<float>(std::max(state->getFlatness(), 1));
  double start = 0;
  const std::vector<double>& dash = state->getLineDash(&start);
  // Dashes are handed on as multiples of the line width: a dash of 6 and a gap of 3 at width 2
  // become 3 and 1.5. A zero width divides by 1 instead.
  const double unit = state->getLineWidth() > 0 ? state->getLineWidth() : 1.0;
  pen.dashes.clear();
  bool any = false;
  for (const double d : dash) {
    pen.dashes.push_back(static_cast<float>(d / unit));
    any = any || d > 0;
  }
  if (!any) pen.dashes.clear();  // all-zero dashes draw the line whole
  s.m_rlDashOffset = pen.dashes.empty() ? 0.0f : static_cast<float>(start / unit);
}

// Exactly mostPaths_ paths reach the sink. The next one only raises overLimit, which makes
// stopped() true and ends the painting.
void PageCollector::handOn(PdfPaintedPath& p) {
  if (painted_ >= mostPaths_) {
    ++skipped.overLimit;
    return;
  }
  ++painted_;
  sink_(p);
}

void PageCollector::paintPath(GfxState* state, _EVectorPDFPathOpFlags op) {
  if (stopped()) return;
  // The number is taken before the survey check, so that the survey counts this paint as well.
  const std::optional<std::uint64_t> step = nextStep();
  if (!step || surveying_) return;
  try {
    const Qt::FillRule rule = op == VectorPDFPathOp_EoFill ? Qt::OddEvenFill : Qt::WindingFill;
    // The shape is built only when a clip or a later picture may cut it; otherwise the records
    // alone are enough and paintShape hands them on unchanged.
    paintShape(state, *step, clips_.back() || hiddenAfter(*step) ? shapeOf(state, rule) : QPainterPath(), op,
               recordsOf(state));
  } catch (...) {
    failure = std::current_exception();
  }
}

void PageCollector::paintShape(GfxState* state, std::uint64_t step, const QPainterPath& shape, int ops,
                               const QByteArray& records) {
  const QPainterPath* hidden = hiddenAfter(step);
  PdfPaintedPath p;
  penOf(state, p.pen);
  // A colour that colourOf refuses takes away only its own part: text that is filled and stroked
  // keeps its fill when the stroke's colour fails.
  if ((ops & VectorPDFPathOp_Stroke) &&
      !colourOf(state->getStrokeColorSpace(), state->getStrokeColor(), p.stroke, skipped, tints))
    ops &= ~VectorPDFPathOp_Stroke;
  if ((ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill)) &&
      !colourOf(state->getFillColorSpace(), state->getFillColor(), p.fill, skipped, tints))
    ops &= ~(VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill);
  if (!ops) return;
  // A 2 point pen with miter limit 10 reaches 0.5 * 2 * 10 + 0.01 = 10.01 points. The extra 0.01
  // also gives the box of a level line some height.
  const double widthPt = state->getTransformedLineWidth() * pointsPerPixel_;
  // How far the pen reaches beyond the path: half its width, more at a miter or a square cap.
  const double reach = (ops & VectorPDFPathOp_Stroke)
                           ? 0.5 * std::max(widthPt, 0.01) * std::max(1.5, p.pen.state.m_dbMiterLimit) + 0.01
                           : 0.01;
  const QRectF box = shape.controlPointRect().adjusted(-reach, -reach, reach, reach);
  // The later pictures' area is cut out only where it meets the shape: a page of many pictures
  // holds a large one, and most shapes lie beside it or wholly beneath it.
  if (hidden && hidden->contains(box)) return;
  if (hidden && !hidden->intersects(box)) hidden = nullptr;
  std::optional<QPainterPath> clip = clips_.back();
  // The covered area becomes part of the clip, so one cut serves both. Without a clip, a rectangle
  // one point larger than the shape's box stands for the page, since nothing outside it matters to
  // this shape.
  if (hidden) {
    QPainterPath page;
    page.addRect(box.adjusted(-1, -1, 1, 1));
    clip = (clip ? *clip : page).subtracted(*hidden);
  }
  bool cut = false;
  if (clip) {
    if (!clip->intersects(box)) return;  // clipped away
    cut = !clip->contains(box);
  }
  if (!cut) {
    p.ops = static_cast<_EVectorPDFPathOpFlags>(ops);
    // Strings pass no records, so theirs are made from the glyph outlines.
    p.records = records.isEmpty() ? pdf::recordsOf(shape) : records;
    if (!p.records.isEmpty()) handOn(p);
    return;
  }
  // What shows through the clip, as filled areas: the fill's, then the pen's.
  const PdfColour stroke = p.stroke;
  if (ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill)) {
    const QPainterPath shown = shape.intersected(*clip);
    p.ops = shown.fillRule() == Qt::OddEvenFill ? VectorPDFPathOp_EoFill : VectorPDFPathOp_Fill;
    p.records = pdf::recordsOf(shown);
    p.stroke = PdfColour{};
    if (!p.records.isEmpty()) handOn(p);
  }
  if (ops & VectorPDFPathOp_Stroke) {
    // A cut line can't stay a stroke, as the pen would draw caps and edges along the cut. Its
    // inked area is clipped instead and filled with the stroke's colour, after the fill as PDF
    // paints them.
    const QPainterPath shown = strokeArea(shape, p.pen, widthPt).intersected(*clip);
    p.ops = shown.fillRule() == Qt::OddEvenFill ? VectorPDFPathOp_EoFill : VectorPDFPathOp_Fill;
    p.records = pdf::recordsOf(shown);
    p.fill = stroke;
    p.stroke = PdfColour{};
    if (!p.records.isEmpty()) handOn(p);
  }
}

// No clip yet means the whole page, so the first area is taken as it is. An area that contains the
// old clip's bounds changes nothing, which saves an intersection and keeps the clip's outline
// simple.
void PageCollector::clipTo(const QPainterPath& area) {
  std::optional<QPainterPath>& clip = clips_.back();
  if (!clip)
    clip = area;
  else if (!area.contains(clip->controlPointRect()))
    clip = clip->intersected(area);
}

void PageCollector::clip(GfxState* state) {
  if (!failure) clipTo(shapeOf(state, Qt::WindingFill));
}

void PageCollector::eoClip(GfxState* state) {
  if (!failure) clipTo(shapeOf(state, Qt::OddEvenFill));
}

// The clip becomes the area the pen would ink, not the inside of the path.
void PageCollector::clipToStrokePath(GfxState* state) {
  if (failure) return;
  PdfPen pen;
  penOf(state, pen);
  clipTo(strokeArea(shapeOf(state, Qt::WindingFill), pen, state->getTransformedLineWidth() * pointsPerPixel_));
}

// Glyphs fill by the non-zero rule, as every device fills them.
void PageCollector::beginString(GfxState*, const GooString*) {
  glyphs_ = QPainterPath();
  glyphs_.setFillRule(Qt::WindingFill);
}

void PageCollector::drawChar(GfxState* state, double x, double y, double, double, double originX, double originY,
                             CharCode code, int, const Unicode*, int) {
  // Runs in the survey too, since text that clips also limits the area of the pictures after it.
  const int render = state->getRender();
  if (render == 3 || failure) return;  // invisible text
  // The font is loaded only once a visible glyph needs it, however often the state changes it
  // before.
  if (fontChanged_) {
    doUpdateFont(state);
    fontChanged_ = false;
  }
  SplashFont* font = getCurrentFont();
  // getGlyphPath hands over ownership of the outline, so it is freed here on each way out.
  std::unique_ptr<SplashPath> glyph(font ? font->getGlyphPath(static_cast<int>(code)) : nullptr);
  if (!glyph) {
    if (code != 32) ++skipped.glyphs;  // a space has no outline
    return;
  }
  // Modes 4 to 7 add the glyph to the text clip, and 7 does nothing else; the others also collect
  // it for painting.
  if (render != 7) appendGlyph(glyphs_, *glyph, state, x - originX, y - originY, toDesign_);
  if (render & 4) {
    appendGlyph(textClip_, *glyph, state, x - originX, y - originY, toDesign_);
    textClips_ = true;
  }
}

void PageCollector::endString(GfxState* state) {
  if (stopped()) return;
  // A string without outlines still uses up a number, in both passes alike.
  const std::optional<std::uint64_t> step = nextStep();
  if (!step || surveying_ || glyphs_.isEmpty()) {
    glyphs_ = QPainterPath();
    return;
  }
  // Dropping the clip bit leaves the paint: mode 6 gives 2, fill and stroke, while 7 gives 3,
  // which paints nothing.
  const int render = state->getRender() & 3;
  const int ops = (render == 0 || render == 2 ? VectorPDFPathOp_Fill : 0) |
                  (render == 1 || render == 2 ? VectorPDFPathOp_Stroke : 0);
  try {
    if (ops) paintShape(state, *step, glyphs_, ops, {});
  } catch (...) {
    failure = std::current_exception();
  }
  glyphs_ = QPainterPath();
}

void PageCollector::endTextObject(GfxState*) {
  // The flag decides, not the path: clipping text whose outlines hold no points leaves an empty
  // clip, which hides what follows until the state is restored. The clip waits for the text
  // object's end because its strings add up to one area.
  if (!textClips_) return;
  textClip_.setFillRule(Qt::WindingFill);
  clipTo(textClip_);
  textClip_ = QPainterPath();
  textClips_ = false;
}

}  // namespace veyra::import::pdf
