// The plug-in preview window of the image view: created beside the command's dialog when the
// plug-in starts its preview, given a render pipeline of its own over the command's result,
// and drawn as the source and a result split at the window's slider. The plug-in drives it
// through InformPreview; the window's own events arrive in image_view_preview_events.cpp.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/views/image_view.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/observer_id.h"
#include "framework/scope_exit.h"
#include "funclib/pixel_maths/position.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::views {
namespace {

constexpr int kPreviewSize = 300;  // the window's first width and height

// PreviewMode_None counts here, yet UpdatePreviewBlock has no scale for it and returns early. This
// answer decides whether OnPreviewPipelineSet applies the joining.
bool showsRepeat(_EPreviewMode mode) {
  return mode == PreviewMode_None || mode == PreviewMode_Repeat || mode == PreviewMode_RepeatAndNoAdaptAddPatterns;
}
bool selectsPart(_EPreviewMode mode) {
  return mode == PreviewMode_Zoom1 || mode == PreviewMode_AnyZoom || mode == PreviewMode_Zoom1MoreDest ||
         mode == PreviewMode_AnyZoomMoreDest || mode == PreviewMode_AnyZoomAndNoAdaptAddPatterns;
}
bool anyZoom(_EPreviewMode mode) {
  return mode == PreviewMode_AnyZoom || mode == PreviewMode_AnyZoomMoreDest ||
         mode == PreviewMode_AnyZoomAndNoAdaptAddPatterns;
}
bool zoom1(_EPreviewMode mode) { return mode == PreviewMode_Zoom1 || mode == PreviewMode_Zoom1MoreDest; }
bool fitted(_EPreviewMode mode) {
  return mode == PreviewMode_Repeat || mode == PreviewMode_RepeatAndNoAdaptAddPatterns;
}

// A design that hands out no vector list, or fails to, counts as 0 objects, so it simply gets no
// vector stage. Only a failing count of an existing list is raised.
unsigned int vectorObjectsOf(IPattern* design) {
  ComPtr<IVectorObjList> vectors;
  unsigned int objects = 0;
  if (SUCCEEDED(design->GetVectorObjList(vectors.ReleaseAndGetAddressOf())) && vectors)
    VEYRA_CHECK(vectors->GetNrOfObjects(&objects), vectors.Get());
  return objects;
}

}  // namespace

// A design with vector objects needs the vector stage, in front of the blend stage.
void CImageView::insertPreviewVectorStage(IPattern* dest) {
  IRenderPipeline* pipe = m_pPreviewPipeline.Get();
  int vector = -1, blend = -1;
  VEYRA_CHECK(pipe->GetIndexOfRenderer(RenderType_EditVector, 0, &vector), pipe);
  // A stage already present ends the call, so it can be repeated for each new result. Otherwise
  // the vector stage takes the blend stage's index: Start 0, Blend 1 becomes Start 0, EditVector
  // 1, Blend 2.
  if (vector != -1 || vectorObjectsOf(dest) == 0) return;
  VEYRA_CHECK(pipe->GetIndexOfRenderer(RenderType_Blend, 0, &blend), pipe);
  if (blend >= 0) VEYRA_CHECK(pipe->AddRendererToPipeline(RenderType_EditVector, blend), pipe);
}

// Null when there is no command manager or it hands over no result; callers test for that before
// they use it.
ComPtr<IPattern> CImageView::previewDestination() {
  ComPtr<IPattern> dest;
  if (const ComPtr<IAdminCmdMgr> commands = commandManager())
    VEYRA_CHECK(commands->GetResultPattern(&identity(), m_inPreviewPluginIndex, dest.ReleaseAndGetAddressOf()),
                commands.Get());
  return dest;
}

