// The image view's life: its pipeline's creation and set-up over the document's design, the
// first display of a design, busy state and closing.
#include "app/views/image_view.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/views/image_view_p.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/scope_exit.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::views {
namespace {

// The annotation stage joins while the design shows its annotations (they do from the start).
bool annotationsShown(IPattern* design) {
  char shown = 0;
  return design && SUCCEEDED(design->GetAnnotationStatus(&shown)) && shown;
}

// The texture stage joins a design whose current colorway keeps a toggle for screen 0 of
// package 0.
bool hasTextureToggle(IPattern* design) {
  ComPtr<IColorInfo> info;
  ComPtr<IColorwayHeader> header;
  unsigned short colorway = 0;
  if (!design || FAILED(design->GetColorInfo(info.ReleaseAndGetAddressOf())) || !info ||
      FAILED(info->GetCurrentColorway(&colorway)) ||
      FAILED(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf())) || !header)
    return false;
  ComPtr<IColorwayColor> colours;
  if (FAILED(header->QueryInterface(iid_of<IColorwayColor>(),
                                    reinterpret_cast<void**>(colours.ReleaseAndGetAddressOf()))) ||
      !colours)
    return false;
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  return SUCCEEDED(colours->GetToggleStatusForScreen(0, 0, &status, &found)) && found;
}

}  // namespace

double minimumZoomForMonitor(int monitorWidth, int monitorHeight, unsigned int fileWidth, unsigned int fileHeight) {
  double z = kMinZoom;
  // A monitor within its margins, or a design without size, leaves the smallest zoom.
  if (fileWidth > 0 && monitorWidth > 330) z = std::min(z, (monitorWidth - 330) / (32.0 * fileWidth));
  if (fileHeight > 0 && monitorHeight > 260) z = std::min(z, (monitorHeight - 260) / (32.0 * fileHeight));
  return z;
}

CImageView::CImageView(QWidget* parent) : BaseView(parent) {
  m_boNoRulerHints = 1;  // the view sends its ruler hints itself, when it scrolls
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (QTimer* t : {&resizeTimer_, &wheelTimer_}) t->setSingleShot(true);
  QObject::connect(&resizeTimer_, &QTimer::timeout, [this] { OnResizeTimer(); });
  QObject::connect(&wheelTimer_, &QTimer::timeout, [this] { OnWheelZoomTimer(); });
  QObject::connect(&autoSaveTimer_, &QTimer::timeout, [this] { OnAutoSaveTimer(); });
  QObject::connect(&autoScrollTimer_, &QTimer::timeout, [this] { OnAutoScrollTimer(); });
  QObject::connect(&flashTimer_, &QTimer::timeout, [this] { OnFlashTimer(); });
  if (const ComPtr<IGeneralSettings> s = detail::settings()) {
    s->GetJoiningType(&m_eJoiningStatus);
    s->GetJoiningColor(&m_ulJoiningColor);
  }
}

CImageView::~CImageView() {
  releaseSelection();
  announceDestroy();
  observeDesign(false);
  resizeTimer_.stop();
  wheelTimer_.stop();
  autoSaveTimer_.stop();
  autoScrollTimer_.stop();
  flashTimer_.stop();
  // The window goes with the view; each release is tried whatever the one before it did.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Releasing the preview window of a closing view failed."),
             [&] { ShowPreview(false); });
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Releasing the open-area display of a closing view failed."),
             [&] {
               if (m_pMeshlowDisplay) VEYRA_CHECK(m_pMeshlowDisplay->ReleaseAllComPointers(), m_pMeshlowDisplay.Get());
             });
  m_pMeshlowDisplay.Reset();
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Releasing the render pipeline of a closing view failed."),
             [&] { ReleaseRenderPipeline(); });
}

void CImageView::OnInitialUpdate() {
  observeDesign(true);
  const widgets::WaitCursor wait;
  CreateRenderPipeline();
}

void CImageView::CreateRenderPipeline() {
  ComPtr<IRenderPipeline> pipeline;
  const HRESULT hr = createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !pipeline) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create Renderpipeline !"));
    // Without a pipeline the view still knows its design (rulers, conversions, zoom).
    ReleaseRenderPipeline();
    SetupRenderPipeline();
    return;
  }
  IVeyraView* self = &identity();
  VEYRA_CHECK(self->SetRenderPipeline(pipeline.Get()), self);
}

void CImageView::ReleaseRenderPipeline() {
  if (!m_pRenderPipeline) return;
  m_boRenderReady = false;
  ComPtr<IRenderPipeline> pipeline = std::move(m_pRenderPipeline);
  m_pEndRenderer = nullptr;
  VEYRA_CHECK(pipeline->RemoveAllRendererFromPipeline(), pipeline.Get());
}

