#pragma once
// The rows of the window's item list: a mask row per mask in the engraving view, a colorway row
// per colorway in the colorway view, made by the scroll items' factories (rows are not counted:
// the list ends them).
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"

class QWidget;

namespace veyra::controls::harrowgate {
class CHarrowgateCtrl;
}

namespace veyra::colorinfo::rows {

// Height 70 (masks) and 60 (colorways), option 1, the window as parent.
ComPtr<IScrollContainerItem> makeMaskRow(QWidget* parent, IPattern* design, int mask);
ComPtr<IScrollContainerItem> makeColorwayRow(QWidget* parent, IPattern* design, unsigned short colorway);
// Marks the current colorway's row (clearing the others).
void markCurrentColorway(controls::harrowgate::CHarrowgateCtrl* list, unsigned short colorway);
// The row rereads its colorway from the design.
void refreshColorwayRow(controls::harrowgate::CHarrowgateCtrl* list, unsigned short colorway);
// The row at position i shows colorway i again, from position `from` on.
void renumberColorwayRows(controls::harrowgate::CHarrowgateCtrl* list, unsigned short from, unsigned short count);

}  // namespace veyra::colorinfo::rows