void CImageView::readPreviewGeometry(IPattern* dest) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(dest->GetRawData(raw.ReleaseAndGetAddressOf()), dest);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(raw->GetWidthPixel(&m_uiPreviewFileWidth), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&m_uiPreviewFileHeight), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &m_inPreviewFileDrop), raw.Get());
  VEYRA_CHECK(raw->GetResX(&m_dbPreviewResX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&m_dbPreviewResY), raw.Get());
}

void CImageView::ShowPreview(bool show) {
  // m_boPreviewPipelineCreated holds the shown state, so a repeated show or hide does nothing. It
  // is set even when creating the pipeline failed, which lets a later hide still release the
  // window.
  if (show == m_boPreviewPipelineCreated) return;
  if (!show) return hidePreview();
  if (!m_pPreview) {
    const HRESULT hr = createInstance<IPreview>(CLSID_Preview, m_pPreview.ReleaseAndGetAddressOf());
    if (FAILED(hr) || !m_pPreview) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  // Settled before the pipeline is created, because OnPreviewPipelineSet reads it to decide about
  // the joining.
  m_boPreviewShowsRepeat = showsRepeat(m_ePreviewMode) && !m_boSrcAndDestPreview;
  if (selectsPart(m_ePreviewMode)) {
    // Without a polygon handler the preview shows all the same; no part can be chosen in it.
    ComPtr<IPolygonHandler> handler;
    if (SUCCEEDED(GetPolygonHandler(handler.ReleaseAndGetAddressOf())))
      VEYRA_CHECK(m_pPreview->SetPolygonHandler(handler.Get()), m_pPreview.Get());
    else
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The preview cannot select a part: no polygon handler."));
  }
  QRect client, dialog;
  QWidget* owner = nullptr;
  if (const ComPtr<IAdminCmdMgr> commands = commandManager()) {
    dialog = commands->GetPlugInPosition(&identity(), &client);
    owner = commands->GetPlugInHwnd(&identity());
  }
  // A plug-in that does not tell its dialog's place: the dialog's window as it stands.
  if (dialog.isNull() && owner) {
    const QRect frame = owner->window()->frameGeometry(), inner = owner->window()->geometry();
    dialog = frame;
    // The client area is expressed relative to the frame's top left corner: a frame at 100, 100
    // with its inner area at 108, 131 gives 8, 31.
    client = QRect(inner.topLeft() - frame.topLeft(), inner.size());
  }
  m_dbPreviewZoom = 1.0;
  const ViewGeometry& g = state_.geometry;
  // The position is measured from the dialog's client origin and lands on the frame's top right
  // corner. A frame 400 wide with its client area at 8, 31 gives x = 392 and y = -31.
  VEYRA_CHECK(m_pPreview->Init(dialog.width() - client.left(), -client.top(), kPreviewSize, kPreviewSize, g.resX,
                               g.resY, m_boSrcAndDestPreview ? 1 : 0, m_ePreviewMode, m_bstrPreviewDisplayModes,
                               m_inPreviewDefaultDisplayMode, owner),
              m_pPreview.Get());
  identity().AddObserverTo(m_pPreview.Get(), 0);
  // Set after Init and the observer have succeeded: if either throws, the flag stays false and the
  // next show tries again with the window object already made.
  m_boPreviewPipelineCreated = true;
  watchDisplays(true);
  CreatePreviewRenderPipeline();
}

// Takes down what ShowPreview built. The flag falls first, so a nested ShowPreview(false) returns
// at once; the pipeline lets go of the window and the pattern before the window is released.
void CImageView::hidePreview() {
  m_boPreviewPipelineCreated = false;
  watchDisplays(false);
  // A part selection may still be under way; its cursor state is reset just as
  // OnPreviewPartCursorMsg does for id 0.
  if (m_boCustomCursor) {
    SetViewCursor(Cursor_Tool);
    m_boCustomCursor = false;
    m_inEventParam = 0;
    m_hCustomCursor = QCursor();
  }
  if (IRenderPipeline* pipe = m_pPreviewPipeline.Get()) {
    VEYRA_CHECK(pipe->SetViewWnd(nullptr), pipe);
    VEYRA_CHECK(pipe->SetPattern(nullptr, -1, 0, nullptr), pipe);
  }
  // The member is null from here on, so calls that reach the view during ReleaseAll find no
  // window, while the local reference keeps the object alive until its observer is removed.
  const ComPtr<IPreview> window = std::move(m_pPreview);
  m_dbPreviewZoom = 1.0;
  VEYRA_CHECK(window->ReleaseAll(), window.Get());
  identity().RemoveObserverFrom(window.Get(), 1);
  VEYRA_CHECK(SetPreviewRenderPipeline(nullptr), static_cast<IVeyraView*>(&identity()));
}

// WM_DISPLAYCHANGE on Windows: a screen added or removed, or one that changed its geometry.
void CImageView::watchDisplays(bool on) {
  // Old connections are dropped in either case, so switching on twice does not report a change
  // twice.
  for (const QMetaObject::Connection& c : m_displayWatch) QObject::disconnect(c);
  m_displayWatch.clear();
  if (!on) return;
  auto changed = [this] { OnDisplayChange(); };
  m_displayWatch.push_back(connect(qApp, &QGuiApplication::screenAdded, this, changed));
  m_displayWatch.push_back(connect(qApp, &QGuiApplication::screenRemoved, this, changed));
  // Only the screens present now are watched for geometry. One added later is reported by
  // screenAdded, and OnDisplayChange then asks the command manager to terminate the preview.
  for (QScreen* s : QGuiApplication::screens())
    m_displayWatch.push_back(connect(s, &QScreen::geometryChanged, this, changed));
}

void CImageView::CreatePreviewRenderPipeline() {
  ComPtr<IRenderPipeline> pipeline;
  const HRESULT hr = createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf());
  // A failure is logged, not raised: the window stays open without a pipeline, and
  // UpdatePreviewBlock draws nothing in it.
  if (FAILED(hr) || !pipeline) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create Preview-Renderpipeline !"));
    return;
  }
  VEYRA_CHECK(SetPreviewRenderPipeline(pipeline.Get()), static_cast<IVeyraView*>(&identity()));
}

