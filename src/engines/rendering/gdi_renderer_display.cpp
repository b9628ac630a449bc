// The display stage's display: a rectangle of a cached view bitmap blitted into the view
// window, and the objects that draw over the image called for it.
#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "engines/rendering/error_numbers.h"
#include "engines/rendering/gdi_renderer_p.h"
#include "engines/rendering/gdi_renderer_repeat_cells_p.h"

namespace veyra::rendering {

namespace {

// Clips [pos, pos + size) to [0, limit); false when nothing is left.
bool clipAxis(int* pos, int* size, int limit) {
  // The far end is cut before the near one. With pos -3, size 10 and limit 5, size becomes 8, then
  // 5 at pos 0. A pos equal to limit leaves size 0, which the last test turns into false.
  if (*pos + *size > limit) {
    if (*pos > limit) return false;
    *size = limit - *pos;
  }
  if (*pos < 0) {
    *size += *pos;
    *pos = 0;
  }
  return *size >= 1;
}

}  // namespace

// Hands the repeat's geometry and the rectangle to eachRepeatCell along with the cell callback.
// S_FALSE counts as success, so drawVisualizers and drawDibVisualizers go on to their next object
// when the geometry is unknown.
HRESULT CGDIRenderer::drawRepeated(int x, int y, int w, int h, int viewStartX, int viewStartY, int fileWidth,
                                   int fileHeight, double zoomX, double zoomY,
                                   const std::function<HRESULT(int, int, int, int)>& cell) {
  // Without the design's geometry the drop cannot be placed: nothing is drawn repeated.
  if (!geometryKnown_) return S_FALSE;
  RepeatGeometry g;
  g.repeatWidth = fileWidth * zoomX;
  g.repeatHeight = fileHeight * zoomY;
  g.zoomX = zoomX;
  g.zoomY = zoomY;
  g.designWidth = designWidth_;
  g.designHeight = designHeight_;
  g.dropMm = dropMm_;
  g.resX = resX_;
  g.resY = resY_;
  g.dropKind = dropKind_;
  // A repeat of less than a view pixel would never move on.
  if (!(g.repeatWidth >= 1) || !(g.repeatHeight >= 1)) {
    // The negated comparisons bring a NaN size here too, which a plain < 1 would let through.
    AddError(err::NotPossibleNow, __LINE__, VEYRA_SOURCE_FILE);
    return E_FAIL;
  }
  return eachRepeatCell(g, x, y, w, h, viewStartX, viewStartY, cell);
}

void CGDIRenderer::drawVisualizers(QPainter* dc, int x, int y, int w, int h, int viewStartX, int viewStartY,
                                   int viewWidth, int viewHeight, int fileWidth, int fileHeight, double zoomX,
                                   double zoomY) {
  // The copy holds its own reference to each object, so a list changed by an object while it draws
  // neither moves nor frees anything under the loop.
  const std::vector<ComPtr<IVisualize>> objects = visualizers_;
  for (const ComPtr<IVisualize>& o : objects) {
    char repeated = 0, extended = 0;
    HRESULT hr = o->IsDrawRepeated(&repeated);
    // Asked even of a repeated object; when both flags are set, repeated wins. If either question
    // fails, nothing is drawn and the error branch below ends the step.
    if (SUCCEEDED(hr)) hr = o->UseExtended(&extended);
    if (SUCCEEDED(hr) && repeated) {
      hr = drawRepeated(
          x, y, w, h, viewStartX, viewStartY, fileWidth, fileHeight, zoomX, zoomY, [&](int cx, int cy, int cw, int ch) {
            const HRESULT drawn = o->DrawEx(dc, cx, cy, static_cast<unsigned>(cw), static_cast<unsigned>(ch),
                                            viewStartX, viewStartY, viewWidth, viewHeight, zoomX, zoomY);
            if (FAILED(drawn)) keepError(drawn, o.Get(), __LINE__);
            return drawn;
          });
      // No keepError here: the lambda has kept a failed DrawEx, and drawRepeated has recorded a
      // repeat that is too small.
      if (FAILED(hr)) return;
    } else if (SUCCEEDED(hr) && extended) {
      hr = o->DrawEx(dc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), viewStartX, viewStartY, viewWidth,
                     viewHeight, zoomX, zoomY);
    } else if (SUCCEEDED(hr)) {
      hr = o->Draw();
    }
    // A failing object ends this step; its error stays in the record and the display goes on.
    if (FAILED(hr)) {
      keepError(hr, o.Get(), __LINE__);
      return;
    }
  }
}

