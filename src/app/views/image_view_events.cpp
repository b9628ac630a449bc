// What the image view does when its design, the design's colour information or the services
// around it report a change: one reaction per event number, everything else ignored. Events
// of other threads arrive queued, in their order (see the view's identity).
#include <QMetaObject>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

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

// Missing or empty data reads as 0, so an on/off event that carries nothing counts as off.
char charOf(const unsigned char* data, int size) { return data && size >= 1 ? char(data[0]) : 0; }

}  // namespace

HRESULT CImageView::OnObserverEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  VEYRA_COM_TRY
  reactToEvent(source, event, data, size);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// A source of 0 never matches, so an event without a sender's number is not taken for one of the
// design's own.
bool CImageView::fromPattern(unsigned long source) {
  return pattern() && source != 0 && source == observerIdOf(pattern());
}

// The colour information is fetched anew for each test. A failure to get it means "not from there"
// and is not reported as an error.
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
  // The counter is compared before it is raised: of three requests in a row the first sees 0 and
  // queues the render, the next two see 1 and 2 and return.
  if (fullRedraws_++ > 0) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Reset before rendering, so that a change reported during the render queues another one.
        // Reset afterwards, such a request would be lost, and a render that throws would leave the
        // counter above 0 and block all later redraws.
        fullRedraws_ = 0;
        // The call comes from Qt's event loop, which exceptions must not pass through, so the
        // error is shown here.
        try {
          UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_RenderAndDraw);
        } catch (...) {
          showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
        }
      },
      Qt::QueuedConnection);
}

void CImageView::reactToEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // The raw arguments are bundled so that all reactions share one signature. The data pointer is
  // passed on uncopied: a reaction that works later has to copy what it needs.
  if (const Reaction react = reactionTo(event)) react(*this, {source, event, data, size});
}