HRESULT CImageView::SetRenderPipeline(IRenderPipeline* p) {
  VEYRA_COM_TRY
  ReleaseRenderPipeline();
  if (!p) return S_OK;
  IPattern* design = pattern();
  if (!design) return S_FALSE;
  char valid = 0;
  VEYRA_CHECK(design->IsValid(&valid), design);
  m_boPatternValid = valid != 0;
  if (!m_boPatternValid) return S_FALSE;
  m_pRenderPipeline = p;
  SetupRenderPipeline();
  RunFirstDisplayChecks();

  // First display: zoom 1, or for a design only partly in memory the zoom at which the view
  // shows the lines the container caches.
  double zoom = 1.0;
  if (!m_boModelFullInMemory) {
    detail::tell(detail::Message::Info, detail::kPartlyInMemoryInfo);
    unsigned int lines = 0;
    ComPtr<IImageModelContainer> container;
    if (SUCCEEDED(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf())) && container)
      container->GetCachedNrOfLines(&lines);
    SetZoomModeEx(ZoomMode_Zoom, 1);
    const double shown = std::trunc(lines - 0.08 * lines);
    // Nothing cached (or no view yet) keeps zoom 1 rather than dividing by 0.
    if (shown >= 1.0 && GetViewWidth() > 0) zoom = GetViewWidth() / shown;
  }
  SetZoomFactor(zoom, Zooming_Origin, 0, 1);
  RestartAutoSaveTimer();
  applyJoining();
  ResumeQuickMask();
  // A view that has its size already shows the design now; otherwise its first size does.
  if (GetViewWidth() > 0 && GetViewHeight() > 0)
    UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_RenderAndDraw);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

void CImageView::applyJoining() {
  switch (m_eJoiningStatus) {
    case 0: VEYRA_CHECK(m_pRenderPipeline->SetJoining(0xFFFFFF00, 0), m_pRenderPipeline.Get()); break;
    case 1: VEYRA_CHECK(m_pRenderPipeline->SetJoining(0x000000, 1), m_pRenderPipeline.Get()); break;
    case 2: VEYRA_CHECK(m_pRenderPipeline->SetJoining(0xFFFFFF, 1), m_pRenderPipeline.Get()); break;
    case 3:
      VEYRA_CHECK(m_pRenderPipeline->SetJoining(static_cast<unsigned int>(m_ulJoiningColor), 1),
                  m_pRenderPipeline.Get());
      break;
    default: break;
  }
}

void CImageView::OnJoiningCycle() {
  VEYRA_HANDLER_TRY
  m_eJoiningStatus =
      m_eJoiningStatus == JoiningStatus_Color ? JoiningStatus_None : _EJoiningStatus((int(m_eJoiningStatus) + 1) % 3);
  if (const ComPtr<IGeneralSettings> s = detail::settings()) VEYRA_CHECK(s->SetJoiningType(m_eJoiningStatus), s.Get());
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_ToggleJoining);
  // The window image shows what the pipeline draws: the cache again, with the new joining.
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_Draw);
  VEYRA_HANDLER_CATCH
}

void CImageView::OnFlashTimer() {
  VEYRA_HANDLER_TRY
  m_boFlashPhase = !m_boFlashPhase;
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), m_boFlashPhase ? Update_DrawFlash : Update_Draw);
  VEYRA_HANDLER_CATCH
}

