// The state of the display stage's overlays: the joining lines' colour, the grid positions.
#include "engines/rendering/gdi_renderer_p.h"

namespace veyra::rendering {

HRESULT CGDIRenderer::ToggleJoining() {
  // None, black, white, none again.
  if (joiningColour_ == 0xFFFFFF00u) {
    joiningColour_ = 0;
    joiningShown_ = true;
  } else if (joiningColour_ == 0) {
    joiningColour_ = 0x00FFFFFFu;
    joiningShown_ = true;
  } else {
    joiningColour_ = 0xFFFFFF00u;
    joiningShown_ = false;
  }
  return S_OK;
}

HRESULT CGDIRenderer::SetJoining(unsigned int Color, char Show) {
  joiningColour_ = Color;
  joiningShown_ = Show != 0;
  return S_OK;
}

HRESULT CGDIRenderer::SetGridLines(const std::vector<int>* GridBufferX, const std::vector<int>* GridBufferY,
                                   char u_boSnapToCenterFP) {
  VEYRA_COM_TRY
  gridX_ = GridBufferX ? *GridBufferX : std::vector<int>{};
  gridY_ = GridBufferY ? *GridBufferY : std::vector<int>{};
  gridSnapToCentre_ = u_boSnapToCenterFP != 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawGridLines(char u_boDraw) {
  gridShown_ = u_boDraw != 0;
  return S_OK;
}

}  // namespace veyra::rendering
