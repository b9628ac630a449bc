// How the polygon handler hears the view: the mouse and key messages by state, collecting
// points, the rubber band, the line's angle snap, finishing, aborting and starting again.
#include <algorithm>
#include <cmath>

#include "app/input/handler_cursors.h"
#include "app/input/handler_messages_p.h"
#include "app/input/polygon_handler_p.h"
#include "funclib/pixel_maths/small_maths.h"

namespace veyra::input {
namespace {

// In these modes m_pWorking holds four corners while the shape is drawn: 0 is the starting corner,
// 2 the dragged one, and 1 and 3 are derived from them. PolyHdlMode_Line is in neither group, so
// callers test for it separately.
bool isRectLike(_EPolyHdlMode m) { return m == PolyHdlMode_Rect || m == PolyHdlMode_Circle; }
bool isPolyLike(_EPolyHdlMode m) { return m == PolyHdlMode_Polygon || m == PolyHdlMode_CLine; }

}  // namespace

// A polygon or line with a point fixed and no press under way: the next point comes with a
// click, the rubber line from the last one follows the pointer. A box or circle is dragged.
HRESULT CPolygonHandler::IsPlacingByClicks(char* u_pboPlacing) {
  if (!u_pboPlacing) return E_POINTER;
  *u_pboPlacing = m_boFetching && !m_boModify && !m_boFollowMouse && !m_boPermanent && !isRectLike(m_eMode) &&
                  count(m_pWorking.Get()) > 0;
  return S_OK;
}

HRESULT CPolygonHandler::SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP,
                                  int u_inXFPUnSnapped, int u_inYFPUnSnapped) {
  // Events that are not accepted are swallowed with S_OK, and neither the modifier flags nor
  // heldKeys_ are updated for them.
  if (!m_boEventsAccepted) return S_OK;
  VEYRA_COM_TRY
  const ComPtr<CPolygonHandler> self(this);  // a sink may close the view that holds the handler
  handleEvent(u_uiMessage, u_uiFlags, u_inXFP, u_inYFP, u_inXFPUnSnapped, u_inYFPUnSnapped);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The meaning of flags depends on the message: buttons and modifiers for the mouse, the key code
// for KeyDown and KeyUp. x and y are the snapped position, ux and uy the unsnapped one.
void CPolygonHandler::handleEvent(unsigned int message, unsigned int flags, int x, int y, int ux, int uy) {
  // Shift and Control come with every mouse message; the window may not have had the key's
  // own message (the keyboard was elsewhere when it was pressed).
  if (message >= msg::MouseMove && message <= msg::MiddleUp) {
    m_boShiftDown = (flags & msg::Shift) != 0;
    m_boControlDown = (flags & msg::Control) != 0;
  }
  switch (message) {
    case msg::MouseMove:
      if (active()) onMouseMove(flags, x, y, ux, uy);
      break;
    case msg::LeftDown:
    case msg::MiddleDown:
      // The comparison is exact: the button with Control alone is ignored, while the button with
      // Control and Shift still gets through.
      if (active() && flags != (msg::Left | msg::Control) && flags != (msg::Middle | msg::Control))
        onButtonDown(flags, x, y, ux, uy);
      break;
    case msg::LeftUp:
    case msg::MiddleUp:
      // The released button is no longer in flags, so Control alone here matches the Control press
      // that was ignored above.
      if (active() && flags != msg::Control && !m_boPermanent && count(m_pWorking.Get()) > 0)
        onButtonUp(flags, x, y, ux, uy);
      break;
    case msg::LeftDoubleClick:
      // finishPolygon returns early when no point was collected and then does not set m_boModify,
      // so the test below keeps Ready from being sent for an empty polygon.
      if (m_boFetching && !m_boPermanent) {
        finishPolygon();
        if (m_boModify) {
          redraw(true);
          notify(Notice::Ready);
          rearm();
        }
      }
      break;
    case msg::RightDown:
      // Each erase needs its own end point. With points A, B, C and the rubber point, the first
      // redraw clears from C to the pointer. removeLastFixedPoint then takes C out and stores it
      // in m_pLastPoint, so the second redraw clears from B to C before it shows the new state.
      VEYRA_CHECK(m_pLastPoint->SetFP(x, y), m_pLastPoint.Get());
      redraw(false);
      removeLastFixedPoint();
      redraw(true);
      break;
    case msg::RightDoubleClick:
      abortPolygon();
      notify(Notice::Aborted);
      rearm();
      break;
    case msg::KeyDown:
      // A held key repeats its KeyDown, so it is listed only once. active() is not tested here
      // because onKeyDown accepts Return before it makes that test.
      if (!heldKey(flags)) heldKeys_.push_back(flags);
      onKeyDown(flags, x, y, ux, uy);
      break;
    case msg::KeyUp:
      // The key is dropped even when the handler is not active, otherwise it would stay listed as
      // held.
      heldKeys_.erase(std::remove(heldKeys_.begin(), heldKeys_.end(), flags), heldKeys_.end());
      if (active()) onKeyUp(flags, x, y, ux, uy);
      break;
    default: break;
  }
}

// The button and modifier combinations are compared exactly and in order. What no branch takes,
// such as a move without a button, falls through to the last block.
void CPolygonHandler::onMouseMove(unsigned int flags, int x, int y, int ux, int uy) {
  const int n = count(m_pWorking.Get());
  if (flags == msg::Left && !m_boFollowMouse) {
    if (m_boPermanent) return;
    if (m_boModify) {
      // Shift was let go during the drag. rebase runs once at this change of kind, not on each
      // move.
      if (m_boProportional) {
        rebase(true);
        m_boProportional = false;
      }
      // The old area has to be erased before dragUpdate changes the polygon, as updateArea reads
      // the box as it stands.
      redraw(false);
      dragUpdate(x, y, ux, uy, false);
      showNow();
      return;
    }
    // A drag without a first point lays nothing: the press has to come first.
    if (m_boFetching && n == 0) return;
    // With the button held, a polygon or CLine gains a point on each move, which gives a freehand
    // outline. The other modes only move their rubber band.
    if (isPolyLike(m_eMode))
      collectPoint(x, y);
    else
      updateRubberBand(x, y, false);
    redraw(true);
    return;
  }
  if (flags == (msg::Left | msg::Shift) && !m_boFollowMouse) {
    if (m_boModify) {
      // Without the right to edit proportionally, a Shift drag does nothing at all; it does not
      // fall back to the free drag.
      if (!mayEdit(allow::Proportional)) return;
      if (!m_boProportional) {
        rebase(true);
        m_boProportional = true;
      }
      redraw(false);
      dragUpdate(x, y, ux, uy, false);
      showNow();
      return;
    }
    if (m_eMode == PolyHdlMode_Line && n > 0)
      snapLineAngle(x, y);
    else if (isPolyLike(m_eMode))
      collectPoint(x, y);
    else if (isRectLike(m_eMode))
      updateRubberBand(x, y, true);
    redraw(true);
    return;
  }
  if (flags == msg::Shift && m_boModify) {
    hoverEditing(ux, uy, false);
    return;
  }
  if (flags == msg::Shift && m_eMode == PolyHdlMode_Line && !m_boFollowMouse && n > 0) {
    snapLineAngle(x, y);
    redraw(true);
    return;
  }
  if (flags == (msg::Left | msg::Control) && !m_boFollowMouse) return;
  // Any other case, also no button.
  if (m_boModify) {
    hoverEditing(ux, uy, flags == (msg::Left | msg::Shift));
  } else if (m_boFollowMouse) {
    m_inDragState = Drag::Move;
    followMouse(x, y);
    redraw(true);
  } else if (isRectLike(m_eMode)) {
    // A box is only dragged with the button down, so a move that gets here is treated as the
    // release, for instance when the button went up where no LeftUp was received.
    if (n > 0) onButtonUp(flags, x, y, ux, uy);
  } else {
    updateRubberBand(x, y, false);
    redraw(true);
  }
}

void CPolygonHandler::hoverEditing(int ux, int uy, bool proportional) {
  hitTestHooks(ux, uy, proportional);
  setCursorForState();
}

void CPolygonHandler::onButtonDown(unsigned int, int x, int y, int ux, int uy) {
  if (!m_boModify) {
    m_boContextMenuNow = false;
    m_boSmartPoint = m_boSmart;
    collectPoint(x, y);
    redraw(true);
    return;
  }
  // While editing, a press changes no point. It acts on m_inDragState as it already stands, and a
  // rotation takes its starting position from the unsnapped pointer.
  if (m_inDragState == Drag::Rotate) {
    VEYRA_CHECK(m_pRotatePrevious->SetFP(ux, uy), m_pRotatePrevious.Get());
  } else if (m_inDragState == Drag::Move && mayEdit(allow::Move)) {
    showResourceCursor(m_pView.Get(), kPolygonGrabCursor);
  }
  redraw(true);
}

void CPolygonHandler::onButtonUp(unsigned int, int x, int y, int, int) {
  if (m_eMode == PolyHdlMode_Line) {
    // Tells a click from a drag. A press at (100,100) lays two equal points; released there, the
    // line stays open and its end follows the pointer. If the end has moved away by the release,
    // the line is finished.
    char same = 0;
    if (count(m_pWorking.Get()) >= 2) {
      VEYRA_CHECK(m_pWorking->GetPoint(0, m_pScratch.Get()), m_pWorking.Get());
      VEYRA_CHECK(m_pWorking->GetPoint(1, m_pCurrent.Get()), m_pWorking.Get());
      VEYRA_CHECK(m_pScratch->IsEqual(m_pCurrent.Get(), &same), m_pScratch.Get());
    } else {
      // With fewer than two points there is no line yet, so this counts as a click.
      same = 1;
    }
    m_boSmartPoint = m_boSmart;
    if (!m_boModify && !m_boFollowMouse && !same) {
      collectPoint(x, y);
      redraw(true);
    }
  } else if (isRectLike(m_eMode) && !m_boModify && count(m_pWorking.Get()) >= 4) {
    int x0, y0, x1, y1, x2, y2, x3, y3;
    pointFP(m_pWorking.Get(), 0, &x0, &y0);
    pointFP(m_pWorking.Get(), 1, &x1, &y1);
    pointFP(m_pWorking.Get(), 2, &x2, &y2);
    pointFP(m_pWorking.Get(), 3, &x3, &y3);
    // Corners 0 and 1 share the left side, 1 and 2 the top (2 and 3 repeat the height): a
    // drag straight up or across spans no area and, as a click, makes no rectangle.
    if ((x0 != x1 || y0 != y1) && (x1 != x2 || y1 != y2) && (x2 != x3 || y2 != y3)) {
      // A drag from (10,10) to (10,50) puts corners 1 and 2 both at (10,50) and is turned down by
      // the test above. After a plain click the four points stay in m_pWorking, so the next drag
      // goes on from the same first corner.
      finishPolygon();
      redraw(true);
      notify(Notice::Ready);
      rearm();
    }
  }
  // m_boModify is read afresh: finishing a shape above sets it, so Modified can follow Ready
  // within the same release.
  if (m_boModify) {
    if (m_eMode == PolyHdlMode_Circle) {
      makeEllipse();
      redraw(true);
    }
    if (m_inDragState == Drag::Move && mayEdit(allow::Move)) showResourceCursor(m_pView.Get(), kMoveCursor);
    notify(Notice::Modified);
  }
}

void CPolygonHandler::onKeyDown(unsigned int key, int x, int y, int ux, int uy) {
  (void)ux, (void)uy;
  const bool polygonPresent = count(m_pWorking.Get()) > 0;
  // Return is handled before the active() test, so it can finish a polygon even while active() is
  // false.
  if (key == msg::Return) {
    if (m_boFetching && !m_boPermanent && !m_boModify && polygonPresent) {
      // The rubber segment is erased first, because finishPolygon removes its end point and
      // switches updateArea over to the box.
      redraw(false);
      finishPolygon();
      redraw(true);
      notify(Notice::Ready);
      rearm();
    }
    return;
  }
  if (!active()) return;
  const bool drawing = !m_boModify && !m_boFollowMouse;
  // The flag test skips the key's repeats. The shape is snapped or squared at once, without
  // waiting for the next mouse move.
  if (key == msg::ShiftKey && !m_boShiftDown) {
    m_boShiftDown = true;
    if (drawing) {
      if (m_eMode == PolyHdlMode_Line && polygonPresent)
        snapLineAngle(x, y);
      else if (isRectLike(m_eMode))
        updateRubberBand(x, y, true);
    }
    redraw(true);
  } else if (key == msg::Space && !m_boSpaceDown) {
    // While Space is held, a box grows around m_pBoxCentre instead of from its first corner, so it
    // is recomputed at the current pointer.
    m_boSpaceDown = true;
    rebuildHookFrames();
    if (drawing && isRectLike(m_eMode)) updateRubberBand(x, y, m_boShiftDown);
    redraw(true);
  } else if (key == msg::ControlKey) {
    // Remembered because keyboard editing is held back while Control is down.
    m_boControlDown = true;
  } else if (!m_boControlDown && m_boKeyboardModify && m_boModify && polygonPresent) {
    keyboardEdit(key, x, y);
  }
}

void CPolygonHandler::onKeyUp(unsigned int key, int x, int y, int, int) {
  const bool drawing = !m_boModify && !m_boFollowMouse;
  if (key == msg::ShiftKey) {
    m_boShiftDown = false;
    // Without Shift the line's end or the box's corner goes back to the pointer itself, which
    // undoes the snap or the square.
    if (drawing && (isRectLike(m_eMode) || m_eMode == PolyHdlMode_Line)) updateRubberBand(x, y, false);
    redraw(true);
  } else if (key == msg::Space) {
    m_boSpaceDown = false;
    rebuildHookFrames();
    if (drawing && isRectLike(m_eMode)) updateRubberBand(x, y, m_boShiftDown);
    redraw(true);
  } else if (key == msg::ControlKey) {
    m_boControlDown = false;
  } else if (key == msg::ArrowLeft || key == msg::ArrowUp || key == msg::ArrowRight || key == msg::ArrowDown ||
             key == msg::Numpad4 || key == msg::Numpad6) {
    // Edits made by these keys are reported once, on release. The exchange clears the flag, so
    // releasing a second key does not report them again.
    if (std::exchange(m_boChangedByKeys, false)) notify(Notice::Changed);
  } else if (key == 'F' && m_boKeyboardModify && m_boModify) {
    hoverEditing(x, y, m_boProportional);
  }
}

// --- collecting ------------------------------------------------------------------------

void CPolygonHandler::collectPoint(int x, int y) {
  // Outside fetching no point is taken, whatever the mode.
  if (!m_boFetching) return;
  VEYRA_CHECK(m_pLastPoint->SetFP(x, y), m_pLastPoint.Get());
  const int n = count(m_pWorking.Get());
  if (m_boFollowMouse) {
    // m_boFollowMouse must still be set during this call: a polygon that follows the pointer has
    // no rubber point, and finishPolygon would otherwise remove a real one.
    finishPolygon();
    m_boFollowMouse = false;
    if (m_boPermanent) {
      notify(Notice::Changed);
      // Permanent mode takes back the editing state that finishPolygon has just set, so the
      // polygon keeps following and the next click places it again.
      m_boModify = false;
      m_boFollowMouse = m_boFetching = true;
      selectionFetched(false);
    } else {
      notify(Notice::Ready);
    }
    return;
  }
  if (isRectLike(m_eMode) && n > 0) {
    int x0, y0, x2, y2;
    pointFP(m_pWorking.Get(), 0, &x0, &y0);
    pointFP(m_pWorking.Get(), std::min(2, n - 1), &x2, &y2);
    // The dragged corner still lies on the first one, so there is no box to finish yet.
    if (x0 == x2 && y0 == y2) return;
    finishPolygon();
    notify(Notice::Ready);
    // finishPolygon has filled m_pResult, so an empty one here means it was cleared during the
    // notification; the working points are then dropped as well.
    if (count(m_pResult.Get()) == 0) VEYRA_CHECK(m_pWorking->RemoveAllPoints(), m_pWorking.Get());
    return;
  }
  // The first press lays the point twice, as the fixed point and as the rubber point that follows
  // the pointer. A box gets two more below, so a press at (40,30) gives four corners at (40,30).
  if (n == 0) {
    VEYRA_CHECK(m_pStartPoint->SetFP(x, y), m_pStartPoint.Get());
    VEYRA_CHECK(m_pBoxCentre->SetFP(x, y), m_pBoxCentre.Get());
    appendFP(m_pWorking.Get(), x, y);
  } else if (m_eMode == PolyHdlMode_Line) {
    // x and y are not written into the line: its end stays where the rubber band last put it,
    // which keeps an angle snapped with Shift.
    finishPolygon();
    notify(Notice::Ready);
    // If fetching was started again during the notification, the points may belong to the new line
    // and are left alone.
    if (count(m_pResult.Get()) == 0 && !m_boFetching) VEYRA_CHECK(m_pWorking->RemoveAllPoints(), m_pWorking.Get());
    return;
  }
  // A smart segment is the straight one from the previous fixed point: the rubber point
  // that is appended below is that segment's end, so nothing more is laid.
  appendFP(m_pWorking.Get(), x, y);
  if (isRectLike(m_eMode)) {
    appendFP(m_pWorking.Get(), x, y);
    appendFP(m_pWorking.Get(), x, y);
  }
  notify(Notice::Changed);
}

void CPolygonHandler::updateRubberBand(int x, int y, bool square) {
  const int n = count(m_pWorking.Get());
  if (!m_boFetching || n < 2) return;
  VEYRA_CHECK(m_pCurrent->SetFP(x, y), m_pCurrent.Get());
  if (!isRectLike(m_eMode)) {
    // The old rubber position is saved before it is overwritten, because the redraw that follows
    // erases up to m_pLastPoint.
    VEYRA_CHECK(m_pWorking->GetPoint(n - 1, m_pLastPoint.Get()), m_pWorking.Get());
    VEYRA_CHECK(m_pWorking->ChangeLastPoint(m_pCurrent.Get()), m_pWorking.Get());
    notify(Notice::Changed);
    return;
  }
  if (n < 4) return;
  // Corners 2 and 0 are saved for the same reason: updateArea spans the old box between
  // m_pStartPoint and m_pLastPoint.
  VEYRA_CHECK(m_pWorking->GetPoint(2, m_pLastPoint.Get()), m_pWorking.Get());
  VEYRA_CHECK(m_pWorking->GetPoint(0, m_pStartPoint.Get()), m_pWorking.Get());
  int cx = 0, cy = 0, sx = 0, sy = 0;
  VEYRA_CHECK(m_pBoxCentre->GetFP(&cx, &cy), m_pBoxCentre.Get());
  VEYRA_CHECK(m_pStartPoint->GetFP(&sx, &sy), m_pStartPoint.Get());
  if (!square) {
    changeFP(m_pWorking.Get(), 2, x, y);
    if (m_boSpaceDown) {
      // The opposite corner mirrors the pointer about the centre: centre (50,50) and pointer
      // (70,60) give corner 0 at (30,40), corner 1 at (30,60) and corner 3 at (70,40).
      changeFP(m_pWorking.Get(), 0, 2 * cx - x, 2 * cy - y);
      changeFP(m_pWorking.Get(), 1, 2 * cx - x, y);
      changeFP(m_pWorking.Get(), 3, x, 2 * cy - y);
    } else {
      changeFP(m_pWorking.Get(), 1, sx, y);
      changeFP(m_pWorking.Get(), 3, x, sy);
    }
    notify(Notice::Changed);
    return;
  }
  // Square, in millimetres: the longer side wins, the current corner moves outwards.
  double curX = x / m_dbResX, curY = y / m_dbResY;
  // The two resolutions can differ, so equal pixel counts would not make equal sides; hence the
  // sides are compared in millimetres.
  double oppX = sx / m_dbResX, oppY = sy / m_dbResY;
  if (m_boSpaceDown) oppX = 2.0 * cx / m_dbResX - curX, oppY = 2.0 * cy / m_dbResY - curY;
  squareCorner(&curX, &curY, &oppX, &oppY);
  VEYRA_CHECK(m_pCurrent->SetMM(curX, curY), m_pCurrent.Get());
  VEYRA_CHECK(m_pWorking->ChangePoint(2, m_pCurrent.Get()), m_pWorking.Get());
  changeMM(m_pWorking.Get(), 1, oppX, curY);
  changeMM(m_pWorking.Get(), 3, curX, oppY);
  // Corner 0 moves only when the box grows from its centre; otherwise it is the fixed corner.
  if (m_boSpaceDown) changeMM(m_pWorking.Get(), 0, oppX, oppY);
  notify(Notice::Changed);
}

// Lengthens the shorter side to match the longer. From (0,0) to (30,10) the difference is 20, so
// the corner goes to (30,30). With Space both ends move by 10, to y = 20 and y = -10, which is
// again 30 high and keeps the centre. Equal sides stay as they are.
void CPolygonHandler::squareCorner(double* cx, double* cy, double* ox, double* oy) const {
  const double dx = *cx - *ox, dy = *cy - *oy;
  const double t = std::fabs(std::fabs(dy) - std::fabs(dx));
  const double share = m_boSpaceDown ? t / 2 : t;
  if (std::fabs(dy) > std::fabs(dx)) {
    // The side grows in the direction it already has; a side of length zero grows towards positive
    // values.
    const double s = dx < 0 ? -1.0 : 1.0;
    *cx += s * share;
    if (m_boSpaceDown) *ox -= s * share;
  } else if (std::fabs(dx) > std::fabs(dy)) {
    const double s = dy < 0 ? -1.0 : 1.0;
    *cy += s * share;
    if (m_boSpaceDown) *oy -= s * share;
  }
}

void CPolygonHandler::snapLineAngle(int x, int y) {
  int px = 0, py = 0;
  pointFP(m_pWorking.Get(), 0, &px, &py);
  // A diagonal takes the shorter of the two distances. From (100,100) to (140,130) the angle is
  // about 37 degrees and d is 30, so the end snaps to (130,130).
  const int d = std::min(std::abs(x - px), std::abs(y - py));
  const double a = pixel_maths::GetAngle(px, py, x, y);
  // Open below and closed above, so neighbouring sectors neither overlap nor leave a gap: exactly
  // 67.5 still counts as diagonal.
  const auto in = [a](double lo, double hi) { return a > lo && a <= hi; };
  // The horizontal line is the default and covers the sectors around 0 and 180 degrees that are
  // not tested below.
  int ex = x, ey = py;
  if (in(22.5, 67.5))
    ex = px + d, ey = py + d;
  else if (in(67.5, 112.5) || in(247.5, 292.5))
    ex = px, ey = y;
  else if (in(112.5, 157.5))
    ex = px - d, ey = py + d;
  else if (in(202.5, 247.5))
    ex = px - d, ey = py - d;
  else if (in(292.5, 337.5))
    ex = px + d, ey = py - d;
  updateRubberBand(ex, ey, false);
}

void CPolygonHandler::finishPolygon() {
  const int n = count(m_pWorking.Get());
  if (!m_boFetching || n == 0) return;
  // The last point is only the rubber point and goes, unless it is the sole point. A line keeps
  // its last point, which is its real end.
  if (isPolyLike(m_eMode) && !m_boFollowMouse && n > 1) VEYRA_CHECK(m_pWorking->RemoveLastPoint(), m_pWorking.Get());
  if (m_eMode == PolyHdlMode_Circle) {
    boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
    makeEllipse();
  }
  // From here on the handler edits instead of collecting. m_pResult and m_pBase are copied below,
  // after the rubber point is gone.
  m_boFetching = m_boCentreMoved = false;
  m_boModify = m_boContextMenuNow = true;
  selectionFetched(true);
  copyPolygon(m_pWorking.Get(), m_pResult.Get());
  copyPolygon(m_pWorking.Get(), m_pBase.Get());
  rebuildHookFrames();
  saveCorners();
  VEYRA_CHECK(m_pBoxCentre->CopyTo(m_pRotateCentre.Get()), m_pBoxCentre.Get());
}

void CPolygonHandler::removeLastFixedPoint() {
  if (!m_boFetching || !isPolyLike(m_eMode)) return;
  const int n = count(m_pWorking.Get());
  // Index n - 1 is the rubber point and n - 2 the last fixed one. With n = 4, point 2 is removed;
  // at n = 2 only the first point is left and it stays.
  if (n > 2) {
    VEYRA_CHECK(m_pWorking->GetPoint(n - 2, m_pCurrent.Get()), m_pWorking.Get());
    VEYRA_CHECK(m_pWorking->RemovePoint(n - 2), m_pWorking.Get());
    VEYRA_CHECK(m_pCurrent->CopyTo(m_pLastPoint.Get()), m_pCurrent.Get());
  }
  notify(Notice::Changed);
}

// The box an erase covers: the polygon, and while editing the hook frame around it.
void CPolygonHandler::abortPolygon() {
  showCursorOfType(m_pView.Get(), currentCursorType());
  VEYRA_CHECK(m_pResult->RemoveAllPoints(), m_pResult.Get());
  if (m_boModify)
    boxFromHookFrame();
  else
    boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  // Set for the erase only, so that updateArea returns the whole box computed above and not just
  // the last segment. The points must still be there, since redraw does nothing on an empty
  // polygon.
  m_boModify = true;
  m_boFetching = false;
  redraw(false);
  // Only a polygon the handler owns is emptied; any other keeps its points.
  if (m_boOwnPolygon) VEYRA_CHECK(m_pWorking->RemoveAllPoints(), m_pWorking.Get());
  m_boModify = false;
  m_dbAngle = 0.0;
  // Collecting begins again at once, unlike after restartFetching, which leaves this flag off.
  m_boFetching = true;
  m_boCentreMoved = false;
  m_inDragState = Drag::None;
  selectionFetched(true);
}

void CPolygonHandler::restartFetching() {
  if (m_boModify)
    boxFromHookFrame();
  else
    boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  const bool wasModify = m_boModify;
  // As in abortPolygon, this makes the erase cover the whole box, and it runs before the points
  // are removed.
  m_boModify = true;
  redraw(false);
  m_boModify = wasModify;
  VEYRA_CHECK(m_pResult->RemoveAllPoints(), m_pResult.Get());
  if (m_boOwnPolygon) VEYRA_CHECK(m_pWorking->RemoveAllPoints(), m_pWorking.Get());
  m_boCentreMoved = false;
  m_dbAngle = 0.0;
  // Neither editing nor collecting: collectPoint ignores clicks until m_boFetching is set again.
  m_boModify = m_boFetching = false;
  m_inDragState = Drag::None;
  selectionFetched(false);
}

void CPolygonHandler::followMouse(int x, int y) {
  if (count(m_pWorking.Get()) == 0) return;
  // The box is taken before the move, so the caller's redraw erases the old place.
  boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  int px = 0, py = 0;
  pointFP(m_pWorking.Get(), 0, &px, &py);
  // Point 0 lands on the pointer and the rest keeps its shape: with point 0 at (20,20) and the
  // pointer at (50,35), everything shifts by (30,15).
  movePolygon(m_pWorking.Get(), x - px, y - py);
}

}  // namespace veyra::input
