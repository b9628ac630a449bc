// The preview areas by mode, through the shared repeat arithmetic; products and quotients
// are computed in floating point and truncated.
#include <cmath>
#include <limits>

#include "error_numbers.h"
#include "framework/qv_error.h"
#include "funclib/pixel_maths/position.h"
#include "preview_areas_p.h"

namespace veyra::commands {
namespace {

// A value no integer holds is refused.
int truncated(double v) {
  if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    VEYRA_THROW(err::OutOfRange);
  return static_cast<int>(v);
}
unsigned int truncatedSize(double v) {
  if (!std::isfinite(v) || v < 0 || v > std::numeric_limits<unsigned int>::max()) VEYRA_THROW(err::OutOfRange);
  return static_cast<unsigned int>(v);
}

// The window's height in file pixels of a design of these resolutions.
unsigned int windowHeightInFile(const PreviewGeometry& g, const PreviewDesign& d) {
  return truncatedSize(d.resY * g.windowHeight / d.resX);
}

// Source at the preview position with the source size grown to the window's aspect.
PreviewArea anyZoomArea(const PreviewGeometry& g, const PreviewDesign& d) {
  PreviewArea a{g.x, g.y, 0, 0, static_cast<unsigned int>(g.windowWidth), windowHeightInFile(g, d)};
  veyra::pixel_maths::AdaptFileSizeToFileSizeForViewSize(
      static_cast<unsigned>(g.sourceWidth), static_cast<unsigned>(g.sourceHeight), static_cast<unsigned>(g.windowWidth),
      static_cast<unsigned>(g.windowHeight), d.resX, d.resY, &a.width, &a.height);
  return a;
}

PreviewArea zoom1Area(const PreviewGeometry& g, const PreviewDesign& d) {
  const unsigned int h = windowHeightInFile(g, d);
  return {g.x, g.y, static_cast<unsigned int>(g.windowWidth), h, static_cast<unsigned int>(g.windowWidth), h};
}

}  // namespace

PreviewArea mainPreviewArea(_EPreviewMode mode, const PreviewGeometry& g, const PreviewDesign& d) {
  switch (mode) {
    case PreviewMode_Repeat:
    case PreviewMode_RepeatAndNoAdaptAddPatterns: {
      PreviewArea a{0, 0, d.width, d.height, 0, 0};
      unsigned int h = 0;
      veyra::pixel_maths::AdaptFileSizeToViewSizeForViewSize(d.width, d.height, static_cast<unsigned>(g.windowWidth),
                                                             static_cast<unsigned>(g.windowHeight), d.resX, d.resY,
                                                             &a.previewWidth, &h);
      a.previewHeight = truncatedSize(d.resY * h / d.resX);
      return a;
    }
    case PreviewMode_Zoom1:
    case PreviewMode_Zoom1MoreDest: return zoom1Area(g, d);
    default: return anyZoomArea(g, d);
  }
}

PreviewArea additionalPreviewArea(_EPreviewMode mode, const PreviewGeometry& g, const PreviewDesign& main,
                                  const PreviewArea& m, const PreviewDesign& d) {
  switch (mode) {
    case PreviewMode_Repeat: {  // the main design's millimetres at this design's resolution
      const double kx = d.resX / main.resX, ky = d.resY / main.resY;
      return {truncated(m.x * kx),
              truncated(m.y * ky),
              truncatedSize(m.width * kx),
              truncatedSize(m.height * ky),
              truncatedSize(m.previewWidth * kx),
              truncatedSize(m.previewHeight * ky)};
    }
    case PreviewMode_RepeatAndNoAdaptAddPatterns:  // the whole design at the main preview's ratios
      return {0,
              0,
              d.width,
              d.height,
              truncatedSize(static_cast<double>(d.width) * m.previewWidth / m.width),
              truncatedSize(static_cast<double>(d.height) * m.previewHeight / m.height)};
    case PreviewMode_Zoom1:
    case PreviewMode_Zoom1MoreDest: return zoom1Area(g, d);
    case PreviewMode_AnyZoomAndNoAdaptAddPatterns: {  // the whole design, as many preview pixels a millimetre
      const double perMmX = m.previewWidth * main.resX / m.width, perMmY = m.previewHeight * main.resY / m.height;
      return {
          0, 0, d.width, d.height, truncatedSize(d.width / d.resX * perMmX), truncatedSize(d.height / d.resY * perMmY)};
    }
    default: return anyZoomArea(g, d);
  }
}

}  // namespace veyra::commands
