#pragma once
// The factories of the two-dimensional list's cells and header entries. Each makes the object
// and hands out the interface the list uses; the owner ends it with ReleaseAllInterfaces and
// KillItem (the list does so for what it holds). A failure leaves as CVeyraException.
//
//   I2DItem* cell = CreateVectorList2DItem(design, objects, nullptr, 0xFFFFFFFF, this, 7, row,
//                                          0, 0, 0, 0, 0, 0);
//   grid->InsertItem(cell, row);
#include "framework/interfaces/scroll_items.h"
#include "platform/sys_colors.h"

class QWidget;
struct IPattern;
struct IVectorGrpList;
struct IVectorObjList;

namespace veyra::items {

// A combine cell of owner's shades. The two number pairs and the two further designs have no
// lasting effect (the flags decide).
I2DItem* CreateCombine2DItem(IPattern* owner, unsigned short, unsigned short, IPattern*, unsigned short, unsigned short,
                             IPattern*, unsigned char dropable, unsigned char dragable);
I2DItem* CreateColor2DItem(COLORREF colour, unsigned char dropable, unsigned char dragable);
// The two option bytes are kept and not used.
I2DListHeaderItem* Create2DListHeaderItem(unsigned char first, unsigned char second);
// The header of the screen at model position `model` of package `package`; it observes the
// design and its colour information at once.
I2DListHeaderItem* Create2DListHeaderItem_Model(unsigned short model, unsigned short package, IPattern* design,
                                                unsigned char first, unsigned char second);
I2DItem* CreateCursor2DItem(unsigned short index, unsigned int category, unsigned char dropable,
                            unsigned char dragable);
// A vector list cell: with group 1, the group at groupIndex of groups at nesting level index;
// otherwise object `index`. Its messages go to owner.
I2DItem* CreateVectorList2DItem(IPattern* design, IVectorObjList* objects, IVectorGrpList* groups,
                                unsigned int groupIndex, QWidget* owner, unsigned int index, unsigned int cellNumber,
                                unsigned char selected, unsigned char group, unsigned char expanded,
                                unsigned char clipMark, unsigned char dropable, unsigned char dragable);

}  // namespace veyra::items
