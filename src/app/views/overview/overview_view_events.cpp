// The overview follows its design: a changed design renders again, a display mode that turns
// into a print simulation snaps the zoom to whole printer dots (and the full redraw that
// follows is skipped once, the zoom change having rendered already), and the design's end
// detaches the view.
#include <cmath>
#include <cstdint>

#include "app/views/image_view_p.h"
#include "app/views/overview/overview_view.h"
#include "framework/interfaces/model_positions.h"
#include "framework/observer_events.h"

namespace veyra::views {
namespace {

// Lets zooms be compared without rounding noise: 0.5 and 0.50000000001 both give 5000000000. The
// 64 bits are needed, since a zoom of 1 already exceeds the 32-bit range.
std::int64_t tenDecimals(double v) { return static_cast<std::int64_t>(v * 1e10); }

}  // namespace

// Without a design the answer is false, so an ended design causes no snapping.
bool COverviewView::designIsSimulation() {
  if (!m_pPattern) return false;
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(m_pPattern->GetDisplayMode(&mode), m_pPattern.Get());
  return mode == DisplayMode_NormalSimulation || mode == DisplayMode_OverlaySimulation;
}

// The flag is cleared whether or not it was set, so one zoom change suppresses at most one redraw.
void COverviewView::fullRedrawUnlessSkipped() {
  if (!m_boSkipNextRedraw) RedrawFull();
  m_boSkipNextRedraw = false;
}

// Returns false only when the design has just turned into a simulation and snapping changed the
// zoom; SetZoom has then done the rendering. If SnapZoom turns 0.33 into 0.25, for instance, the
// flag is set and the next DocChanged renders nothing. Leaving a simulation, or no change of mode,
// returns true and keeps the zoom.
bool COverviewView::checkDisplayMode() {
  const bool simulation = designIsSimulation();
  if (simulation == m_boSimulationDisplay || !simulation) {
    m_boSimulationDisplay = simulation;
    return true;
  }
  m_boSimulationDisplay = true;
  const double z = SnapZoom(m_dbZoomX);
  if (tenDecimals(z) == tenDecimals(m_dbZoomX)) return true;
  m_boSkipNextRedraw = true;
  SetZoom(z, ZoomMode_Zoom, Zooming_Origin, false);
  return false;
}

HRESULT COverviewView::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int) {
  const InformedActionGuard guard(*this);
  // An event the guard does not admit is dropped and answered with S_OK, so the sender sees no
  // failure.
  if (!guard.entered()) return S_OK;
  return comGuard(*this, "OverviewView", __LINE__, [&] { handleEvent(source, event, data); });
}

