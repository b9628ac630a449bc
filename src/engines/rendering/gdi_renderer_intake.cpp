// The display stage's tile intake: a finished tile converted for the screen, greyed outside
// the first repeat when asked, copied into the view's bitmap (and the flash bitmap) and
// handed to the objects that draw into the bitmap.
#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "engines/rendering/gdi_renderer_p.h"
#include "engines/rendering/gdi_renderer_repeat_cells_p.h"
#include "engines/rendering/tile_buffers_p.h"
#include "engines/rendering/tile_copy_p.h"
#include "engines/rendering/tile_geometry_p.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::rendering {

namespace {

constexpr std::uint32_t kGrey = 0x96828282u;  // grey 130 at constant alpha 0x96
constexpr std::uint32_t kFlashRed = 0x00FF0000u;
// Cyan is the complement of red: the XOR gives 0x0000FFFF.
constexpr std::uint32_t kFlashCyan = kFlashRed ^ 0x00FFFFFFu;

void blendGrey(std::uint32_t* result, int tileWidth, int tileHeight, int x, int y, int w, int h) {
  // An empty or negative band ends here; cast to unsigned, a negative size would become a huge
  // one.
  if (w <= 0 || h <= 0) return;
  pixel_maths::AlphaBlendColorWithConstAlphaToTRC(
      kGrey, result, static_cast<unsigned>(tileWidth), static_cast<unsigned>(tileHeight), static_cast<unsigned>(x),
      static_cast<unsigned>(y), static_cast<unsigned>(w), static_cast<unsigned>(h), false);
}

}  // namespace

// Maps the design's corners (0, 0) and (designWidth_, designHeight_) to the view and greys the
// parts of the tile outside the rectangle between them. The tile buffer is changed in place, so
// this has to run before the tile is copied.
void CGDIRenderer::greyOutsideFirstRepeat(std::uint32_t* result, int posx, int posy, int w, int h, int tileWidth,
                                          int tileHeight, int viewStartX, int viewStartY, int viewHeight, double zoomX,
                                          double zoomY) {
  int fx[2] = {0, static_cast<int>(designWidth_)}, fy[2] = {0, static_cast<int>(designHeight_)};
  int sx[2] = {0, 0}, sy[2] = {0, 0};
  int* sxp = sx;
  int* syp = sy;
  pixel_maths::FPToSnappedSP(fx, fy, 2, &sxp, &syp, viewStartX, viewStartY, static_cast<unsigned>(viewHeight),
                             designWidth_, designHeight_, static_cast<unsigned>(dropPixel_),
                             positionDropKind(dropKind_), zoomX, zoomY, 0, false);
  const int X0 = sx[0], Y0 = sy[0], X1 = sx[1], Y1 = sy[1];
  // A tile wholly outside the repeat is greyed in one go; the test after it leaves a tile wholly
  // inside untouched.
  if (X0 > posx + w || Y0 > posy + h || X1 < posx || Y1 < posy)
    return blendGrey(result, tileWidth, tileHeight, 0, 0, w, h);
  if (X0 < posx && Y0 < posy && X1 > posx + w && Y1 > posy + h) return;
  int left = 0, right = w;
  // The side bands take the full height and the other two only the columns left between them, so
  // no pixel is blended twice. With posx 100, w 50, X0 110 and X1 140, the side bands cover
  // columns 0 to 9 and 40 to 49, and the others columns 10 to 39.
  if (X0 > posx) {
    blendGrey(result, tileWidth, tileHeight, 0, 0, X0 - posx, h);
    left = X0 - posx;
  }
  if (X1 < posx + w) {
    blendGrey(result, tileWidth, tileHeight, X1 - posx, 0, posx + w - X1, h);
    right = X1 - posx;
  }
  if (Y0 > posy) blendGrey(result, tileWidth, tileHeight, left, 0, right - left, Y0 - posy);
  if (Y1 < posy + h) blendGrey(result, tileWidth, tileHeight, left, Y1 - posy, right - left, posy + h - Y1);
}

void CGDIRenderer::copyTileToDib(CViewDib* dib, const std::uint32_t* result, int posx, int posy, int w, int h,
                                 int tileWidth) {
  if (!dib || !result) VEYRA_THROW(CVeyraException::NullPointer);
  // A preview clears everything from the tile's corner to the far ends of the bitmap. The clearing
  // must precede the copy, and it also wipes tiles stored earlier at higher x and y.
  if (use_ == RenderUse_Preview) {
    const int x = std::max(posx, 0), y = std::max(posy, 0);
    if (x < dib->width() && y < dib->height()) fillButtonFace(*dib, x, y, dib->width() - x, dib->height() - y);
  }
  // A tile snapped back to its design pixel may start left of or below the view.
  copyTileToPlane(result, tileWidth, w, h, 4, dib->pixels(), dib->width(), dib->height(), posx, posy);
}