void CImageView::SetupRenderPipeline() {
  IPattern* design = pattern();
  ComPtr<IRawData> raw;
  if (design) {
    char full = 1;
    if (SUCCEEDED(design->IsModelFullInMemory(&full))) m_boModelFullInMemory = full != 0;
    // A design without raw data (a document still being made) has no geometry to show yet.
    if (FAILED(design->GetRawData(raw.ReleaseAndGetAddressOf()))) raw = nullptr;
  }
  if (design && raw) {
    unsigned int w = 0, h = 0;
    int drop = 0;
    _EDropKind kind = DropKind_None;
    double rx = 10.0, ry = 10.0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
    VEYRA_CHECK(raw->GetResX(&rx), raw.Get());
    VEYRA_CHECK(raw->GetResY(&ry), raw.Get());
    int mx = 0, my = 0, mw = 0, mh = 0;
    if (const ComPtr<IGeneralSettings> s = detail::settings()) s->GetMonitorPosition(&mx, &my, &mw, &mh);
    state_.geometry.minZoom = minimumZoomForMonitor(mw, mh, w, h);
    setDesignGeometry(w, h, static_cast<unsigned int>(std::max(drop, 0)), kind, rx, ry);
    int entire = 0, screens = 0, pictures = 0, masks = 0;
    if (SUCCEEDED(design->GetLengthsOfStructForOverlay(&entire, &screens, &pictures, &masks)))
      m_inOverlayLength = entire;
  }
  if (m_pRenderPipeline) {
    IRenderPipeline* p = m_pRenderPipeline.Get();
    int index = 0;
    // A stage that is not installed is logged and left out; the others stay contiguous.
    auto add = [&](_ERenderType type) {
      const HRESULT hr = p->AddRendererToPipeline(type, index);
      if (SUCCEEDED(hr))
        ++index;
      else
        VEYRA_LOG(LogLevel::Warning,
                  QStringLiteral("Warning: Render stage %1 left out (0x%2).").arg(int(type)).arg(unsigned(hr), 8, 16));
    };
    add(RenderType_Start);
    ComPtr<IVectorObjList> vectors;
    unsigned int objects = 0;
    if (design && SUCCEEDED(design->GetVectorObjList(vectors.ReleaseAndGetAddressOf())) && vectors)
      vectors->GetNrOfObjects(&objects);
    if (objects > 0) add(RenderType_EditVector);
    add(RenderType_Blend);
    if (hasTextureToggle(design)) add(RenderType_Texture);
    m_boAnnotationsVisible = annotationsShown(design);
    if (m_boAnnotationsVisible) add(RenderType_Annotation);
    add(RenderType_GDI);
    VEYRA_CHECK(p->SetPattern(design, -1, 0, nullptr), p);
    applyVectorMultiply();
    VEYRA_CHECK(p->SetViewWnd(static_cast<IViewWnd*>(&identity())), p);
    m_pEndRenderer = nullptr;
    VEYRA_CHECK(p->GetEndRenderer(m_pEndRenderer.ReleaseAndGetAddressOf()), p);
    m_boRenderReady = true;
  }
  // The selection needs the polygon handler; without one the view opens all the same.
  if (!m_pPolygonHandler) {
    ComPtr<IPolygonHandler> handler;
    if (FAILED(GetPolygonHandler(handler.ReleaseAndGetAddressOf()))) {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The view opens without a polygon handler (error %1).")
                                       .arg(detail::errorNumberOf(static_cast<IVeyraView*>(&identity()))));
      return;
    }
    // The view's own sink receives the selection until a command asks for it.
    VEYRA_CHECK(SetModeForSelect(m_eSelectMode, m_in64SelectModify), static_cast<IVeyraView*>(&identity()));
    VEYRA_CHECK(SetSinkForSelect(nullptr, m_in64SelectModify, 0), static_cast<IVeyraView*>(&identity()));
  }
}

HRESULT CImageView::AddRendererToPipeline(_ERenderType type, int index) {
  if (!m_pRenderPipeline) return E_FAIL;
  const HRESULT hr = m_pRenderPipeline->AddRendererToPipeline(type, index);
  if (SUCCEEDED(hr) && type == RenderType_EditVector) {
    try {
      applyVectorMultiply();
    } catch (...) {
      return recordCaughtException(errors(), VEYRA_SOURCE_FILE, __LINE__);
    }
  }
  return hr;
}

// The repeat view shows the design in every copy, its vector objects too; the zoom view
// shows them multiplied as the design asks (the colour information's button).
void CImageView::applyVectorMultiply() {
  IRenderPipeline* pipe = m_pRenderPipeline.Get();
  IPattern* design = pattern();
  if (!pipe || !design) return;
  char multiply = 0;
  if (FAILED(design->GetMultiplyVectorObjs(&multiply))) multiply = 0;
  const HRESULT hr = pipe->SetVectorMultiplyDisplayMode(multiply || GetZoomMode() == ZoomMode_Repeat ? 1 : 0);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, pipe);
}

HRESULT CImageView::RemoveRendererFromPipeline(int index) {
  if (!m_pRenderPipeline) return E_FAIL;
  return m_pRenderPipeline->RemoveRendererFromPipeline(index);
}

HRESULT CImageView::GetIndexOfRenderer(_ERenderType type, int begin, int* index) {
  if (!m_pRenderPipeline) return E_FAIL;
  return m_pRenderPipeline->GetIndexOfRenderer(type, begin, index);
}

void CImageView::setBusy(bool busy) {
  m_boBusy = busy;
  m_boInputLocked = busy;
  // A size that came during the lock applies now, unless a newer one still settles.
  if (!busy && std::exchange(m_boResizeDeferred, false) && !m_boResizePending)
    ApplyViewSize(m_inClientWidth, m_inClientHeight);
}

// The view may close unless a command works on its design. Whether unsaved changes are kept
// is the document's question when its window closes, and the document closes the design.
bool CImageView::CloseView() {
  if (m_boBusy) {
    detail::tell(detail::Message::Info, 12);
    return false;
  }
  return BaseView::CloseView();
}

}  // namespace veyra::views
