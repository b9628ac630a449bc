// Editing the finished polygon: the hook and rotate frames round its unrotated box, the
// hit test and cursors, the drags (rotation centre, rotation, move with grid snapping,
// plain and proportional resizing), keyboard moves and turns, and the client's edits.
// Rotations always start again from the unrotated copy, so rounding does not add up.
#include <algorithm>
#include <cmath>

#include "app/input/error_numbers.h"
#include "app/input/handler_cursors.h"
#include "app/input/handler_messages_p.h"
#include "app/input/polygon_handler_p.h"
#include "framework/out_param.h"

namespace veyra::input {
namespace {

// Brings an angle into the range from 0 up to but not including 360: -30 gives 330 and 725 gives
// 5. The last test catches a tiny negative remainder, for which adding 360 rounds to exactly 360.
double reduced(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

// Used once per axis, so the reach round a point is a square with its edges included.
bool within(int a, int b, int r) { return std::abs(a - b) <= r; }

}  // namespace

// The radius is a tenth of the mean side length, at most 6, divided by the zoom so that hooks keep
// their size on screen, and never below 1. A box of 100 by 60 pixels gives s = 80 and r0 = 6:
// radius 3 at zoom 2, 12 at zoom 0.5.
int CPolygonHandler::hookRadius(const IntBox& b, double zoomX) {
  const int s = ((std::abs(b.x2 - b.x1) + 1) + (std::abs(b.y2 - b.y1) + 1)) / 2;
  const int r0 = std::min(s / 10, 6);
  return static_cast<int>(std::trunc(std::max(1.0, r0 / zoomX)));
}

// The result lies between -180 and 180, so the difference of two directions has to be wrapped by
// the caller.
double CPolygonHandler::directionDegrees(double dx, double dy) {
  return std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
}

// --- frames ----------------------------------------------------------------------------

void CPolygonHandler::rebuildHookFrames() {
  // Works from the upright box: a turned polygon is cloned and the clone turned back, which leaves
  // the working polygon alone. The frames are laid round that box and then turned by the full
  // angle.
  IntBox b = boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  if (m_dbAngle != 0.0 && count(m_pWorking.Get()) > 0) {
    ComPtr<ICoordPolygon> upright;
    VEYRA_CHECK(m_pWorking->Clone(upright.ReleaseAndGetAddressOf()), m_pWorking.Get());
    VEYRA_CHECK(upright->Rotate(-m_dbAngle, m_pRotateCentre.Get()), upright.Get());
    b = boxOf(upright.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  }
  // Refreshes the corners of the unrotated copy, which hitTestHooks and dragResize read later.
  boxOf(m_pBase.Get(), m_pBaseLowerLeft.Get(), m_pBaseUpperRight.Get());
  const int hw = (b.x2 - b.x1) / 2, hh = (b.y2 - b.y1) / 2;
  // The order runs round the box from the lower left corner: even indices are corners, odd ones
  // the middles of edges. The edges table in hitTestHooks relies on this order.
  const int hooks[8][2] = {{b.x1, b.y1}, {b.x1 + hw, b.y1}, {b.x2, b.y1}, {b.x2, b.y1 + hh},
                           {b.x2, b.y2}, {b.x1 + hw, b.y2}, {b.x1, b.y2}, {b.x1, b.y1 + hh}};
  for (int i = 0; i < 8; ++i) changeFP(m_pHookFrame.Get(), i, hooks[i][0], hooks[i][1]);
  // The rotate frame lies five hook radii outside the box; the strip between the two frames is
  // where a rotation can be started.
  const int m = 5 * hookRadius(b, m_dbZoomX);
  const int frame[4][2] = {{b.x1 - m, b.y1 - m}, {b.x2 + m, b.y1 - m}, {b.x2 + m, b.y2 + m}, {b.x1 - m, b.y2 + m}};
  for (int i = 0; i < 4; ++i) changeFP(m_pRotateFrame.Get(), i, frame[i][0], frame[i][1]);
  rotatePolygon(m_pHookFrame.Get(), m_dbAngle);
  rotatePolygon(m_pRotateFrame.Get(), m_dbAngle);
  // From here the two corner pairs hold the box of the turned hooks, no longer that of the upright
  // polygon.
  const IntBox hb = boxOf(m_pHookFrame.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  VEYRA_CHECK(m_pBoxCentre->SetFP(hb.x1 + (hb.x2 - hb.x1) / 2, hb.y1 + (hb.y2 - hb.y1) / 2), m_pBoxCentre.Get());
  // The rotation centre follows the box only while nobody has moved it and the angle is 0. At
  // another angle, shifting it would break the link between the working polygon and its unrotated
  // copy, which is a turn about this very point.
  if (!m_boCentreMoved && m_dbAngle == 0.0)
    VEYRA_CHECK(m_pBoxCentre->CopyTo(m_pRotateCentre.Get()), m_pBoxCentre.Get());
}

// Must follow rebuildHookFrames or boxFromHookFrame, which set the corners copied here.
void CPolygonHandler::saveCorners() {
  VEYRA_CHECK(m_pLowerLeft->CopyTo(m_pSavedLowerLeft.Get()), m_pLowerLeft.Get());
  VEYRA_CHECK(m_pUpperRight->CopyTo(m_pSavedUpperRight.Get()), m_pUpperRight.Get());
}

void CPolygonHandler::boxFromHookFrame() { boxOf(m_pHookFrame.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get()); }

// Makes the present working polygon the starting point for later edits, by storing it turned back
// as the unrotated copy. Moves need this because they change the working polygon directly;
// rotations go the other way, from the copy to the working polygon.
void CPolygonHandler::rebase(bool freshEllipse) {
  if (freshEllipse && m_eMode == PolyHdlMode_Circle) makeEllipse();
  copyPolygon(m_pWorking.Get(), m_pBase.Get());
  rotatePolygon(m_pBase.Get(), -m_dbAngle);
  rebuildHookFrames();
  saveCorners();
}

// --- hit test and cursors --------------------------------------------------------------

void CPolygonHandler::hitTestHooks(int x, int y, bool proportional) {
  // Order of precedence: the rotation centre beats a hook, a hook beats the areas, and a held F
  // turns any hit into a move. Each target counts only if the mask allows its edit.
  const int r = hookRadius(pairBox(m_pBaseLowerLeft.Get(), m_pBaseUpperRight.Get()), m_dbZoomX);
  VEYRA_CHECK(m_pScratch->SetFP(x, y), m_pScratch.Get());
  unsigned int i = 0;
  // Only the nearest hook is tested, so overlapping reaches on a small box still give one result.
  VEYRA_CHECK(m_pHookFrame->GetClosestPoint(m_pScratch.Get(), &i), m_pHookFrame.Get());
  int hx = 0, hy = 0;
  pointFP(m_pHookFrame.Get(), int(i), &hx, &hy);
  Drag state = Drag::None;
  if (mayEdit(allow::Resize) && within(x, hx, r) && within(y, hy, r)) {
    constexpr Drag edges[8] = {Drag::BottomLeft, Drag::Bottom, Drag::BottomRight, Drag::Right,
                               Drag::TopRight,   Drag::Top,    Drag::TopLeft,     Drag::Left};
    // In proportional mode only the odd indices, the edge middles, count. A corner gives no hit
    // here and is judged by the area tests below.
    if (i % 2 == 1 || !proportional) state = edges[i % 8];
  }
  int cx = 0, cy = 0;
  VEYRA_CHECK(m_pRotateCentre->GetFP(&cx, &cy), m_pRotateCentre.Get());
  if (mayEdit(allow::Rotate) && within(x, cx, r) && within(y, cy, r)) state = Drag::Centre;
  if (state == Drag::None) {
    char inHooks = 0, inRotate = 0;
    VEYRA_CHECK(m_pHookFrame->IsPointInside(m_pScratch.Get(), &inHooks), m_pHookFrame.Get());
    // A point inside the hook frame can only start a move. If moves are not allowed it gives
    // nothing, even where rotation is allowed.
    if (!inHooks) {
      VEYRA_CHECK(m_pRotateFrame->IsPointInside(m_pScratch.Get(), &inRotate), m_pRotateFrame.Get());
      if (inRotate && mayEdit(allow::Rotate)) state = Drag::Rotate;
    } else if (mayEdit(allow::Move)) {
      state = Drag::Move;
    }
  }
  if (heldKey(msg::F) && state != Drag::None) state = Drag::Move;
  // This is the point from which dragMove measures its first offset.
  if (state == Drag::Move) VEYRA_CHECK(m_pMovePrevious->SetFP(x, y), m_pMovePrevious.Get());
  // An unchanged state ends here, so plain mouse movement does not rebuild the copy each time.
  if (proportional == m_boProportional && state == m_inDragState) return;
  m_boProportional = proportional;
  m_inDragState = state;
  // A new kind of drag must start from the shape as it now is. After a resize, or after the centre
  // was dragged, the old copy no longer fits, and the next rotation would make the polygon jump.
  rebase();
}

void CPolygonHandler::setCursorForState() {
  IVeyraView* view = m_pView.Get();
  switch (m_inDragState) {
    case Drag::None: showCursorOfType(view, currentCursorType()); return;
    case Drag::Move: showResourceCursor(view, kMoveCursor); return;
    case Drag::Rotate: showResourceCursor(view, kRotateCursor); return;
    case Drag::Centre: showSystemCursor(view, Qt::SizeAllCursor); return;
    default: break;
  }
  // The angle is sorted into four sectors, round 0, 45, 90 and 135 degrees. Angles half a turn
  // apart share a sector, because a double arrow looks the same upside down.
  const double a = m_dbAngle;
  const auto open = [a](double lo, double hi) { return a > lo && a < hi; };
  int sector = -1;
  if (open(337.5, 360.0) || a == 360.0 || (a >= 0 && a < 22.5) || open(157.5, 202.5) || open(-22.5, 22.5))
    sector = 0;
  else if (open(22.5, 67.5) || open(202.5, 247.5))
    sector = 1;
  else if (open(67.5, 112.5) || open(247.5, 292.5) || open(-112.5, -67.5))
    sector = 2;
  else if (open(112.5, 157.5) || open(292.5, 337.5) || open(-67.5, -22.5))
    sector = 3;
  if (sector < 0) return;  // on a boundary: the cursor stays
  constexpr Qt::CursorShape WE = Qt::SizeHorCursor, NS = Qt::SizeVerCursor, NWSE = Qt::SizeFDiagCursor,
                            NESW = Qt::SizeBDiagCursor;
  // Rows are kinds of hook, columns are sectors. The right hook at 90 degrees is row 0, sector 2,
  // and gets the vertical arrow.
  constexpr Qt::CursorShape table[4][4] = {
      {WE, NESW, NS, NWSE}, {NS, NWSE, WE, NESW}, {NWSE, WE, NESW, NS}, {NESW, NS, NWSE, WE}};
  int row = 0;
  switch (m_inDragState) {
    case Drag::Left:
    case Drag::Right: row = 0; break;
    case Drag::Top:
    case Drag::Bottom: row = 1; break;
    case Drag::TopLeft:
    case Drag::BottomRight: row = 2; break;
    default: row = 3; break;
  }
  showSystemCursor(view, table[row][sector]);
}

// --- drags -----------------------------------------------------------------------------

void CPolygonHandler::dragUpdate(int x, int y, int ux, int uy, bool nested) {
  // Moving the centre and resizing use x and y; rotating and moving the polygon use ux and uy.
  // Only resizing needs to know about nesting.
  switch (m_inDragState) {
    case Drag::None: return;
    case Drag::Centre: dragCentre(x, y); return;
    case Drag::Rotate:
      // The old outline has to be dealt with before the points change, and the client is told only
      // when the frames and corners fit the new angle.
      redraw(false);
      rotateByMouse(ux, uy);
      rebuildHookFrames();
      saveCorners();
      showNow();
      notify(Notice::Changed);
      return;
    case Drag::Move: dragMove(ux, uy); return;
    default: dragResize(x, y, nested); return;
  }
}

void CPolygonHandler::dragCentre(int x, int y) {
  // The catching distance is 12 divided by the zoom, held between 3 and 15: 12 at zoom 1, 15 at
  // zoom 0.5, 3 at zoom 8.
  const int tc = int(std::trunc(std::min(15.0, std::max(3.0, 12 / m_dbZoomX))));
  int cx = 0, cy = 0;
  VEYRA_CHECK(m_pBoxCentre->GetFP(&cx, &cy), m_pBoxCentre.Get());
  VEYRA_CHECK(m_pScratch->SetFP(x, y), m_pScratch.Get());
  unsigned int i = 0;
  VEYRA_CHECK(m_pHookFrame->GetClosestPoint(m_pScratch.Get(), &i), m_pHookFrame.Get());
  int hx = 0, hy = 0;
  pointFP(m_pHookFrame.Get(), int(i), &hx, &hy);
  // The box centre is tried before the nearest hook, so it wins if both are close.
  if (mayEdit(allow::Rotate) && within(x, cx, tc) && within(y, cy, tc))
    x = cx, y = cy;
  else if (mayEdit(allow::Resize) && within(x, hx, tc) && within(y, hy, tc))
    x = hx, y = hy;
  int ox = 0, oy = 0;
  VEYRA_CHECK(m_pRotateCentre->GetFP(&ox, &oy), m_pRotateCentre.Get());
  if (x == ox && y == oy) return;
  VEYRA_CHECK(m_pRotateCentre->SetFP(x, y), m_pRotateCentre.Get());
  // Dropping the centre back on the box centre clears the flag, and rebuildHookFrames may then let
  // it follow the box again.
  m_boCentreMoved = x != cx || y != cy;
  const ComPtr<IPolygonHandlerSink> sink = m_pSink;
  const ComPtr<ICoordPair> centre = m_pRotateCentre;
  if (sink) VEYRA_CHECK(sink->OnRotateCenterChanged(centre.Get()), sink.Get());
}

// The angles come from atan2, so crossing the negative x axis turns by the small step.
void CPolygonHandler::rotateByMouse(int x, int y) {
  double cx = 0, cy = 0;
  int px = 0, py = 0, rcx = 0, rcy = 0;
  VEYRA_CHECK(m_pRotateCentre->GetFP(&rcx, &rcy), m_pRotateCentre.Get());
  VEYRA_CHECK(m_pRotatePrevious->GetFP(&px, &py), m_pRotatePrevious.Get());
  cx = rcx, cy = rcy;
  // The step is the angle between the previous and the present mouse position, both seen from the
  // rotation centre.
  double step = directionDegrees(x - cx, y - cy) - directionDegrees(px - cx, py - cy);
  // Brings the step into the range above -180 up to 180: going from 179 to -179 degrees gives
  // -358, which becomes 2.
  if (step > 180.0) step -= 360.0;
  if (step <= -180.0) step += 360.0;
  // Only whole degrees are applied: 2.6 becomes 3 and 0.3 becomes 0. On 0 the previous position is
  // kept, so small movements add up until they make a degree.
  double d = std::trunc(step + 0.5);
  if (d == 0.0) return;
  if (m_boShiftDown) {
    // With Shift the total angle, not the step, goes to a multiple of ten: at 23 degrees a step of
    // 4 gives 27, rounded to 30, so d becomes 7.
    d = std::trunc((m_dbAngle + d) * 0.1 + 0.5) * 10 - m_dbAngle;
    if (d == 0.0) return;
  }
  rotateFrames(d);
  m_dbAngle = reduced(m_dbAngle + d);
  // The points are taken fresh from the copy and turned by the whole angle, while the frames above
  // were turned by the step alone.
  copyPolygon(m_pBase.Get(), m_pWorking.Get());
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
  VEYRA_CHECK(m_pRotatePrevious->SetFP(x, y), m_pRotatePrevious.Get());
}

void CPolygonHandler::rotateFrames(double d) {
  VEYRA_CHECK(m_pHookFrame->Rotate(d, m_pRotateCentre.Get()), m_pHookFrame.Get());
  VEYRA_CHECK(m_pRotateFrame->Rotate(d, m_pRotateCentre.Get()), m_pRotateFrame.Get());
}

void CPolygonHandler::dragMove(int tx, int ty) {
  // The snapping reach is 24 divided by the zoom, but at least 3: 24 at zoom 1, 3 from zoom 8
  // upwards.
  const int tm = int(std::trunc(std::max(3.0, 24 / m_dbZoomX)));
  int px = 0, py = 0;
  VEYRA_CHECK(m_pMovePrevious->GetFP(&px, &py), m_pMovePrevious.Get());
  char snapping = 0;
  if (const ComPtr<IVeyraView> view = m_pView) {
    const HRESULT hr = view->IsSnapToGridEnabled(&snapping);
    // A view without this call counts as one without a grid, because snapping keeps its 0.
    if (hr != E_NOTIMPL) VEYRA_CHECK(hr, view.Get());
  }
  if (snapping) {
    const ComPtr<IVeyraView> view = m_pView;
    const auto snapped = [&](int x, int y) {
      VEYRA_CHECK(view->GetSnappedToGridPosition(&x, &y), view.Get());
      return std::pair{x, y};
    };
    // If rotation is allowed, the rotation centre is what snaps to the grid; otherwise the corners
    // of the polygon's box do.
    if (mayEdit(allow::Rotate)) {
      int cx = 0, cy = 0;
      VEYRA_CHECK(m_pRotateCentre->GetFP(&cx, &cy), m_pRotateCentre.Get());
      const auto [sx, sy] = snapped(cx, cy);
      // Snapping holds only while the mouse is within reach of the last position; a larger
      // movement breaks free. With the centre at 103, its grid line at 100 and px = 50, tx becomes
      // 47, so the move of -3 lands on the line.
      if (std::abs(cx - sx) < tm && std::abs(tx - px) < tm) tx = px + (sx - cx);
      if (std::abs(cy - sy) < tm && std::abs(ty - py) < tm) ty = py + (sy - cy);
    } else {
      const IntBox b = boxOf(m_pWorking.Get(), areaLow_.Get(), areaHigh_.Get());
      const auto [lx, ly] = snapped(b.x1, b.y1);
      const auto [hx, hy] = snapped(b.x2, b.y2);
      // Per axis the corner nearer its grid line decides; a tie snaps nothing.
      const auto axis = [tm](int low, int lowSnap, int high, int highSnap, int* t, int p) {
        const int dl = lowSnap - low, dh = highSnap - high;
        if (std::abs(dl) == std::abs(dh)) return;
        const int d = std::abs(dl) < std::abs(dh) ? dl : dh;
        if (std::abs(d) < tm && std::abs(*t - p) < tm) *t += d;
      };
      axis(b.x1, lx, b.x2, hx, &tx, px);
      axis(b.y1, ly, b.y2, hy, &ty, py);
    }
  }
  // The centre moves along with the polygon, and before the copy is turned back below, since that
  // turn is made about the new centre.
  movePair(m_pRotateCentre.Get(), tx - px, ty - py);
  movePolygon(m_pWorking.Get(), tx - px, ty - py);
  // The snapped target is stored, not the raw mouse position, so the next offset is measured from
  // where the polygon really is.
  VEYRA_CHECK(m_pMovePrevious->SetFP(tx, ty), m_pMovePrevious.Get());
  copyPolygon(m_pWorking.Get(), m_pBase.Get());
  rotatePolygon(m_pBase.Get(), -m_dbAngle);
  rebuildHookFrames();
  saveCorners();
  notify(Notice::Changed);
}

void CPolygonHandler::dragResize(int x, int y, bool nested) {
  // The box of the unrotated copy is the fixed reference during a drag: each mouse position is
  // scaled from it anew, not from the previous step.
  const IntBox b = pairBox(m_pBaseLowerLeft.Get(), m_pBaseUpperRight.Get());
  // A turned polygon is resized upright: the mouse point and the polygon are turned back, the
  // nested call does the scaling at angle 0, and the result is turned forward again.
  if (m_dbAngle != 0.0 && !nested) {
    const double angle = m_dbAngle;
    VEYRA_CHECK(m_pScratch->SetFP(x, y), m_pScratch.Get());
    VEYRA_CHECK(m_pScratch->Rotate(-angle, m_pRotateCentre.Get()), m_pScratch.Get());
    int rx = 0, ry = 0;
    VEYRA_CHECK(m_pScratch->GetFP(&rx, &ry), m_pScratch.Get());
    rotatePolygon(m_pWorking.Get(), -angle);
    m_dbAngle = 0.0;
    dragResize(rx, ry, true);
    rotatePolygon(m_pWorking.Get(), angle);
    m_dbAngle = angle;
    rebuildHookFrames();
    saveCorners();
    notify(Notice::Changed);
    return;
  }
  if (m_boProportional)
    resizeProportional(x, y, b);
  else
    resizePlain(x, y, b);
  // The nested call stops here, because the outer one rebuilds the frames after turning back and
  // sends the single notice.
  if (nested) return;
  rebuildHookFrames();
  notify(Notice::Changed);
}

// Each point of the unrotated copy is scaled from the anchor edges. Points on the anchor
// line are spread by their index in a second pass (a line that lies on the anchor would
// not grow otherwise); no third pass is made, since a single point never moves.
void CPolygonHandler::resizePlain(int x, int y, const IntBox& b) {
  // Sizes count both end pixels, so a box from 0 to 99 has width 100 and the factors below divide
  // by at least 1 for an ordered box.
  const double w = b.x2 - b.x1 + 1, h = b.y2 - b.y1 + 1;
  double sx = 0, sy = 0;
  bool scaleX = false, scaleY = false, maxAnchorX = false, maxAnchorY = false;
  const Drag s = m_inDragState;
  // Dragging the left edge keeps the right one fixed, and maxAnchorX makes the points be measured
  // from there. The bottom edge works the same way with the top.
  if (s == Drag::Left || s == Drag::TopLeft || s == Drag::BottomLeft)
    scaleX = true, maxAnchorX = true, sx = (b.x2 - x + 1) / w;
  // With the box from 0 to 99 and the mouse at x = 149, sx is 150 / 100 = 1.5.
  if (s == Drag::Right || s == Drag::TopRight || s == Drag::BottomRight) scaleX = true, sx = (x - b.x1 + 1) / w;
  if (s == Drag::Top || s == Drag::TopLeft || s == Drag::TopRight) scaleY = true, sy = (y - b.y1 + 1) / h;
  if (s == Drag::Bottom || s == Drag::BottomLeft || s == Drag::BottomRight)
    scaleY = true, maxAnchorY = true, sy = (b.y2 - y + 1) / h;
  double x1m = 0, y1m = 0, x2m = 0, y2m = 0;
  VEYRA_CHECK(m_pBaseLowerLeft->GetMM(&x1m, &y1m), m_pBaseLowerLeft.Get());
  VEYRA_CHECK(m_pBaseUpperRight->GetMM(&x2m, &y2m), m_pBaseUpperRight.Get());
  const int n = count(m_pBase.Get());
  if (n == 0) return;
  const bool both = scaleX && scaleY;
  bool movedX = false, movedY = false;
  // In the first pass t is 0, so points on the anchor stay. In the second t is one pixel in MM:
  // with n = 4, factor 3 and index 2, such a point moves out by 3 * 2 / 4 = 1.5 pixels.
  for (int pass = 0; pass < 2; ++pass) {
    const double tx = pass == 0 ? 0.0 : 1.0 / m_dbResX, ty = pass == 0 ? 0.0 : 1.0 / m_dbResY;
    for (int i = 0; i < n; ++i) {
      double px = 0, py = 0;
      pointMM(m_pBase.Get(), i, &px, &py);
      bool moved = false;
      const auto scale = [&](double p, double a1, double a2, bool maxAnchor, double f, double t, bool* axisMoved) {
        double u = maxAnchor ? a2 - p : p - a1;
        u = u != 0 ? u * f : f * i * t / n;
        if (u == 0) return p;
        *axisMoved = moved = true;
        return maxAnchor ? a2 - u : a1 + u;
      };
      if (scaleX) px = scale(px, x1m, x2m, maxAnchorX, sx, tx, &movedX);
      if (scaleY) py = scale(py, y1m, y2m, maxAnchorY, sy, ty, &movedY);
      // In a corner drag a point is written even if it did not move, so that a position from an
      // earlier mouse step is replaced.
      if (moved || both) changeMM(m_pWorking.Get(), i, px, py);
    }
    // The second pass is made only if an axis to be scaled has not moved a single point and its
    // factor is not 0.
    const bool waitX = scaleX && !movedX && sx != 0, waitY = scaleY && !movedY && sy != 0;
    if (!waitX && !waitY) break;
  }
}

void CPolygonHandler::resizeProportional(int x, int y, const IntBox& b) {
  // The dragged edge sets the growth of one axis, and the other follows in the ratio of the sides,
  // in whole pixels. For a box of 100 by 50, pulling the right edge out by 10 gives dX = 10 and dY
  // = 5; dX = 1 gives dY = 0.
  const int w = b.x2 - b.x1 + 1, h = b.y2 - b.y1 + 1;
  int dX = 0, dY = 0;
  bool maxRef = false;
  switch (m_inDragState) {
    case Drag::Left: dX = (b.x2 - x + 1) - w, dY = dX * h / w, maxRef = true; break;
    case Drag::Right: dX = (x - b.x1 + 1) - w, dY = dX * h / w; break;
    case Drag::Top: dY = (y - b.y1 + 1) - h, dX = dY * w / h; break;
    case Drag::Bottom: dY = (b.y2 - y + 1) - h, dX = dY * w / h, maxRef = true; break;
    default: return;  // corners do not resize proportionally
  }
  // The growth counts twice because the box grows on both sides and keeps its middle: 100 by 50
  // with 10 and 5 becomes 120 by 60, both factors 1.2.
  const double sx = double(w + 2 * dX) / w, sy = double(h + 2 * dY) / h;
  double x1m = 0, y1m = 0, x2m = 0, y2m = 0;
  VEYRA_CHECK(m_pBaseLowerLeft->GetMM(&x1m, &y1m), m_pBaseLowerLeft.Get());
  VEYRA_CHECK(m_pBaseUpperRight->GetMM(&x2m, &y2m), m_pBaseUpperRight.Get());
  // The reference corner itself moves outwards by the growth, and the points are then laid out
  // from it: from the upper right for the left and bottom edges, from the lower left for the
  // others.
  if (maxRef)
    VEYRA_CHECK(m_pScratch->SetMM(x2m + dX / m_dbResX, y2m + dY / m_dbResY), m_pScratch.Get());
  else
    VEYRA_CHECK(m_pScratch->SetMM(x1m - dX / m_dbResX, y1m - dY / m_dbResY), m_pScratch.Get());
  double rx = 0, ry = 0;
  VEYRA_CHECK(m_pScratch->GetMM(&rx, &ry), m_pScratch.Get());
  const int n = count(m_pBase.Get());
  for (int i = 0; i < n; ++i) {
    double px = 0, py = 0;
    pointMM(m_pBase.Get(), i, &px, &py);
    if (maxRef)
      changeMM(m_pWorking.Get(), i, rx - (x2m - px) * sx, ry - (y2m - py) * sy);
    else
      changeMM(m_pWorking.Get(), i, rx + (px - x1m) * sx, ry + (py - y1m) * sy);
  }
}

void CPolygonHandler::scaleBaseTo(unsigned int width, unsigned int height) {
  // The copy gives the working polygon the same number of points, so that each can be changed by
  // index below. The result is upright; the callers apply the angle.
  copyPolygon(m_pBase.Get(), m_pWorking.Get());
  const IntBox b = boxOf(m_pBase.Get(), m_pBaseLowerLeft.Get(), m_pBaseUpperRight.Get());
  const double sx = double(width) / (b.x2 - b.x1 + 1), sy = double(height) / (b.y2 - b.y1 + 1);
  double x1m = 0, y1m = 0;
  VEYRA_CHECK(m_pBaseLowerLeft->GetMM(&x1m, &y1m), m_pBaseLowerLeft.Get());
  const double px = 1 / m_dbResX, py = 1 / m_dbResY;
  const int n = count(m_pBase.Get());
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0;
    pointMM(m_pBase.Get(), i, &x, &y);
    // Adding a pixel before scaling and taking it off after counts the point's own pixel: with one
    // pixel per unit, a box from 0 to 9 and width 20, the point at 9 goes to (9 + 1) * 2 - 1 = 19.
    changeMM(m_pWorking.Get(), i, x1m + (x - x1m + px) * sx - px, y1m + (y - y1m + py) * sy - py);
  }
}

void CPolygonHandler::makeEllipse() {
  if (count(m_pWorking.Get()) == 0) return;
  // The ellipse is fitted to the upright box, so the polygon is turned back first and the new
  // points are turned forward at the end. The box must be read before the points are removed.
  rotatePolygon(m_pWorking.Get(), -m_dbAngle);
  boxOf(m_pWorking.Get(), areaLow_.Get(), areaHigh_.Get());
  double x1m = 0, y1m = 0, x2m = 0, y2m = 0;
  VEYRA_CHECK(areaLow_->GetMM(&x1m, &y1m), areaLow_.Get());
  VEYRA_CHECK(areaHigh_->GetMM(&x2m, &y2m), areaHigh_.Get());
  const double rx = (x2m - x1m) / 2, ry = (y2m - y1m) / 2;
  VEYRA_CHECK(m_pBoxCentre->SetMM(x1m + rx, y1m + ry), m_pBoxCentre.Get());
  VEYRA_CHECK(m_pWorking->RemoveAllPoints(), m_pWorking.Get());
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  // One point per degree, starting at the right end: for a box from (0, 0) to (20, 10) the radii
  // are 10 and 5, point 0 is (20, 5) and point 90 is (10, 10).
  for (int i = 0; i < 360; ++i) {
    VEYRA_CHECK(tool_->SetMM(x1m + rx + rx * std::cos(i * kDegree), y1m + ry + ry * std::sin(i * kDegree)),
                tool_.Get());
    VEYRA_CHECK(m_pWorking->AddPoint(tool_.Get()), m_pWorking.Get());
  }
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
}

// --- keyboard --------------------------------------------------------------------------

void CPolygonHandler::keyboardEdit(unsigned int key, int x, int y) {
  // Holding the Add key makes each arrow or numpad step ten times as large.
  const int step = heldKey(msg::Add) ? 10 : 1;
  switch (key) {
    case msg::ArrowLeft: moveByOffset(-step, 0); break;
    case msg::ArrowRight: moveByOffset(step, 0); break;
    // Up adds to y, since y grows upwards in these coordinates.
    case msg::ArrowUp: moveByOffset(0, step); break;
    case msg::ArrowDown: moveByOffset(0, -step); break;
    case msg::Numpad4: rotateByDegrees(step); break;
    case msg::Numpad6: rotateByDegrees(-step); break;
    // Pressing Add while a direction key is already down makes one step of 10 at once. The first
    // held key in this order wins, so two held arrows do not add up to a diagonal.
    case msg::Add:
      if (heldKey(msg::ArrowUp))
        moveByOffset(0, 10);
      else if (heldKey(msg::ArrowDown))
        moveByOffset(0, -10);
      else if (heldKey(msg::ArrowLeft))
        moveByOffset(-10, 0);
      else if (heldKey(msg::ArrowRight))
        moveByOffset(10, 0);
      else if (heldKey(msg::Numpad4))
        rotateByDegrees(10);
      else if (heldKey(msg::Numpad6))
        rotateByDegrees(-10);
      break;
    // F changes the outcome of the hit test, so the hover state is worked out again at the present
    // mouse position.
    case msg::F: hoverEditing(x, y, m_boProportional); break;
    default: break;
  }
}

void CPolygonHandler::moveByOffset(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  redraw(false);
  // The centre has to be moved before rebase, which turns the copy back about it.
  movePair(m_pRotateCentre.Get(), dx, dy);
  movePolygon(m_pWorking.Get(), dx, dy);
  rebase();
  showNow();
  // No Changed notice is sent from here, unlike in the mouse drags; the flag records that the keys
  // changed something.
  m_boChangedByKeys = true;
}

void CPolygonHandler::rotateByDegrees(double d) {
  // Fractions are cut off, so a turn of less than one degree does nothing.
  d = std::trunc(d);
  if (d == 0.0) return;
  redraw(false);
  rotateFrames(d);
  m_dbAngle = reduced(m_dbAngle + d);
  copyPolygon(m_pBase.Get(), m_pWorking.Get());
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
  rebuildHookFrames();
  saveCorners();
  showNow();
  m_boChangedByKeys = true;
}

// --- the client's edits ----------------------------------------------------------------

HRESULT CPolygonHandler::SetAngle(double u_dbAngle) {
  VEYRA_COM_TRY
  if (!mayEdit(allow::Rotate) || u_dbAngle == m_dbAngle) return S_OK;
  const ComPtr<CPolygonHandler> self(this);
  redraw(false);
  copyPolygon(m_pBase.Get(), m_pWorking.Get());
  // The angle is absolute and starts from the unrotated copy, so the turn made so far does not
  // matter: -90 is stored as 270.
  m_dbAngle = reduced(u_dbAngle);
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
  rebuildHookFrames();
  boxFromHookFrame();
  saveCorners();
  showNow();
  notify(Notice::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::GetAngle(double* u_pdbAngle) { return putOrPointer(u_pdbAngle, m_dbAngle); }

HRESULT CPolygonHandler::IsPointInsidePolygon(ICoordPair* u_pPoint, char u_boInsideWithRotBorder, char* u_pboIsInside) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPoint);
  VEYRA_REQUIRE_OUT(u_pboIsInside);
  *u_pboIsInside = 0;
  // Without points the answer is 0, whatever places the frames still hold.
  if (count(m_pWorking.Get()) == 0) return S_OK;
  // With the flag set the rotate frame is tested, so the strip outside the polygon where a
  // rotation can start counts as inside.
  ICoordPolygon* p = u_boInsideWithRotBorder ? m_pRotateFrame.Get() : m_pWorking.Get();
  VEYRA_CHECK(p->IsPointInside(u_pPoint, u_pboIsInside), p);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::ResizePolygon(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP) {
  VEYRA_COM_TRY
  if (!mayEdit(allow::Resize) || count(m_pBase.Get()) == 0) return S_OK;
  const ComPtr<CPolygonHandler> self(this);
  redraw(false);
  scaleBaseTo(u_uiWidthFP, u_uiHeightFP);
  // The upright result must become the new copy before the working polygon is turned; afterwards
  // the copy would contain the angle.
  copyPolygon(m_pWorking.Get(), m_pBase.Get());
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
  rebuildHookFrames();
  boxFromHookFrame();
  saveCorners();
  showNow();
  notify(Notice::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::ResizeAndMovePolygon(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP, int u_inPosXFP,
                                              int u_inPosYFP) {
  VEYRA_COM_TRY
  if (!mayEdit(allow::Resize) || count(m_pBase.Get()) == 0) return S_OK;
  const ComPtr<CPolygonHandler> self(this);
  redraw(false);
  scaleBaseTo(u_uiWidthFP, u_uiHeightFP);
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
  // Rebuilding before the move lets a centre that follows the box go to the middle of the resized
  // one; it is then moved together with the polygon.
  rebuildHookFrames();
  movePolygon(m_pWorking.Get(), u_inPosXFP, u_inPosYFP);
  movePair(m_pRotateCentre.Get(), u_inPosXFP, u_inPosYFP);
  rebase();
  showNow();
  notify(Notice::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::MovePolygonPos(int u_inPosXFP, int u_inPosYFP) {
  VEYRA_COM_TRY
  if (!mayEdit(allow::Move)) return S_OK;
  const ComPtr<CPolygonHandler> self(this);
  redraw(false);
  // The values are offsets: calling this twice with (10, 0) shifts the polygon by 20.
  movePolygon(m_pWorking.Get(), u_inPosXFP, u_inPosYFP);
  movePair(m_pRotateCentre.Get(), u_inPosXFP, u_inPosYFP);
  rebase();
  boxFromHookFrame();
  saveCorners();
  showNow();
  notify(Notice::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::FlipPolygon(_FlipMode u_eFlipMode) {
  // All bits of allow::Flip must be set in the mask; having some of them is not enough.
  VEYRA_COM_TRY
  if ((m_i64Modifyable & allow::Flip) != allow::Flip) return S_OK;
  const ComPtr<CPolygonHandler> self(this);
  redraw(false);
  copyPolygon(m_pBase.Get(), m_pWorking.Get());
  // The flip is made on the upright shape, stored as the new copy and only then turned, so the
  // polygon keeps its angle.
  VEYRA_CHECK(m_pWorking->Flip(u_eFlipMode), m_pWorking.Get());
  copyPolygon(m_pWorking.Get(), m_pBase.Get());
  rotatePolygon(m_pWorking.Get(), m_dbAngle);
  rebuildHookFrames();
  boxFromHookFrame();
  saveCorners();
  showNow();
  notify(Notice::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::GetCenterForRotate(ICoordPair** u_ppCoordPair) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppCoordPair);
  *u_ppCoordPair = nullptr;
  // The output is already null when this is raised. On success the caller gets the handler's own
  // pair, not a copy, with a reference it must release.
  if (!mayEdit(allow::Rotate)) VEYRA_THROW(err::NotAllowed);
  *u_ppCoordPair = ComPtr<ICoordPair>(m_pRotateCentre).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::IsPointAHook(ICoordPair* u_pPoint, char* u_pboIsHook) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPoint);
  VEYRA_REQUIRE_OUT(u_pboIsHook);
  *u_pboIsHook = 0;
  // Uses the same reach and nearest-hook rule as hitTestHooks but leaves the drag state alone, so
  // a client can ask at any time without disturbing a drag.
  const int r = hookRadius(boxOf(m_pBase.Get(), m_pBaseLowerLeft.Get(), m_pBaseUpperRight.Get()), m_dbZoomX);
  int x = 0, y = 0;
  VEYRA_CHECK(u_pPoint->GetFP(&x, &y), u_pPoint);
  if (mayEdit(allow::Resize)) {
    unsigned int i = 0;
    VEYRA_CHECK(m_pHookFrame->GetClosestPoint(u_pPoint, &i), m_pHookFrame.Get());
    int hx = 0, hy = 0;
    pointFP(m_pHookFrame.Get(), int(i), &hx, &hy);
    if (within(x, hx, r) && within(y, hy, r)) *u_pboIsHook = 1;
  }
  int cx = 0, cy = 0;
  VEYRA_CHECK(m_pRotateCentre->GetFP(&cx, &cy), m_pRotateCentre.Get());
  if (mayEdit(allow::Rotate) && within(x, cx, r) && within(y, cy, r)) *u_pboIsHook = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::GetOuterRect(ICoordPolygon** u_ppPolygon) {
  // The caller gets the live hook frame with its 8 points and a reference to release. Later edits
  // change those points in place, so what the caller holds changes too.
  if (!u_ppPolygon) return E_POINTER;
  *u_ppPolygon = ComPtr<ICoordPolygon>(m_pHookFrame).Detach();
  return S_OK;
}

}  // namespace veyra::input
