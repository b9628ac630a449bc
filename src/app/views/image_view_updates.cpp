// What the image view's interface answers of redraws: the client area or a part of it drawn
// from the back buffer, rendered anew, or every on-screen copy of a file rectangle.
#include <algorithm>
#include <cmath>

#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/overview/overview_dialog.h"
#include "framework/handler_catch.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::views {
namespace {

int clampedSize(unsigned int v) { return static_cast<int>(std::min<unsigned int>(v, 0x7FFFFFFF)); }

// floor(a / b) for b > 0.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

#define VEYRA_VIEW_UPDATE(x, y, w, h, reason) \
  VEYRA_COM_TRY                               \
  UpdateBlock((x), (y), (w), (h), (reason));  \
  return S_OK;                                \
  VEYRA_COM_CATCH(errors())

HRESULT CImageView::ViewInvalidate(){
    VEYRA_VIEW_UPDATE(0, 0, GetViewWidth(), GetViewHeight(),
                      Update_Draw)} HRESULT CImageView::ViewInvalidatePart(int x, int y, unsigned int w,
                                                                           unsigned int h){
    VEYRA_VIEW_UPDATE(x - GetViewStartX(), y - GetViewStartY(), clampedSize(w), clampedSize(h),
                      Update_Draw)} HRESULT CImageView::UpdateViewPart(int x, int y, unsigned int w, unsigned int h){
    VEYRA_VIEW_UPDATE(x - GetViewStartX(), y - GetViewStartY(), clampedSize(w), clampedSize(h),
                      Update_RenderAndDraw)} HRESULT CImageView::SimpleViewInvalidate(){
    VEYRA_VIEW_UPDATE(0, 0, GetViewWidth(), GetViewHeight(),
                      Update_SimpleDraw)} HRESULT CImageView::SimpleViewInvalidatePart(int x, int y, unsigned int w,
                                                                                       unsigned int h) {
  VEYRA_VIEW_UPDATE(x - GetViewStartX(), y - GetViewStartY(), clampedSize(w), clampedSize(h), Update_SimpleDraw)
}
#undef VEYRA_VIEW_UPDATE

void CImageView::UpdateDisplayMode() {
  if (!m_pRenderPipeline) return;
  VEYRA_CHECK(m_pRenderPipeline->UpdateDisplayMode(), m_pRenderPipeline.Get());
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_RenderAndDraw);
}

HRESULT CImageView::UpdateViewRectFP(int x1, int y1, int x2, int y2) {
  try {
    const ViewGeometry& g = state_.geometry;
    const Point a = g.fileToView(x1, y1, false), b = g.fileToView(x2 + 1, y2 + 1, false);
    UpdateBlock(a.x - g.viewStartX - 10, a.y - g.viewStartY - 10, b.x - a.x + 20, b.y - a.y + 20, Update_Draw);
    return S_OK;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

// Every copy of the file rectangle that the view shows is rendered and drawn. The copies are
// found in the design's own repeat: with a side drop each column of repeats is shifted
// upward, with a head drop each row sideways, by as much as the view's folding says.
HRESULT CImageView::UpdateViewForFileRect(int x1, int y1, int x2, int y2) {
  VEYRA_COM_TRY
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const ViewGeometry& g = state_.geometry;
  const double Wr = g.fileWidth * g.zoomX, Hr = g.fileHeight * g.zoomY;
  if (g.fileWidthVP <= 0 || g.fileHeightVP <= 0 || !(Wr > 0) || !(Hr > 0)) VEYRA_THROW(err::RepeatHasNoSize);
  const Point a = g.fileToView(x1, y1, false), b = g.fileToView(x2 + 1, y2 + 1, false);
  const int w = b.x - a.x + 1, h = b.y - a.y + 1;
  if (w >= Wr || h >= Hr) {
    UpdateBlock(0, 0, g.viewWidth, g.viewHeight, Update_RenderAndDraw);
    return S_OK;
  }
  const long long W = g.fileWidth, H = g.fileHeight;
  const bool head = g.dropKind == DropKind_Head && g.fileDrop != 0;
  const bool side = g.dropKind == DropKind_Side && g.fileDrop != 0;
  // Where file pixel (fx, fy) of the repeat sits in the plane of the repeat at cell (c, r).
  auto shiftOf = [&](long long n) -> long long {
    if (!head && !side) return 0;
    int fx = 0, fy = 0;
    const long long at = n * (head ? H : W);
    if (at < -2000000000LL || at > 2000000000LL) return 0;
    pixel_maths::VPToFP(head ? 0 : int(at), head ? int(at) : 0, &fx, &fy, g.fileWidth, g.fileHeight, g.fileDrop,
                        g.dropKind, 1.0, 1.0, true);
    return head ? (W - fx) % W : (H - fy) % H;
  };
  // The view in file pixels, one pixel wider on every side.
  const double fx0 = std::floor(g.viewStartX / g.zoomX) - 1,
               fx1 = std::ceil((g.viewStartX + g.viewWidth) / g.zoomX) + 1;
  const double fy0 = std::floor(g.viewStartY / g.zoomY) - 1,
               fy1 = std::ceil((g.viewStartY + g.viewHeight) / g.zoomY) + 1;
  const long long rw = x2 - x1 + 1, rh = y2 - y1 + 1;
  // Outer cells run along the axis without drop shift; the shift moves the inner cells.
  const long long outerPeriod = head ? H : W, innerPeriod = head ? W : H;
  const double outer0 = head ? fy0 : fx0, outer1 = head ? fy1 : fx1;
  const double inner0 = head ? fx0 : fy0, inner1 = head ? fx1 : fy1;
  const long long outerStart = head ? y1 : x1, innerStart = head ? x1 : y1;
  const long long outerLen = head ? rh : rw, innerLen = head ? rw : rh;
  for (long long o = floorDiv((long long)outer0 - outerStart - outerLen, outerPeriod);
       o * outerPeriod + outerStart <= outer1; ++o) {
    const long long shift = shiftOf(o);
    for (long long i = floorDiv((long long)inner0 - innerStart - innerLen - shift, innerPeriod);
         i * innerPeriod + innerStart + shift <= inner1; ++i) {
      const long long ox = outerStart + o * outerPeriod, ix = innerStart + i * innerPeriod + shift;
      const long long px = head ? ix : ox, py = head ? ox : ix;
      if (px < -2000000000LL || px > 2000000000LL || py < -2000000000LL || py > 2000000000LL) continue;
      const Point c = g.fileToView(int(px), int(py), false);
      const int sx = c.x - g.viewStartX - 1, sy = c.y - g.viewStartY - 1;
      if (sx + w + 2 > 0 && sy + h + 2 > 0 && sx < g.viewWidth && sy < g.viewHeight)
        UpdateBlock(sx, sy, w + 2, h + 2, Update_RenderAndDraw);
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// The overviews of the design show the change too.
HRESULT CImageView::UpdateView() {
  VEYRA_COM_TRY
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_RenderAndDraw);
  COverviewDialog::RedrawFullFor(pattern());
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

}  // namespace veyra::views
