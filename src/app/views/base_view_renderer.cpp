// What the base view passes to its render pipeline's end renderer: the overlay objects, the
// cursor text, the grid lines and the one-repeat display.
#include "app/views/base_view.h"

#include <algorithm>

namespace veyra::views {
IEndRenderer* BaseView::requireEndRenderer() {
  if (!m_pEndRenderer) VEYRA_THROW(CVeyraException::Unexpected);
  return m_pEndRenderer.Get();
}

#define VEYRA_TO_END_RENDERER(call)       \
  VEYRA_COM_TRY                           \
  IEndRenderer* r = requireEndRenderer(); \
  VEYRA_CHECK(r->call, r);                \
  return S_OK;                            \
  VEYRA_COM_CATCH(errors())

HRESULT BaseView::SetVisualizeObjToRenderer(IVisualize* v) {
  VEYRA_COM_TRY
  IEndRenderer* r = requireEndRenderer();
  VEYRA_CHECK(r->AddVisualizeObject(v), r);
  if (v && std::find(windowVisualizers_.begin(), windowVisualizers_.end(), v) == windowVisualizers_.end())
    windowVisualizers_.push_back(v);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::RemoveVisualizeObjFromRenderer(IVisualize* v) {
  VEYRA_COM_TRY
  std::erase(windowVisualizers_, v);
  IEndRenderer* r = requireEndRenderer();
  VEYRA_CHECK(r->RemoveVisualizeObject(v), r);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::SetDIBVisualizeObjToRenderer(IDIBVisualize* v){VEYRA_TO_END_RENDERER(
    AddDIBVisualizeObject(v))} HRESULT BaseView::RemoveDIBVisualizeObjFromRenderer(IDIBVisualize* v){
    VEYRA_TO_END_RENDERER(RemoveDIBVisualizeObject(v))}
#undef VEYRA_TO_END_RENDERER

HRESULT BaseView::SetCursorText(const QString& text) {
  VEYRA_COM_TRY
  m_bstrCursorText = text;
  if (m_pEndRenderer) VEYRA_CHECK(m_pEndRenderer->SetCursorText(text), m_pEndRenderer.Get());
  identity_->ViewInvalidate();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

void BaseView::refreshGridLines() {
  if (m_pEndRenderer)
    VEYRA_CHECK(m_pEndRenderer->SetGridLines(&state_.grid.x.lines(), &state_.grid.y.lines(), 1), m_pEndRenderer.Get());
}

HRESULT BaseView::EnableGrid(char enable) {
  VEYRA_COM_TRY
  if (enable) {
    IEndRenderer* r = requireEndRenderer();
    m_boGridLinesShown = 1;
    VEYRA_CHECK(r->SetGridLines(&state_.grid.x.lines(), &state_.grid.y.lines(), 1), r);
    return S_OK;
  }
  setSnapToGrid(false);
  m_boGridLinesShown = 0;
  m_boGridEnabled = 0;
  if (m_pEndRenderer) {
    const std::vector<int> none;
    VEYRA_CHECK(m_pEndRenderer->DrawGridLines(0), m_pEndRenderer.Get());
    VEYRA_CHECK(m_pEndRenderer->SetGridLines(&none, &none, 1), m_pEndRenderer.Get());
  }
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::ShowOnlyOneRepeatActive(char active) {
  VEYRA_COM_TRY
  if (!m_pEndRenderer) return S_OK;
  m_boOnlyOneRepeatActive = active;
  VEYRA_CHECK(m_pEndRenderer->ShowOnlyOneRepeatActive(active), m_pEndRenderer.Get());
  if (!active) {
    identity_->UpdateView();
    return S_OK;
  }
  SetZoomModeEx(m_boSimulationDisplay ? ZoomMode_Zoom : ZoomMode_Repeat, 1);
  const double zoom = m_boSimulationDisplay ? SnapZoomToSimulation(ComputeFitZoom(1.0)) : 1.0;
  SetZoomFactor(zoom, Zooming_Origin, 1, 1);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

}  // namespace veyra::views
