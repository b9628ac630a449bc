// What the polygon handler shows over the view and how it is taken away: the polygon being
// drawn or edited, its hooks and rotation centre, the client's extra polygons, and the
// update areas. Feedback is drawn only inside the screen stage's refresh of an area: an
// erase refreshes the old area with the polygon left out, a show refreshes the new one,
// and the stage calls Draw, which draws the current state.
#include <algorithm>
#include <cmath>

#include "app/input/outline_pen.h"
#include "app/input/polygon_handler_p.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::input {
namespace {

constexpr unsigned int kBlueish = 0x00FF5A5Au, kReddish = 0x005A5AFFu;  // COLORREF

// The rotation centre's colour against the cursor colour.
unsigned int contrastTo(unsigned int c) {
  // The weights add up to 100, so the value runs from 0 to 25500 and the limit below is about
  // half. White gives 25500 and gets the blueish mark, pure red gives 7650 and gets the reddish
  // one.
  const unsigned int lum = (c & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + ((c >> 16) & 0xFF) * 11;
  return lum > 12800 ? kBlueish : kReddish;
}

// The drawing flag is set again on every way out of a refresh.
class LeaveOut {
 public:
  explicit LeaveOut(bool& flag) : flag_(flag) { flag_ = false; }
  // Sets the flag to true rather than to its former value, also when an exception leaves the
  // scope.
  ~LeaveOut() { flag_ = true; }
  // Not copyable, as a copy would set the flag when it ends, while the first object is still
  // leaving the polygon out.
  LeaveOut(const LeaveOut&) = delete;
  LeaveOut& operator=(const LeaveOut&) = delete;

 private:
  bool& flag_;
};

}  // namespace

int CPolygonHandler::drawMode() const { return m_boDrawInMM ? TactrelDrawMode_UseMM : TactrelDrawMode_Normal; }

HRESULT CPolygonHandler::GetUpdateArea(int* u_pinX1FP, int* u_pinY1FP, int* u_pinX2FP, int* u_pinY2FP) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinX1FP);
  VEYRA_REQUIRE_OUT(u_pinY1FP);
  VEYRA_REQUIRE_OUT(u_pinX2FP);
  VEYRA_REQUIRE_OUT(u_pinY2FP);
  // This call can change state: updateArea may use up m_boWholeUpdate.
  const IntBox b = updateArea();
  *u_pinX1FP = b.x1, *u_pinY1FP = b.y1, *u_pinX2FP = b.x2, *u_pinY2FP = b.y2;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The area the last change touched: the box while editing or following, else the segment
// from the last fixed point to the previous rubber position.
IntBox CPolygonHandler::updateArea() {
  // The exchange is reached only when neither editing nor following, so a pending whole update
  // stays pending through those states and then serves exactly one call.
  if (m_boModify || m_boFollowMouse || std::exchange(m_boWholeUpdate, false))
    return pairBox(m_pLowerLeft.Get(), m_pUpperRight.Get());
  const int n = count(m_pWorking.Get());
  if (n < 2) return {};
  IntBox b;
  // For a box, m_pStartPoint and m_pLastPoint hold corners 0 and 2 as updateRubberBand saved them
  // before its change, so this is the old box.
  if (m_eMode == PolyHdlMode_Rect || m_eMode == PolyHdlMode_Circle)
    VEYRA_CHECK(m_pStartPoint->GetFP(&b.x1, &b.y1), m_pStartPoint.Get());
  else
    pointFP(m_pWorking.Get(), n - 2, &b.x1, &b.y1);
  VEYRA_CHECK(m_pLastPoint->GetFP(&b.x2, &b.y2), m_pLastPoint.Get());
  return b;
}

