// What the image view does when its design, the design's colour information or the services
// around it report a change: one reaction per event number, everything else ignored. Events
// of other threads arrive queued, in their order (see the view's identity).
#include <QMetaObject>
#include <cstring>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_cursors.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/observer_id.h"

namespace veyra::views {
namespace {

constexpr unsigned int kStartReorgMessage = 1185;
constexpr unsigned int kEndReorgMessage = 1186;
constexpr unsigned int kEntireModelMessage = 1192;
constexpr int kLowMemoryWarning = 1;

char charOf(const unsigned char* data, int size) { return data && size >= 1 ? char(data[0]) : 0; }

}  // namespace

HRESULT CImageView::OnObserverEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  VEYRA_COM_TRY
  reactToEvent(source, event, data, size);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

bool CImageView::fromPattern(unsigned long source) {
  return pattern() && source != 0 && source == observerIdOf(pattern());
}

bool CImageView::fromColorInfo(unsigned long source) {
  IPattern* design = pattern();
  if (!design || source == 0) return false;
  ComPtr<IColorInfo> info;
  if (FAILED(design->GetColorInfo(info.ReleaseAndGetAddressOf())) || !info) return false;
  return source == observerIdOf(info.Get());
}

// Full redraws asked for before the event loop runs again happen once: a burst of changes
// costs one render.
void CImageView::requestFullRedraw() {
  if (fullRedraws_++ > 0) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fullRedraws_ = 0;
        try {
          UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_RenderAndDraw);
        } catch (...) {
          showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
        }
      },
      Qt::QueuedConnection);
}