void CImageView::OnPreviewPipelineSet() {
  const ComPtr<IPattern> dest = previewDestination();
  if (dest) readPreviewGeometry(dest.Get());
  IRenderPipeline* p = m_pPreviewPipeline.Get();
  if (!p) return;
  int index = 0;
  // The running index keeps the stages consecutive whichever optional ones are left out: with
  // both, Start 0, EditVector 1, Blend 2, Annotation 3, GDI 4; with neither, Start 0, Blend 1, GDI
  // 2.
  auto add = [&](_ERenderType type) { VEYRA_CHECK(p->AddRendererToPipeline(type, index++), p); };
  add(RenderType_Start);
  if (dest && vectorObjectsOf(dest.Get()) > 0) add(RenderType_EditVector);
  add(RenderType_Blend);
  if (m_boAnnotationsVisible) add(RenderType_Annotation);
  add(RenderType_GDI);
  VEYRA_CHECK(p->SetUse(RenderUse_Preview), p);
  // A one-image preview starts without a pattern; drawPreviewResult sets it once there is a result
  // to show.
  VEYRA_CHECK(p->SetPattern(m_boSrcAndDestPreview ? dest.Get() : nullptr, -1, 0, nullptr), p);
  if (dest) m_ulPreviewPatternObserverId = observerIdOf(dest.Get());
  VEYRA_CHECK(p->SetViewWnd(m_pPreview.Get()), p);
  m_pPreviewEndRenderer = nullptr;
  VEYRA_CHECK(p->GetEndRenderer(m_pPreviewEndRenderer.ReleaseAndGetAddressOf()), p);
  if (m_boPreviewShowsRepeat) {
    switch (m_eJoiningStatus) {
      case JoiningStatus_Black: VEYRA_CHECK(p->SetJoining(0x000000, 1), p); break;
      case JoiningStatus_White: VEYRA_CHECK(p->SetJoining(0xFFFFFF, 1), p); break;
      case JoiningStatus_Color: VEYRA_CHECK(p->SetJoining(static_cast<unsigned int>(m_ulJoiningColor), 1), p); break;
      default: break;
    }
  }
  // Raised last, since UpdatePreviewBlock must not render through a half-built stage list.
  m_boPreviewPipelineReady = true;
}