// The area the current state is drawn in.
IntBox CPolygonHandler::currentArea() {
  const int n = count(m_pWorking.Get());
  if (m_boModify || m_boFollowMouse) {
    // The result goes into the scratch points areaLow_ and areaHigh_, leaving m_pLowerLeft and
    // m_pUpperRight untouched for the next erase.
    IntBox b = boxOf(m_pWorking.Get(), areaLow_.Get(), areaHigh_.Get());
    const auto take = [&b](int x, int y) {
      b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y), b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
    };
    if (m_boModify) {
      // The hook frame can be larger than the polygon itself, so both its corners are taken in.
      const IntBox hooks = pairBox(m_pLowerLeft.Get(), m_pUpperRight.Get());
      take(hooks.x1, hooks.y1);
      take(hooks.x2, hooks.y2);
      int cx = 0, cy = 0;
      VEYRA_CHECK(m_pRotateCentre->GetFP(&cx, &cy), m_pRotateCentre.Get());
      // The centre's mark is drawn only when rotation is allowed, so only then does it widen the
      // area.
      if (mayEdit(allow::Rotate)) take(cx, cy);
    }
    return b;
  }
  IntBox b;
  if (n == 0) return b;
  const bool rectLike = m_eMode == PolyHdlMode_Rect || m_eMode == PolyHdlMode_Circle;
  // A box spans corners 0 and 2, other shapes only their last segment. With a single point both
  // indices come to 0 and the area is that point.
  pointFP(m_pWorking.Get(), rectLike ? 0 : std::max(0, n - 2), &b.x1, &b.y1);
  pointFP(m_pWorking.Get(), rectLike ? std::min(2, n - 1) : n - 1, &b.x2, &b.y2);
  return b;
}

