#pragma once
// After the selection changes, for a selection that is not empty: the first working
// copy supplies the tool's graphic parameters, and the host's edit dialog is shown them. The
// package synchronisation and the group marks that follow are the tool's.
#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/vector_obj.h"
#include "plugins/edit/vector_tools/vector_attributes.h"

namespace veyra::vector_tools {

// Colour lists, joining mode, caps, stroke width, miter limit, fill mode, dash cap, offset and
// array, and through IEditPlugIn the opacity, algorithm and edge-to-edge flag; with that flag
// the touch-fit screens too. The dialog (may be null) gets them with a dash array of exactly
// 11 entries while takingParameters is set. Failures throw CVeyraException.
void TakeParametersFrom(IVectorObj* copy, IVectorObj* tool, IEditBasicDialog* dialog, char& takingParameters);

}  // namespace veyra::vector_tools
