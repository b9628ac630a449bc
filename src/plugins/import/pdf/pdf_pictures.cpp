/*
 * Draws a PDF page's pictures through poppler's Splash device and holds back its paths and text
 * except inside soft masks and beneath the covers. The device serves two passes, told apart by
 * drawing_: the counting pass adds the pictures up in count, the drawing pass paints them. A
 * picture call first asks fit, then goes to the base class unchanged, goes there as a window of
 * resampled streams, or is dropped. Paint steps outside soft masks are numbered in page order and
 * matched against the covers' stepsBefore, so startPage must run before a page's first step.
 */
#include "pdf_pictures.h"

#include <GfxState.h>
#include <splash/Splash.h>
#include <splash/SplashBitmap.h>
#include <splash/SplashErrorCodes.h>

#include <QRectF>
#include <QTransform>
#include <array>

#include <algorithm>
#include <cmath>

namespace veyra::import::pdf {
namespace {

SplashColor* pictureWhite() {
  static SplashColor white = {0xff, 0xff, 0xff, 0xff};
  return &white;
}

// Where the unit square lands on the device, as the pixels of its bounding box.
double devicePixels(GfxState* state) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int corner = 0; corner < 4; ++corner) {
    double x = 0, y = 0;
    // Bit 0 of the corner is x and bit 1 is y: 0 to 3 give (0,0), (1,0), (0,1) and (1,1). Two
    // opposite corners would not do for a turned or skewed picture.
    state->transform(corner & 1, corner >> 1, &x, &y);
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  return (x1 - x0 + 1) * (y1 - y0 + 1);
}

// An area as a Splash path through the transform; none when it holds no closed figure.
std::unique_ptr<SplashPath> splashPathOf(const QPainterPath& area, const QTransform& t) {
  auto out = std::make_unique<SplashPath>();
  bool any = false;
  for (int i = 0; i < area.elementCount(); ++i) {
    const QPainterPath::Element e = area.elementAt(i);
    const QPointF p = t.map(QPointF(e.x, e.y));
    if (e.type == QPainterPath::MoveToElement) {
      out->moveTo(p.x(), p.y());
    } else if (e.type == QPainterPath::LineToElement) {
      // The call stands left of the || so that it runs even once any is true; the other way round,
      // the path would end after its first segment.
      any = out->lineTo(p.x(), p.y()) == splashOk || any;
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < area.elementCount()) {
      const QPointF b = t.map(QPointF(area.elementAt(i + 1).x, area.elementAt(i + 1).y));
      const QPointF c = t.map(QPointF(area.elementAt(i + 2).x, area.elementAt(i + 2).y));
      any = out->curveTo(p.x(), p.y(), b.x(), b.y(), c.x(), c.y()) == splashOk || any;
      i += 2;
    }
  }
  return any ? std::move(out) : nullptr;
}

}  // namespace

// XBGR8 lays each pixel out as blue, green, red and a spare byte: the picture's words.
PictureDevice::PictureDevice(bool drawing)
    : SplashOutputDev(splashModeXBGR8, 4, false, *pictureWhite()), drawing_(drawing) {
  setVectorAntialias(false);
  setFontAntialias(false);
}

// Step numbers, the place among the covers and the held area belong to one page. SIZE_MAX matches
// no cover, so the first area asked for is built afresh. count is left alone and adds up over the
// pages.
void PictureDevice::startPage(int pageNum, GfxState* state, XRef* xref) {
  SplashOutputDev::startPage(pageNum, state, xref);
  groups_.clear();
  shifts_.clear();
  steps_ = 0;
  nextCover_ = 0;
  areaOf_ = SIZE_MAX;
  area_.reset();
}

bool PictureDevice::inSoftMask() const { return std::find(groups_.begin(), groups_.end(), true) != groups_.end(); }

// Gives the number before raising it, so a page's first step is 0. Paint inside a soft mask takes
// no number; counting it would push later steps past their covers' stepsBefore.
std::optional<std::uint64_t> PictureDevice::nextStep() {
  if (inSoftMask()) return std::nullopt;
  return steps_++;
}