HRESULT CPolygonHandler::ReDraw(char u_boDrawPolygon) {
  VEYRA_COM_TRY
  const ComPtr<CPolygonHandler> self(this);
  redraw(u_boDrawPolygon != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CPolygonHandler::redraw(bool drawPolygon) {
  // With no points nothing is erased either, so callers have to redraw before they remove the
  // points.
  if (count(m_pWorking.Get()) == 0) return;
  // Erase first, then show: this refresh leaves the working polygon out, and showNow below draws
  // it in its present state.
  refreshFileBox(updateArea(), true);
  if (m_boModify) {
    // The centre may lie outside the box, or its mark reach over the box's margin.
    int cx = 0, cy = 0;
    VEYRA_CHECK(m_pRotateCentre->GetFP(&cx, &cy), m_pRotateCentre.Get());
    refreshFileBox({cx, cy, cx, cy}, true);
  }
  if (drawPolygon) showNow();
}

// Draw after a change: the stage refreshes the area of the current state and calls Draw.
void CPolygonHandler::showNow() {
  if (count(m_pWorking.Get()) > 0) refreshFileBox(currentArea(), false);
}

void CPolygonHandler::refreshFileBox(const IntBox& box, bool erase) {
  IntBox b = box;
  // Millimetre positions need not fall on whole file pixels, so the box gets one pixel more on
  // each side.
  if (m_boDrawInMM) b = {b.x1 - 1, b.y1 - 1, b.x2 + 1, b.y2 + 1};
  const pixel_maths::ShownDrop shown = pixel_maths::shownDrop(m_eDropKind, m_uiFileDrop);
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  const auto toScreen = [&](int fx, int fy, int* sx, int* sy) {
    pixel_maths::FPToSnappedSP(fx, fy, sx, sy, m_inViewStartX, m_inViewStartY, unsigned(std::max(m_inViewHeight, 0)),
                               m_uiFileWidth, m_uiFileHeight, unsigned(shown.drop), shown.kind, m_dbZoomX, m_dbZoomY, 1,
                               false);
  };
  toScreen(b.x1, b.y1, &sx1, &sy1);
  toScreen(b.x2, b.y2, &sx2, &sy2);
  // The pen's margin grows when zoomed out: width 3 at zoom 0.25 gives 12, at zoom 2 it stays 3.
  const double pm = std::max<double>(m_inPenWidth, std::trunc(m_inPenWidth / m_dbZoomX));
  // At least 10 screen pixels, and above zoom 9 slightly more than one enlarged file pixel, for
  // example 17 at zoom 16.
  const double zx = std::max(10.0, m_dbZoomX + 1), zy = std::max(10.0, m_dbZoomY + 1);
  // The conversion can swap which corner is upper or left, hence min and max. At zoom 1 with pen
  // width 1 the margin is 3 + 10 + 1 = 14 pixels on each side.
  const int x1 = int(std::trunc(std::min(sx1, sx2) - 3 - zx - pm)),
            y1 = int(std::trunc(std::min(sy1, sy2) - 3 - zy - pm));
  const int x2 = int(std::trunc(std::max(sx1, sx2) + 3 + zx + pm)),
            y2 = int(std::trunc(std::max(sy1, sy2) + 3 + zy + pm));
  refreshScreen(x1, y1, x2, y2, erase);
}

void CPolygonHandler::refreshScreen(int x1, int y1, int x2, int y2, bool erase) {
  // Without a renderer there is nothing to refresh, and this is not an error.
  if (!m_pEndRenderer) return;
  // The local reference keeps the renderer alive through the call, even if m_pEndRenderer is
  // replaced meanwhile.
  const ComPtr<IEndRenderer> renderer = m_pEndRenderer;
  // Lives until the function returns, so the handler's Draw, called from within the refresh, finds
  // m_boDrawPolygon false. For a show it stays empty and the flag is not touched.
  std::optional<LeaveOut> leaveOut;
  if (erase) leaveOut.emplace(m_boDrawPolygon);
  VEYRA_CHECK(renderer->Draw(x1, y1, x2 - x1, y2 - y1, m_inViewStartX, m_inViewStartY, m_inViewWidth, m_inViewHeight,
                             int(m_uiFileWidth), int(m_uiFileHeight), m_dbZoomX, m_dbZoomY, 0),
              renderer.Get());
}

HRESULT CPolygonHandler::Draw() {
  VEYRA_COM_TRY
  if (!m_pEndRenderer) return S_OK;
  const OutlineLook look = currentOutlineLook();
  // During an erase only the working polygon and its hooks are skipped. The extras below are drawn
  // in any case, so an erase does not wipe them from the area.
  if (m_boDrawPolygon && count(m_pWorking.Get()) > 0) {
    drawWorking(look.colour, look.style);
    if (!m_boFetching || m_boFollowMouse) drawHooks();
  }
  drawExtras();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CPolygonHandler::drawWorking(unsigned int colour, int style) {
  IEndRenderer* r = m_pEndRenderer.Get();
  ICoordPolygon* w = m_pWorking.Get();
  const auto mode = static_cast<_ETactrelDrawMode>(drawMode());
  const int sx = m_inViewStartX, sy = m_inViewStartY, vh = m_inViewHeight;
  const double zx = m_dbZoomX, zy = m_dbZoomY;
  // With this right the client's pen replaces the colour and line style in each call below.
  const bool pen = mayEdit(allow::OwnPen);
  const QPen* hPen = m_hPen ? &*m_hPen : nullptr;
  const auto open = [&] {
    VEYRA_CHECK(pen ? r->DrawPenCLine(w, sx, sy, vh, zx, zy, mode, hPen, 1)
                    : r->DrawCLine(w, sx, sy, vh, zx, zy, mode, colour, style, 1, 1, 0, 0, 0),
                r);
  };
  const auto closed = [&] {
    VEYRA_CHECK(pen ? r->DrawPenPolygon(w, sx, sy, vh, zx, zy, mode, hPen, 1)
                    : r->DrawPolygon(w, sx, sy, vh, zx, zy, mode, colour, 0, style, 1, 1, 0, 0, 0),
                r);
  };
  if (!m_boFetching || m_boFollowMouse) {
    // Hiding affects only a finished or following polygon; one that is still being collected is
    // drawn regardless.
    if (!m_boShowRubber) return;
    // Lines stay open and other shapes are closed. An editable rectangle is not drawn here, as its
    // outline comes from the hook frame in drawHooks.
    if (m_eMode == PolyHdlMode_Line || m_eMode == PolyHdlMode_CLine)
      open();
    else if (m_eMode != PolyHdlMode_Rect || m_i64Modifyable == 0)
      closed();
    return;
  }
  // A rectangle is closed from the start because it has all four corners. A polygon stays open
  // while its points are still being collected.
  if (m_eMode == PolyHdlMode_Rect) return closed();
  if (m_eMode != PolyHdlMode_Circle) return open();
  // An ellipse being drawn: the ellipse in the box of its corners, and the box.
  const int n = count(w);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (m_boDrawInMM) {
    double a = 0, b = 0, c = 0, d = 0;
    pointMM(w, 0, &a, &b);
    pointMM(w, std::min(2, n - 1), &c, &d);
    x1 = int(a), y1 = int(b), x2 = int(c), y2 = int(d);
  } else {
    pointFP(w, 0, &x1, &y1);
    // Corner 2 is opposite corner 0; with fewer than three points the last one is used, so the
    // index stays in range.
    pointFP(w, std::min(2, n - 1), &x2, &y2);
  }
  if (pen) {
    VEYRA_CHECK(r->DrawPenEllipse(x1, y1, x2, y2, sx, sy, vh, zx, zy, mode, hPen, 1), r);
    VEYRA_CHECK(r->DrawPenRect(x1, y1, x2, y2, sx, sy, vh, zx, zy, mode, hPen, 1), r);
  } else {
    VEYRA_CHECK(r->DrawEllipse(x1, y1, x2, y2, sx, sy, vh, zx, zy, mode, colour, 0, style, 1, 1), r);
    VEYRA_CHECK(r->DrawRect(x1, y1, x2, y2, sx, sy, vh, zx, zy, mode, colour, 0, style, 1, 1, 0, 0), r);
  }
}

void CPolygonHandler::drawHooks() {
  if (m_i64Modifyable == 0 || !m_boModify || !m_boShowHooks) return;
  IEndRenderer* r = m_pEndRenderer.Get();
  const auto mode = static_cast<_ETactrelDrawMode>(drawMode());
  const OutlineLook look = currentOutlineLook();
  // No hooks are asked for without the right to resize. The value changes to 2 while Shift is held
  // and proportional editing is allowed, so Shift needs a redraw to show.
  const int each = !mayEdit(allow::Resize) ? 0 : (m_boShiftDown && mayEdit(allow::Proportional)) ? 2 : 1;
  VEYRA_CHECK(r->DrawPolygon(m_pHookFrame.Get(), m_inViewStartX, m_inViewStartY, m_inViewHeight, m_dbZoomX, m_dbZoomY,
                             mode, look.colour, 0, look.style, 1, 1, 1, 3, each),
              r);
  // The frame above is drawn even without the right to rotate; only the centre's mark depends on
  // it.
  if (!mayEdit(allow::Rotate)) return;
  int cx = 0, cy = 0;
  if (m_boDrawInMM) {
    double mx = 0, my = 0;
    VEYRA_CHECK(m_pRotateCentre->GetMM(&mx, &my), m_pRotateCentre.Get());
    cx = int(mx), cy = int(my);
  } else {
    VEYRA_CHECK(m_pRotateCentre->GetFP(&cx, &cy), m_pRotateCentre.Get());
  }
  VEYRA_CHECK(r->DrawVertex(cx, cy, 3, m_inViewStartX, m_inViewStartY, m_inViewHeight, m_dbZoomX, m_dbZoomY, mode,
                            contrastTo(look.colour), 1),
              r);
}

void CPolygonHandler::drawExtras() {
  IEndRenderer* r = m_pEndRenderer.Get();
  const auto mode = static_cast<_ETactrelDrawMode>(drawMode());
  for (const Extra& e : m_vecPolygons) {
    const OutlineLook look = currentOutlineLook();
    unsigned int colour = look.colour;
    int own = 0;
    // A polygon's own colour wins; if it cannot be read, the outline colour stays, and the failure
    // is not passed on.
    if (SUCCEEDED(e.polygon->GetColor(&own))) colour = static_cast<unsigned int>(own);
    const int sx = m_inViewStartX, sy = m_inViewStartY, vh = m_inViewHeight;
    // Open polygons are drawn without hooks, even if flags were given for them.
    if (!e.closed) {
      VEYRA_CHECK(
          r->DrawCLine(e.polygon.Get(), sx, sy, vh, m_dbZoomX, m_dbZoomY, mode, colour, look.style, 1, 1, 0, 0, 0), r);
    } else if (!e.hooks.empty()) {
      // The flags cover the points the polygon had when they were given: points it gained
      // since have no hook, and nothing is read past the flags.
      std::vector<char> flags = e.hooks;
      // Works on a copy, so the stored flags stay as given. Four flags for a polygon that now has
      // six points become six, the last two 0; for three points the fourth is cut off.
      flags.resize(std::size_t(std::max(count(e.polygon.Get()), 0)), 0);
      VEYRA_CHECK(r->DrawPolygonWithHooks(e.polygon.Get(), flags.data(), sx, sy, vh, m_dbZoomX, m_dbZoomY, mode, colour,
                                          0, look.style, 1, 1, 1, 3, 1),
                  r);
    } else {
      VEYRA_CHECK(
          r->DrawPolygon(e.polygon.Get(), sx, sy, vh, m_dbZoomX, m_dbZoomY, mode, colour, 0, look.style, 1, 1, 0, 0, 0),
          r);
    }
  }
}

// --- extra polygons --------------------------------------------------------------------

HRESULT CPolygonHandler::AddPolygonToList(ICoordPolygon* u_pPolygon, char u_boClosed, char u_boUpdate, char* u_pHooks) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPolygon);
  // Polygons are told apart by pointer, not by content. Adding a listed one again updates its
  // entry and does not draw it twice.
  const auto listed = std::find_if(m_vecPolygons.begin(), m_vecPolygons.end(),
                                   [&](const Extra& e) { return e.polygon.Get() == u_pPolygon; });
  Extra* entry = nullptr;
  if (listed != m_vecPolygons.end()) {
    entry = &*listed;
  } else {
    if (m_vecPolygons.size() == m_vecPolygons.capacity()) m_vecPolygons.reserve(m_vecPolygons.size() + 10);
    m_vecPolygons.push_back({ComPtr<ICoordPolygon>(u_pPolygon), false, {}});
    // Points into the vector, so it holds only until the next insertion or removal.
    entry = &m_vecPolygons.back();
  }
  entry->closed = u_boClosed != 0;
  // Cleared first, so a call without hooks takes away those given earlier.
  entry->hooks.clear();
  // One flag is read for each point the polygon has now, so the caller's array must be at least
  // that long.
  if (u_pHooks) entry->hooks.assign(u_pHooks, u_pHooks + std::max(count(u_pPolygon), 0));
  if (u_boUpdate) {
    const ComPtr<CPolygonHandler> self(this);
    // A show, not an erase: the working polygon is drawn along with the list. Only the box of the
    // polygon's present points is refreshed.
    refreshFileBox(boxOf(u_pPolygon, areaLow_.Get(), areaHigh_.Get()), false);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::RemovePolygonFromList(ICoordPolygon* u_pPolygon) {
  VEYRA_COM_TRY
  const auto listed = std::find_if(m_vecPolygons.begin(), m_vecPolygons.end(),
                                   [&](const Extra& e) { return e.polygon.Get() == u_pPolygon; });
  // An unlisted polygon is not an error; S_FALSE tells the caller that nothing was removed.
  if (listed == m_vecPolygons.end()) return S_FALSE;
  // Erasing the entry drops the list's reference, but the polygon is still needed for its box.
  const ComPtr<ICoordPolygon> polygon = listed->polygon;
  // It must leave the list before the refresh, because drawExtras would otherwise draw it again.
  m_vecPolygons.erase(listed);
  if (count(polygon.Get()) > 0) refreshFileBox(boxOf(polygon.Get(), areaLow_.Get(), areaHigh_.Get()), true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::RemoveAllPolygonsFromList(char u_boUpdate) {
  VEYRA_COM_TRY
  const bool had = !m_vecPolygons.empty();
  m_vecPolygons.clear();
  // The single boxes are gone with the list, so the whole view is refreshed. These are already
  // screen coordinates and need no conversion.
  if (had && u_boUpdate) refreshScreen(0, 0, m_inViewWidth, m_inViewHeight, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::ShowModifyHooks(char u_boShow) {
  VEYRA_COM_TRY
  if (m_i64Modifyable == 0) return S_OK;
  // When nothing may be modified, the call returns S_OK before this line and the setting stays as
  // it was.
  m_boShowHooks = u_boShow != 0;
  redraw(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::ShowRubberPolygon(char u_boShow) {
  VEYRA_COM_TRY
  if (m_i64Modifyable == 0) return S_OK;
  // Has its effect in drawWorking once collecting is over or the polygon follows the pointer; the
  // hooks have their own switch.
  m_boShowRubber = u_boShow != 0;
  redraw(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input