void CGDIRenderer::copyTileToFlashDib(CViewDib* dib, const std::uint32_t* result, int posx, int posy, int w, int h,
                                      int tileWidth) {
  if (!dib || !result) VEYRA_THROW(CVeyraException::NullPointer);
  // Clips the tile to the bitmap in tile coordinates: posx -4, w 16 and a bitmap width of 10 give
  // columns 4 to 13, which land on 0 to 9.
  const int c0 = std::max(0, -posx), c1 = std::min(w, dib->width() - posx);
  const int r0 = std::max(0, -posy), r1 = std::min(h, dib->height() - posy);
  for (int r = r0; r < r1; ++r) {
    const std::uint32_t* src = result + static_cast<std::int64_t>(r) * tileWidth;
    std::uint32_t* dst = dib->row(posy + r) + posx;
    for (int c = c0; c < c1; ++c) {
      const std::uint32_t p = src[c];
      // The top two bits of a pixel act as marks, and the highest wins: 0xC0123456 becomes red,
      // 0x40123456 cyan, and 0x00123456 is copied as it is.
      dst[c] = (p & 0x80000000u) ? kFlashRed : (p & 0x40000000u) ? kFlashCyan : p;
    }
  }
}

// Works like drawVisualizers, but the objects write into the bitmap's memory instead of using a
// painter, and one that is not repeated gets a single DrawEx for the whole tile.
void CGDIRenderer::drawDibVisualizers(CViewDib& dib, int x, int y, int w, int h, int viewStartX, int viewStartY,
                                      int viewWidth, int viewHeight, int fileWidth, int fileHeight, double zoomX,
                                      double zoomY) {
  // A list changed by an object while it draws must not move under the loop.
  const std::vector<ComPtr<IDIBVisualize>> objects = dibVisualizers_;
  for (const ComPtr<IDIBVisualize>& o : objects) {
    char repeated = 0;
    HRESULT hr = o->IsDrawRepeated(&repeated);
    if (SUCCEEDED(hr) && repeated) {
      hr = drawRepeated(
          x, y, w, h, viewStartX, viewStartY, fileWidth, fileHeight, zoomX, zoomY, [&](int cx, int cy, int cw, int ch) {
            const HRESULT drawn = o->DrawEx(dib.pixels(), cx, cy, static_cast<unsigned>(cw), static_cast<unsigned>(ch),
                                            viewStartX, viewStartY, viewWidth, viewHeight, zoomX, zoomY);
            if (FAILED(drawn)) keepError(drawn, o.Get(), __LINE__);
            return drawn;
          });
      // The failure has already been recorded, by the lambda or by drawRepeated, so it is not kept
      // again.
      if (FAILED(hr)) return;
    } else if (SUCCEEDED(hr)) {
      hr = o->DrawEx(dib.pixels(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), viewStartX, viewStartY,
                     viewWidth, viewHeight, zoomX, zoomY);
    }
    // A failing object ends the step; its error stays in the record, the tile is shown.
    if (FAILED(hr)) {
      keepError(hr, o.Get(), __LINE__);
      return;
    }
  }
}

void CGDIRenderer::prepareBitmaps(int viewWidth, int viewHeight, int dibNr) {
  setDibUsedSize(viewWidth, viewHeight, dibNr);
  // The flash bitmap mirrors the first.
  if (flash_ && dibNr == 0) setDibUsedSize(viewWidth, viewHeight, kFlashSlot);
}

HRESULT CGDIRenderer::prepareViewBitmap(int viewWidth, int viewHeight, int dibNr, int x, int y, int w, int h,
                                        bool* blockLeft) {
  VEYRA_COM_TRY
  Q_ASSERT(!qApp || QThread::currentThread() == qApp->thread());
  // Checked and set to false before the other exits, so the caller reads a defined value after
  // S_FALSE or the flash path.
  VEYRA_REQUIRE_OUT(blockLeft);
  *blockLeft = false;
  if (!validSlot(dibNr)) return S_FALSE;
  // With a flash bitmap to mirror into, both are cleared whole as the tiles' intake makes them.
  if (flash_ && dibNr == 0) {
    prepareBitmaps(viewWidth, viewHeight, dibNr);
    return S_OK;
  }
  // Clearing the block of a new bitmap would only be written over by its tiles.
  const DibRect block{x, y, w, h};
  return setDibUsedSize(viewWidth, viewHeight, dibNr, &block, blockLeft);
  VEYRA_COM_CATCH(*this)
}

// Does not create a bitmap: an empty slot is left alone, and the rectangle is cut to the bitmap
// before it is filled.
void CGDIRenderer::clearViewBitmap(int dibNr, int x, int y, int w, int h) {
  if (!validSlot(dibNr) || !dibs_[static_cast<std::size_t>(dibNr)]) return;
  CViewDib& dib = *dibs_[static_cast<std::size_t>(dibNr)];
  const DibRect in = DibRect{x, y, w, h}.inside(dib.width(), dib.height());
  if (in.w > 0 && in.h > 0) fillButtonFace(dib, in.x, in.y, in.w, in.h);
}

