// The image view's redraw path: UpdateBlock, painting from the window image, scrolling by
// moving the back buffer, and the settled resize.
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <algorithm>
#include <limits>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "platform/log_hook.h"

namespace veyra::views {

void CImageView::UpdateBlock(int x, int y, int w, int h, int reason, int sourceX, int sourceY, unsigned int colour) {
  if (!m_boRenderReady || !m_boDesignOpen || !m_pRenderPipeline) return;
  const Request request{x, y, w, h, reason, sourceX, sourceY, colour};
  // A request made while another runs (a message pumped during a pipeline call) runs after
  // it, so that no redraw is lost.
  if (m_boUpdating) {
    queued_.push_back(request);
    return;
  }
  m_boUpdating = true;
  try {
    runRequests(request);
  } catch (...) {
    queued_.clear();
    m_boUpdating = false;
    setSurfaceTouched({});
    ReleaseCapturing();
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
  queued_.clear();
  m_boUpdating = false;
}

bool CImageView::redrawReadsFile() {
  IPattern* design = pattern();
  char full = 1;
  return design && SUCCEEDED(design->IsModelFullInMemory(&full)) && !full;
}

// A render that reads the design's lines from its file shows the wait cursor over the view
// until it ends; a cursor kind asked for meanwhile shows after it.
void CImageView::runRequests(const Request& first) {
  const bool renders = first.reason == Update_Render || first.reason == Update_RenderAndDraw;
  const bool wait = renders && !m_boRedrawWait && redrawReadsFile();
  bool hadCursor = false;
  QCursor before;
  if (wait) {
    hadCursor = testAttribute(Qt::WA_SetCursor);
    before = cursor();
    m_boRedrawWait = true;
    m_boCursorAsked = false;
    setCursor(Qt::WaitCursor);
  }
  auto restore = qScopeGuard([&] {
    if (!wait) return;
    m_boRedrawWait = false;
    // The cursor from before first: a kind asked meanwhile that sets none (no zone) keeps it.
    if (hadCursor)
      setCursor(before);
    else
      unsetCursor();
    if (m_boCursorAsked) SetViewCursor(m_inCursorKind);
  });
  runRequest(first);
  while (!queued_.empty() && m_boRenderReady && m_pRenderPipeline) {
    const Request next = queued_.front();
    queued_.pop_front();
    runRequest(next);
  }
}

void CImageView::runRequest(const Request& r) {
  const ViewGeometry& g = state_.geometry;
  int x = r.x, y = r.y, w = r.w, h = r.h;
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (w > g.viewWidth - x) w = g.viewWidth - x;
  if (h > g.viewHeight - y) h = g.viewHeight - y;
  if (x >= g.viewWidth || y >= g.viewHeight || w <= 0 || h <= 0) return;

  IRenderPipeline* p = m_pRenderPipeline.Get();
  const int fw = int(g.fileWidth), fh = int(g.fileHeight);
  // The window image rows run from the top, the view's from the bottom.
  setSurfaceTouched(QRect(x, g.viewHeight - y - h, w, h));
  HRESULT hr = S_OK;
  IUnknown* callee = p;
  switch (r.reason) {
    case Update_Render:
    case Update_RenderAndDraw: {
      auto call = r.reason == Update_Render ? &IRenderPipeline::RenderBlock : &IRenderPipeline::RenderAndDrawBlock;
      hr = (p->*call)(x, y, w, h, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight, g.fileWidthVP, g.fileHeightVP,
                      fw, fh, g.fileDrop, g.zoomX, g.zoomY, RenderBufferType_RGB, 0);
      break;
    }
    case Update_Draw:
    case Update_DrawFlash:
      hr = p->DrawBlock(x, y, w, h, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight, fw, fh, g.zoomX, g.zoomY,
                        r.reason == Update_Draw ? 0 : 66);
      break;
    case Update_Move:
    case Update_MoveWithWindow:
      hr = p->MoveDIB(r.sourceX, r.sourceY, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight, x, y, 0);
      // The window image's rows run from the top: a back buffer moving up moves it down.
      if (SUCCEEDED(hr) && r.reason == Update_MoveWithWindow) scrollSurface(x - r.sourceX, r.sourceY - y);
      break;
    case Update_ToggleJoining: hr = p->ToggleJoining(); break;
    case Update_JoiningBlack: hr = p->SetJoining(0x000000, 1); break;
    case Update_JoiningWhite: hr = p->SetJoining(0xFFFFFF, 1); break;
    case Update_JoiningColour: hr = p->SetJoining(r.colour, 1); break;
    case Update_JoiningHidden: hr = p->SetJoining(0xFFFFFF00, 0); break;
    case Update_SimpleDraw:
      if (m_pEndRenderer) {
        callee = m_pEndRenderer.Get();
        hr = m_pEndRenderer->SimpleDraw(x, y, w, h, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight, fw, fh,
                                        g.zoomX, g.zoomY, 0);
      }
      break;
    default: break;
  }
  setSurfaceTouched({});
  VEYRA_CHECK(hr, callee);
}

// Painting only shows the window image; before the pipeline is ready the window shows the
// button colour.
void CImageView::paintEvent(QPaintEvent* e) {
  if (!m_boRenderReady) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().button());
    return;
  }
  BaseView::paintEvent(e);
  // Shown at its applied size: from now on a new size keeps the zoom. A size still waiting
  // for the resize timer is the one the view opens with.
  if (!m_boResizePending) m_dbOpeningRepeats = 0;
  if (m_ptRubberAnchor.x() >= 0 && m_ptRubberEnd.x() >= 0) {
    QPainter p(this);
    const double dpr = devicePixelRatioF();
    const QRectF r = QRectF(QPointF(m_ptRubberAnchor) / dpr, QPointF(m_ptRubberEnd) / dpr).normalized();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0, Qt::DotLine));
    p.drawRect(r);
  }
}