// The covers lie in painting order and the steps only grow: the first cover still ahead moves
// on, and its area is made once, in the page's device space.
SplashPath* PictureDevice::beneathCover(std::uint64_t step) {
  // With covers at stepsBefore 3 and 7, steps 0 to 2 are drawn in the first one's area, 3 to 6 in
  // the second's, and from 7 on none is drawn. nextCover_ does not move back within a page, so
  // steps must be asked for in rising order.
  if (!drawing_ || !covers_) return nullptr;
  while (nextCover_ < covers_->size() && (*covers_)[nextCover_].stepsBefore <= step) ++nextCover_;
  if (nextCover_ >= covers_->size()) return nullptr;
  // areaOf_ is set even when the area comes out null, so a cover without an outline is not worked
  // out again at the next step.
  if (areaOf_ != nextCover_) {
    const double* m = getDefCTM();
    area_ = splashPathOf((*covers_)[nextCover_].rasters, QTransform(m[0], m[1], m[2], m[3], m[4], m[5]));
    areaOf_ = nextCover_;
  }
  return area_.get();
}

// Draws inside the area alone; a group's bitmap moves the device space by its shift.
template <class Draw>
void PictureDevice::drawClipped(SplashPath& area, const Draw& draw) {
  Splash* splash = getSplash();
  if (!splash) return;
  splash->saveState();
  SplashCoord matrix[6];
  std::copy_n(splash->getMatrix(), 6, matrix);
  const QPointF shift = shifts_.empty() ? QPointF() : shifts_.back();
  // The area is already in the page's device space and needs just the way into the group's bitmap:
  // with a shift of (120, 40) the point (150, 60) falls on (30, 20). The page's own matrix is back
  // before draw, which relies on it.
  SplashCoord moved[6] = {1, 0, 0, 1, -shift.x(), -shift.y()};
  splash->setMatrix(moved);
  splash->clipToPath(&area, false);
  splash->setMatrix(matrix);
  draw();
  splash->restoreState();
}

// Inside a soft mask the path is drawn whole, since it shapes the mask. Elsewhere it takes a step
// number in both passes, and is painted if the drawing pass finds a cover ahead.
void PictureDevice::stroke(GfxState* state) {
  if (drawing_ && inSoftMask()) return SplashOutputDev::stroke(state);
  if (const std::optional<std::uint64_t> step = nextStep())
    if (SplashPath* area = beneathCover(*step)) drawClipped(*area, [&] { SplashOutputDev::stroke(state); });
}
void PictureDevice::fill(GfxState* state) {
  if (drawing_ && inSoftMask()) return SplashOutputDev::fill(state);
  if (const std::optional<std::uint64_t> step = nextStep())
    if (SplashPath* area = beneathCover(*step)) drawClipped(*area, [&] { SplashOutputDev::fill(state); });
}
void PictureDevice::eoFill(GfxState* state) {
  if (drawing_ && inSoftMask()) return SplashOutputDev::eoFill(state);
  if (const std::optional<std::uint64_t> step = nextStep())
    if (SplashPath* area = beneathCover(*step)) drawClipped(*area, [&] { SplashOutputDev::eoFill(state); });
}

// A string is one step, taken after its glyphs: with steps_ at 5 its glyphs ask for the cover of
// step 5, and then it becomes 6.
void PictureDevice::endString(GfxState*) { nextStep(); }

// Text that clips (render modes 4-7) clips the pictures after it: its glyphs join the clip
// alone, as mode 7 adds them, filled and stroked by nobody; beneath a cover that paints the
// string it is drawn as it is, inside the cover's area.
void PictureDevice::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                             CharCode code, int nBytes, const Unicode* u, int uLen) {
  if (!drawing_) return;
  if (inSoftMask()) return SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
  const int render = state->getRender();
  // Modes 3 and 7 paint nothing, and both leave 3 in the low two bits. steps_ is read without
  // being raised, so a string's glyphs share one number. Returning here keeps a glyph that also
  // clips from joining the clip twice.
  if ((render & 3) != 3)
    if (SplashPath* area = beneathCover(steps_))
      return drawClipped(
          *area, [&] { SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen); });
  if (!(render & 4)) return;
  state->setRender(7);
  SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
  state->setRender(render);
}