void CImageView::OnPreviewPipelineRemoved() {
  if (!m_pPreviewPipeline) return;
  m_boPreviewPipelineReady = false;
  // The member is emptied before the stages go, so no drawing call can pick up a pipeline that is
  // being dismantled.
  const ComPtr<IRenderPipeline> pipeline = std::move(m_pPreviewPipeline);
  m_pPreviewEndRenderer = nullptr;
  VEYRA_CHECK(pipeline->RemoveAllRendererFromPipeline(), pipeline.Get());
}

// Renders or draws one block of one image buffer, in window pixels; a width or height of -1 means
// the window's full extent. Image 0 is the source, or the single image of a one-image preview;
// results start at 1. The joining reasons ignore the rectangle but still pass the same guards.
void CImageView::UpdatePreviewBlock(int x, int y, int w, int h, int reason, int image, unsigned int colour) {
  if (!m_boPreviewShown || !m_pPreview || !m_boPreviewPipelineReady || m_boPreviewUpdating || !m_pPreviewPipeline)
    return;
  // A call arriving while another runs is dropped, not queued. The scope exit clears the flag on a
  // throw too, otherwise the preview would stay frozen.
  m_boPreviewUpdating = true;
  const ScopeExit done([this] { m_boPreviewUpdating = false; });
  IRenderPipeline* p = m_pPreviewPipeline.Get();
  int W = 0, H = 0;
  VEYRA_CHECK(m_pPreview->GetViewWndSize(&W, &H), m_pPreview.Get());
  if (w == -1) w = W;
  if (h == -1) h = H;
  // Kept before the fitted branch shrinks w and h: rendering covers just the image, while drawing
  // covers the whole requested block, including the area beside the image.
  const int drawW = w, drawH = h;
  const double z = m_dbPreviewZoom;
  double zx = 0, zy = 0;
  if (anyZoom(m_ePreviewMode) || (zoom1(m_ePreviewMode) && m_boSrcAndDestPreview)) {
    // The factor is the reciprocal of the zoom: zoom 0.25 gives 4. The vertical one also evens out
    // unequal resolutions: 300 by 150 at zoom 1 gives zx = 1 and zy = 2, so the sparser rows are
    // drawn twice as high.
    zx = 1.0 / z;
    zy = (m_dbPreviewResX / m_dbPreviewResY) / z;
  } else if (fitted(m_ePreviewMode) || zoom1(m_ePreviewMode)) {
    unsigned int aw = 0, ah = 0;
    pixel_maths::AdaptFileSizeToViewSizeForViewSize(m_uiPreviewFileWidth, m_uiPreviewFileHeight,
                                                    unsigned(std::max(W, 0)), unsigned(std::max(H, 0)), m_dbPreviewResX,
                                                    m_dbPreviewResY, &aw, &ah);
    // At least one pixel on both sides keeps an empty window from giving a factor of zero and an
    // empty file from dividing by zero.
    aw = std::max(aw, 1u), ah = std::max(ah, 1u);
    m_uiPreviewFileWidth = std::max(m_uiPreviewFileWidth, 1u);
    m_uiPreviewFileHeight = std::max(m_uiPreviewFileHeight, 1u);
    w = std::min(int(aw), w);
    h = std::min(int(ah), h);
    // A file of 600 by 400 adapted to 300 by 200 gives 0.5 both ways at zoom 1, and vw, vh below
    // come out as 300 and 200 again.
    zx = (double(aw) / m_uiPreviewFileWidth) / z;
    zy = (double(ah) / m_uiPreviewFileHeight) / z;
  } else {
    return;
  }
  const int fw = int(m_uiPreviewFileWidth), fh = int(m_uiPreviewFileHeight);
  const int vw = int(m_uiPreviewFileWidth * zx), vh = int(m_uiPreviewFileHeight * zy);
  // A negative drop would turn into a huge number in the unsigned cast, so it counts as 0.
  const auto drop = static_cast<unsigned int>(std::max(m_inPreviewFileDrop, 0));
  auto render = [&] {
    VEYRA_CHECK(p->RenderBlock(x, y, w, h, 0, 0, W, H, vw, vh, fw, fh, drop, zx, zy, RenderBufferType_RGB, image), p);
  };
  auto draw = [&] { VEYRA_CHECK(p->DrawBlock(x, y, drawW, drawH, 0, 0, W, H, fw, fh, zx, zy, image), p); };
  switch (reason) {
    case Update_Render: render(); break;
    case Update_Draw: draw(); break;
    case Update_RenderAndDraw: render(), draw(); break;
    case Update_ToggleJoining: VEYRA_CHECK(p->ToggleJoining(), p); break;
    case Update_JoiningBlack: VEYRA_CHECK(p->SetJoining(0x000000, 1), p); break;
    case Update_JoiningWhite: VEYRA_CHECK(p->SetJoining(0xFFFFFF, 1), p); break;
    case Update_JoiningColour: VEYRA_CHECK(p->SetJoining(colour, 1), p); break;
    case Update_JoiningHidden: VEYRA_CHECK(p->SetJoining(0xFFFFFF00, 0), p); break;
    default: break;
  }
}

