// The base view's zoom, view start, zoom choices and grid, and how the input handlers and
// the main frame follow them.
#include <algorithm>
#include <cmath>

#include "app/views/base_view.h"
#include "app/views/error_numbers.h"
#include "app/views/view_frame.h"
#include "app/views/zoom_steps.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"

namespace veyra::views {
namespace {

// What the caller passed cannot divide the design: told to the user by number, and an
// invalid argument to whoever turns it back into a result.
[[noreturn]] void throwGridDoesNotFit(int line) {
  // The line comes in as a parameter so that the exception names the place that refused the grid,
  // not this helper.
  throw CVeyraException(err::GridDoesNotFit, VEYRA_SOURCE_FILE, line).setHresult(E_INVALIDARG);
}

}  // namespace

// Handlers are made on first use, so either may still be null and is then skipped. The values are
// read from the geometry, which must therefore be updated before this call.
void BaseView::notifyHandlersOfZoom() {
  const ViewGeometry& g = state_.geometry;
  if (m_pPolygonHandler) VEYRA_CHECK(m_pPolygonHandler->SetZoom(g.zoomX, g.zoomY), m_pPolygonHandler.Get());
  if (m_pAutoPolygonHandler) VEYRA_CHECK(m_pAutoPolygonHandler->SetZoom(g.zoomX, g.zoomY), m_pAutoPolygonHandler.Get());
}

void BaseView::notifyHandlersOfViewStart() {
  const ViewGeometry& g = state_.geometry;
  if (m_pPolygonHandler)
    VEYRA_CHECK(m_pPolygonHandler->SetViewStart(g.viewStartX, g.viewStartY), m_pPolygonHandler.Get());
  if (m_pAutoPolygonHandler)
    VEYRA_CHECK(m_pAutoPolygonHandler->SetViewStart(g.viewStartX, g.viewStartY), m_pAutoPolygonHandler.Get());
}

void BaseView::notifyHandlersOfViewSize() {
  const ViewGeometry& g = state_.geometry;
  if (m_pPolygonHandler)
    VEYRA_CHECK(m_pPolygonHandler->SetViewSize(g.viewWidth, g.viewHeight), m_pPolygonHandler.Get());
  if (m_pAutoPolygonHandler)
    VEYRA_CHECK(m_pAutoPolygonHandler->SetViewSize(g.viewWidth, g.viewHeight), m_pAutoPolygonHandler.Get());
}

void BaseView::SetZoomFactor(double zoom, _EZooming, char, char updateFrame) {
  // The zoom range holds for every caller: a zoom of 0 would divide every conversion by 0.
  ViewGeometry& g = state_.geometry;
  // NaN needs its own test because its comparisons are false and std::clamp would let it through.
  // A zoom of 0 or below ends at minZoom, one above the range at kMaxZoom.
  g.setZoom(std::isnan(zoom) ? g.minZoom : std::clamp(zoom, g.minZoom, kMaxZoom));
  // Published before the frame and the handlers are told, so that whoever reads the snapshot in
  // response finds the new zoom.
  publishState();
  if (updateFrame && frame_) frame_->UpdateZoomCombo(this, g.displayValue(), m_boSimulationDisplay != 0);
  notifyHandlersOfZoom();
}

// Only the mode is stored. The zoom factors stay as they are and the handlers are not told, so a
// caller that wants another zoom also has to call SetZoomFactor.
void BaseView::SetZoomModeEx(_EZoomMode mode, char updateFrame) {
  state_.geometry.zoomMode = mode;
  publishState();
  if (updateFrame && frame_) {
    frame_->SelectZoomComboItem(mode);
    frame_->UpdateZoomCombo(this, state_.geometry.displayValue(), m_boSimulationDisplay != 0);
  }
}

// The handlers receive width and height as a pair. Setting both through the two setters therefore
// notifies them twice, the first time with the other dimension still old.
void BaseView::SetViewWidth(int width) {
  state_.geometry.viewWidth = width;
  publishState();
  notifyHandlersOfViewSize();
}

void BaseView::SetViewHeight(int height) {
  state_.geometry.viewHeight = height;
  publishState();
  notifyHandlersOfViewSize();
}

void BaseView::SetViewStartX(int x) {
  state_.geometry.setViewStartX(x);
  publishState();
  // The handlers get the value the geometry holds after its setter, not the x passed in.
  notifyHandlersOfViewStart();
}

void BaseView::SetViewStartY(int y) {
  state_.geometry.setViewStartY(y);
  publishState();
  notifyHandlersOfViewStart();
}

// Both coordinates are set before the one publish and notification, so no one sees the new x
// together with the old y.
void BaseView::SetViewStart(int x, int y) {
  state_.geometry.setViewStartX(x);
  state_.geometry.setViewStartY(y);
  publishState();
  notifyHandlersOfViewStart();
}

// Returns false without a pattern or without a screen header, leaving the outputs unwritten;
// callers then use a base zoom of 1.0.
bool BaseView::simulationPrinter(double* dpi, int* spotSizeFactor) {
  if (!pattern_) return false;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern_->GetScreenInfoHeader(&header), pattern_.Get());
  if (!header) return false;
  QString name;
  VEYRA_CHECK(header->GetPrinterDriverName(&name, dpi, spotSizeFactor), header.Get());
  return true;
}

