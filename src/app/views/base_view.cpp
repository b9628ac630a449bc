/*
 * Holds what the views have in common: the geometry, the render pipelines, the drawing surface and
 * the answers to the view interface. Geometry set here goes into state_, and publishState hands
 * that to identity_, through which observers are also told of the view's end. Drawing goes into
 * the image surface_: GetHDC lends its painter, ReleaseHDC takes it back and requests a repaint,
 * and paintEvent copies the image to the screen. While the painter is lent, the image is neither
 * replaced, scrolled nor shown.
 */
#include "base_view.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/views/error_numbers.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/coord.h"
#include "platform/log_hook.h"

namespace veyra::views {

BaseView::BaseView(QWidget* parent) : shell::CVeyraView(parent), identity_(makeComObject<ViewIdentity>(this)) {
  setMouseTracking(true);
  setTabletTracking(true);  // a hovering pen, too, changes the pen state
  setFocusPolicy(Qt::StrongFocus);
  contextTimer_.setSingleShot(true);
  // The timer is a member, so the connection ends with the view and the captured pointer cannot
  // outlive it.
  QObject::connect(&contextTimer_, &QTimer::timeout, [this] {
    VEYRA_HANDLER_TRY
    showContextMenu();
    VEYRA_HANDLER_CATCH
  });
  // Gives the identity a state from the start, before any design geometry has been set.
  publishState();
  probeTablet();
}

// The observers are told first, while the members still exist. The handlers go before the
// renderers, and each end renderer before its pipeline.
BaseView::~BaseView() {
  announceDestroy();
  endDistanceRuler();
  contextTimer_.stop();
  // The painter has to be gone before the image it paints on.
  surfacePainter_.reset();
  m_EventSinks.clear();
  m_pSelectionPolygon.Reset();
  m_pMeasureHandler.Reset();
  m_pAutoPolygonHandler.Reset();
  m_pPolygonHandler.Reset();
  m_pMeasureEventHandler.Reset();
  m_pEventHandler.Reset();
  m_pPreviewEndRenderer.Reset();
  m_pPreviewPipeline.Reset();
  m_pEndRenderer.Reset();
  m_pRenderPipeline.Reset();
}

void BaseView::announceDestroy() {
  if (destroyAnnounced_) return;
  // Set before the observers are informed, so a further call, even one made during the
  // announcement, returns at once.
  destroyAnnounced_ = true;
  // A destructor must not throw: a failed announcement is logged and the view goes on.
  const HRESULT hr = identity_->InformObservers(ObserverEvent_Destroy, nullptr, 0);
  if (FAILED(hr)) {
    int number = 0;
    identity_->GetError(&number);
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Informing the observers of the end of a view failed (error %1).").arg(number));
  }
  // Comes last because both the announcement and its error number go through the identity. It also
  // happens when the announcement failed.
  identity_->detach();
}

void BaseView::publishState() { identity_->publish(state_); }

void BaseView::setDesignGeometry(unsigned int width, unsigned int height, unsigned int drop, _EDropKind kind,
                                 double resX, double resY) {
  ViewGeometry& g = state_.geometry;
  g.fileWidth = width;
  g.fileHeight = height;
  g.fileDrop = drop;
  g.dropKind = kind;
  // A resolution of zero or below is replaced by 10, so the stored value is positive for any
  // ordinary number.
  g.resX = resX > 0 ? resX : 10.0;
  g.resY = resY > 0 ? resY : 10.0;
  // Sets the present zoom once more after the new sizes and resolutions are in place, and before
  // the state is published.
  g.setZoom(g.zoomX);
  publishState();
}

bool BaseView::CloseView() {
  endDistanceRuler();
  m_pMeasureEventHandler.Reset();
  return true;
}

HRESULT BaseView::SetRenderPipeline(IRenderPipeline* p) {
  m_pRenderPipeline = p;
  return S_OK;
}

// The removal hook runs while the old pipeline is still stored and the other hook after the new
// one is, so each finds its pipeline in the member. Null only removes; setting the same pipeline
// again runs both hooks.
HRESULT BaseView::SetPreviewRenderPipeline(IRenderPipeline* p) {
  VEYRA_COM_TRY
  if (m_pPreviewPipeline) OnPreviewPipelineRemoved();
  m_pPreviewPipeline = p;
  if (p) OnPreviewPipelineSet();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::UpdateViewForFilePart(ICoordPair* c1, ICoordPair* c2) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(c1);
  VEYRA_REQUIRE_IN(c2);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  HRESULT hr = c1->GetFP(&x1, &y1);
  if (FAILED(hr)) MakeException(hr, c1, VEYRA_SOURCE_FILE, __LINE__);
  if (FAILED(hr = c2->GetFP(&x2, &y2))) MakeException(hr, c2, VEYRA_SOURCE_FILE, __LINE__);
  return UpdateViewForFileRect(x1, y1, x2, y2);
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::Activate() {
  // The view may sit several widgets below its window, so the parents are climbed up to the
  // nearest QMdiSubWindow. A view outside an MDI area is left as it is, and the result is still
  // S_OK.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
      break;
    }
  return S_OK;
}

HRESULT BaseView::GetHwnd(QWidget** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = this;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetMDIClientHwnd(QWidget** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  // Finding no MDI area is not an error: the out value stays null and the call returns S_OK.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(w)) {
      *out = area;
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// A complete method body for queries that state_ answers, including the return, so nothing can
// follow it in a method. In the lines below, the brace that closes one method is followed by the
// head of the next.
#define VEYRA_FROM_STATE(expr) \
  VEYRA_COM_TRY                \
  state_.expr;                 \
  return S_OK;                 \
  VEYRA_COM_CATCH(errors())

HRESULT BaseView::GetRepeats(double* x, double* y){
    VEYRA_FROM_STATE(GetRepeats(x, y))} HRESULT BaseView::GetViewSize(int* w, int* h){
    VEYRA_FROM_STATE(GetViewSize(w, h))} HRESULT BaseView::GetViewStart(int* x, int* y){
    VEYRA_FROM_STATE(GetViewStart(x, y))} HRESULT BaseView::GetZoom(double* x, double* y){
    VEYRA_FROM_STATE(GetZoom(x, y))} HRESULT BaseView::GetZoomMode(_EZoomMode* mode){
    VEYRA_FROM_STATE(GetZoomMode(mode))} HRESULT BaseView::GetViewCenterPos(int* x, int* y){
    VEYRA_FROM_STATE(GetViewCenterPos(x, y))} HRESULT BaseView::FPToSP(int fx, int fy, int* sx, int* sy, char wrap){
    VEYRA_FROM_STATE(FPToSP(fx, fy, sx, sy, wrap))} HRESULT BaseView::FPToVP(int fx, int fy, int* vx, int* vy,
                                                                             char wrap){
    VEYRA_FROM_STATE(FPToVP(fx, fy, vx, vy, wrap))} HRESULT BaseView::GetViewRectFP(int* x, int* y, unsigned int* w,
                                                                                    unsigned int* h){
    VEYRA_FROM_STATE(GetViewRectFP(x, y, w, h))} HRESULT BaseView::GetSnappedToGridPosition(int* x, int* y){
    VEYRA_FROM_STATE(GetSnappedToGridPosition(x, y))} HRESULT BaseView::IsSnapToGridEnabled(char* enabled){
    VEYRA_FROM_STATE(IsSnapToGridEnabled(enabled))} HRESULT BaseView::GetViewWndSize(int* w, int* h){
    // Answered by the same query as GetViewSize, so the two methods report equal numbers.
    VEYRA_FROM_STATE(GetViewSize(w, h))}
#undef VEYRA_FROM_STATE

HRESULT BaseView::SetZoom(double zoom, _EZooming how) {
  VEYRA_COM_TRY
  SetZoomFactor(zoom, how, 0, 1);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::SetZoomMode(_EZoomMode mode) {
  VEYRA_COM_TRY
  SetZoomModeEx(mode, 1);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::AllowContextMenu(long allow) {
  m_boContextMenuAllowed = allow;
  return S_OK;
}

// Needs a render pipeline, unlike the opposite direction, which state_ answers. The transformation
// works on local copies, so after a missing pipeline or a failed call both out values are 0 and
// never half converted. The last argument is ignored.
HRESULT BaseView::SPToFP(int sx, int sy, int* fx, int* fy, char) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(fx);
  VEYRA_REQUIRE_OUT(fy);
  *fx = *fy = 0;
  if (!m_pRenderPipeline) VEYRA_THROW(CVeyraException::NullPointer);
  const ViewGeometry& g = state_.geometry;
  int x = sx, y = sy;
  const HRESULT hr =
      m_pRenderPipeline->TransformScreenToFile(&x, &y, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight,
                                               int(g.fileWidth), int(g.fileHeight), g.fileDrop, g.zoomX, g.zoomY, 0);
  if (FAILED(hr)) MakeException(hr, m_pRenderPipeline.Get(), VEYRA_SOURCE_FILE, __LINE__);
  *fx = x;
  *fy = y;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// The temporary ComPtr takes a reference and Detach passes it to the caller, who has to release
// it. The result is null when there is no selection polygon.
HRESULT BaseView::GetSelectionPolygon(ICoordPolygon** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = ComPtr<ICoordPolygon>(m_pSelectionPolygon).Detach();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetSoftBorderDistance(unsigned int* distance) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(distance);
  *distance = frame_ ? frame_->SoftBorderDistance() : 0;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetFetchStatus(char* fetch) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(fetch);
  *fetch = m_boFetchStatus;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetPreviewPluginIndex(int* index) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(index);
  *index = m_inPreviewPluginIndex;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::ReleaseCapturing() {
  releaseMouse();
  m_boCapturing = 0;
  return S_OK;
}

HRESULT BaseView::GetRenderPipeline(IRenderPipeline** out) {
  // Hands out a reference as GetSelectionPolygon does, but a null out pointer is accepted here.
  if (out) *out = ComPtr<IRenderPipeline>(m_pRenderPipeline).Detach();
  return S_OK;
}

HRESULT BaseView::EnableDistanceRuler(char enable) {
  VEYRA_COM_TRY
  m_boDistanceRulerAllowed = enable ? 1 : 0;
  // Forbidding the ruler also ends one that is in use; allowing it starts none.
  if (!enable && m_boDistanceRulerActive) endDistanceRuler();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetUseQuickMask(char* use) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(use);
  *use = m_boUseQuickMask;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::SetStatusOfEditFunction(char status) {
  m_boEditFunctionStatus = status;
  return S_OK;
}

HRESULT BaseView::IsDistanceRulerActive(char* active) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(active);
  *active = m_boDistanceRulerActive ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::SelectionIsFetched(char fetched) {
  m_boSelectionFetched = fetched;
  return S_OK;
}

HRESULT BaseView::SetPlacingByClicks(IUnknown* placer, char placing) {
  // A placer can withdraw only itself. If A registers, then B, a late end from A changes nothing
  // and B stays registered.
  if (placing)
    clickPlacer_ = placer;
  else if (clickPlacer_ == placer)
    clickPlacer_ = nullptr;
  return S_OK;
}

// A view without a vector object list or preview window has neither to report; the image and
// design views answer them.
HRESULT BaseView::GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) {
  // The out values are filled although the call reports E_NOTIMPL, so a caller that overlooks the
  // result finds a null list and not an uninitialised pointer.
  if (groups) *groups = nullptr;
  if (index) *index = 0xFFFFFFFF;
  return E_NOTIMPL;
}

HRESULT BaseView::GetPreviewSelection(int* x, int* y, unsigned int* w, unsigned int* h) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (w) *w = 0;
  if (h) *h = 0;
  return E_NOTIMPL;
}

HRESULT BaseView::SetEventsForPolygonHandlerAllowed(char allowed) {
  m_boPolygonEventsAllowed = allowed;
  return S_OK;
}

// Lends one painter at a time; a second request before ReleaseHDC fails. Errors leave this method
// and ReleaseHDC as exceptions, not as a result code.
HRESULT BaseView::GetHDC(QPainter** dc) {
  try {
    VEYRA_REQUIRE_OUT(dc);
    if (surface_.isNull() || surfacePainter_) VEYRA_THROW(err::NoDrawingContext);
    // Kept local until begin() has succeeded. After a failure the member is still empty and a
    // later call can try again.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&surface_)) VEYRA_THROW(err::NoDrawingContext);
    *dc = painter.get();
    surfacePainter_ = std::move(painter);
    return S_OK;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

HRESULT BaseView::ReleaseHDC(QPainter* dc) {
  try {
    // The test for null is needed because the member is null when no painter is lent, and a null
    // argument would then count as a match. Releasing the same painter twice fails for the same
    // reason.
    if (!dc || dc != surfacePainter_.get()) VEYRA_THROW(err::DrawingContextNotReleased);
    surfacePainter_->end();
    surfacePainter_.reset();
    if (surfaceTouched_.isEmpty()) {
      update();
    } else {
      // The touched area is in surface pixels, the update in logical ones, and the rectangle is
      // widened to whole pixels. At a ratio of 1.5, x 10 with width 20 covers 6.67 to 20 and
      // becomes x 6 with width 14.
      const double dpr = devicePixelRatioF();
      const QRectF r(surfaceTouched_.x() / dpr, surfaceTouched_.y() / dpr, surfaceTouched_.width() / dpr,
                     surfaceTouched_.height() / dpr);
      update(r.toAlignedRect());
    }
    return S_OK;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

HRESULT BaseView::InvalidateView() {
  update();
  return S_OK;
}

void BaseView::paintEvent(QPaintEvent* e) {
  if (!m_boNoRulerHints && rulerHints_) {
    rulerHints_(RulerHint::ViewStartX, GetRulerPosX());
    rulerHints_(RulerHint::ViewStartY, GetRulerPosY());
  }
  // The image cannot be shown while its painter is lent; the update in ReleaseHDC brings the next
  // paint event.
  if (surface_.isNull() || surfacePainter_) return;
  QPainter p(this);
  const double dpr = devicePixelRatioF();
  // The region is logical, the image in device pixels: at a ratio of 2 the rectangle 10, 10, 50 by
  // 20 is read from 20, 20, 100 by 40.
  for (const QRect& r : e->region()) p.drawImage(r, surface_, QRectF(r.topLeft() * dpr, r.size() * dpr));
}

void BaseView::resizeSurface(int w, int h, const QColor& fill) {
  // The lent painter still points at this image, so the request is dropped and the old size stays.
  if (surfacePainter_) return;
  // An image without width or height would be null, and GetHDC refuses a null surface.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (surface_.width() == w && surface_.height() == h) return;
  QImage grown(w, h, QImage::Format_RGB32);
  grown.fill(fill);
  // The old content keeps its place at the top left; what the new size adds shows the fill colour,
  // what it lacks is cut off.
  if (!surface_.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, surface_);
  }
  surface_ = std::move(grown);
}

void BaseView::scrollSurface(int dx, int dy) {
  const int w = surface_.width(), h = surface_.height();
  // A shift by the full width or height leaves nothing to keep. Below that limit the byte offset
  // is smaller than the image, so the length of the move stays positive.
  if (surface_.isNull() || surfacePainter_ || std::abs(dx) >= w || std::abs(dy) >= h) {
    update();
    return;
  }
  // One move of the whole image: a pixel whose source lies beyond its row's ends takes a
  // neighbouring row's, and lies in the uncovered strips the caller draws.
  const std::int64_t offset = std::int64_t{dy} * surface_.bytesPerLine() + std::int64_t{dx} * 4;
  const auto size = static_cast<std::int64_t>(surface_.sizeInBytes());
  uchar* bits = surface_.bits();
  // Positive shifts move the content right and down. For a 100 pixel wide image with rows of 400
  // bytes, dx 3 and dy 2 give an offset of 812: the bytes from 0 on go to 812, and 812 bytes fewer
  // than the image holds are moved. The ranges overlap, hence memmove.
  std::memmove(bits + std::max<std::int64_t>(offset, 0), bits + std::max<std::int64_t>(-offset, 0),
               static_cast<std::size_t>(size - std::abs(offset)));
  // The screen moves along by whole logical pixels only; any other shift is drawn anew.
  const double dpr = devicePixelRatioF();
  const double lx = dx / dpr, ly = dy / dpr;
  // At a ratio of 1.5 a shift of 3 is 2 logical pixels and can be scrolled, while a shift of 2 is
  // 1.33 and leads to a full update.
  if (lx == std::trunc(lx) && ly == std::trunc(ly))
    scroll(int(lx), int(ly), rect());
  else
    update();
}

void BaseView::resizeEvent(QResizeEvent* e) {
  shell::CVeyraView::resizeEvent(e);
  const double dpr = devicePixelRatioF();
  const int w = int(width() * dpr), h = int(height() * dpr);
  // Unlike resizeSurface this starts a blank white image and keeps no content. With a painter lent
  // the old image stays, but the new view size is still passed on below.
  if (!surfacePainter_) {
    surface_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    surface_.fill(Qt::white);
  }
  // An exception must not travel on into Qt's event delivery, so it ends in the log. If setting
  // the width throws, the height is not set.
  try {
    SetViewWidth(w);
    SetViewHeight(h);
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Exception during OnSize() of CVeyraView !"));
  }
}

}  // namespace veyra::views
