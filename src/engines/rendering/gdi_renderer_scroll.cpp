// The display stage's scroll: cached pixels moved when the view scrolls or resizes, so that
// only the newly exposed areas are rendered again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engines/rendering/gdi_renderer_p.h"

namespace veyra::rendering {

namespace {

// The part of one axis that moves: read from `from`, written to `to`, `count` pixels. A pixel
// at old s + i goes to new d + i; both ends are bounded by the old and the new size.
struct Span {
  int from = 0, to = 0, count = 0;
};

Span spanOf(int s, int d, int oldSize, int newSize) {
  const std::int64_t offset = std::int64_t{d} - s;
  Span r;
  r.from = static_cast<int>(std::max<std::int64_t>(0, -offset));
  r.to = static_cast<int>(std::max<std::int64_t>(0, offset));
  r.count = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(oldSize - r.from, newSize - r.to)));
  return r;
}

}  // namespace

void CGDIRenderer::moveDib(CViewDib& dib, int sx, int sy, int newWidth, int newHeight, int dx, int dy) {
  const int W0 = dib.width(), H0 = dib.height();
  const Span cols = spanOf(sx, dx, W0, newWidth), rows = spanOf(sy, dy, H0, newHeight);
  // With another row pitch rows can overlap others not yet read: read from a copy then.
  std::vector<std::uint32_t> copy;
  const bool fromCopy = newWidth != W0 || newHeight > H0;
  if (fromCopy) copy.assign(dib.pixels(), dib.pixels() + static_cast<std::size_t>(W0) * static_cast<std::size_t>(H0));
  const std::uint32_t* old = fromCopy ? copy.data() : dib.pixels();
  dib.setHeader(newWidth, newHeight);
  if (cols.count <= 0 || rows.count <= 0) return;
  const auto bytes = static_cast<std::size_t>(cols.count) * 4;
  const auto move = [&](int k) {
    const std::uint32_t* src = old + static_cast<std::int64_t>(rows.from + k) * W0 + cols.from;
    std::memmove(dib.row(rows.to + k) + cols.to, src, bytes);
  };
  // Rows moving up are taken from the top, rows moving down from the bottom.
  if (rows.to > rows.from)
    for (int k = rows.count - 1; k >= 0; --k) move(k);
  else
    for (int k = 0; k < rows.count; ++k) move(k);
}

HRESULT CGDIRenderer::MoveDIB(int sx, int sy, int NewBufferWidth, int NewBufferHeight, int dx, int dy, int DibNr) {
  VEYRA_COM_TRY
  if (!validSlot(DibNr)) return S_FALSE;
  CViewDib* dib = dibs_[static_cast<std::size_t>(DibNr)].get();
  if (!dib) return S_OK;
  if (NewBufferWidth > allocWidth_ || NewBufferHeight > allocHeight_) return S_OK;
  if (sx == dx && sy == dy && NewBufferWidth == usedWidth_) return S_OK;
  if (sx >= usedWidth_ || sy >= usedHeight_ || dx >= NewBufferWidth || dy >= NewBufferHeight) return S_OK;
  const int newWidth = std::max(NewBufferWidth, 1), newHeight = std::max(NewBufferHeight, 1);
  CViewDib* flash = flash_ && DibNr == 0 ? dibs_[kFlashSlot].get() : nullptr;
  moveDib(*dib, sx, sy, newWidth, newHeight, dx, dy);
  if (flash) moveDib(*flash, sx, sy, newWidth, newHeight, dx, dy);
  usedWidth_ = newWidth;
  usedHeight_ = newHeight;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
