// The display stage's bitmap cache: slots 0 to 66, each allocated once for the allocated
// size and resized by rewriting its header.
#include <algorithm>

#include "engines/rendering/gdi_renderer_p.h"
#include "engines/rendering/render_settings_p.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "platform/log_hook.h"

namespace veyra::rendering {

// The coordinates are cast to unsigned, so callers must pass a rectangle without negative values,
// already cut to the bitmap.
void CGDIRenderer::fillButtonFace(CViewDib& dib, int x, int y, int w, int h) const {
  pixel_maths::FillTRCBuffer(reinterpret_cast<TRC*>(dib.pixels()), static_cast<unsigned>(dib.width()),
                             static_cast<unsigned>(dib.height()), static_cast<unsigned>(x), static_cast<unsigned>(y),
                             static_cast<unsigned>(w), static_cast<unsigned>(h),
                             backgroundColour(RenderingColorSpace_RGB));
}

// Cuts the rectangle to the area: x = -5 with w = 8 becomes x = 0 with w = 3. One wholly outside,
// or with a negative size, comes back empty, never negative.
CGDIRenderer::DibRect CGDIRenderer::DibRect::inside(int width, int height) const {
  const int x0 = std::clamp(x, 0, width), x1 = std::clamp(x + std::max(w, 0), x0, width);
  const int y0 = std::clamp(y, 0, height), y1 = std::clamp(y + std::max(h, 0), y0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Fills up to four bands that do not overlap. In a 10 x 10 area, leaving {2, 3, 4, 5} fills rows
// 0-2 and 8-9 whole, then columns 0-1 and 6-9 between them. An empty rectangle leaves nothing out.
void CGDIRenderer::fillButtonFaceAround(CViewDib& dib, const DibRect& leave) const {
  const int W = usedWidth_, H = usedHeight_;
  const DibRect in = leave.inside(W, H);
  const int x0 = in.x, x1 = in.x + in.w, y0 = in.y, y1 = in.y + in.h;
  if (y0 > 0) fillButtonFace(dib, 0, 0, W, y0);
  if (y1 < H) fillButtonFace(dib, 0, y1, W, H - y1);
  if (y1 > y0 && x0 > 0) fillButtonFace(dib, 0, y0, x0, y1 - y0);
  if (y1 > y0 && x1 < W) fillButtonFace(dib, x1, y0, W - x1, y1 - y0);
}

bool CGDIRenderer::ensureDib(int n, const DibRect* leave) {
  // False also means the bitmap already exists; its pixels are then kept.
  if (!validSlot(n) || dibs_[static_cast<std::size_t>(n)]) return false;
  // Every bitmap shares one allocated size: a larger one of the bitmaps there stays.
  const bool others = dibCount_ > 0;
  // With no bitmap left the former allocated size is disregarded, so the cache can shrink again.
  allocWidth_ = std::max({usedWidth_, kMinAllocWidth, others ? allocWidth_ : 0});
  allocHeight_ = std::max({usedHeight_, kMinAllocHeight, others ? allocHeight_ : 0});
  auto dib = std::make_unique<CViewDib>(allocWidth_, allocHeight_);
  // Before the fill, which takes the row layout from the bitmap's current size.
  dib->setHeader(usedWidth_, usedHeight_);
  if (leave)
    fillButtonFaceAround(*dib, *leave);
  else
    fillButtonFace(*dib, 0, 0, usedWidth_, usedHeight_);
  dibs_[static_cast<std::size_t>(n)] = std::move(dib);
  ++dibCount_;
  return true;
}

// Changes the used size for the whole cache but rewrites only slot n's header; other slots get
// theirs at their own call. For an invalid slot the size has changed although S_FALSE comes back.
HRESULT CGDIRenderer::setDibUsedSize(int width, int height, int n, const DibRect* leave, bool* made) {
  // A view of no pixels (or a size that cannot be one) still has one pixel.
  usedWidth_ = std::max(width, 1);
  usedHeight_ = std::max(height, 1);
  if (allocWidth_ < usedWidth_ || allocHeight_ < usedHeight_) {
    VEYRA_LOG(
        LogLevel::Info,
        QStringLiteral("INFO:GDI-Bitmap was used with bigger dimension than allocated ! Reallocation is necessary !"));
    // All slots go, not just n, because they share one allocated size.
    destroyAll();
  }
  if (!validSlot(n)) return S_FALSE;
  const bool fresh = ensureDib(n, leave);
  if (made) *made = fresh;
  dibs_[static_cast<std::size_t>(n)]->setHeader(usedWidth_, usedHeight_);
  return S_OK;
}

void CGDIRenderer::destroyAll() {
  for (auto& d : dibs_) d.reset();
  // The allocated size stays as it was, so GetAllocDibSize can still report it with no bitmap
  // left.
  dibCount_ = 0;
}

HRESULT CGDIRenderer::DestroyDIB(int DibNr) {
  VEYRA_COM_TRY
  if (DibNr == -1) {
    destroyAll();
    return S_OK;
  }
  if (!validSlot(DibNr)) return S_FALSE;
  if (dibs_[static_cast<std::size_t>(DibNr)]) {
    dibs_[static_cast<std::size_t>(DibNr)].reset();
    --dibCount_;
  }
  if (view_) VEYRA_CHECK(view_->InvalidateView(), view_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::GetNrOfDIBs(int* NrOfDibs) { return putOut(*this, NrOfDibs, dibCount_); }

HRESULT CGDIRenderer::GetAllocDibSize(int* u_pinWidth, int* u_pinHeight) {
  VEYRA_COM_TRY
  put(u_pinWidth, allocWidth_);
  put(u_pinHeight, allocHeight_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
