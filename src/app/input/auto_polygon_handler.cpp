// The automatic polygon handler: the fixed corners of the tile, the pieces drawn by the
// inner polygon handler between them, the outline made of the pieces and their copies, the
// refresh of the copies' areas and the feedback.
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/input/auto_polygon_handler_p.h"
#include "app/input/error_numbers.h"
#include "app/input/handler_messages_p.h"
#include "app/input/outline_pen.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/position.h"
#include "platform/class_table.h"

namespace veyra::input {

// Offset of a tile corner from the reference point; index runs from 1 to 6 and is clamped to that
// range. With w = 100, h = 80 and d = 20, a side drop gives (0, 0), (100, 0), (100, 20), (0, 60),
// (0, 80), (100, 80).
CAutoPolygonHandler::Offset CAutoPolygonHandler::corner(int index, int w, int h, int d, _EDropKind kind) {
  if (kind == DropKind_Side) {
    constexpr int tableSize = 6;
    const Offset side[tableSize] = {{0, 0}, {w, 0}, {w, d}, {0, h - d}, {0, h}, {w, h}};
    return side[std::clamp(index, 1, tableSize) - 1];
  }
  // With d = 0 corners 2 and 3 fall together, as do 4 and 5, so the tile is a plain rectangle.
  // With w = 100, h = 80 and d = 30, corner 2 is (30, 0) and corner 5 is (70, 80).
  if (kind == DropKind_Head) {
    const Offset head[6] = {{0, 0}, d ? Offset{d, 0} : Offset{w, 0},     {w, 0},
                            {0, h}, d ? Offset{w - d, h} : Offset{0, h}, {w, h}};
    return head[std::clamp(index, 1, 6) - 1];
  }
  const Offset other[6] = {{0, 0}, {w, 0}, {0, h}, {w, h}, {0, h}, {w, h}};
  return other[std::clamp(index, 1, 6) - 1];
}

// The first failed creation stops the rest, and its result is the one returned.
HRESULT CAutoPolygonHandler::finalConstruct() {
  HRESULT hr = S_OK;
  for (ComPtr<ICoordPolygon>* p :
       {std::addressof(piece1_), std::addressof(piece2_), std::addressof(piece3_), std::addressof(working_)})
    if (SUCCEEDED(hr)) hr = createInstance<ICoordPolygon>(CLSID_CoordPolygon, p->ReleaseAndGetAddressOf());
  for (ComPtr<ICoordPair>* p : {std::addressof(reference_), std::addressof(carry_)})
    if (SUCCEEDED(hr)) hr = createInstance<ICoordPair>(CLSID_CoordPair, p->ReleaseAndGetAddressOf());
  return hr;
}

// Clears the points and the phases together, because a phase says which pieces hold points. done_
// and fetching_ are left to the caller.
void CAutoPolygonHandler::emptyAll() {
  for (ICoordPolygon* p : {working_.Get(), piece1_.Get(), piece2_.Get(), piece3_.Get()})
    VEYRA_CHECK(p->RemoveAllPoints(), p);
  phase1_ = phase2_ = phase3_ = 0;
}

// Only arms the handler: the inner handler is not started until the first left press in
// handleEvent, which also fixes the reference point.
HRESULT CAutoPolygonHandler::FetchPolygon(IPolygonHandlerSink* u_pSink) {
  VEYRA_COM_TRY
  done_ = 0;
  emptyAll();
  fetching_ = 1;
  sink_ = u_pSink;
  active_ = 1;
  contextMenu_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAutoPolygonHandler::SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth,
                                            unsigned int u_uiFileHeight, unsigned int u_uiFileDrop,
                                            _EDropKind u_eDropKind, double u_dbResX, double u_dbResY) {
  VEYRA_COM_TRY
  renderer_ = u_pEndRenderer;
  // The inner handler is created once and kept; later calls only hand it the new renderer and file
  // data.
  if (!inner_) {
    HRESULT hr = S_OK;
    inner_ = createInstance<IPolygonHandler>(CLSID_PolygonHandler, &hr);
    if (!inner_) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  VEYRA_CHECK(inner_->SetEndRenderer(u_pEndRenderer, u_uiFileWidth, u_uiFileHeight, u_uiFileDrop, u_eDropKind, u_dbResX,
                                     u_dbResY),
              inner_.Get());
  fileWidth_ = u_uiFileWidth, fileHeight_ = u_uiFileHeight, fileDrop_ = u_uiFileDrop, fileKind_ = u_eDropKind;
  resX_ = u_dbResX, resY_ = u_dbResY;
  // The polygons and the two coordinate pairs get the same resolution, since points pass between
  // them throughout the drawing.
  for (ICoordPolygon* p : {working_.Get(), piece1_.Get(), piece2_.Get(), piece3_.Get()})
    VEYRA_CHECK(p->SetRes(resX_, resY_), p);
  for (ICoordPair* p : {reference_.Get(), carry_.Get()}) VEYRA_CHECK(p->SetRes(resX_, resY_), p);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAutoPolygonHandler::ReleaseSink() {
  if (inner_) inner_->ReleaseSink();
  sink_.Reset();
  active_ = 0;
  contextMenu_ = 1;
  return S_OK;
}

HRESULT CAutoPolygonHandler::AddVisualizeObjToRenderer() {
  VEYRA_COM_TRY
  if (!renderer_) VEYRA_THROW(err::Missing);
  VEYRA_CHECK(renderer_->AddVisualizeObject(this), renderer_.Get());
  // The piece being drawn is the inner handler's to show.
  if (inner_) VEYRA_CHECK(inner_->AddVisualizeObjToRenderer(), inner_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAutoPolygonHandler::RemoveVisualizeObjFromRenderer() {
  VEYRA_COM_TRY
  if (!renderer_) VEYRA_THROW(err::Missing);
  VEYRA_CHECK(renderer_->RemoveVisualizeObject(this), renderer_.Get());
  if (inner_) VEYRA_CHECK(inner_->RemoveVisualizeObjFromRenderer(), inner_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Covers the whole tile, not one piece: the flag stays set while one piece ends and the next
// starts, and is cleared by finish or abort.
HRESULT CAutoPolygonHandler::IsFetching(char* u_pboFetching) { return putOrPointer(u_pboFetching, fetching_); }

HRESULT CAutoPolygonHandler::SetDimensions(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP, unsigned int u_uiDropFP,
                                           _EDropKind u_eDropKind) {
  // Repeating the current dimensions must not disturb a drawing in progress. Any change drops the
  // pieces, because their ends were placed on corners of the old tile.
  if (u_uiWidthFP == w_ && u_uiHeightFP == h_ && u_uiDropFP == d_ && u_eDropKind == tileKind_) return S_OK;
  done_ = 0;
  for (ICoordPolygon* p : {working_.Get(), piece1_.Get(), piece2_.Get(), piece3_.Get()}) p->RemoveAllPoints();
  phase1_ = phase2_ = phase3_ = 0;
  w_ = u_uiWidthFP, h_ = u_uiHeightFP, d_ = u_uiDropFP, tileKind_ = u_eDropKind;
  return S_OK;
}

HRESULT CAutoPolygonHandler::SetZoom(double u_dbZoomX, double u_dbZoomY) {
  // A zoom that is not finite and positive leaves the stored factor as it was, while the inner
  // handler receives the values as passed.
  VEYRA_COM_TRY
  if (std::isfinite(u_dbZoomX) && u_dbZoomX > 0) zoomX_ = u_dbZoomX;
  if (std::isfinite(u_dbZoomY) && u_dbZoomY > 0) zoomY_ = u_dbZoomY;
  if (inner_) VEYRA_CHECK(inner_->SetZoom(u_dbZoomX, u_dbZoomY), inner_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAutoPolygonHandler::SetViewStart(int u_inViewStartX, int u_inViewStartY) {
  VEYRA_COM_TRY
  viewStartX_ = u_inViewStartX, viewStartY_ = u_inViewStartY;
  if (inner_) VEYRA_CHECK(inner_->SetViewStart(u_inViewStartX, u_inViewStartY), inner_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAutoPolygonHandler::SetViewSize(int u_inWidth, int u_inHeight) {
  VEYRA_COM_TRY
  viewWidth_ = u_inWidth, viewHeight_ = u_inHeight;
  if (inner_) VEYRA_CHECK(inner_->SetViewSize(u_inWidth, u_inHeight), inner_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// FetchPolygon turns the permission off and ReleaseSink turns it on again; SetContextMenuAllowed
// can override either in between.
HRESULT CAutoPolygonHandler::IsContextMenuAllowed(char* u_pboAllowed) {
  return putOrPointer(u_pboAllowed, contextMenu_);
}

HRESULT CAutoPolygonHandler::SetContextMenuAllowed(char u_boAllow) {
  contextMenu_ = u_boAllow;
  return S_OK;
}

// The inner handler places the edges; without it nothing is placed.
HRESULT CAutoPolygonHandler::IsPlacingByClicks(char* u_pboPlacing) {
  if (!u_pboPlacing) return E_POINTER;
  *u_pboPlacing = 0;
  return inner_ ? inner_->IsPlacingByClicks(u_pboPlacing) : S_OK;
}

// --- events ----------------------------------------------------------------------------

// Events reach the inner handler, which exists from the first SetEndRenderer: before it
// they are not heard.
HRESULT CAutoPolygonHandler::SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP,
                                      int u_inXFPUnSnapped, int u_inYFPUnSnapped) {
  if (!active_ || !inner_) return S_OK;
  VEYRA_COM_TRY
  const ComPtr<CAutoPolygonHandler> self(this);
  handleEvent(u_uiMessage, u_uiFlags, u_inXFP, u_inYFP, u_inXFPUnSnapped, u_inYFPUnSnapped);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CAutoPolygonHandler::forward(unsigned int message, unsigned int flags, int x, int y, int ux, int uy) {
  // The local reference keeps the inner handler alive until the call has returned.
  const ComPtr<IPolygonHandler> inner = inner_;
  VEYRA_CHECK(inner->SetEvent(message, flags, x, y, ux, uy), inner.Get());
}

// The inner handler draws each piece into working_, which is emptied here, so a finished piece
// must already have been copied out by endPieceAt.
void CAutoPolygonHandler::startPiece() {
  VEYRA_CHECK(working_->RemoveAllPoints(), working_.Get());
  const ComPtr<IPolygonHandler> inner = inner_;
  VEYRA_CHECK(inner->FetchPolygonEx(sink_.Get(), working_.Get(), 0, 0), inner.Get());
}

// Left presses open the first piece, Return or a left double click ends a piece, and a right
// double click aborts. Other messages go to the inner handler, and the copies are then redrawn to
// follow the piece. For a key message, flags carries the key.
void CAutoPolygonHandler::handleEvent(unsigned int message, unsigned int flags, int x, int y, int ux, int uy) {
  const bool isReturn = message == msg::KeyDown && flags == msg::Return;
  if (message == msg::LeftDown) {
    if (flags == (msg::Left | msg::Control)) return;
    char innerFetching = 0;
    VEYRA_CHECK(inner_->IsFetching(&innerFetching), inner_.Get());
    // True only for the first press of a tile. Its snapped position becomes the reference from
    // which all corners are measured; later presses just add to the current piece.
    if (!done_ && !innerFetching && !phase1_) {
      startPiece();
      VEYRA_CHECK(reference_->SetFP(x, y), reference_.Get());
      phase1_ = 1;
    }
    forward(message, flags, x, y, ux, uy);
    refresh(true, false);
  } else if (isReturn || message == msg::LeftDoubleClick) {
    completePiece(message, flags, x, y, ux, uy);
  } else if (message == msg::RightDoubleClick) {
    abort();
  } else {
    forward(message, flags, x, y, ux, uy);
    refresh(true, false);
  }
}

// Puts the end of the current piece exactly on a corner, wherever the pointer was, then stores it
// in piece. With the reference at (500, 400) and c = (100, 0), the last point becomes (600, 400).
void CAutoPolygonHandler::endPieceAt(const Offset& c, ICoordPolygon* piece) {
  int rx = 0, ry = 0;
  VEYRA_CHECK(reference_->GetFP(&rx, &ry), reference_.Get());
  VEYRA_CHECK(carry_->SetFP(rx + c.x, ry + c.y), carry_.Get());
  int n = 0;
  VEYRA_CHECK(working_->GetNrOfPoints(&n), working_.Get());
  if (n > 0)
    VEYRA_CHECK(working_->ChangeLastPoint(carry_.Get()), working_.Get());
  else
    VEYRA_CHECK(working_->AddPoint(carry_.Get()), working_.Get());
  VEYRA_CHECK(working_->CopyTo(piece), working_.Get());
}

// Ends the current piece and opens the next at the same corner. With d_ = 0 there are two pieces,
// ending at corners 2 and 6; otherwise three, ending at 2, 3 and 6. The call that ends the last
// one goes to finish.
void CAutoPolygonHandler::completePiece(unsigned int message, unsigned int flags, int x, int y, int ux, int uy) {
  if (done_) return;
  const bool isReturn = message == msg::KeyDown;
  if ((phase3_ && d_ != 0) || (phase2_ && d_ == 0)) return finish(isReturn);
  // The later phase is tested first because phase1_ stays set throughout. Corner 3 is reached only
  // with a drop: without one, phase2_ has already led to finish.
  if (phase2_)
    endPieceAt(cornerOf(3), piece2_.Get());
  else if (phase1_)
    endPieceAt(cornerOf(2), piece1_.Get());
  // Nothing has been started yet, so the confirmation is dropped without reaching the inner
  // handler.
  if (!phase1_) return;
  int rx = 0, ry = 0;
  VEYRA_CHECK(reference_->GetFP(&rx, &ry), reference_.Get());
  int px = x, py = y;
  const auto startAt = [&](const Offset& c) {
    startPiece();
    px = rx + c.x, py = ry + c.y;
  };
  if (!phase2_) {
    startAt(cornerOf(2));
    phase2_ = 1;
  } else if (!phase3_ && d_ != 0) {
    startAt(cornerOf(3));
    phase3_ = 1;
  }
  if (isReturn) refresh(false, true);
  // A left press made up at the corner starts the new piece there instead of at the pointer. With
  // the reference at (500, 400) and a side drop of w = 100, d = 20, piece 2 starts at (600, 400)
  // and piece 3 at (600, 420).
  forward(msg::LeftDown, isReturn ? msg::Return : flags, px, py, ux, uy);
  refresh(true, false);
}

// The last piece must be stored before buildOutline, which empties working_ and refills it with
// the outline. The inner handler is given a fetch that does not name working_ and is switched off
// before that.
void CAutoPolygonHandler::finish(bool byReturn) {
  if (phase3_)
    endPieceAt(cornerOf(6), piece3_.Get());
  else if (phase2_)
    endPieceAt(cornerOf(6), piece2_.Get());
  const ComPtr<IPolygonHandler> inner = inner_;
  VEYRA_CHECK(inner->FetchPolygon(sink_.Get(), 0), inner.Get());
  VEYRA_CHECK(inner->SetFetching(0), inner.Get());
  // Has to come before buildOutline: once done_ is set, refresh skips the pass without feedback.
  if (byReturn) refresh(false, true);
  buildOutline();
  refresh(true, false);
  // Cleared before the sink is called, so a sink that asks IsFetching already gets 0. The outline
  // it receives is working_ itself, which the next FetchPolygon or a change of dimensions empties.
  fetching_ = 0;
  const ComPtr<IPolygonHandlerSink> sink = sink_;
  const ComPtr<ICoordPolygon> outline = working_;
  if (sink) VEYRA_CHECK(sink->OnPolygonReady(outline.Get()), sink.Get());
}

void CAutoPolygonHandler::abort() {
  // refresh makes its pass without feedback only while done_ is 0, so this comes first; that pass
  // redraws the view without the lines before the points are dropped.
  done_ = 0;
  refresh(false, true);
  emptyAll();
  fetching_ = 0;
  const ComPtr<IPolygonHandlerSink> sink = sink_;
  if (sink) VEYRA_CHECK(sink->OnPolygonAborted(), sink.Get());
  const ComPtr<IPolygonHandler> inner = inner_;
  VEYRA_CHECK(inner->SetFetching(0), inner.Get());
}

// --- the outline -----------------------------------------------------------------------

void CAutoPolygonHandler::appendMoved(ICoordPolygon* from, bool reversed, int dx, int dy) {
  int n = 0;
  VEYRA_CHECK(from->GetNrOfPoints(&n), from);
  for (int k = 0; k < n; ++k) {
    int x = 0, y = 0;
    VEYRA_CHECK(from->GetPointFP(reversed ? n - 1 - k : k, &x, &y), from);
    VEYRA_CHECK(carry_->SetFP(x + dx, y + dy), carry_.Get());
    VEYRA_CHECK(working_->AddPoint(carry_.Get()), working_.Get());
  }
}

// Walks round the tile: the pieces forwards, then their copies on the opposite edges backwards,
// each beginning where the last one ended. For a side drop with w = 100, h = 80, d = 20, the
// pieces run (0, 0), (100, 0), (100, 20), (100, 80), and the copies return through (0, 80) and (0,
// 60) to (0, 0).
void CAutoPolygonHandler::buildOutline() {
  VEYRA_CHECK(working_->RemoveAllPoints(), working_.Get());
  appendMoved(piece1_.Get(), false, 0, 0);
  appendMoved(piece2_.Get(), false, 0, 0);
  if (d_ != 0) appendMoved(piece3_.Get(), false, 0, 0);
  const Offset c2 = cornerOf(2), c3 = cornerOf(3), c4 = cornerOf(4), c5 = cornerOf(5);
  appendMoved(piece1_.Get(), true, c5.x, c5.y);
  // In that example the shift is (-100, 60), which takes the ends (100, 20) and (100, 0) of piece
  // 2 to (0, 80) and (0, 60).
  appendMoved(piece2_.Get(), true, -c2.x, d_ != 0 ? c4.y : 0);
  if (d_ != 0) appendMoved(piece3_.Get(), true, -c3.x, -c3.y);
  done_ = 1;
}

// Shift from the piece being drawn to its copy. The latest phase decides, and the values must
// match those in buildOutline and Draw, or the refreshed area would miss the copy.
CAutoPolygonHandler::Offset CAutoPolygonHandler::copyOffset() const {
  if (phase3_) return {-cornerOf(3).x, -cornerOf(3).y};
  if (phase2_) return {-cornerOf(2).x, d_ != 0 ? cornerOf(4).y : 0};
  return cornerOf(5);
}

// A refresh failure is recorded and does not end the event. The feedback is drawn inside
// the stage's refresh; it draws every copy, so the refreshed area need only be one the
// copies changed in (the whole view when the inner handler reports none).
void CAutoPolygonHandler::refresh(bool feedback, bool wholeView) {
  std::optional<Area> area;
  if (!done_) {
    try {
      area = areaToRefresh(wholeView);
      if (area) drawArea(*area, false);
    } catch (...) {
      recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
  }
  // An empty area means there was no usable change to convert, so the feedback pass covers the
  // whole view.
  if (feedback) drawArea(area ? *area : Area{0, 0, viewWidth_, viewHeight_}, true);
}

// The view-bitmap area of the copy of what the inner handler changed; none for a point.
std::optional<CAutoPolygonHandler::Area> CAutoPolygonHandler::areaToRefresh(bool wholeView) {
  const bool repeatKnown = fileKind_ == DropKind_Side || fileKind_ == DropKind_Head;
  if (wholeView || !repeatKnown) return Area{0, 0, viewWidth_, viewHeight_};
  int a = 0, b = 0, c = 0, d = 0;
  VEYRA_CHECK(inner_->GetUpdateArea(&a, &b, &c, &d), inner_.Get());
  if (a == c && b == d) return std::nullopt;
  const Offset o = copyOffset();
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  // A negative height would turn into a huge unsigned value, so it is raised to 0 first.
  const unsigned int h = unsigned(std::max(viewHeight_, 0));
  pixel_maths::FPToSnappedSP(a + o.x, b + o.y, &sx1, &sy1, viewStartX_, viewStartY_, h, fileWidth_, fileHeight_,
                             fileDrop_, fileKind_, zoomX_, zoomY_, 1, false);
  pixel_maths::FPToSnappedSP(c + o.x, d + o.y, &sx2, &sy2, viewStartX_, viewStartY_, h, fileWidth_, fileHeight_,
                             fileDrop_, fileKind_, zoomX_, zoomY_, 1, false);
  // The margin is at least 10 pixels and grows with the zoom: 10 at zoom 4, 16.5 at zoom 16.
  // Screen positions 100 and 140 at zoom 4 give 90 to 150; min and max make the order of the
  // converted corners irrelevant.
  const double mx = std::max(10.0, zoomX_ + 0.5), my = std::max(10.0, zoomY_ + 0.5);
  return Area{int(std::trunc(std::min(sx1, sx2) - mx)), int(std::trunc(std::min(sy1, sy2) - my)),
              int(std::trunc(std::max(sx1, sx2) + mx)), int(std::trunc(std::max(sy1, sy2) + my))};
}

void CAutoPolygonHandler::drawArea(const Area& r, bool withFeedback) {
  if (!renderer_) return;
  // drawing_ tells Draw, called back by the renderer, whether to show anything. It returns to 1
  // before the result is checked, so a failed pass without feedback cannot leave the outline
  // hidden.
  drawing_ = withFeedback ? 1 : 0;
  const HRESULT hr = renderer_->Draw(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, viewStartX_, viewStartY_, viewWidth_,
                                     viewHeight_, int(fileWidth_), int(fileHeight_), zoomX_, zoomY_, 0);
  drawing_ = 1;
  VEYRA_CHECK(hr, renderer_.Get());
}

// --- feedback --------------------------------------------------------------------------

void CAutoPolygonHandler::drawMoved(ICoordPolygon* p, int dx, int dy) {
  const OutlineLook look = currentOutlineLook();
  ComPtr<ICoordPolygon> copy;
  // The shift is applied to a clone, because the piece itself is still needed unmoved for the
  // outline. carry_ is shared scratch, so its value must not be relied on across calls to this
  // method.
  VEYRA_CHECK(p->Clone(copy.ReleaseAndGetAddressOf()), p);
  VEYRA_CHECK(carry_->SetFP(dx, dy), carry_.Get());
  VEYRA_CHECK(copy->Move(carry_.Get()), copy.Get());
  VEYRA_CHECK(renderer_->DrawCLine(copy.Get(), viewStartX_, viewStartY_, viewHeight_, zoomX_, zoomY_,
                                   TactrelDrawMode_Normal, look.colour, look.style, 1, 1, 0, 0, 0),
              renderer_.Get());
}

HRESULT CAutoPolygonHandler::Draw() {
  VEYRA_COM_TRY
  if (!drawing_ || !renderer_) return S_OK;
  const OutlineLook look = currentOutlineLook();
  int rx = 0, ry = 0;
  VEYRA_CHECK(reference_->GetFP(&rx, &ry), reference_.Get());
  const auto mark = [&](int index) {
    const Offset c = cornerOf(index);
    VEYRA_CHECK(renderer_->DrawVertex(rx + c.x, ry + c.y, -7, viewStartX_, viewStartY_, viewHeight_, zoomX_, zoomY_,
                                      TactrelDrawMode_Normal, look.colour, 1),
                renderer_.Get());
  };
  // Corners 3 and 4 wait for the second piece and are left out without a drop, where for side and
  // head drops they coincide with 2 and 5.
  if (phase1_)
    for (int i : {1, 2, 5, 6}) mark(i);
  if (phase2_ && d_ != 0)
    for (int i : {3, 4}) mark(i);
  int n = 0;
  VEYRA_CHECK(working_->GetNrOfPoints(&n), working_.Get());
  // Until the outline is built, finished pieces are drawn in place and as copies, but the piece in
  // working_ only as its copy. In phase 2, for example, that gives the copy of working_, piece 1,
  // and piece 1 moved to corner 5.
  if (!done_ || n == 0) {
    const Offset c2 = cornerOf(2), c3 = cornerOf(3), c4 = cornerOf(4), c5 = cornerOf(5);
    if (phase3_) {
      drawMoved(working_.Get(), -c3.x, -c3.y);
      drawMoved(piece2_.Get(), 0, 0);
    }
    if (phase2_) {
      drawMoved(phase3_ ? piece2_.Get() : working_.Get(), -c2.x, d_ != 0 ? c4.y : 0);
      drawMoved(piece1_.Get(), 0, 0);
    }
    if (phase1_) drawMoved(phase2_ ? piece1_.Get() : working_.Get(), c5.x, c5.y);
  } else {
    VEYRA_CHECK(renderer_->DrawPolygon(working_.Get(), viewStartX_, viewStartY_, viewHeight_, zoomX_, zoomY_,
                                       TactrelDrawMode_Normal, look.colour, 0, look.style, 1, 1, 0, 0, 0),
                renderer_.Get());
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input

using veyra::input::CAutoPolygonHandler;
VEYRA_REGISTER_CLASS(CAutoPolygonHandler, "{10E13582-4B28-11D4-954F-00902788D7C1}", "Tactrel.AutoPolygonHandler.1",
                     "Tactrel.AutoPolygonHandler", "")
