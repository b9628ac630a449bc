// The overview's pipeline, its one render path, the window image and the deferred size.
#include "app/views/overview/overview_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_geometry.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/visualize.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::views {

// Construction only stores the design and wires the timers. Nothing renders until OnInitDialog has
// created the pipeline, because RenderArea returns while m_boPipelineReady is false.
COverviewView::COverviewView(IPattern* design, _ERenderUse use, QWidget* parent)
    : QWidget(parent), m_eRenderUse(use), m_pPattern(design) {
  GetObserver();
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resizeTimer_.setSingleShot(true);
  wheelTimer_.setSingleShot(true);
  // Runs 150 ms after the last size that OnSize deferred; the very first size bypasses it.
  // Exceptions end here in the log, since a Qt slot must not throw into the event loop.
  connect(&resizeTimer_, &QTimer::timeout, this, [this] {
    m_boResizeTimer = false;
    try {
      ApplySize(m_szPendingSize.width(), m_szPendingSize.height());
      // A window laid out at a first size of its own (100 x 100 before it was placed) fitted its
      // repeats there and kept that zoom at the size it shows with: a colorway window opened
      // showing its design about 30 pixels wide. The first size from the window system fits
      // them again; later sizes keep the zoom.
      const double repeats = std::exchange(m_dbOpeningRepeats, 0);
      // The exchange returns the old value, so this is true for the first deferred size only, even
      // when there were no opening repeats to fit. m_dbOpeningRepeats is cleared in the same pass,
      // which keeps a later resize from fitting again.
      const bool first = !std::exchange(m_boSizedByWindow, true);
      if (first && repeats > 0) {
        // The place the owner gave the view (a magnifier's) stays.
        const int x = m_inViewStartX, y = m_inViewStartY;
        SetZoom(repeats, ZoomMode_Repeat, Zooming_Origin, true);
        // SetZoom may have moved the view start, so the saved place is put back at the zoom
        // SetZoom has just stored, not at the one from before.
        if (x != m_inViewStartX || y != m_inViewStartY) SetZoomAt(x, y, m_dbZoomX);
      }
    } catch (...) {
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during OnSize() of COverviewView !"));
    }
  });
  connect(&wheelTimer_, &QTimer::timeout, this, [this] {
    try {
      OnWheelTimer();
    } catch (...) {
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during OnMouseWheel() of COverviewView !"));
    }
  });
}

// After Detach or the design's Destroy event m_pPattern is null and there is nothing left to
// remove. An exception must not leave a destructor, so a failure is only logged.
COverviewView::~COverviewView() {
  try {
    if (m_pPattern) RemoveObserverFrom(m_pPattern.Get(), 1);
  } catch (...) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The overview could not stop observing its design."));
  }
}

void COverviewView::OnInitDialog() {
  try {
    CreatePipeline();
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

// The order matters: geometry, renderers, design, window, end renderer, then the ready flag, the
// first size and zoom, and the observation last. Each early return leaves the view unready, so
// RenderArea does nothing and paintEvent fills the button colour.
void COverviewView::CreatePipeline() {
  ComPtr<IRenderPipeline> pipeline;
  const HRESULT hr = createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !pipeline) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create Renderpipeline !"));
    return;
  }
  m_pRenderPipeline = pipeline;
  IPattern* design = m_pPattern.Get();
  char valid = 0;
  // m_pRenderPipeline is already set at this point. With an invalid design the view therefore
  // holds a pipeline without being ready, and code that tests just the pointer, such as
  // SetColorway, still reaches it.
  if (!design || FAILED(design->IsValid(&valid)) || !valid) return;
  ReadDesignGeometry();
  IRenderPipeline* p = pipeline.Get();
  int index = 0;
  // The index gives each renderer its place in the chain. With the vector stage the order is Start
  // 0, EditVector 1, Blend 2, GDI 3; without it Blend is 1 and GDI 2.
  auto add = [&](_ERenderType type) { VEYRA_CHECK(p->AddRendererToPipeline(type, index++), p); };
  add(RenderType_Start);
  if (m_eRenderUse == RenderUse_Normal || m_eRenderUse == RenderUse_MultiColorwayDisplay ||
      m_eRenderUse == RenderUse_Magnifier)
    add(RenderType_EditVector);
  add(RenderType_Blend);
  add(RenderType_GDI);
  VEYRA_CHECK(p->SetUse(m_eRenderUse), p);
  VEYRA_CHECK(p->SetPattern(design, -1, 0, nullptr), p);
  char annotations = 0;
  VEYRA_CHECK(design->GetAnnotationStatus(&annotations), design);
  VEYRA_CHECK(p->UpdateRenderPipelineForAnnotations(annotations), p);
  VEYRA_CHECK(p->SetViewWnd(this), p);
  VEYRA_CHECK(p->GetEndRenderer(m_pEndRenderer.ReleaseAndGetAddressOf()), p);
  // Must be set before the sizing and zooming below, because they render through RenderArea, which
  // ignores calls while this is false.
  m_boPipelineReady = true;
  m_boSimulationDisplay = designIsSimulation();
  // A window sized before its pipeline existed fits the design to that size.
  if (m_inViewWidth == 0 && width() > 0 && height() > 0)
    OnSize(int(width() * devicePixelRatioF()), int(height() * devicePixelRatioF()));
  // A print simulation starts at the fitted zoom after SnapZoom; other designs start with one
  // repeat fitted to the view.
  if (m_boSimulationDisplay)
    SetZoom(SnapZoom(CalcFitZoom(1.0)), ZoomMode_Zoom, Zooming_Origin, true);
  else
    SetZoom(1.0, ZoomMode_Repeat, Zooming_Origin, true);
  // Observing starts last, so the design's events find the geometry, the pipeline and the first
  // zoom in place.
  AddObserverTo(design, 0);
}