// Serves Draw, SimpleDraw and drawOverShownBlock, which differ only in shown. S_FALSE means
// nothing was shown, because the slot number is out of range or the rectangle lies wholly outside
// the view or the bitmap.
HRESULT CGDIRenderer::blitClipped(Shown shown, int posx, int posy, int w, int h, int ViewStartX, int ViewStartY,
                                  int ViewWidth, int ViewHeight, int FileWidth, int FileHeight, double ZoomX,
                                  double ZoomY, int DibNr) {
  Q_ASSERT(!qApp || QThread::currentThread() == qApp->thread());
  if (!validSlot(DibNr)) return S_FALSE;
  ensureDib(DibNr);
  const CViewDib& dib = *dibs_[static_cast<std::size_t>(DibNr)];
  // Also inside the bitmap: a view size the bitmap has not been given yet shows no other memory.
  if (!clipAxis(&posx, &w, std::min(ViewWidth, dib.width())) ||
      !clipAxis(&posy, &h, std::min(ViewHeight, dib.height())))
    return S_FALSE;
  WindowDc dc(view_.Get());
  // posy counts from the bottom of the view, the painter from its top: with a view height of 100,
  // posy 10 and h 20 the block goes to row 70.
  if (shown != Shown::Drawings) dib.blit(*dc.get(), posx, posy, w, h, posx, ViewHeight - posy - h);
  if (shown != Shown::Pixels) {
    // The inner scope puts activeDc_ back before the painter is released, so no primitive can pick
    // up a painter already given back.
    const ActiveDc active(activeDc_, dc.get());
    drawVisualizers(dc.get(), posx, posy, w, h, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth, FileHeight,
                    ZoomX, ZoomY);
    drawOverlays(*dc.get(), posx, posy, w, h,
                 ViewCall{ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth, FileHeight, ZoomX, ZoomY, DibNr});
  }
  // Released by hand because release throws a failure, while the destructor does not pass it on.
  dc.release();
  return S_OK;
}

void CGDIRenderer::drawOverlays(QPainter& dc, int x, int y, int w, int h, const ViewCall& v) {
  // Each overlay has its own catch, so an exception in the joining lines is recorded and the grid
  // lines and the mouse cursor still get their turn.
  auto step = [this](auto&& run) {
    try {
      run();
    } catch (...) {
      AddErrorRecord(caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__));
    }
  };
  step([&] { drawJoiningLines(dc, x, y, w, h, v); });
  step([&] { paintGridLines(v); });
  if (mouseKnown_) step([&] { drawMouseCursor(lastX_, lastY_, v); });
}

// Draws with a painter the caller already holds and leaves its release to the caller. v.dibNr must
// name a slot whose bitmap exists, as it is dereferenced at once. False means no part of the strip
// lies inside the view and the bitmap; the joining lines are then left out too.
bool CGDIRenderer::showStrip(QPainter& dc, const DibRect& strip, const DibRect& joining, const ViewCall& v) {
  const CViewDib& dib = *dibs_[static_cast<std::size_t>(v.dibNr)];
  int x = strip.x, y = strip.y, w = strip.w, h = strip.h;
  if (!clipAxis(&x, &w, std::min(v.viewWidth, dib.width())) || !clipAxis(&y, &h, std::min(v.viewHeight, dib.height())))
    return false;
  dib.blit(dc, x, y, w, h, x, v.viewHeight - y - h);
  const ActiveDc active(activeDc_, &dc);
  drawVisualizers(&dc, x, y, w, h, v.viewStartX, v.viewStartY, v.viewWidth, v.viewHeight, v.fileWidth, v.fileHeight,
                  v.zoomX, v.zoomY);
  drawJoiningLines(dc, joining.x, joining.y, joining.w, joining.h, v);
  return true;
}

HRESULT CGDIRenderer::Draw(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth,
                           int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) {
  VEYRA_COM_TRY
  return blitClipped(Shown::Both, posx, posy, w, h, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth,
                     FileHeight, ZoomX, ZoomY, DibNr);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::SimpleDraw(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth,
                                 int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) {
  VEYRA_COM_TRY
  return blitClipped(Shown::Pixels, posx, posy, w, h, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth,
                     FileHeight, ZoomX, ZoomY, DibNr);
  VEYRA_COM_CATCH(*this)
}

// Skips the blit, so the block's pixels must already be on the window; the drawings go over
// whatever is there.
HRESULT CGDIRenderer::drawOverShownBlock(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY,
                                         int ViewWidth, int ViewHeight, int FileWidth, int FileHeight, double ZoomX,
                                         double ZoomY, int DibNr) {
  VEYRA_COM_TRY
  return blitClipped(Shown::Drawings, posx, posy, w, h, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth,
                     FileHeight, ZoomX, ZoomY, DibNr);
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