// windows says whether the caller can draw a part in place of the whole. The counting pass returns
// LeaveOut throughout, which keeps it from drawing. A windowed picture with too many source pixels
// counts as placed and scaled; one too large on the device alone counts as placed.
PictureDevice::Fit PictureDevice::fit(GfxState* state, double sourcePixels, bool windows) {
  const bool sourceFits = sourcePixels <= PdfPictureCount::kMostSourcePixels;
  const bool fits = sourceFits && devicePixels(state) <= PdfPictureCount::kMostDevicePixels;
  if (!drawing_ && inSoftMask()) return Fit::LeaveOut;  // no picture of the page
  if (!drawing_) {
    if (fits || windows) {
      ++count.placed;
      if (!sourceFits) ++count.scaled;
    } else {
      ++count.tooLarge;
    }
    return Fit::LeaveOut;
  }
  return fits ? Fit::Draw : windows ? Fit::Window : Fit::LeaveOut;
}

std::optional<PictureWindow> PictureDevice::windowFor(GfxState* state, int width, int height) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  state->getClipBBox(&x0, &y0, &x1, &y1);
  QRectF box(QPointF(x0, y0), QPointF(x1, y1));
  if (const SplashBitmap* bitmap = getBitmap())
    box = box.intersected(QRectF(0, 0, bitmap->getWidth(), bitmap->getHeight()));
  return windowOf(state->getCTM(), width, height, box, PdfPictureCount::kMostWindowPixels);
}

template <class Draw>
void PictureDevice::drawWindow(GfxState* state, const PictureWindow& window, const Draw& draw) {
  // concatCTM changes the state's matrix in place, so it is copied first and set back afterwards;
  // what follows would otherwise be drawn within the window's square.
  double ctm[6];
  std::copy_n(state->getCTM(), 6, ctm);
  const std::array<double, 6> u = window.unitSquare();
  state->concatCTM(u[0], u[1], u[2], u[3], u[4], u[5]);
  draw();
  state->setCTM(ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]);
}

namespace {

// The colour maps of a window's samples: 8-bit RGB and grey.
struct WindowMaps {
  // Must stay the first member: the maps are initialised after it, in order of declaration, and
  // take its address. A null decode array means the default ranges.
  Object none{objNull};
  GfxImageColorMap rgb{8, &none, new GfxDeviceRGBColorSpace()};
  GfxImageColorMap grey{8, &none, new GfxDeviceGrayColorSpace()};
};

}  // namespace

void PictureDevice::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                  bool interpolate, bool inlineImg) {
  const Fit how = fit(state, double(width) * height, true);
  if (how == Fit::Draw)
    return SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
  const std::optional<PictureWindow> w = how == Fit::Window ? windowFor(state, width, height) : std::nullopt;
  if (!w) return;
  WindowStream mask(str, width, height, 1, 1, *w, WindowSamples::Bits);
  drawWindow(state, *w, [&] {
    SplashOutputDev::drawImageMask(state, ref, &mask, w->width, w->height, invert, interpolate, false);
  });
}

void PictureDevice::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                              GfxImageColorMap* colorMap, bool interpolate, const int* maskColors, bool inlineImg) {
  // A window of a colour-keyed picture reads its stream twice, for the key and for the colours,
  // which inline data does not allow; other pictures may be windowed.
  const Fit how = fit(state, double(width) * height, !(maskColors && inlineImg));
  if (how == Fit::Draw)
    return SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
  const std::optional<PictureWindow> w = how == Fit::Window ? windowFor(state, width, height) : std::nullopt;
  if (!w) return;
  WindowMaps maps;
  const int comps = colorMap->getNumPixelComps(), bits = colorMap->getBits();
  // The picture's own map is used up here, turning its samples into RGB, so the base class gets
  // maps.rgb instead. maskColors speaks of the unconverted components, so a key must be read from
  // the source samples.
  WindowStream image(str, width, height, comps, bits, *w, WindowSamples::Rgb, colorMap);
  drawWindow(state, *w, [&] {
    if (!maskColors)
      return SplashOutputDev::drawImage(state, ref, &image, w->width, w->height, &maps.rgb, interpolate, nullptr,
                                        false);
    // The keyed-out pixels as a mask of their own, read from the same stream before the picture.
    WindowStream keyed(str, width, height, comps, bits, *w, WindowSamples::KeyedOut, nullptr, maskColors);
    SplashOutputDev::drawMaskedImage(state, ref, &image, w->width, w->height, &maps.rgb, interpolate, &keyed, w->width,
                                     w->height, false, false);
  });
}