// Needs a design, as m_pPattern is used without a test; both callers check it first. The sizes in
// view pixels are computed with the zoom of the moment, and both callers set a zoom afterwards.
void COverviewView::ReadDesignGeometry() {
  IPattern* design = m_pPattern.Get();
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(raw->GetWidthPixel(&m_uiFileWidth), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&m_uiFileHeight), raw.Get());
  int mx = 0, my = 0, mw = 0, mh = 0;
  if (const ComPtr<IGeneralSettings> s = detail::settings()) s->GetMonitorPosition(&mx, &my, &mw, &mh);
  m_dbMinZoom = minimumZoomForMonitor(mw, mh, m_uiFileWidth, m_uiFileHeight);
  int drop = 0;
  VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
  // The field is unsigned, so a negative drop becomes 0 instead of wrapping to a huge number.
  m_uiFileDrop = static_cast<unsigned int>(std::max(drop, 0));
  VEYRA_CHECK(raw->GetDropKind(&m_eDropKind), raw.Get());
  VEYRA_CHECK(raw->GetResX(&m_dbResX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&m_dbResY), raw.Get());
  // Written as "not greater than 0" so that NaN is caught too. One bad axis replaces both: 0 by 20
  // becomes 10 by 10, which keeps the two in proportion.
  if (!(m_dbResX > 0) || !(m_dbResY > 0)) m_dbResX = m_dbResY = 10.0;
  m_inFileWidthVP = int(m_uiFileWidth * m_dbZoomX);
  m_inFileHeightVP = int(m_uiFileHeight * m_dbZoomY);
}

// The observation ends while the design is still held. A second call finds no design and clears
// what is already null.
void COverviewView::Detach() {
  if (m_pPattern) RemoveObserverFrom(m_pPattern.Get(), 0);
  m_boPipelineReady = false;
  m_pPattern = nullptr;
  m_pRenderPipeline = nullptr;
  m_pEndRenderer = nullptr;
}