QString BaseView::BuildZoomList() {
  double dpi = 0;
  int k = 0;
  const double base = simulationPrinter(&dpi, &k) ? simulationBase(dpi, k, state_.geometry.resX) : 1.0;
  // The base is a factor and the list takes percent: without printer data 1.0 becomes 100.
  return views::BuildZoomList(base * 100, state_.geometry.minZoom);
}

double BaseView::SimulationZoomStep(double zoom) {
  double dpi = 0;
  int k = 0;
  const double base = simulationPrinter(&dpi, &k) ? simulationBase(dpi, k, state_.geometry.resX) : 1.0;
  return views::SimulationZoomStep(zoom, base);
}

double BaseView::SnapZoomToSimulation(double zoom) { return m_boSimulationDisplay ? SimulationZoomStep(zoom) : zoom; }

// The grid edits below call this before they invalidate anything, so the end renderer already has
// the new lines when the strips are repainted.
void BaseView::gridChanged() {
  publishState();
  refreshGridLines();
}

void BaseView::AddGridLineX(int pos, bool redraw) {
  state_.grid.x.add(pos);
  gridChanged();
  // The -1 marks the coordinate that does not apply: (pos, -1) is a vertical line, (-1, pos) a
  // horizontal one.
  if (redraw) InvalidateGridLine(pos, -1);
}

void BaseView::AddGridLineY(int pos, bool redraw) {
  state_.grid.y.add(pos);
  gridChanged();
  if (redraw) InvalidateGridLine(-1, pos);
}

void BaseView::MoveGridLineX(int pos, int index, bool redraw) {
  // Read before the move, since afterwards the old position is gone and its strip could not be
  // repainted. at() throws on an index outside the list, before anything has changed.
  const int old = state_.grid.x.lines().at(index);
  // When the grid does not carry out the move, nothing is published or repainted.
  if (!state_.grid.x.move(pos, index)) return;
  gridChanged();
  if (!redraw) return;
  // Two strips: the first erases the line at its old place, the second draws it at the new one.
  InvalidateGridLine(old, -1);
  InvalidateGridLine(pos, -1);
}

void BaseView::MoveGridLineY(int pos, int index, bool redraw) {
  const int old = state_.grid.y.lines().at(index);
  if (!state_.grid.y.move(pos, index)) return;
  gridChanged();
  if (!redraw) return;
  InvalidateGridLine(-1, old);
  InvalidateGridLine(-1, pos);
}

void BaseView::RemoveGridLineX(int index, bool redraw) {
  const int old = state_.grid.x.lines().at(index);
  state_.grid.x.remove(index);
  gridChanged();
  if (redraw) InvalidateGridLine(old, -1);
}

