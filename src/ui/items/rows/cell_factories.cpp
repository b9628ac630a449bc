/*
 * Builds the cells and header entries of the two-dimensional list and returns them as interface
 * pointers, so callers need not know the concrete classes. Cells without drag and drop arguments
 * in their constructor pass through withFlags, which sets both right after construction.
 */
#include "cell_factories.h"

#include "combine_cells.h"
#include "cursor_cell.h"
#include "header_cells.h"
#include "vector_list_cell.h"

namespace veyra::items {

namespace {

// Returns the cell it was given, so a factory can create, set up and return in one expression.
I2DItem* withFlags(I2DItem* cell, unsigned char dropable, unsigned char dragable) {
  cell->EnableDrop(char(dropable));
  cell->EnableDrag(char(dragable));
  return cell;
}

}  // namespace

I2DItem* CreateCombine2DItem(IPattern* owner, unsigned short, unsigned short, IPattern*, unsigned short, unsigned short,
                             IPattern*, unsigned char dropable, unsigned char dragable) {
  // Of the patterns and numbers passed in, owner alone reaches the cell.
  return withFlags(new CCombine2DItem(owner), dropable, dragable);
}

I2DItem* CreateColor2DItem(COLORREF colour, unsigned char dropable, unsigned char dragable) {
  // Skips withFlags because this constructor takes both flags itself, as bools: any nonzero byte
  // counts as set.
  return new CColor2DItem(colour, dropable != 0, dragable != 0);
}

I2DListHeaderItem* Create2DListHeaderItem(unsigned char first, unsigned char second) {
  return new C2DListHeaderItem(first, second);
}

I2DListHeaderItem* Create2DListHeaderItem_Model(unsigned short model, unsigned short package, IPattern* design,
                                                unsigned char first, unsigned char second) {
  return new C2DListHeaderItem_Model(model, package, design, first, second);
}

I2DItem* CreateCursor2DItem(unsigned short index, unsigned int category, unsigned char dropable,
                            unsigned char dragable) {
  return withFlags(new CCursor2DItem(index, category), dropable, dragable);
}

I2DItem* CreateVectorList2DItem(IPattern* design, IVectorObjList* objects, IVectorGrpList* groups,
                                unsigned int groupIndex, QWidget* owner, unsigned int index, unsigned int cellNumber,
                                unsigned char selected, unsigned char group, unsigned char expanded,
                                unsigned char clipMark, unsigned char dropable, unsigned char dragable) {
  // The four state bytes become bools, so 2 means the same as 1, while the drop and drag bytes go
  // on to withFlags unchanged.
  return withFlags(new CVectorList2DItem(design, objects, groups, groupIndex, owner, index, cellNumber, selected != 0,
                                         group != 0, expanded != 0, clipMark != 0),
                   dropable, dragable);
}

}  // namespace veyra::items