void COverviewView::RenderArea(int x, int y, int w, int h, int mode, int sourceX, int sourceY, unsigned long colour) {
  if (!m_boPipelineReady || !m_pRenderPipeline) return;
  // A design that has ended renders nothing more: the back buffer keeps its last content.
  if (!m_pPattern && (mode == Area_Render || mode == Area_RenderAndDraw)) {
    if (mode == Area_Render) return;
    mode = Area_Draw;
  }
  // The width must shrink before x is set to 0. For x = -20 and w = 100 this gives x = 0 and w =
  // 80; in a view 50 wide the next step cuts w to 50.
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (w > m_inViewWidth - x) w = m_inViewWidth - x;
  if (h > m_inViewHeight - y) h = m_inViewHeight - y;
  // The joining modes pass this test as well, so they too need a rectangle that is not empty after
  // clipping; in a view of size 0 they do nothing.
  if (x >= m_inViewWidth || y >= m_inViewHeight || w <= 0 || h <= 0 || mode < 0 || mode > 8) return;
  IRenderPipeline* p = m_pRenderPipeline.Get();
  const int fw = int(m_uiFileWidth), fh = int(m_uiFileHeight);
  const int sx = m_inViewStartX, sy = m_inViewStartY, vw = m_inViewWidth, vh = m_inViewHeight;
  HRESULT hr = S_OK;
  try {
    switch (mode) {
      case Area_Render:
      case Area_RenderAndDraw: {
        auto call = mode == Area_Render ? &IRenderPipeline::RenderBlock : &IRenderPipeline::RenderAndDrawBlock;
        hr = (p->*call)(x, y, w, h, sx, sy, vw, vh, m_inFileWidthVP, m_inFileHeightVP, fw, fh, int(m_uiFileDrop),
                        m_dbZoomX, m_dbZoomY, RenderBufferType_RGB, 0);
        break;
      }
      case Area_Draw: hr = p->DrawBlock(x, y, w, h, sx, sy, vw, vh, fw, fh, m_dbZoomX, m_dbZoomY, 0); break;
      // Here x and y are the clipped target position. The width and height are not passed on; they
      // only decide whether the call gets past the test above.
      case Area_Move: hr = p->MoveDIB(sourceX, sourceY, sx, sy, vw, vh, x, y, 0); break;
      case Area_ToggleJoining: hr = p->ToggleJoining(); break;
      case Area_JoiningBlack: hr = p->SetJoining(0x000000, 1); break;
      case Area_JoiningWhite: hr = p->SetJoining(0xFFFFFF, 1); break;
      case Area_JoiningColour: hr = p->SetJoining(static_cast<unsigned int>(colour), 1); break;
      case Area_JoiningHidden: hr = p->SetJoining(0, 0); break;
      default: break;
    }
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
  // Checked after the try block, so a failed result is not caught and rethrown by the handler
  // above.
  VEYRA_CHECK(hr, p);
}

// Without apply the number is only remembered; handleEvent passes it to the pipeline at the next
// overlay event.
void COverviewView::SetColorway(short colorwayNr, bool apply) {
  m_shColorwayNr = colorwayNr;
  if (!apply) return;
  if (m_pRenderPipeline)
    VEYRA_CHECK(m_pRenderPipeline->UpdateOverlayStruct(colorwayNr, 0, nullptr), m_pRenderPipeline.Get());
  RedrawFull();
}

void COverviewView::AddVisualizeObject(IVisualize* object) {
  if (!m_pRenderPipeline) return;
  ComPtr<IEndRenderer> end;
  VEYRA_CHECK(m_pRenderPipeline->GetEndRenderer(end.ReleaseAndGetAddressOf()), m_pRenderPipeline.Get());
  if (end) VEYRA_CHECK(end->AddVisualizeObject(object), end.Get());
}

void COverviewView::RemoveVisualizeObject(IVisualize* object) {
  if (!m_pRenderPipeline) return;
  ComPtr<IEndRenderer> end;
  VEYRA_CHECK(m_pRenderPipeline->GetEndRenderer(end.ReleaseAndGetAddressOf()), m_pRenderPipeline.Get());
  if (end) VEYRA_CHECK(end->RemoveVisualizeObject(object), end.Get());
}

// A zero pending size makes the next non-zero OnSize count as a first one, applied at once instead
// of after the timer.
void COverviewView::ResetSize() {
  m_szPendingSize = QSize(0, 0);
  m_inViewWidth = m_inViewHeight = 0;
}

// The window image: what the pipeline's end renderer draws the back buffer into.
HRESULT COverviewView::GetHDC(QPainter** dc) {
  if (!dc) return E_POINTER;
  if (surface_.isNull()) throw CVeyraException(err::NoDrawingContext, VEYRA_SOURCE_FILE, __LINE__);
  // An object drawn while the screen stage holds the painter draws with it: one painter
  // per window image, counted.
  if (surfacePainter_) {
    surfacePainter_->save();
    *dc = surfacePainter_.get();
    ++surfaceNesting_;
    return S_OK;
  }
  // The painter becomes the shared one only after begin has succeeded; a failure leaves
  // surfacePainter_ null and the next call tries again.
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&surface_)) throw CVeyraException(err::NoDrawingContext, VEYRA_SOURCE_FILE, __LINE__);
  *dc = painter.get();
  surfacePainter_ = std::move(painter);
  return S_OK;
}

HRESULT COverviewView::ReleaseHDC(QPainter* dc) {
  if (!dc || dc != surfacePainter_.get())
    throw CVeyraException(err::DrawingContextNotReleased, VEYRA_SOURCE_FILE, __LINE__);
  // All holders have the same pointer, so the count tells a nested release from the last one. Two
  // GetHDC calls leave it at 1: the first release restores the saved painter state, the second
  // ends the painter.
  if (surfaceNesting_ > 0) {
    --surfaceNesting_;
    surfacePainter_->restore();
    return S_OK;
  }
  // The painter has to end before the image is shown or replaced; OnSize leaves surface_ alone as
  // long as a painter exists.
  surfacePainter_->end();
  surfacePainter_.reset();
  update();
  return S_OK;
}

HRESULT COverviewView::InvalidateView() {
  update();
  return S_OK;
}

// Reports the size last applied, which during a resize can differ from that of the window image.
HRESULT COverviewView::GetViewWndSize(int* width, int* height) {
  if (!width || !height) return E_POINTER;
  *width = m_inViewWidth;
  *height = m_inViewHeight;
  return S_OK;
}