// Draws the result left of the slider and the source right of it. It reads m_inLastSliderPos but
// does not update it: the slider event does so after this call, and the comparison depends on that
// order.
void CImageView::DrawPreviewCompare(int image) {
  int s = 0, w = 0, h = 0;
  if (m_pPreview) {
    VEYRA_CHECK(m_pPreview->GetSliderPositionVP(&s), m_pPreview.Get());
    VEYRA_CHECK(m_pPreview->GetViewWndSize(&w, &h), m_pPreview.Get());
  }
  if (s > m_inLastSliderPos) {  // moved right: the result first, the source beyond the slider's width
    UpdatePreviewBlock(0, 0, s, -1, Update_Draw, image);
    // The min matters at the right edge: with w = 300 and s = 299, s + 2 would leave a width of
    // -1, which UpdatePreviewBlock takes as the whole window. Limited to 300, the width is 0.
    const int from = std::min(w, s + 2);
    UpdatePreviewBlock(from, 0, w - from, -1, Update_Draw, 0);
  } else {
    UpdatePreviewBlock(s, 0, w - s, -1, Update_Draw, 0);
    UpdatePreviewBlock(0, 0, s, -1, Update_Draw, image);
  }
}

void CImageView::DrawPreviewSource() { UpdatePreviewBlock(0, 0, -1, -1, Update_Draw, 0); }

