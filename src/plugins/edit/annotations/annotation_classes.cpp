// The class table of the annotations: identities, module and sequence numbers, tag records
// and the resource ids of their descriptions.
#include "annotation_classes.h"

namespace veyra::annotations {

// name, class id, module, sequence, tag sub id, tag version, bitmap, menu, tooltip, status, handler sink
const vector::VectorClassInfo& noteClass() {
  static const vector::VectorClassInfo info{"VeyraAnnNote", CLSID_VeyraAnnNote, 4800, 5010, 10, 100, 202, 102, 103, 104,
                                            false};
  return info;
}

const vector::VectorClassInfo& lineClass() {
  static const vector::VectorClassInfo info{"VeyraAnnLine", CLSID_VeyraAnnLine, 4801, 5020, 20, 101, 206, 106, 107, 108,
                                            false};
  return info;
}

}  // namespace veyra::annotations
