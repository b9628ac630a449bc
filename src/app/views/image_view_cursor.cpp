// The image view's cursor, set per view (never for the whole program), the mouse feedback to
// the renderers and the frame, and the selection combine mode read from Alt and Shift.

#include "app/views/image_view.h"
#include "app/views/tool_cursor_state.h"
#include "app/views/view_cursors.h"
#include "app/views/view_frame.h"

namespace veyra::views {
namespace {

constexpr unsigned int kMouseOverDesignMessage = 0x4CF;

}  // namespace

void CImageView::SetViewCursor(int kind) {
  if (kind < 0 || kind > Cursor_ZoomOut) return;
  m_inCursorKind = kind;
  if (m_boRedrawWait) m_boCursorAsked = true;
  if (m_boBusy || m_boRedrawWait) {
    setCursor(Qt::WaitCursor);
    return;
  }
  switch (kind) {
    case Cursor_NoZone: return;
    case Cursor_Custom: setCursor(m_hCustomCursor); return;
    case Cursor_Wait: setCursor(Qt::WaitCursor); return;
    case Cursor_Tool: {
      if (!m_boUseQuickMask || !m_boToolCursor) {
        setCursor(toolTypeCursor(toolCursorType()));
        return;
      }
      if (const int id = selectionCursorResource(m_inSelectionMode, m_boMagicSelection)) setCursor(resourceCursor(id));
      return;
    }
    default: setCursor(resourceCursor(cursorResourceOfKind(kind))); return;
  }
}

// The cursor's look is a display setting too: a view under the resting pointer shows the one
// just applied at once, not only when the pointer enters it again.
void CImageView::ApplyDisplaySettings() {
  if (m_inCursorKind == Cursor_NoZone || m_inCursorKind == Cursor_Tool) SetViewCursor(Cursor_Tool);
  requestFullRedraw();
}

int CImageView::GetBorderZone(QPoint p) const { return borderZoneOf(p, GetViewWidth(), GetViewHeight()); }

void CImageView::UpdateMouseFeedback(int x, int y) {
  const ViewGeometry& g = state_.geometry;
  auto tell = [&](IEndRenderer* r) {
    const HRESULT hr = r->SetMousePosition(x, y, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight,
                                           int(g.fileWidth), int(g.fileHeight), g.zoomX, g.zoomY, 0);
    // A renderer that draws no cursor of its own yet has nothing to follow.
    if (FAILED(hr) && hr != E_NOTIMPL) MakeException(hr, r, VEYRA_SOURCE_FILE, __LINE__);
  };
  if (m_pEndRenderer) tell(m_pEndRenderer.Get());
  if (m_boPreviewPipelineCreated && m_pPreviewEndRenderer) tell(m_pPreviewEndRenderer.Get());
  int fx = 0, fy = 0;
  const bool onDesign = pattern() && SUCCEEDED(SPToFP(x, y, &fx, &fy, 0));
  if (!m_boBusy && frame()) {
    // The position first: the notice's readers (the information windows) read it.
    if (onDesign) frame()->ShowMousePosition(QPoint(fx, fy), state_.geometry.resX, state_.geometry.resY);
    frame()->ViewMessage(kMouseOverDesignMessage, reinterpret_cast<std::uintptr_t>(pattern()));
  }
  if (onDesign) OnCursorOverFile(fx, fy);
}

int CImageView::ReadSelectionModeKeys() {
  // The keys as the view's key steering last saw them go down and up.
  const bool alt = m_boAltHeld, shift = m_boShiftHeld;
  if (alt && shift) return 3;
  if (alt) return 2;
  if (shift) return 1;
  return frame() ? frame()->selectionOptions().mode : 0;  // the selection-option window's choice
}

void CImageView::UpdateSelectionMode() {
  if (!m_boUseQuickMask || !m_boPolygonIdle || m_boShiftAtPolygonReady) return;
  m_inSelectionMode = ReadSelectionModeKeys();
}

}  // namespace veyra::views
