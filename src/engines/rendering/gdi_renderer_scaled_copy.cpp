// The display stage's scaled copy of a cached view bitmap, aspect ratio kept, the unused part
// in the button-face colour.
#include <QImage>
#include <cmath>
#include <vector>

#include "engines/rendering/gdi_renderer_p.h"
#include "engines/rendering/render_settings_p.h"

namespace veyra::rendering {

namespace {

// Samples the source with one step for both axes, without blending. The destination rows follow
// each other without padding, and width and height must be at least 1 because both are divisors.
void scaledCopy(const CViewDib& dib, std::uint32_t* dst, int width, int height, std::uint32_t background) {
  // The larger ratio makes the whole source fit: 200 x 100 into 100 x 100 gives a step of 2, so
  // rows 0 to 49 are filled and row 50 maps to source row 100, past the end, and becomes
  // background.
  const double s = std::max(static_cast<double>(dib.width()) / width, static_cast<double>(dib.height()) / height);
  for (int i = 0; i < height; ++i) {
    const auto r = static_cast<std::int64_t>(std::trunc(s * i));
    std::uint32_t* out = dst + static_cast<std::int64_t>(i) * width;
    for (int j = 0; j < width; ++j) {
      const auto c = static_cast<std::int64_t>(std::trunc(s * j));
      // Both bounds are tested before the source is read, so a position outside it costs no
      // access.
      out[j] = r < dib.height() && c < dib.width() ? dib.row(static_cast<int>(r))[c] : background;
    }
  }
}

}  // namespace

// The buffer must hold inWidth x inHeight pixels of 4 bytes; its size is not passed in, so the
// caller answers for it.
HRESULT CGDIRenderer::CopyBitmapToBuffer(void* pBuffer, int inWidth, int inHeight, int inDibNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pBuffer);
  // validSlot comes first because it guards the index into dibs_.
  if (!validSlot(inDibNr) || !dibs_[static_cast<std::size_t>(inDibNr)]) VEYRA_THROW(CVeyraException::NullPointer);
  if (inWidth < 1 || inHeight < 1) {
    AddErrorFromException(
        CVeyraException(CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__,
                        QStringLiteral("A copy of %1 x %2 pixels is empty.").arg(inWidth).arg(inHeight)));
    return E_INVALIDARG;
  }
  scaledCopy(*dibs_[static_cast<std::size_t>(inDibNr)], static_cast<std::uint32_t*>(pBuffer), inWidth, inHeight,
             backgroundColour(RenderingColorSpace_RGB));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Scales into a buffer of its own first, so a failed copy leaves the image untouched, then writes
// the rows in reverse order.
HRESULT CGDIRenderer::CopyBitmapTo(QImage* pDib, int inDibNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pDib);
  // The rows below are written as 32-bit values, which fits no other depth.
  if (pDib->depth() != 32) {
    AddErrorFromException(CVeyraException(CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__,
                                          QStringLiteral("The copy's image is not of 32-bit pixels.")));
    return E_INVALIDARG;
  }
  const int w = pDib->width(), h = pDib->height();
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(std::max(w, 0)) *
                                    static_cast<std::size_t>(std::max(h, 0)));
  const HRESULT hr = CopyBitmapToBuffer(buffer.data(), w, h, inDibNr);
  if (FAILED(hr)) return hr;
  // The image's rows run from the top: the bitmap's bottom line is its last.
  for (int i = 0; i < h; ++i) {
    const std::uint32_t* src = buffer.data() + static_cast<std::int64_t>(h - 1 - i) * w;
    auto* dst = reinterpret_cast<std::uint32_t*>(pDib->scanLine(i));
    // The top byte is set so that the pixel is opaque: 0x00123456 becomes 0xFF123456.
    for (int j = 0; j < w; ++j) dst[j] = src[j] | 0xFF000000u;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