void BaseView::RemoveGridLineY(int index, bool redraw) {
  const int old = state_.grid.y.lines().at(index);
  state_.grid.y.remove(index);
  gridChanged();
  if (redraw) InvalidateGridLine(-1, old);
}

void BaseView::ClearGridLinesX(bool redraw) {
  state_.grid.x.clear();
  gridChanged();
  // Repaints the whole widget, as the positions of the cleared lines are no longer known.
  if (redraw) update();
}

void BaseView::ClearGridLinesY(bool redraw) {
  state_.grid.y.clear();
  gridChanged();
  if (redraw) update();
}

// The index is written on a miss too, as a negative number, so it must not be null and is usable
// only when the result is true.
bool BaseView::FindGridLineX(int pos, int* index) const {
  *index = state_.grid.x.find(pos, state_.geometry.zoomX);
  return *index >= 0;
}

bool BaseView::FindGridLineY(int pos, int* index) const {
  *index = state_.grid.y.find(pos, state_.geometry.zoomY);
  return *index >= 0;
}

void BaseView::SetGridInRepeats(unsigned int nx, unsigned int ny, bool fitToRepeat, unsigned int* dx, unsigned int* dy,
                                bool update) {
  VEYRA_REQUIRE_IN(dx);
  VEYRA_REQUIRE_IN(dy);
  const ViewGeometry& g = state_.geometry;
  // A refusal throws before gridChanged, so neither the published state nor the renderer sees
  // anything of it.
  if (FAILED(state_.grid.setInRepeats(g.fileWidth, g.fileHeight, nx, ny, fitToRepeat, dx, dy)))
    throwGridDoesNotFit(__LINE__);
  gridChanged();
  if (update && rulerHints_) {
    // The view start has not moved; the hints only make the receivers take the new grid into
    // account. The Y value includes the ruler offset: a start of 100 with an offset of 20 is sent
    // as 120.
    rulerHints_(RulerHint::ViewStartX, GetRulerPosX());
    rulerHints_(RulerHint::ViewStartY, GetRulerPosY());
  }
}

void BaseView::SetGridDistance(unsigned int* dx, unsigned int* dy, bool fitToRepeat, unsigned int* nx, unsigned int* ny,
                               bool update) {
  VEYRA_REQUIRE_IN(dx);
  VEYRA_REQUIRE_IN(dy);
  VEYRA_REQUIRE_IN(nx);
  VEYRA_REQUIRE_IN(ny);
  const ViewGeometry& g = state_.geometry;
  if (FAILED(state_.grid.setDistance(g.fileWidth, g.fileHeight, dx, dy, fitToRepeat, nx, ny)))
    throwGridDoesNotFit(__LINE__);
  gridChanged();
  if (update && rulerHints_) {
    rulerHints_(RulerHint::ViewStartX, GetRulerPosX());
    rulerHints_(RulerHint::ViewStartY, GetRulerPosY());
  }
}

void BaseView::InvalidateGridLine(int fx, int fy) {
  const ViewGeometry& g = state_.geometry;
  const Point v = g.fileToView(fx, fy, false);
  // The strip grows with the zoom but is at least 3 pixels wide: zoom 2.0 gives 6, zoom 0.5 gives
  // int(1.5) = 1 and so 3. It begins one pixel before the line, to cover both its sides.
  const int w = std::max(int(g.zoomX * 3.0), 3);
  // Only fy is tested, so a vertical line needs fy == -1 exactly. The strip spans the visible
  // height from the view start; a negative size is raised to 0, as the cast to unsigned would make
  // it huge.
  if (fy == -1)
    identity_->ViewInvalidatePart(v.x - 1, g.viewStartY, unsigned(w), unsigned(std::max(g.viewHeight, 0)));
  else
    identity_->ViewInvalidatePart(g.viewStartX, v.y - 1, unsigned(std::max(g.viewWidth, 0)), unsigned(w));
}

// Publishes the flag only: the lines themselves do not change, so the renderer is not refreshed
// and nothing is repainted.
void BaseView::setSnapToGrid(bool on) {
  state_.snapToGrid = on;
  publishState();
}

}  // namespace veyra::views
