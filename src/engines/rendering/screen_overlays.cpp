// The screen stage's overlays and feedback primitives as far as the display needs them: the
// joining, grid and cursor state is kept; the lines, cursor and primitives are drawn by the
// overlay stage still to come (answered E_NOTIMPL until then).
#include "engines/rendering/gdi_renderer_p.h"

namespace veyra::rendering {

// Flips the flag alone; the colour from the last SetJoining stays in place for when the joining is
// shown again.
HRESULT CGDIRenderer::ToggleJoining() {
  joiningShown_ = !joiningShown_;
  return S_OK;
}

// The colour is stored even when Show is 0, so SetJoining(c, 0) followed by ToggleJoining leaves
// the joining on in colour c.
HRESULT CGDIRenderer::SetJoining(unsigned int Color, char Show) {
  joiningColour_ = Color;
  joiningShown_ = Show != 0;
  return S_OK;
}

// The position is not kept: unlike SetCursorText, this call changes no state before it returns its
// failure code.
HRESULT CGDIRenderer::SetMousePosition(int, int, int, int, int, int, int, int, double, double, int) {
  return E_NOTIMPL;
}

HRESULT CGDIRenderer::SetCursorText(const QString& u_bstrCursorText) {
  cursorText_ = u_bstrCursorText;
  return S_OK;
}

// Replaces the whole grid rather than adding to it; a null list empties its axis. With X {10, 20},
// Y null and snap 1, gridX_ holds 10 and 20, gridY_ is empty and snapping is on. Whether the grid
// is shown is left to DrawGridLines.
HRESULT CGDIRenderer::SetGridLines(const std::vector<int>* GridBufferX, const std::vector<int>* GridBufferY,
                                   char u_boSnapToCenterFP) {
  // Copying the lists allocates and can throw, hence the guard. The stage holds its own copies, so
  // the caller may change or free its vectors afterwards.
  VEYRA_COM_TRY
  gridX_ = GridBufferX ? *GridBufferX : std::vector<int>{};
  gridY_ = GridBufferY ? *GridBufferY : std::vector<int>{};
  gridSnapToCentre_ = u_boSnapToCenterFP != 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Paints nothing: it sets the flag and leaves the stored lines alone, so the grid can be hidden
// and shown again without another SetGridLines.
HRESULT CGDIRenderer::DrawGridLines(char u_boDraw) {
  gridShown_ = u_boDraw != 0;
  return S_OK;
}

// E_NOTIMPL is a failure code, so a caller testing with FAILED sees a primitive that was not
// drawn.
HRESULT CGDIRenderer::DrawVertex(int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawLine(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int,
                               int, char, char, int) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char,
                               int, int, char, char, int) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int,
                                  char, int, int, char) {
  return E_NOTIMPL;
}
// The polygon is neither read nor referenced here, so its ownership is unaffected by the call.
HRESULT CGDIRenderer::DrawCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int,
                                int, char, char, int, int) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char,
                                  int, int, char, char, int, int) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawText(const QString&, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int,
                               int, const QFont*) {
  return E_NOTIMPL;
}
// The pen is not dereferenced; a null pen gives the same result as a valid one.
HRESULT CGDIRenderer::DrawPenLine(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                                  char) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawPenRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                                  char) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawPenEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                                     char) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawPenCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                                   char) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawPenPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                                     char) {
  return E_NOTIMPL;
}
HRESULT CGDIRenderer::DrawPolygonWithHooks(ICoordPolygon*, char*, int, int, int, double, double, _ETactrelDrawMode,
                                           unsigned int, char, int, int, char, char, int, int) {
  return E_NOTIMPL;
}

}  // namespace veyra::rendering
