#pragma once
// What the recording, undo and redo of vector object changes share: the change kinds, the
// arguments of a recorded change and the host's undo data of a change.
#include <QString>
#include <utility>
#include <vector>

#include "command_mgr_p.h"
#include "framework/interfaces/vector_obj_list.h"

namespace veyra::commands {

// Stored in the change's undo data; 3 to 6 are the _EModifyZOrder values.
enum VectorChange : int {
  VectorChange_Added = 0,
  VectorChange_Modified = 1,
  VectorChange_Removed = 2,
  VectorChange_ZOrderUp = 3,
  VectorChange_ZOrderDown = 4,
  VectorChange_ZOrderTop = 5,
  VectorChange_ZOrderBottom = 6,
  VectorChange_Grouped = 7,
  VectorChange_GroupedClipping = 8,
  VectorChange_Ungrouped = 9,
  VectorChange_ClippingReleased = 10,
  VectorChange_GroupRenamed = 11,
};

inline bool isZOrderChange(VectorChange kind) {
  return kind >= VectorChange_ZOrderUp && kind <= VectorChange_ZOrderBottom;
}
// The changes whose list hands back index operation records.
inline bool movesObjects(VectorChange kind) {
  return kind >= VectorChange_ZOrderUp && kind <= VectorChange_GroupedClipping;
}

struct VectorChangeArgs {
  VectorChange kind;
  IVeyraView* view;
  IPattern* pattern;
  IVectorObj* object;  // the controlling object
  unsigned int count;
  IVectorObj** objects;  // none: the controlling object alone
  unsigned int* indices;
  unsigned int cmdId;
  unsigned int pluginIndex;
  int pluginId;
  unsigned int* selected = nullptr;  // added objects: the selection whose groups are cloned
  unsigned int selectedCount = 0;
  QString groupName = {};
};

// Buffer 0 and 1 of one side of a change's undo storage.
struct VectorUndoData {
  VectorChange kind;
  std::vector<unsigned int> indices;
};

// Where the view's vector focus puts added objects: an insertion index with the group list
// and group they join, or nothing (appended after the current package's objects).
struct InsertPlace {
  bool focused = false;
  unsigned int index = 0;
  ComPtr<IVectorGrpList> groups;
  unsigned int groupIdx = 0;
};

std::vector<unsigned int> renumberedForRemoval(std::vector<unsigned int> indices);
void announce(IPattern* pattern, _EObserverEvent event);
// The annotation list for annotations, else the vector object list.
ComPtr<IVectorObjList> targetList(IPattern* pattern, _EObjRenderMode mode);
InsertPlace focusPlace(IVeyraView* view, IVectorObjList* list);
// The text of the kind after the tool's own name, as the undo and redo lists show it.
QString vectorCommandName(IVectorObj* object, VectorChange kind);
// The view's redraw for an update area of a vector change.
void updateViewFor(IVeyraView* view, CCommandParam& record);
// The tool's undo mode, its default for tools that do not tell.
_EUndoMode toolUndoMode(IVectorObj* object);
// The object's update area in the record's update area; corners take the resolution.
void uniteObjectArea(CCommandParam& record, IVectorObj* object, double resX, double resY);
void initTool(IVectorObj* object, _CmdHandle* handle, _EJobKind kind);
// The design's resolution in x and y (pixels per millimetre); 1 without raw data.
std::pair<double, double> resolutionOf(IPattern* pattern);

}  // namespace veyra::commands
