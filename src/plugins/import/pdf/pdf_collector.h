#pragma once
// The output device that turns what poppler paints on a page into painted paths: paths as
// they are, glyphs as their outlines (poppler's font engine loads the fonts), Type 3 glyphs
// and tiling patterns as the paths they are drawn with, shadings as poppler's bands. It keeps
// the page's clipping path itself and cuts every path by it. Its bitmap is one bit deep and
// never drawn on: the base class is there for its fonts.
#include <SplashOutputDev.h>

#include <QPainterPath>
#include <QTransform>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "pdf_covers.h"
#include "pdf_page.h"

namespace veyra::import::pdf {

class PageCollector final : public SplashOutputDev {
 public:
  PageCollector(const std::function<void(PdfPaintedPath&)>& sink, std::uint64_t mostPaths);

  // Where the next page goes: its lower edge in the design, and the points of one device pixel.
  void placePage(double basePt, double pointsPerPixel);
  // A page with pictures is read twice: a survey hands nothing on and notes where each picture
  // lies and how many paint steps came before it; the pass after it cuts from every shape what
  // a later picture covers (the design's picture lies beneath its vector objects). Where a
  // picture lets what lies beneath it show, the picture drawing paints the steps before it
  // into the picture (pageCovers), so that the page keeps its painting order.
  void beginSurvey();
  void endSurvey();
  // The survey's covers in the page's default user space.
  PageCovers pageCovers() const;
  // Nothing may be thrown through poppler's frames: a failure is kept, and poppler's next
  // check ends the page; so does the first path beyond the most paths a design takes.
  bool stopped() const { return failure != nullptr || skipped.overLimit > 0; }

  PdfSkipped skipped;
  PdfTintCurves tints;
  std::exception_ptr failure;

  bool upsideDown() override { return false; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return true; }
  bool useShadedFills(int) override { return false; }
  bool useTilingPatternFill() override { return false; }

  void startPage(int pageNum, GfxState* state, XRef* xref) override;
  void saveState(GfxState* state) override;
  void restoreState(GfxState* state) override;
  void updateFont(GfxState* state) override;

  void stroke(GfxState* state) override { paintPath(state, VectorPDFPathOp_Stroke); }
  void fill(GfxState* state) override { paintPath(state, VectorPDFPathOp_Fill); }
  void eoFill(GfxState* state) override { paintPath(state, VectorPDFPathOp_EoFill); }
  void clip(GfxState* state) override;
  void eoClip(GfxState* state) override;
  void clipToStrokePath(GfxState* state) override;

  void beginString(GfxState* state, const GooString* s) override;
  void endString(GfxState* state) override;
  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                CharCode code, int nBytes, const Unicode* u, int uLen) override;
  void endTextObject(GfxState* state) override;
  bool beginType3Char(GfxState*, double, double, double, double, CharCode, const Unicode*, int) override {
    return false;  // poppler draws the glyph's paths
  }
  void endType3Char(GfxState*) override {}
  void type3D0(GfxState*, double, double) override {}
  void type3D1(GfxState*, double, double, double, double, double, double) override {}

  // Pictures are drawn apart: here they only cover what lies beneath them; a mask, a soft mask,
  // mask colours, a group or transparency let it show through.
  void drawImageMask(GfxState* state, Object*, Stream*, int, int, bool, bool, bool) override { cover(state, true); }
  void setSoftMaskFromImageMask(GfxState*, Object*, Stream*, int, int, bool, bool, double*) override {
    ++skipped.pictures;
  }
  void unsetSoftMaskFromImageMask(GfxState*, double*) override {}
  void drawImage(GfxState* state, Object*, Stream*, int, int, GfxImageColorMap*, bool, const int* maskColors,
                 bool) override {
    cover(state, maskColors != nullptr);
  }
  void drawMaskedImage(GfxState* state, Object*, Stream*, int, int, GfxImageColorMap*, bool, Stream*, int, int, bool,
                       bool) override {
    cover(state, true);
  }
  void drawSoftMaskedImage(GfxState* state, Object*, Stream*, int, int, GfxImageColorMap*, bool, Stream*, int, int,
                           GfxImageColorMap*, bool) override {
    cover(state, true);
  }

  // Groups are painted as their paths, opaque; what a soft mask is drawn with is no part of
  // the page.
  bool checkTransparencyGroup(GfxState*, bool) override { return true; }
  void beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool, bool forSoftMask) override {
    groups_.push_back(forSoftMask);
  }
  void endTransparencyGroup(GfxState*) override {
    if (!groups_.empty()) groups_.pop_back();
  }
  void paintTransparencyGroup(GfxState*, const double*) override {}
  void setSoftMask(GfxState*, const double*, bool, Function*, GfxColor*) override { softMasked_ = true; }
  void clearSoftMask(GfxState*) override { softMasked_ = false; }

 private:
  void paintPath(GfxState* state, _EVectorPDFPathOpFlags op);
  // A shape in the design's points with the state's pen and colours; records, when given,
  // are the shape's own exact records (a path's closing kept as it was written).
  void paintShape(GfxState* state, std::uint64_t step, const QPainterPath& shape, int ops, const QByteArray& records);
  // The next paint step's number, or none inside a soft mask's group (no part of the page).
  std::optional<std::uint64_t> nextStep();
  void cover(GfxState* state, bool showsThrough);
  void addCover(GfxState* state, bool showsThrough);
  void handOn(PdfPaintedPath& p);
  QPainterPath shapeOf(GfxState* state, Qt::FillRule rule) const;
  QByteArray recordsOf(GfxState* state) const;
  void penOf(GfxState* state, PdfPen& pen) const;
  void clipTo(const QPainterPath& area);
  // What the pictures painted after the step cover, or none.
  const QPainterPath* hiddenAfter(std::uint64_t step);

  const std::function<void(PdfPaintedPath&)>& sink_;
  const std::uint64_t mostPaths_;
  std::uint64_t painted_ = 0;
  QTransform toDesign_;  // device pixels to the design's points
  double pointsPerPixel_ = 1.0;
  std::vector<std::optional<QPainterPath>> clips_{std::nullopt};  // per saved state; none: the page
  std::vector<bool> groups_;                                      // per open group: a soft mask's
  bool fontChanged_ = true;
  QPainterPath glyphs_;     // the glyphs of the string being shown
  QPainterPath textClip_;   // the glyphs that clip once their text object ends
  bool textClips_ = false;  // a text object shows clipping text
  struct Cover {
    std::uint64_t stepsBefore;
    // Its own areas, then (after the survey) with every later cover's: what it hides, and of
    // that what the steps before it are painted into the picture in.
    QPainterPath area, rasters;
  };
  bool surveying_ = false;
  bool softMasked_ = false;
  std::uint64_t steps_ = 0;  // paint steps of the page met so far
  std::vector<Cover> covers_;
  std::size_t nextCover_ = 0;
  // The covers a page keeps and the elements of one cover's areas, at most, which bound the
  // survey's memory and time. Pictures without a step between them share one cover; beyond the
  // most covers the last takes in the box of every later picture, and an area beyond the most
  // elements becomes its bounding box: both paint the steps before them into the picture, which
  // keeps the page's painting order at the cost of those steps' paths.
  static constexpr std::size_t kMostCovers = 512;
  static constexpr int kMostCoverElements = 1024;
};

}  // namespace veyra::import::pdf
