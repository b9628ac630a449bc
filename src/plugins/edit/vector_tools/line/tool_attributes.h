#pragma once
// A tool's attributes taken from the topmost object of the design under the cursor (F6), and
// the tool's models selected in the design, so that the design's selection shows what the
// tool paints into. Failures throw CVeyraException.
#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/com_ptr.h"

namespace veyra::vector_tools {

// The topmost object whose bounds hold (x, y) millimetres and that its outline hits at the
// zoom; none when nothing lies there.
ComPtr<IVectorObj> TopmostObjectAt(IVectorObjList* list, double xMM, double yMM, double zoomX, double zoomY);

// The pen, dashes, fill mode, opacity, algorithm, edge-to-edge flag and touch-fit screens of
// `from` into `tool`; the colours only when both lie in one package, else warning 75 and the
// tool keeps its colours. The host's dialog (may be null) is shown the new values.
void PickUpAttributes(IVectorObj* from, IVectorObj* tool, IEditBasicDialog* host);

// Selects the tool's stroke models (fill models in the fill mode) in the design; in the mode
// of both the fill models become the stroke models first. With edge-to-edge the touch-fit
// screens follow the design's focus and are kept to screens of the package's sequence. A tool
// without models leaves the selection as it is.
void SelectToolModels(IPattern* design, IVectorObj* tool, _EBrushGroupMode mode);

}  // namespace veyra::vector_tools