void PictureDevice::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                    GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                    int maskHeight, bool maskInvert, bool maskInterpolate) {
  // Handed over before fit is asked: drawImage asks it as well, and the picture would be counted
  // twice.
  if (maskWidth < 1 || maskHeight < 1)
    return drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
  // The larger of the two decides: a 100 by 100 picture with a 20000 by 20000 mask is judged by
  // 400000000 pixels.
  const Fit how = fit(state, std::max(double(width) * height, double(maskWidth) * maskHeight), true);
  if (how == Fit::Draw)
    return SplashOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                            maskHeight, maskInvert, maskInterpolate);
  const std::optional<PictureWindow> w = how == Fit::Window ? windowFor(state, width, height) : std::nullopt;
  if (!w) return;
  WindowMaps maps;
  WindowStream image(str, width, height, colorMap->getNumPixelComps(), colorMap->getBits(), *w, WindowSamples::Rgb,
                     colorMap);
  WindowStream mask(maskStr, maskWidth, maskHeight, 1, 1, *w, WindowSamples::Bits);
  drawWindow(state, *w, [&] {
    SplashOutputDev::drawMaskedImage(state, ref, &image, w->width, w->height, &maps.rgb, interpolate, &mask, w->width,
                                     w->height, maskInvert, maskInterpolate);
  });
}

void PictureDevice::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                        GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                        int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) {
  // A mask without pixels masks nothing: the picture is drawn as it is.
  if (maskWidth < 1 || maskHeight < 1 || !maskColorMap)
    return drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
  const Fit how = fit(state, std::max(double(width) * height, double(maskWidth) * maskHeight), true);
  if (how == Fit::Draw)
    return SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr,
                                                maskWidth, maskHeight, maskColorMap, maskInterpolate);
  const std::optional<PictureWindow> w = how == Fit::Window ? windowFor(state, width, height) : std::nullopt;
  if (!w) return;
  WindowMaps maps;
  WindowStream image(str, width, height, colorMap->getNumPixelComps(), colorMap->getBits(), *w, WindowSamples::Rgb,
                     colorMap);
  WindowStream mask(maskStr, maskWidth, maskHeight, maskColorMap->getNumPixelComps(), maskColorMap->getBits(), *w,
                    WindowSamples::Grey, maskColorMap);
  drawWindow(state, *w, [&] {
    SplashOutputDev::drawSoftMaskedImage(state, ref, &image, w->width, w->height, &maps.rgb, interpolate, &mask,
                                         w->width, w->height, &maps.grey, maskInterpolate);
  });
}

// A group's bitmap begins at its box's corner: the device space inside moves by as much.
void PictureDevice::beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* space, bool isolated,
                                           bool knockout, bool forSoftMask) {
  groups_.push_back(forSoftMask);
  const QPointF before(state->getCTM()[4], state->getCTM()[5]);
  SplashOutputDev::beginTransparencyGroup(state, bbox, space, isolated, knockout, forSoftMask);
  const QPointF moved = before - QPointF(state->getCTM()[4], state->getCTM()[5]);
  // Shifts add up through nested groups: (120, 40) outside and (10, 5) inside make (130, 45).
  // groups_ and shifts_ grow together here and shrink together in endTransparencyGroup.
  shifts_.push_back((shifts_.empty() ? QPointF() : shifts_.back()) + moved);
}

void PictureDevice::endTransparencyGroup(GfxState* state) {
  // An end without a begin leaves the stacks as they are, since pop_back on an empty vector is
  // undefined.
  if (!groups_.empty()) groups_.pop_back();
  if (!shifts_.empty()) shifts_.pop_back();
  SplashOutputDev::endTransparencyGroup(state);
}

}  // namespace veyra::import::pdf