void COverviewView::handleEvent(unsigned long source, _EObserverEvent event, unsigned char* data) {
  IRenderPipeline* p = m_pRenderPipeline.Get();
  // Without a pipeline the call is skipped silently, so output arguments keep the values they were
  // given beforehand.
  auto call = [&](auto method, auto... args) {
    if (p) VEYRA_CHECK((p->*method)(args...), p);
  };
  // Events that carry a status have it in the first byte; missing data counts as 0.
  const char byte = data ? static_cast<char>(data[0]) : 0;
  switch (event) {
    case ObserverEvent_Destroy:
      // Only the end of the observed design counts. The pipeline is kept so that RenderArea can
      // still draw the back buffer, and the view's own observers are told after the design has
      // been let go.
      if (m_pPattern && IsSameObserver(source, m_pPattern.Get())) {
        RemoveObserverFrom(m_pPattern.Get(), 0);
        m_pPattern = nullptr;
        InformObservers(ObserverEvent_Destroy, nullptr, 0);
      }
      break;
    // Only the pipeline is updated here, as in the two cases below; the change becomes visible
    // with the next render.
    case ObserverEvent_AddPackage:
    case ObserverEvent_RemovePackage:
    case ObserverEvent_AddPackageForBkgStructure:
    case ObserverEvent_RemovePackageForBkgStructure:
    case ObserverEvent_CMYKProfileChanged: call(&IRenderPipeline::UpdateForEvent, event); break;
    case ObserverEvent_MarkColorChanged: call(&IRenderPipeline::UpdateMarkColor); break;
    case ObserverEvent_BlendOpacityChanged: call(&IRenderPipeline::UpdateBlendOpacity); break;
    case ObserverEvent_DocChanged:
    case ObserverEvent_LoadCIStructs:
    case ObserverEvent_PackagePosChanged: fullRedrawUnlessSkipped(); break;
    case ObserverEvent_OverlayStructChanged:
    case ObserverEvent_ToggleStatusForBkgStruct:
      call(&IRenderPipeline::UpdateOverlayStruct, m_shColorwayNr, static_cast<unsigned short>(0),
           static_cast<_ModelPosition*>(nullptr));
      // When the check returns false the snapped zoom has been rendered already, and a second full
      // render would repeat that work.
      if (checkDisplayMode()) RedrawFull();
      break;
    case ObserverEvent_RawDataChanged:
      if (m_pPattern) {
        // The zoom stays as it was while the file size beneath it may be new. Geometry and
        // pipeline are therefore brought up to date first, and the same zoom is then set with
        // force.
        const double kept = m_dbZoomX;
        ReadDesignGeometry();
        call(&IRenderPipeline::SetPattern, m_pPattern.Get(), static_cast<short>(-1), static_cast<unsigned short>(0),
             static_cast<_ModelPosition*>(nullptr));
        SetZoom(kept, ZoomMode_Zoom, Zooming_Origin, true);
      }
      break;
    case ObserverEvent_DisplayModeChanged:
      call(&IRenderPipeline::UpdateDisplayMode);
      // The result is not needed, because this case does not redraw by itself; a DocChanged that
      // follows does, unless the snap set the skip flag.
      checkDisplayMode();
      break;
    case ObserverEvent_QuickMaskDisplayModeChanged: call(&IRenderPipeline::UpdateDisplayMode); break;
    case ObserverEvent_RenderingColorSpaceChanged:
      call(&IRenderPipeline::UpdateDisplayMode);
      RedrawFull();
      break;
    case ObserverEvent_SetPatternToRenderPipeline:
      call(&IRenderPipeline::SetPattern, m_pPattern.Get(), static_cast<short>(-1), static_cast<unsigned short>(0),
           static_cast<_ModelPosition*>(nullptr));
      break;
    case ObserverEvent_AnnotationStatusChanged: call(&IRenderPipeline::UpdateRenderPipelineForAnnotations, byte); break;
    case ObserverEvent_SimulationParameterChanged: {
      // checkDisplayMode would not do here: it returns early when the design was a simulation
      // before, yet new parameters can move the snapped zoom. The mode is stored directly, and the
      // view renders once, through either SetZoom or RedrawFull, without setting the skip flag.
      m_boSimulationDisplay = designIsSimulation();
      call(&IRenderPipeline::UpdateForEvent, event);
      const double z = m_boSimulationDisplay ? SnapZoom(m_dbZoomX) : m_dbZoomX;
      if (m_boSimulationDisplay && tenDecimals(z) != tenDecimals(m_dbZoomX))
        SetZoom(z, ZoomMode_Zoom, Zooming_Origin, false);
      else
        RedrawFull();
      break;
    }
    case ObserverEvent_FlashDisplayModeChanged:
      call(&IRenderPipeline::SetFlashDisplayMode, byte);
      RedrawFull();
      break;
    case ObserverEvent_VectorMultiplyDisplayModeChanged:
      call(&IRenderPipeline::SetVectorMultiplyDisplayMode, byte);
      RedrawFull();
      break;
    case ObserverEvent_JobSizeDisplayModeChanged:
      call(&IRenderPipeline::SetJobSizeDisplayMode, byte);
      RedrawFull();
      break;
    case ObserverEvent_JobSizeModeChanged:
    case ObserverEvent_JobSizeChanged: {
      call(&IRenderPipeline::UpdateJobSizeParameter);
      // Stays 0 without a pipeline. A changed job size costs a full render only when the pipeline
      // says it is displayed.
      char shown = 0;
      call(&IRenderPipeline::IsJobSizeDisplayed, &shown);
      if (shown) RedrawFull();
      break;
    }
    default: break;
  }
}

}  // namespace veyra::views