// Without a preview window the call still succeeds and leaves w and h as the caller set them.
HRESULT CImageView::GetPreviewSize(int* w, int* h) {
  VEYRA_COM_TRY
  if (m_pPreview) VEYRA_CHECK(m_pPreview->GetViewWndSize(w, h), m_pPreview.Get());
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT CImageView::GetPreviewSelection(int* x, int* y, unsigned int* w, unsigned int* h) {
  VEYRA_COM_TRY
  if (m_pPreview) VEYRA_CHECK(m_pPreview->GetSelectedPart(x, y, w, h), m_pPreview.Get());
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT CImageView::GetPreviewBitmap(QImage* dib) {
  VEYRA_COM_TRY
  if (m_pPreviewEndRenderer)
    VEYRA_CHECK(m_pPreviewEndRenderer->CopyBitmapTo(dib, m_boSrcAndDestPreview ? 1 : 0), m_pPreviewEndRenderer.Get());
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// May come before the window exists: the stored values are then handed to Init by ShowPreview.
HRESULT CImageView::RegisterPreviewModes(const QString& modes, int defaultMode) {
  VEYRA_COM_TRY
  m_bstrPreviewDisplayModes = modes;
  m_inPreviewDefaultDisplayMode = defaultMode;
  if (m_pPreview) VEYRA_CHECK(m_pPreview->UpdateDisplayModes(modes, defaultMode), m_pPreview.Get());
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// Only Init uses srcAndDest and mode, and only Init and Reset use index. The draw requests ignore
// all three, which is why updatePreviewImages can pass zeros.
HRESULT CImageView::InformPreview(_EPreviewInform inform, char srcAndDest, _EPreviewMode mode, int index) {
  VEYRA_COM_TRY
  switch (inform) {
    case PreviewInform_Init:
      m_inPreviewImage = 1;
      m_boPreviewShown = true;
      m_boSrcAndDestPreview = srcAndDest != 0;
      m_ePreviewMode = mode;
      m_inPreviewPluginIndex = index;
      // Comes after the assignments above, because the window, the stages and the result lookup
      // all read them.
      ShowPreview(true);
      break;
    case PreviewInform_Terminate:
      m_inPreviewImage = 1;
      m_boPreviewShown = false;
      ShowPreview(false);
      // Cleared after the window is gone; -1 also tells OnDisplayChange that there is no preview
      // to terminate.
      m_inPreviewPluginIndex = -1;
      break;
    case PreviewInform_ReleasePattern:
      if (IRenderPipeline* p = m_pPreviewPipeline.Get()) VEYRA_CHECK(p->SetPattern(nullptr, -1, 0, nullptr), p);
      break;
    // The window and pipeline stay; only drawing pauses, until drawPreviewResult sets the flag
    // again.
    case PreviewInform_Stop: m_boPreviewShown = false; break;
    case PreviewInform_ShowWindow:
    case PreviewInform_HideWindow:
      if (m_pPreview) VEYRA_CHECK(m_pPreview->ShowWindow(inform == PreviewInform_ShowWindow ? 1 : 0), m_pPreview.Get());
      break;
    case PreviewInform_Reset: m_inPreviewPluginIndex = index; [[fallthrough]];
    case PreviewInform_DrawSrc:
    case PreviewInform_DrawDst: drawPreviewResult(inform == PreviewInform_Reset); break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

void CImageView::drawPreviewResult(bool reset) {
  m_boPreviewShown = true;
  if (m_pPreview && !m_boSrcAndDestPreview) {
    // A single image has nothing to compare, so the slider is parked at 0 and disabled.
    VEYRA_CHECK(m_pPreview->SetSliderPosition(0), m_pPreview.Get());
    VEYRA_CHECK(m_pPreview->EnableSlider(0), m_pPreview.Get());
  }
  const ComPtr<IPattern> dest = previewDestination();
  IRenderPipeline* p = m_pPreviewPipeline.Get();
  if (dest && p) {
    // Repeated for each result, since a new one may have gained vector objects or changed its size
    // since the pipeline was built.
    insertPreviewVectorStage(dest.Get());
    readPreviewGeometry(dest.Get());
  }
  const bool empty = reset && !m_boSrcAndDestPreview;  // a reset of a one-image preview empties it
  if (p) VEYRA_CHECK(p->SetPattern(empty ? nullptr : dest.Get(), -1, 0, nullptr), p);
  if (!dest || empty) return;
  // Rendering fills image 0 only. A comparison then draws it beside the result image that
  // updatePreviewImages renders separately.
  UpdatePreviewBlock(0, 0, -1, -1, Update_Render, 0);
  if (m_boSrcAndDestPreview)
    DrawPreviewCompare(m_inPreviewImage);
  else
    DrawPreviewSource();
}

}  // namespace veyra::views