void CImageView::reactToEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  IRenderPipeline* pipe = m_pRenderPipeline.Get();
  IPattern* design = pattern();
  switch (event) {
    case ObserverEvent_Destroy:
      if (m_ulPreviewPatternObserverId != 0 && source == m_ulPreviewPatternObserverId)
        VEYRA_CHECK(identity().InformPreview(PreviewInform_ReleasePattern, 0, PreviewMode_None, 0),
                    static_cast<IVeyraView*>(&identity()));
      if (fromPattern(source)) EndActiveVectorTool();
      break;
    case ObserverEvent_RemoveMask:
      if (fromColorInfo(source) && data && size >= 2) {
        unsigned short removed = 0;
        std::memcpy(&removed, data, sizeof removed);
        short quickMask = -1;
        if (quickMaskNumber(&quickMask) && quickMask == short(removed)) m_boUseQuickMask = 0;
      }
      break;
    case ObserverEvent_AddPackage:
    case ObserverEvent_RemovePackage:
    case ObserverEvent_AddPackageForBkgStructure:
    case ObserverEvent_RemovePackageForBkgStructure:
    case ObserverEvent_CMYKProfileChanged:
      if (pipe) VEYRA_CHECK(pipe->UpdateForEvent(event), pipe);
      break;
    case ObserverEvent_MarkColorChanged:
      if (pipe) VEYRA_CHECK(pipe->UpdateMarkColor(), pipe);
      break;
    case ObserverEvent_CursorTypeChanged:
    case ObserverEvent_CursorColorChanged:
    case ObserverEvent_LineStyleChanged:
      SetViewCursor(Cursor_Tool);
      if (m_boRenderReady) invalidateWindow();
      RedrawMagnifier();
      break;
    case ObserverEvent_PatternLockChanged: onLockChanged(charOf(data, size) != 0); break;
    case ObserverEvent_UndoRedoListChanged:
      if (fromPattern(source)) onUndoListChanged();
      OnVectorObjectsChanged();  // a vector change is a command of the list too
      break;
    case ObserverEvent_ThreadTerminated:
      if (data && size >= int(sizeof(_ThreadTerminatedRecord)))
        OnCommandEnded(*reinterpret_cast<_ThreadTerminatedRecord*>(data));
      break;
    case ObserverEvent_UpdatePreviewSlider:
    case ObserverEvent_ResizePreview:
    case ObserverEvent_HidePreview:
    case ObserverEvent_PreviewPartSelected:
    case ObserverEvent_StartPreviewPartSelect:
    case ObserverEvent_StartPreviewPartSet:
    case ObserverEvent_UpdatePreview:
    case ObserverEvent_PreviewDisplayModeChanged:
    case ObserverEvent_PreviewPartAborted:
    case ObserverEvent_PreviewZoomChanged: OnPreviewEvent(source, event, data, size); break;
    case ObserverEvent_ColorInfoLoaded:
      if (fromPattern(source)) onQuickMaskEvent(nullptr);
      break;
    case ObserverEvent_BlendOpacityChanged:
      if (pipe) VEYRA_CHECK(pipe->UpdateBlendOpacity(), pipe);
      break;
    case ObserverEvent_BrevannicChanged:
      if (m_boFlashTimer && pipe) {
        VEYRA_CHECK(pipe->SetFlashDisplayMode(1), pipe);
        requestFullRedraw();
      }
      break;
    case ObserverEvent_ToggleMask:
      // The record: a 16-bit mask number, then the 32-bit status at byte 4.
      if (fromPattern(source) && data && size >= 8) onQuickMaskEvent(data);
      break;
    case ObserverEvent_PatternChanged: OnDesignIdentityChanged(); break;
    case ObserverEvent_DocChanged:
      if (!m_boZoomSetForSimulation) requestFullRedraw();
      m_boZoomSetForSimulation = false;
      break;
    case ObserverEvent_OverlayStructChanged:
    case ObserverEvent_ToggleStatusForBkgStruct: onOverlayChanged(); break;
    case ObserverEvent_DropChanged:
    case ObserverEvent_RawDataChanged: RefreshDesignGeometry(); break;
    case ObserverEvent_EyeDropperChanged:
      if (data && size >= 4) {
        int mode = 0;
        std::memcpy(&mode, data, sizeof mode);
        OnEyeDropperChanged(mode);
      }
      break;
    case ObserverEvent_EntireModel:
      m_boEntireModel = charOf(data, size) != 0;
      if (frame()) frame()->ViewMessage(kEntireModelMessage, m_boEntireModel ? 1 : 0);
      break;
    case ObserverEvent_DisplayModeChanged:
    case ObserverEvent_QuickMaskDisplayModeChanged:
    case ObserverEvent_RenderingColorSpaceChanged: onDisplayModeChanged(event); break;
    case ObserverEvent_SetPatternToRenderPipeline:
      if (m_boPatternValid && pipe) VEYRA_CHECK(pipe->SetPattern(design, -1, 0, nullptr), pipe);
      break;
    case ObserverEvent_AnnotationStatusChanged:
      for (IRenderPipeline* p : {pipe, m_pPreviewPipeline.Get()})
        if (p) VEYRA_CHECK(p->UpdateRenderPipelineForAnnotations(charOf(data, size)), p);
      break;
    case ObserverEvent_PreChangePatternOfDocAndView:
      if (const ComPtr<IAdminCmdMgr> commands = commandManager())
        VEYRA_CHECK(commands->EndActivePlugIn(design), commands.Get());
      if (design) VEYRA_CHECK(design->SetColorInfoMode(ColorInfoMode_Plugin), design);
      EndActiveVectorTool();
      break;
    case ObserverEvent_OpenColorwayView:
      if (data && size >= 2) {
        unsigned short colorway = 0;
        std::memcpy(&colorway, data, sizeof colorway);
        // Opened after this event, as a posted message would.
        QMetaObject::invokeMethod(
            this, [this, colorway] { OpenColorwayView(colorway); }, Qt::QueuedConnection);
      }
      break;
    case ObserverEvent_StartReorgMemory:
      if (frame()) frame()->ViewMessage(kStartReorgMessage, m_boBusy ? 1 : 0);
      break;
    case ObserverEvent_EndReorgMemory:
      if (frame()) {
        frame()->ViewMessage(kEndReorgMessage, m_boBusy ? 1 : 0);
        frame()->ViewMessage(kEntireModelMessage, m_boEntireModel ? 1 : 0);
      }
      break;
    case ObserverEvent_PatternValidityChanged:
      m_boPatternValid = charOf(data, size) != 0;
      if (m_boPatternValid) OnDesignValidAgain();
      break;
    case ObserverEvent_SimulationParameterChanged: onSimulationParameterChanged(); break;
    case ObserverEvent_UpdateForBrevannic: {
      _EDisplayMode mode{};
      if (design) VEYRA_CHECK(design->GetDisplayMode(&mode), design);
      if (pipe) VEYRA_CHECK(pipe->UpdateDisplayMode(), pipe);
      if (mode == DisplayMode_Dotsize) UpdateView();
      break;
    }
    case ObserverEvent_FlashDisplayModeChanged: onFlashChanged(charOf(data, size) != 0); break;
    case ObserverEvent_VectorMultiplyDisplayModeChanged:
      if (pipe) VEYRA_CHECK(pipe->SetVectorMultiplyDisplayMode(charOf(data, size)), pipe);
      requestFullRedraw();
      break;
    case ObserverEvent_JobSizeDisplayModeChanged:
      if (pipe) VEYRA_CHECK(pipe->SetJobSizeDisplayMode(charOf(data, size)), pipe);
      requestFullRedraw();
      break;
    case ObserverEvent_JobSizeModeChanged:
    case ObserverEvent_JobSizeChanged: {
      if (!pipe) break;
      VEYRA_CHECK(pipe->UpdateJobSizeParameter(), pipe);
      char shown = 0;
      VEYRA_CHECK(pipe->IsJobSizeDisplayed(&shown), pipe);
      if (shown) requestFullRedraw();
      break;
    }
    case ObserverEvent_LowPhysicalMemory:
      if (fromPattern(source)) detail::tell(detail::Message::Warning, kLowMemoryWarning);
      break;
    case ObserverEvent_VectorObjIdxChanged:
    case ObserverEvent_EditUndo: OnVectorObjectsChanged(); break;
    default: break;
  }
}

}  // namespace veyra::views
