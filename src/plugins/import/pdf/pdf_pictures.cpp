#include "pdf_pictures.h"

#include <GfxState.h>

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
    state->transform(corner & 1, corner >> 1, &x, &y);
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  return (x1 - x0 + 1) * (y1 - y0 + 1);
}

}  // namespace

// XBGR8 lays each pixel out as blue, green, red and a spare byte: the picture's words.
PictureDevice::PictureDevice(bool drawing)
    : SplashOutputDev(splashModeXBGR8, 4, false, *pictureWhite()), drawing_(drawing) {
  setVectorAntialias(false);
  setFontAntialias(false);
}

void PictureDevice::startPage(int pageNum, GfxState* state, XRef* xref) {
  SplashOutputDev::startPage(pageNum, state, xref);
  groups_.clear();
}

bool PictureDevice::inSoftMask() const { return std::find(groups_.begin(), groups_.end(), true) != groups_.end(); }

void PictureDevice::stroke(GfxState* state) {
  if (drawing_ && inSoftMask()) SplashOutputDev::stroke(state);
}
void PictureDevice::fill(GfxState* state) {
  if (drawing_ && inSoftMask()) SplashOutputDev::fill(state);
}
void PictureDevice::eoFill(GfxState* state) {
  if (drawing_ && inSoftMask()) SplashOutputDev::eoFill(state);
}
// Text that clips (render modes 4-7) clips the pictures after it: its glyphs join the clip
// alone, as mode 7 adds them, filled and stroked by nobody.
void PictureDevice::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                             CharCode code, int nBytes, const Unicode* u, int uLen) {
  if (!drawing_) return;
  if (inSoftMask()) return SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
  const int render = state->getRender();
  if (!(render & 4)) return;
  state->setRender(7);
  SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
  state->setRender(render);
}

bool PictureDevice::admit(GfxState* state, double width, double height) {
  if (inSoftMask()) return drawing_;
  const bool fits =
      width * height <= PdfPictureCount::kMostSourcePixels && devicePixels(state) <= PdfPictureCount::kMostDevicePixels;
  if (!drawing_) ++(fits ? count.placed : count.tooLarge);
  return drawing_ && fits;
}

void PictureDevice::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                  bool interpolate, bool inlineImg) {
  if (admit(state, width, height))
    SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
}

void PictureDevice::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                              GfxImageColorMap* colorMap, bool interpolate, const int* maskColors, bool inlineImg) {
  if (admit(state, width, height))
    SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
}

void PictureDevice::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                    GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                    int maskHeight, bool maskInvert, bool maskInterpolate) {
  if (admit(state, std::max(double(width) * height, double(maskWidth) * maskHeight), 1))
    SplashOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                     maskHeight, maskInvert, maskInterpolate);
}

void PictureDevice::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                        GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                        int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) {
  if (admit(state, std::max(double(width) * height, double(maskWidth) * maskHeight), 1))
    SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                         maskHeight, maskColorMap, maskInterpolate);
}

void PictureDevice::beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* space, bool isolated,
                                           bool knockout, bool forSoftMask) {
  groups_.push_back(forSoftMask);
  SplashOutputDev::beginTransparencyGroup(state, bbox, space, isolated, knockout, forSoftMask);
}

void PictureDevice::endTransparencyGroup(GfxState* state) {
  if (!groups_.empty()) groups_.pop_back();
  SplashOutputDev::endTransparencyGroup(state);
}

}  // namespace veyra::import::pdf