// Each condition stands for a step of Render that takeTileOnAnyThread leaves out, so a new step
// there needs its condition here. No lock is taken; the answer holds only while these members stay
// unchanged.
bool CGDIRenderer::takesTilesOnAnyThread(int dibNr) const {
  // Render does no more than copy the tile: no Lab to convert, no grey outside the repeat, no
  // flash bitmap to mirror into, no objects to draw into the bitmap, no preview to clear.
  return validSlot(dibNr) && dibs_[static_cast<std::size_t>(dibNr)] && use_ != RenderUse_Preview &&
         colourSpace_ != RenderingColorSpace_LAB && !((gridShown_ || onlyOneRepeat_) && geometryKnown_) &&
         !(flash_ && dibNr == 0) && dibVisualizers_.empty();
}

// Only copies. The bitmap must already exist at its right size, since prepareBitmaps is not
// called, and a bad argument throws instead of giving an HRESULT. There is no lock, so tiles
// copied at the same time must cover different pixels and the bitmap must not be resized
// meanwhile.
void CGDIRenderer::takeTileOnAnyThread(const void* result, int tileWidth, int posx, int posy, int w, int h, int skipX,
                                       int skipY, int dibNr) {
  if (!result || !validSlot(dibNr) || !dibs_[static_cast<std::size_t>(dibNr)] || skipX < 0 || skipY < 0 || skipX > w ||
      skipY > h || w > tileWidth)
    VEYRA_THROW(CVeyraException::NullPointer);
  CViewDib& dib = *dibs_[static_cast<std::size_t>(dibNr)];
  // Moves past the skipped rows and columns: with tileWidth 64, skipX 2 and skipY 3 it starts at
  // pixel 3 * 64 + 2 = 194. The target moves by the same skip, so the remaining pixels keep their
  // place in the view.
  const auto* first = static_cast<const std::uint32_t*>(result) + static_cast<std::int64_t>(skipY) * tileWidth + skipX;
  copyTileToPlane(first, tileWidth, w - skipX, h - skipY, 4, dib.pixels(), dib.width(), dib.height(), posx + skipX,
                  posy + skipY);
}

// Sizes the bitmaps, then converts, greys and copies the tile, and lets the objects draw last.
// Conversion and greying work inside ResultBuffer, so passing the same buffer again would apply
// them twice.
HRESULT CGDIRenderer::Render(void** BlendBuffers, int, void* ResultBuffer, int posx, int posy, int w, int h,
                             int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth,
                             int ViewHeight, int, int, int FileWidth, int FileHeight, unsigned int, double ZoomX,
                             double ZoomY, int DibNr) {
  VEYRA_COM_TRY
  Q_ASSERT(!qApp || QThread::currentThread() == qApp->thread());
  // A number outside the slots names no bitmap.
  if (!validSlot(DibNr)) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_REQUIRE_IN(ResultBuffer);
  if (w < 0 || h < 0 || w > TileWidth || h > TileHeight) VEYRA_THROW(CVeyraException::NullPointer);
  // Widened before multiplying, as the product of two ints may not fit 32 bits.
  const std::int64_t tilePixels = std::int64_t{TileWidth} * TileHeight;
  if (const TileBufferStore* store = TileBufferStore::owning(BlendBuffers))
    if (store->result() != ResultBuffer || store->resultInfo().capacity() < tilePixels)
      VEYRA_THROW(CVeyraException::NullPointer);
  auto* result = static_cast<std::uint32_t*>(ResultBuffer);

  // Has to come before the bitmap pointers are fetched below, which are used without a further
  // look at the slot.
  prepareBitmaps(ViewWidth, ViewHeight, DibNr);
  const bool mirror = flash_ && DibNr == 0;
  if (colourSpace_ == RenderingColorSpace_LAB) {
    const auto tw = static_cast<unsigned>(TileWidth), th = static_cast<unsigned>(TileHeight);
    // copyTileToFlashDib reads its marks from the top byte, so a mirrored tile takes the
    // conversion that carries X over to A.
    if (mirror)
      Convert2DBufferFrom_baLX_To_BGRA_CopyXtoA(result, tw, th, 0, 0, static_cast<unsigned>(w),
                                                static_cast<unsigned>(h));
    else
      Convert2DBufferFrom_baLX_To_BGRA(result, tw, th, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  }
  // After the conversion, because kGrey is a screen colour and would be wrong among Lab values.
  if ((gridShown_ || onlyOneRepeat_) && geometryKnown_)
    greyOutsideFirstRepeat(result, posx, posy, w, h, TileWidth, TileHeight, ViewStartX, u_inViewStartY, ViewHeight,
                           ZoomX, ZoomY);
  CViewDib* dib = dibs_[static_cast<std::size_t>(DibNr)].get();
  copyTileToDib(dib, result, posx, posy, w, h, TileWidth);
  if (mirror) copyTileToFlashDib(dibs_[kFlashSlot].get(), result, posx, posy, w, h, TileWidth);
  // Last, or the copied tile would cover the drawings. Only the view's bitmap is passed, so the
  // flash bitmap stays without them.
  drawDibVisualizers(*dib, posx, posy, w, h, ViewStartX, u_inViewStartY, ViewWidth, ViewHeight, FileWidth, FileHeight,
                     ZoomX, ZoomY);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
