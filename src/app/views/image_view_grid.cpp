// The grid commands of the image view: grid lines on or off, snap to grid.
#include <algorithm>
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"

#include "framework/handler_catch.h"

namespace veyra::views {
namespace {
constexpr int kGridLines = 35040, kSnapToGrid = 35041;
}

bool CImageView::isGridCommand(int id) { return id == kGridLines || id == kSnapToGrid; }

void CImageView::onGridCommand(int id) {
  VEYRA_HANDLER_TRY
  if (id == kSnapToGrid) {
    setSnapToGrid(!state_.snapToGrid);
    return;
  }
  m_boGridLinesShown = m_boGridLinesShown ? 0 : 1;
  if (m_boGridLinesShown) showStartGridWhenNone();
  gridSwitched(m_boGridLinesShown != 0);
  if (m_pEndRenderer) {
    if (m_boGridLinesShown) refreshGridLines();
    VEYRA_CHECK(m_pEndRenderer->DrawGridLines(m_boGridLinesShown), m_pEndRenderer.Get());
  }
  UpdateView();
  sendRulerHint(RulerHint::ViewStartX, GetRulerPosX());
  sendRulerHint(RulerHint::ViewStartY, GetRulerPosY());
  VEYRA_HANDLER_CATCH
}

// A grid never set shows the grid options' start: the repeat in ten cells each way, at the
// distances the options window shows.
void CImageView::showStartGridWhenNone() {
  const ViewGeometry& g = state_.geometry;
  if (!state_.grid.x.empty() || !state_.grid.y.empty() || g.fileWidth == 0 || g.fileHeight == 0) return;
  unsigned int dx = std::max(g.fileWidth / kGridStartCells, 1u), dy = std::max(g.fileHeight / kGridStartCells, 1u);
  SetGridInRepeats(std::min(kGridStartCells, g.fileWidth), std::min(kGridStartCells, g.fileHeight), false, &dx, &dy,
                   false);
}

void CImageView::updateGridCommand(int id, shell::CommandState& state) {
  if (id == kGridLines) {
    state.checked = m_boGridLinesShown != 0;
    state.enabled = m_boGridEnabled != 0;
    return;
  }
  const bool gridExists = !state_.grid.x.empty() || !state_.grid.y.empty();
  if (state_.snapToGrid && (!gridExists || !m_boGridLinesShown)) setSnapToGrid(false);
  state.checked = gridExists && m_boGridEnabled && state_.snapToGrid;
  state.enabled = gridExists && m_boGridEnabled && m_boGridLinesShown;
}

}  // namespace veyra::views
