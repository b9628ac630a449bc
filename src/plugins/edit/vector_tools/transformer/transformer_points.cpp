// The point-edit mode reached from the transformer: the handler keeps the points and their
// selection; the tool only starts the mode and, while it lasts, leaves the clicks on the edited
// object to the handler, since its own click selection would hand the handler the object anew
// and so end the mode.
#include "transformer_points.h"

#include <QMenu>

#include "plugins/base/module_resources.h"
#include "plugins/edit/vector_tools/shapes/point_tool.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

bool IsTransformerPointCmd(unsigned int id) { return id >= kCmdDeletePoints && id <= kCmdSelectCurve; }

void CVectorTransformer::addPointCommands(QMenu& menu, unsigned short language) {
  menu.addSeparator();
  for (unsigned int id = kCmdDeletePoints; id <= kCmdSelectCurve; ++id) {
    const std::optional<QString> text = plugin::loadModuleString(kTransformerModuleNr, static_cast<int>(id), language);
    if (!text) VEYRA_THROW(vector::err::TextMissing);
    menu.addAction(*text)->setData(id);
  }
}

// Deleting needs selected points, the others one selected curve object.
bool CVectorTransformer::pointCommandEnabled(unsigned int id) {
  if (!handler_) return false;
  char answer = 0;
  if (id == kCmdDeletePoints)
    VEYRA_CHECK(handler_->IsPointInCurveSelected(&answer), handler_.Get());
  else
    VEYRA_CHECK(handler_->IsCurveSelectable(&answer), handler_.Get());
  return answer != 0;
}

// The deletion reaches the objects through the handler's modified report, as a drag does.
void CVectorTransformer::runPointCommand(unsigned int id) {
  if (!handler_) return;
  switch (id) {
    case kCmdDeletePoints: VEYRA_CHECK(handler_->DeleteSelectedPoints(), handler_.Get()); return;
    case kCmdSelectAllPoints: VEYRA_CHECK(handler_->SelectAllPoints(), handler_.Get()); break;
    case kCmdSelectCurve: VEYRA_CHECK(handler_->SelectCurve(), handler_.Get()); break;
    default: return;
  }
  pointEdit_ = true;
  pointEditGeneration_ = selection_->Generation();
}

// The handler leaves the mode whenever it is given objects: a change of the selection, or the
// copies handed over again after an undo.
bool CVectorTransformer::pointEditing() const {
  return pointEdit_ && handler_ && selection_->Count() == 1 && pointEditGeneration_ == selection_->Generation();
}

// A click on the edited object, or on a point or handle the handler found, is the handler's;
// a click elsewhere, or with Ctrl, selects objects as ever and so ends the mode.
bool CVectorTransformer::pointEditOwnsClick(double x, double y, bool modifiable, bool ctrl) {
  if (ctrl || !pointEditing()) return false;
  if (!modifiable) return true;
  double zoomX = 1.0, zoomY = 1.0;
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->GetZoom(&zoomX, &zoomY), view.Get());
  // The handler edits the object where it lies, not in a copy of the repeat.
  return hits(selection_->WorkCopies().front().Get(), x, y, zoomX, zoomY, std::nullopt);
}

}  // namespace veyra::vector_tools
