#pragma once
// The pages' pictures (image XObjects, inline images, image masks) as the design's picture:
// poppler's Splash device draws them at the design's resolution onto white, with the page's
// clipping, soft masks and transparency, band by band into a sink of design rows. Paths and
// text stay vector objects but where a picture that lets them show through lies over them
// (pdf_covers.h): there they are drawn beneath it, as the page shows them.
#include <SplashOutputDev.h>
#include <splash/SplashPath.h>

#include <QPointF>
#include <memory>
#include <optional>
#include <vector>

#include "pdf_covers.h"
#include "pdf_page.h"
#include "pdf_window_stream.h"

namespace veyra::import::pdf {

class PictureDevice final : public SplashOutputDev {
 public:
  // Counting only, a device draws nothing: its pass over the pages finds which hold pictures.
  explicit PictureDevice(bool drawing);

  PdfPictureCount count;

  bool useTilingPatternFill() override { return false; }
  bool useShadedFills(int) override { return false; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return true; }

  // The covers of the next pages drawn, in their default user space; none: pictures alone.
  void setCovers(const PageCovers* covers) { covers_ = covers; }

  void startPage(int pageNum, GfxState* state, XRef* xref) override;
  // Paths and text are the design's vector objects: drawn only into a soft mask and beneath a
  // cover that paints them.
  void stroke(GfxState* state) override;
  void fill(GfxState* state) override;
  void eoFill(GfxState* state) override;
  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                CharCode code, int nBytes, const Unicode* u, int uLen) override;
  void endString(GfxState* state) override;
  // Type 3 glyphs are drawn by their procedures: their image masks are pictures.
  bool beginType3Char(GfxState*, double, double, double, double, CharCode, const Unicode*, int) override {
    return false;
  }
  void endType3Char(GfxState*) override {}
  void type3D0(GfxState*, double, double) override {}
  void type3D1(GfxState*, double, double, double, double, double, double) override {}

  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                     bool inlineImg) override;
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                 bool interpolate, const int* maskColors, bool inlineImg) override;
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                       bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                       bool maskInterpolate) override;
  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           bool interpolate, Stream* maskStr, int maskWidth, int maskHeight,
                           GfxImageColorMap* maskColorMap, bool maskInterpolate) override;

  void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* space, bool isolated, bool knockout,
                              bool forSoftMask) override;
  void endTransparencyGroup(GfxState* state) override;

 private:
  // How the picture is drawn: counted once per page, checked against the most pixels. One
  // beyond them is drawn as its part that shows, sampled down when it holds too many pixels
  // (pdf_window_stream.h); colour-keyed inline ones, whose stream is read once, are left out.
  enum class Fit { Draw, Window, LeaveOut };
  Fit fit(GfxState* state, double sourcePixels, bool windows);
  // The part of a picture that shows on the bitmap, or none.
  std::optional<PictureWindow> windowFor(GfxState* state, int width, int height);
  // Draws with the current transformation taking the window's unit square.
  template <class Draw>
  void drawWindow(GfxState* state, const PictureWindow& window, const Draw& draw);
  bool inSoftMask() const;
  // The step's number, or none inside a soft mask's group; the area it is drawn in, in device
  // space, or none.
  std::optional<std::uint64_t> nextStep();
  SplashPath* beneathCover(std::uint64_t step);
  template <class Draw>
  void drawClipped(SplashPath& area, const Draw& draw);

  const bool drawing_;
  std::vector<bool> groups_;     // per open group: a soft mask's
  std::vector<QPointF> shifts_;  // per open group: how far its bitmap moves the device space
  const PageCovers* covers_ = nullptr;
  std::uint64_t steps_ = 0;        // the page's paint steps met so far
  std::size_t nextCover_ = 0;      // the first cover after the step
  std::size_t areaOf_ = SIZE_MAX;  // the cover whose area is held
  std::unique_ptr<SplashPath> area_;
};

}  // namespace veyra::import::pdf