// Before the pipeline is ready, and where a new size is not applied yet, the window shows
// the button colour; the zoom rectangle is drawn over the window image.
void COverviewView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (!m_boPipelineReady || surface_.isNull()) {
    p.fillRect(e->rect(), palette().button());
    return;
  }
  const double dpr = devicePixelRatioF();
  // The image is in device pixels and the painter in logical ones: 300 image pixels at a ratio of
  // 1.5 cover 200 units, so nothing is scaled on screen.
  p.drawImage(QRectF(QPointF(0, 0), QSizeF(surface_.size()) / dpr), surface_);
  // A corner at -1 means no rectangle. XOR with white inverts what lies below, so the line shows
  // on light and dark areas, and as it never enters surface_, a repaint removes it.
  if (m_ptZoomRectStart.x() >= 0 && m_ptZoomRectEnd.x() >= 0) {
    p.setPen(QPen(Qt::white, 0, Qt::DotLine));
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawRect(QRectF(QPointF(m_ptZoomRectStart) / dpr, QPointF(m_ptZoomRectEnd) / dpr).normalized());
  }
}

void COverviewView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const double dpr = devicePixelRatioF();
  try {
    OnSize(int(e->size().width() * dpr), int(e->size().height() * dpr));
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during OnSize() of COverviewView !"));
  }
}

void COverviewView::OnSize(int cx, int cy) {
  // The window image takes the new size at once: what the back buffer does not cover yet
  // shows the button colour.
  if (!surfacePainter_ && cx > 0 && cy > 0 && surface_.size() != QSize(cx, cy)) {
    QImage grown(cx, cy, QImage::Format_RGB32);
    grown.fill(palette().button().color());
    // The temporary painter is destroyed at the end of this statement, before the image is moved.
    if (!surface_.isNull()) QPainter(&grown).drawImage(0, 0, surface_);
    surface_ = std::move(grown);
  }
  // A size of 0 x 0 stores a zero pending size, so the size that follows it, when a minimised
  // window comes back, is applied without delay.
  const bool first = cx != 0 && cy != 0 && (m_szPendingSize.width() == 0 || m_szPendingSize.height() == 0);
  m_szPendingSize = QSize(cx, cy);
  if (first) {
    ApplySize(cx, cy);
    return;
  }
  m_boResizeTimer = true;
  // Starting a running timer restarts it, so a continuous drag leads to one ApplySize after the
  // last step.
  resizeTimer_.start(150);
}

void COverviewView::ApplySize(int cx, int cy) {
  const QSize window = size() * devicePixelRatioF();
  // Y counts from the bottom, so holding the top edge means moving the start by the old height
  // minus the new. Growing from 300 to 400 gives -100: a start of 500 becomes 400 and the top
  // stays at 800.
  const int dy =
      (cx > 1 && cy > 1 && m_rcWindow.isValid() && !m_rcWindow.isEmpty()) ? m_rcWindow.height() - window.height() : 0;
  m_rcWindow = window;
  const int w0 = m_inViewWidth, h0 = m_inViewHeight, startY0 = m_inViewStartY;
  // A minimised window has no view to render.
  m_inViewWidth = std::max(cx, 0);
  m_inViewHeight = std::max(cy, 0);
  // Growing from 0 x 0 renders nothing here; when CreatePipeline applies the size, its SetZoom
  // follows.
  if (w0 == 0) {
    if (h0 != 0) renderStrip(0, 0, m_inViewWidth, m_inViewHeight);
  } else if (h0 == 0 && m_inViewHeight != 0) {
    renderStrip(0, 0, m_inViewWidth, m_inViewHeight);
  } else {
    // The design keeps its place at the window's top edge; only what the size uncovers is
    // rendered.
    ScrollIntoView(m_inViewStartX, m_inViewStartY + dy, m_inViewWidth, m_inViewHeight, true);
    // The uncovered rows are at the bottom, and their number is how far the start really moved:
    // 500 - 400 = 100. An unmoved start gives height 0, which RenderArea drops. The width stops at
    // the old one because the strip below covers the new columns in full height.
    if (m_inViewHeight > h0) renderStrip(0, 0, std::min(w0, m_inViewWidth), startY0 - m_inViewStartY);
    if (m_inViewWidth > w0) {
      // The snapping works on positions in the design, so the view start is added before it and
      // taken off again afterwards.
      const int x0 = SnapToPixelGrid(m_inViewStartX + w0, m_inFileWidthVP, m_dbZoomX) - m_inViewStartX;
      renderStrip(x0, 0, m_inViewWidth - x0, m_inViewHeight);
    }
  }
  invalidateWindow();
}

}  // namespace veyra::views
