// Moving the image view with the mouse: the hand-pan of a Ctrl + left drag, the zoom
// rectangle of a Ctrl + right drag and the auto-scroll while a drag rests in the border.
#include <QCursor>
#include <algorithm>
#include <cmath>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/tool_cursor_state.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/event_msg.h"

namespace veyra::views {
namespace {

constexpr int kFirstTickMs = 100;
constexpr int kTickMs = 50;

int roundAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

}  // namespace

// The view's Y axis grows upward, the mouse's downward: hence the opposite signs.
void CImageView::PanTo(int x, int y) {
  SetViewCursor(Cursor_Pan);
  m_ptPanCurrent = QPoint(x, y);
  if (m_ptPanStart == QPoint(-1, -1)) {
    m_ptPanStart = QPoint(x, y);
    m_ptPanViewStart = QPoint(GetViewStartX(), GetViewStartY());
  }
  ScrollTo(m_ptPanViewStart.x() + m_ptPanStart.x() - x, m_ptPanViewStart.y() - m_ptPanStart.y() + y, true);
}

void CImageView::EndPan(unsigned int flags, int x, int y) {
  (void)x;
  (void)y;
  if (flags == detail::kPanFlags && m_ptPanStart != QPoint(-1, -1)) {
    ScrollTo(m_ptPanViewStart.x() + m_ptPanStart.x() - m_ptPanCurrent.x(),
             m_ptPanViewStart.y() - m_ptPanStart.y() + m_ptPanCurrent.y(), false);
    m_ptPanStart = QPoint(-1, -1);
  }
  if (flags & msg::MK_Control) {
    setToolCursorType(m_inSavedCursorType);
    SetViewCursor(Cursor_CtrlHeld);
  }
}

// The rectangle is drawn over the window image (XOR, see the painting); the back buffer
// under it stays as it was, so moving it needs no render.
void CImageView::TrackZoomRectangle(int x, int y, bool draw) {
  if (m_ptRubberAnchor == QPoint(-1, -1)) return;
  SetViewCursor(draw ? Cursor_ZoomRectangle : Cursor_Tool);
  m_ptRubberEnd = draw ? QPoint(x, y) : QPoint(-1, -1);
  update();
  m_ptLastMouse = QPoint(x, y);
}

void CImageView::CheckAutoScroll(int x, int y) {
  m_ptLastMouse = QPoint(x, y);
  const int w = GetViewWidth(), h = GetViewHeight(), b = kAutoScrollBorder;
  if (x >= b && x <= w - b && y >= b && y <= h - b) {
    if (m_boAutoScrollTimer) {
      SetViewCursor(Cursor_Tool);
      stopAutoScroll();
    }
    return;
  }
  if (m_boAutoScrollTimer) {
    if (!m_boAutoScrollFirstTick) SetViewCursor(GetBorderZone(m_ptLastMouse));
    return;
  }
  autoScrollTimer_.start(kFirstTickMs);
  m_boAutoScrollTimer = m_boAutoScrollFirstTick = true;
}

void CImageView::endAutoScroll() {
  if (!m_boAutoScrollTimer) return;
  SetViewCursor(Cursor_Tool);
  stopAutoScroll();
}

void CImageView::stopAutoScroll() {
  autoScrollTimer_.stop();
  m_boAutoScrollTimer = m_boAutoScrollFirstTick = autoScrollByClicks_ = false;
}

// The view's polygon handler (a selection, an annotation), its automatic polygon handler (a
// repeat's outline) or another handler that said so (a vector tool's, the measuring line).
bool CImageView::placingByClicks() const {
  if (clickPlacing()) return true;
  char placing = 0;
  if (m_pPolygonHandler && SUCCEEDED(m_pPolygonHandler->IsPlacingByClicks(&placing)) && placing) return true;
  return m_pAutoPolygonHandler && SUCCEEDED(m_pAutoPolygonHandler->IsPlacingByClicks(&placing)) && placing;
}

void CImageView::OnAutoScrollTimer() {
  if (m_boAutoScrollTimer && !rect().contains(mapFromGlobal(QCursor::pos()))) {
    stopAutoScroll();
    return;
  }
  // A placement ended (finished, aborted) with the pointer resting in the border: the view stays.
  if (autoScrollByClicks_ && !placingByClicks()) {
    endAutoScroll();
    return;
  }
  const ViewGeometry& g = state_.geometry;
  if (m_boAutoScrollFirstTick) {
    SetViewCursor(GetBorderZone(m_ptLastMouse));
    autoScrollTimer_.start(g.zoomX > 1.0 ? int(g.zoomX * kTickMs) : kTickMs);
    m_boAutoScrollFirstTick = false;
    return;
  }
  const int x = m_ptLastMouse.x(), y = m_ptLastMouse.y(), b = kAutoScrollBorder;
  const int w = g.viewWidth, h = g.viewHeight;
  const double fx = std::max(1.0, g.zoomX), fy = std::max(1.0, g.zoomY);
  int sx = g.viewStartX, sy = g.viewStartY;
  if (x < b) sx -= roundAway((b - x) * fx);
  if (x > w - b) sx += roundAway((x - w + b) * fx) + int(g.zoomX);
  if (y < b) sy += roundAway((b - y) * fy) + int(g.zoomY);
  if (y > h - b) sy -= roundAway((y - h + b) * fy);
  ScrollTo(sx, sy, true);
}

}  // namespace veyra::views