// The reactions by event number; events without one are ignored.
CImageView::Reaction CImageView::reactionTo(_EObserverEvent event) {
  using V = CImageView;
  using E = ObservedEvent;
  // One row can name several events that share a reaction; the reaction tells them apart by the
  // event field where it matters.
  struct Row {
    std::initializer_list<_EObserverEvent> events;
    Reaction react;
  };
  // Built once, on the first call, and shared by all views. That is why the reactions capture
  // nothing and get their view as a parameter.
  static const std::unordered_map<int, Reaction> table = [] {
    const Row rows[] = {
        {{ObserverEvent_Destroy},
         [](V& v, const E& e) {
           // The preview's design is known by its own stored number, separate from the view's
           // design; 0 means that none is noted.
           if (v.m_ulPreviewPatternObserverId != 0 && e.source == v.m_ulPreviewPatternObserverId)
             VEYRA_CHECK(v.identity().InformPreview(PreviewInform_ReleasePattern, 0, PreviewMode_None, 0),
                         static_cast<IVeyraView*>(&v.identity()));
           if (v.fromPattern(e.source)) v.EndActiveVectorTool();
         }},
        {{ObserverEvent_RemoveMask},
         [](V& v, const E& e) {
           // The event counts if it comes from the current design's colour information. The size
           // is tested before the 16-bit mask number is copied out.
           if (!v.fromColorInfo(e.source) || !e.data || e.size < 2) return;
           unsigned short removed = 0;
           std::memcpy(&removed, e.data, sizeof removed);
           short quickMask = -1;
           // The flag is cleared when the removed mask is the quick mask; the removal of another
           // mask leaves it alone.
           if (v.quickMaskNumber(&quickMask) && quickMask == short(removed)) v.m_boUseQuickMask = 0;
         }},
        {{ObserverEvent_AddPackage, ObserverEvent_RemovePackage, ObserverEvent_AddPackageForBkgStructure,
          ObserverEvent_RemovePackageForBkgStructure, ObserverEvent_CMYKProfileChanged},
         [](V& v, const E& e) {
           if (IRenderPipeline* pipe = v.m_pRenderPipeline.Get()) VEYRA_CHECK(pipe->UpdateForEvent(e.event), pipe);
         }},
        {{ObserverEvent_MarkColorChanged},
         [](V& v, const E&) {
           if (IRenderPipeline* pipe = v.m_pRenderPipeline.Get()) VEYRA_CHECK(pipe->UpdateMarkColor(), pipe);
         }},
        {{ObserverEvent_CursorTypeChanged, ObserverEvent_CursorColorChanged, ObserverEvent_LineStyleChanged},
         [](V& v, const E&) {
           // While a command runs, SetViewCursor notes the kind but keeps the wait cursor on
           // screen.
           v.SetViewCursor(Cursor_Tool);
           if (v.m_boRenderReady) v.invalidateWindow();
           v.RedrawMagnifier();
         }},
        {{ObserverEvent_PatternLockChanged}, [](V& v, const E& e) { v.onLockChanged(charOf(e.data, e.size) != 0); }},
        {{ObserverEvent_UndoRedoListChanged},
         [](V& v, const E& e) {
           if (v.fromPattern(e.source)) v.onUndoListChanged();
           // Runs for any source, unlike the line above, which wants the view's own design.
           v.OnVectorObjectsChanged();  // a vector change is a command of the list too
         }},
        {{ObserverEvent_ThreadTerminated},
         [](V& v, const E& e) {
           // The size is checked before the cast because OnCommandEnded reads the whole record. It
           // also gets the record by reference, and taking over a result sets chZero in these very
           // bytes, so the data has to be writable.
           if (e.data && e.size >= int(sizeof(_ThreadTerminatedRecord)))
             v.OnCommandEnded(*reinterpret_cast<_ThreadTerminatedRecord*>(e.data));
         }},
        {{ObserverEvent_UpdatePreviewSlider, ObserverEvent_ResizePreview, ObserverEvent_HidePreview,
          ObserverEvent_PreviewPartSelected, ObserverEvent_StartPreviewPartSelect, ObserverEvent_StartPreviewPartSet,
          ObserverEvent_UpdatePreview, ObserverEvent_PreviewDisplayModeChanged, ObserverEvent_PreviewPartAborted,
          ObserverEvent_PreviewZoomChanged},
         [](V& v, const E& e) { v.OnPreviewEvent(e.source, e.event, e.data, e.size); }},
        {{ObserverEvent_ColorInfoLoaded},
         [](V& v, const E& e) {
           // Null makes the reaction ask the design for the quick mask's status. announceReopened
           // sends this event after a file has been opened again, so the flag then follows the
           // reopened design.
           if (v.fromPattern(e.source)) v.onQuickMaskEvent(nullptr);
         }},
        {{ObserverEvent_BlendOpacityChanged},
         [](V& v, const E&) {
           if (IRenderPipeline* pipe = v.m_pRenderPipeline.Get()) VEYRA_CHECK(pipe->UpdateBlendOpacity(), pipe);
         }},
        {{ObserverEvent_BrevannicChanged},
         [](V& v, const E&) {
           IRenderPipeline* pipe = v.m_pRenderPipeline.Get();
           // Nothing to do unless the display is flashing; then the flash mode is set once more on
           // the pipeline before the redraw.
           if (!v.m_boFlashTimer || !pipe) return;
           VEYRA_CHECK(pipe->SetFlashDisplayMode(1), pipe);
           v.requestFullRedraw();
         }},
        // The record: a 16-bit mask number, then the 32-bit status at byte 4.
        {{ObserverEvent_ToggleMask},
         [](V& v, const E& e) {
           // Eight bytes are the least that holds the 32-bit status, which starts at byte 4.
           if (v.fromPattern(e.source) && e.data && e.size >= 8) v.onQuickMaskEvent(e.data);
         }},
        {{ObserverEvent_PatternChanged}, [](V& v, const E&) { v.OnDesignIdentityChanged(); }},
        {{ObserverEvent_DocChanged},
         [](V& v, const E&) {
           // A zoom set for the simulation holds back one redraw. The mark is cleared in either
           // case, so the next DocChanged draws again.
           if (!v.m_boZoomSetForSimulation) v.requestFullRedraw();
           v.m_boZoomSetForSimulation = false;
         }},
        {{ObserverEvent_OverlayStructChanged, ObserverEvent_ToggleStatusForBkgStruct},
         [](V& v, const E&) { v.onOverlayChanged(); }},
        {{ObserverEvent_DropChanged, ObserverEvent_RawDataChanged}, [](V& v, const E&) { v.RefreshDesignGeometry(); }},
        {{ObserverEvent_EyeDropperChanged},
         [](V& v, const E& e) {
           if (!e.data || e.size < 4) return;
           int mode = 0;
           std::memcpy(&mode, e.data, sizeof mode);
           v.OnEyeDropperChanged(mode);
         }},
        {{ObserverEvent_EntireModel},
         [](V& v, const E& e) {
           // Kept in the view as well as sent, because the end of a memory reorganisation sends
           // the value to the frame again.
           v.m_boEntireModel = charOf(e.data, e.size) != 0;
           if (v.frame()) v.frame()->ViewMessage(kEntireModelMessage, v.m_boEntireModel ? 1 : 0);
         }},
        {{ObserverEvent_DisplayModeChanged, ObserverEvent_QuickMaskDisplayModeChanged,
          ObserverEvent_RenderingColorSpaceChanged},
         [](V& v, const E& e) { v.onDisplayModeChanged(e.event); }},
        {{ObserverEvent_SetPatternToRenderPipeline},
         [](V& v, const E&) {
           IRenderPipeline* pipe = v.m_pRenderPipeline.Get();
           // A design without valid data is not handed to the pipeline.
           if (v.m_boPatternValid && pipe) VEYRA_CHECK(pipe->SetPattern(v.pattern(), -1, 0, nullptr), pipe);
           if (v.m_boPatternValid) v.applyVectorMultiply();
         }},
        {{ObserverEvent_AnnotationStatusChanged},
         [](V& v, const E& e) {
           // The main and the preview pipeline are told alike; either may be null.
           for (IRenderPipeline* p : {v.m_pRenderPipeline.Get(), v.m_pPreviewPipeline.Get()})
             if (p) VEYRA_CHECK(p->UpdateRenderPipelineForAnnotations(charOf(e.data, e.size)), p);
         }},
        {{ObserverEvent_PreChangePatternOfDocAndView},
         [](V& v, const E&) {
           // Sent by ReplaceDesignFile and ReopenAfterSaveAs before they close the design's file,
           // so the active plug-in and vector tool are ended while the design is still open.
           IPattern* design = v.pattern();
           if (const ComPtr<IAdminCmdMgr> commands = v.commandManager())
             VEYRA_CHECK(commands->EndActivePlugIn(design), commands.Get());
           if (design) VEYRA_CHECK(design->SetColorInfoMode(ColorInfoMode_Plugin), design);
           v.EndActiveVectorTool();
         }},
        {{ObserverEvent_OpenColorwayView},
         [](V& v, const E& e) {
           if (!e.data || e.size < 2) return;
           unsigned short colorway = 0;
           std::memcpy(&colorway, e.data, sizeof colorway);
           // Opened after this event, as a posted message would.
           V* view = &v;
           // The number is captured by value because the event's data may be gone when the call
           // runs. With the view as context object, Qt drops the call if the view is deleted
           // first.
           QMetaObject::invokeMethod(
               view, [view, colorway] { view->OpenColorwayView(colorway); }, Qt::QueuedConnection);
         }},
        {{ObserverEvent_StartReorgMemory},
         [](V& v, const E&) {
           if (v.frame()) v.frame()->ViewMessage(kStartReorgMessage, v.m_boBusy ? 1 : 0);
         }},
        {{ObserverEvent_EndReorgMemory},
         [](V& v, const E&) {
           if (!v.frame()) return;
           v.frame()->ViewMessage(kEndReorgMessage, v.m_boBusy ? 1 : 0);
           // The frame gets the stored state again after the end message, in that order.
           v.frame()->ViewMessage(kEntireModelMessage, v.m_boEntireModel ? 1 : 0);
         }},
        {{ObserverEvent_PatternValidityChanged},
         [](V& v, const E& e) {
           // The flag is set before OnDesignValidAgain runs, since other reactions, such as those
           // to overlay and display mode changes, return early while it is false.
           v.m_boPatternValid = charOf(e.data, e.size) != 0;
           if (v.m_boPatternValid) v.OnDesignValidAgain();
         }},
        {{ObserverEvent_SimulationParameterChanged}, [](V& v, const E&) { v.onSimulationParameterChanged(); }},
        {{ObserverEvent_UpdateForBrevannic},
         [](V& v, const E&) {
           IPattern* design = v.pattern();
           IRenderPipeline* pipe = v.m_pRenderPipeline.Get();
           _EDisplayMode mode{};
           if (design) VEYRA_CHECK(design->GetDisplayMode(&mode), design);
           if (pipe) VEYRA_CHECK(pipe->UpdateDisplayMode(), pipe);
           // The pipeline is updated in every mode, but the view is refreshed in the dot size mode
           // alone.
           if (mode == DisplayMode_Dotsize) v.UpdateView();
         }},
        {{ObserverEvent_FlashDisplayModeChanged},
         [](V& v, const E& e) { v.onFlashChanged(charOf(e.data, e.size) != 0); }},
        {{ObserverEvent_VectorMultiplyDisplayModeChanged},
         [](V& v, const E&) {
           v.applyVectorMultiply();
           v.requestFullRedraw();
         }},
        {{ObserverEvent_JobSizeDisplayModeChanged},
         [](V& v, const E& e) {
           if (IRenderPipeline* pipe = v.m_pRenderPipeline.Get())
             VEYRA_CHECK(pipe->SetJobSizeDisplayMode(charOf(e.data, e.size)), pipe);
           v.requestFullRedraw();
         }},
        {{ObserverEvent_JobSizeModeChanged, ObserverEvent_JobSizeChanged},
         [](V& v, const E&) {
           IRenderPipeline* pipe = v.m_pRenderPipeline.Get();
           if (!pipe) return;
           // The parameters are passed on even while the job size is hidden, so they are current
           // when it is shown; the redraw is spared until then.
           VEYRA_CHECK(pipe->UpdateJobSizeParameter(), pipe);
           char shown = 0;
           VEYRA_CHECK(pipe->IsJobSizeDisplayed(&shown), pipe);
           if (shown) v.requestFullRedraw();
         }},
        {{ObserverEvent_LowPhysicalMemory},
         [](V& v, const E& e) {
           if (v.fromPattern(e.source)) detail::tell(detail::Message::Warning, kLowMemoryWarning);
         }},
        {{ObserverEvent_VectorObjIdxChanged, ObserverEvent_EditUndo},
         [](V& v, const E&) { v.OnVectorObjectsChanged(); }},
    };
    std::unordered_map<int, Reaction> byEvent;
    // emplace keeps the first entry of a key, so an event listed in two rows would get the earlier
    // reaction and the later one would be dropped silently. Each event belongs in one row.
    for (const Row& row : rows)
      for (const _EObserverEvent e : row.events) byEvent.emplace(int(e), row.react);
    return byEvent;
  }();
  const auto it = table.find(int(event));
  return it == table.end() ? nullptr : it->second;
}

}  // namespace veyra::views