void CImageView::ScrollViewTo(int x, int y, int w, int h, bool noRender, bool moveWindow) {
  const ViewGeometry& g = state_.geometry;
  const int oldX = g.viewStartX, oldY = g.viewStartY;
  const int oldRight = oldX + g.viewWidth - 1, oldTop = oldY + g.viewHeight - 1;
  constexpr double limit = std::numeric_limits<int>::max();
  if (g.zoomX > 0 && x / g.zoomX > limit) x = 0;
  if (g.zoomY > 0 && y / g.zoomY > limit) y = 0;

  int left = 0, right = 0, down = 0, up = 0;  // shifts of a decreasing / increasing start
  if (x < oldX) {
    SetViewStartX(x);
    left = oldX - g.viewStartX;
  } else if (x + w - 1 > oldRight) {
    SetViewStartX(x + w - g.viewWidth);
    right = g.viewStartX - oldX;
  }
  if (y < oldY) {
    SetViewStartY(y);
    down = oldY - g.viewStartY;
  } else if (y + h - 1 > oldTop) {
    SetViewStartY(y + h - g.viewHeight);
    up = g.viewStartY - oldY;
  }
  InformOtherViews(left || right, down || up);
  if (!left && !right && !down && !up) return;
  UpdateBlock(left, down, g.viewWidth, g.viewHeight, moveWindow ? Update_MoveWithWindow : Update_Move, right, up);
  if (noRender) return;

  // What the move uncovered; drawn at once when the window moved along.
  const int reason = moveWindow ? Update_RenderAndDraw : Update_Render;
  auto strip = [&](int sx, int sy, int sw, int sh) { UpdateBlock(sx, sy, sw, sh, reason); };
  const int dx = std::max(left, right), dy = std::max(down, up);
  if (dx >= g.viewWidth || dy >= g.viewHeight) {
    strip(0, 0, g.viewWidth, g.viewHeight);
    return;
  }
  if (left > 0) strip(0, 0, left, g.viewHeight);
  if (right > 0) {
    const int x0 = SnapToPixelGrid(g.viewStartX + g.viewWidth - right, g.fileWidthVP, g.zoomX) - g.viewStartX;
    strip(x0, 0, g.viewWidth - x0, g.viewHeight);
  }
  if (down > 0) strip(0, 0, g.viewWidth, down);
  if (up > 0) {
    const int y0 = SnapToPixelGrid(g.viewStartY + g.viewHeight - up, g.fileHeightVP, g.zoomY) - g.viewStartY;
    strip(0, y0, g.viewWidth, g.viewHeight - y0);
  }
}

void CImageView::ScrollTo(int x, int y, bool redraw) {
  (void)redraw;  // the screen always shows the window image
  // The window moves along unless objects drawn over the image may keep their place in the
  // window, or the window image has a size the view has not taken yet: then the view is drawn
  // anew from the back buffer.
  const bool moveWindow = !hasWindowVisualizers() && !m_boResizePending && !m_boResizeDeferred;
  ScrollViewTo(x, y, GetViewWidth(), GetViewHeight(), false, moveWindow);
  if (!moveWindow) invalidateWindow();
}

