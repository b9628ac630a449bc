#pragma once
// What the recording, undo and redo of vector object changes share: the change kinds, the
// arguments of a recorded change and the host's undo data of a change.
#include <vector>

#include "command_mgr_p.h"
#include "framework/interfaces/vector_obj_list.h"

namespace veyra::commands {

// Stored in the change's undo data.
enum VectorChange : int {
  VectorChange_Added = 0,
  VectorChange_Modified = 1,
  VectorChange_Removed = 2,
};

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
};

// Buffer 0 and 1 of one side of a change's undo storage.
struct VectorUndoData {
  VectorChange kind;
  std::vector<unsigned int> indices;
};

std::vector<unsigned int> renumberedForRemoval(std::vector<unsigned int> indices);
void announce(IPattern* pattern, _EObserverEvent event);
// The annotation list for annotations, else the vector object list.
ComPtr<IVectorObjList> targetList(IPattern* pattern, _EObjRenderMode mode);
// The list's object at the index takes the data of obj.
void replaceObject(IVectorObjList* list, unsigned int index, IVectorObj* obj);

}  // namespace veyra::commands