void CImageView::InformOtherViews(bool x, bool y) {
  m_boInformingViews = true;
  if (x) sendRulerHint(RulerHint::ViewStartX, GetRulerPosX());
  if (y) sendRulerHint(RulerHint::ViewStartY, GetRulerPosY());
  m_boInformingViews = false;
}

void CImageView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const double dpr = devicePixelRatioF();
  try {
    OnSize(int(e->size().width() * dpr), int(e->size().height() * dpr));
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during OnSize() of CImageView !"));
  }
}

void CImageView::OnSize(int cx, int cy) {
  // What the new size uncovers shows the button colour until the size is applied.
  resizeSurface(cx, cy, palette().button().color());
  if (m_rcWindow.isValid() && !m_rcWindow.isEmpty()) state_.geometry.rulerOffsetY = m_rcWindow.height() - cy;
  const bool first = cx != 0 && cy != 0 && (m_inClientWidth == 0 || m_inClientHeight == 0);
  m_inClientWidth = cx;
  m_inClientHeight = cy;
  if (first) {
    ApplyViewSize(cx, cy);
    return;
  }
  m_boResizePending = true;
  resizeTimer_.start(150);
}

void CImageView::OnResizeTimer() {
  resizeTimer_.stop();
  m_boResizePending = false;
  if (m_boBusy) {
    m_boResizeDeferred = true;
    return;
  }
  try {
    ApplyViewSize(m_inClientWidth, m_inClientHeight);
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during OnSize() of CImageView !"));
  }
}

void CImageView::renderFirstSize(int cx, int cy) {
  const double repeats = m_dbPendingRepeats > 0 ? m_dbPendingRepeats : m_dbOpeningRepeats;
  if (repeats > 0 && !m_boBusy && cx > 0 && cy > 0 && GetZoomMode() == ZoomMode_Repeat) {
    SetZoomFactor(repeats, Zooming_Origin, 1, 1);  // renders the whole view; clears both counts
    m_dbOpeningRepeats = repeats;
    return;
  }
  renderStrip(0, 0, cx, cy);
}

void CImageView::ApplyViewSize(int cx, int cy) {
  const ViewGeometry& g = state_.geometry;
  const int d = (cx > 1 && cy > 1 && m_rcWindow.isValid() && !m_rcWindow.isEmpty()) ? m_rcWindow.height() - cy : 0;
  m_rcWindow = QSize(cx, cy);
  const int w0 = g.viewWidth, h0 = g.viewHeight, startY0 = g.viewStartY;
  resizeSurface(cx, cy, palette().button().color());
  SetViewWidth(cx);
  SetViewHeight(cy);

  int maxW = 1280, maxH = 1024;
  if (m_pEndRenderer) VEYRA_CHECK(m_pEndRenderer->GetAllocDibSize(&maxW, &maxH), m_pEndRenderer.Get());
  if (cx > maxW || cy > maxH) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("INFO:View-size is largen than GDI-Dib size. Dib's will be destroyed!"));
    if (m_pEndRenderer) VEYRA_CHECK(m_pEndRenderer->DestroyDIB(-1), m_pEndRenderer.Get());
    renderFirstSize(cx, cy);
  } else if ((w0 == 0 && cx != 0) || (h0 == 0 && cy != 0) || m_dbOpeningRepeats > 0) {
    renderFirstSize(cx, cy);
  } else {
    ScrollViewTo(g.viewStartX, g.viewStartY + d, cx, cy, true);
    if (cx < w0 || cy < h0) {
      // The stage's buffers follow a smaller size without what was drawn into them since the
      // last whole render (an object drawn just before a bar docked beside the view was lost,
      // and a part of the view was shown a pixel off until the next whole render): the view
      // is rendered again.
      renderStrip(0, 0, cx, cy);
    } else {
      if (cy > h0) renderStrip(0, 0, std::min(w0, cx), startY0 - g.viewStartY);
      if (cx > w0) {
        const int x0 = SnapToPixelGrid(g.viewStartX + w0, g.fileWidthVP, g.zoomX) - g.viewStartX;
        renderStrip(x0, 0, cx - x0, cy);
      }
    }
  }
  invalidateWindow();
  if (g.zoomMode == ZoomMode_Repeat && frame()) frame()->UpdateZoomCombo(this, g.displayValue(), m_boSimulationDisplay);
}

}  // namespace veyra::views
