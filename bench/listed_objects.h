#pragma once
// A design's vector list for the benchmarks of the vector stage: the objects in the order
// drawn, and their group tree.
#include <vector>

#include "platform/memory.h"
#include "testsupport/group_tree_fake.h"
#include "testsupport/vector_obj_list_stub.h"

namespace veyra::bench {

struct ListedObjects : ComObject<ListedObjects, veyra::test::VectorObjListStub> {
  std::vector<ComPtr<IVectorObj>> objects;
  ComPtr<veyra::test::Groups> groups;
  HRESULT GetNrOfObjects(unsigned int* n) override { return *n = static_cast<unsigned int>(objects.size()), S_OK; }
  HRESULT GetObject(unsigned int i, IVectorObj** out) override {
    if (i >= objects.size()) return E_INVALIDARG;
    *out = objects[i].Get();
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetVectorGrpList(IVectorGrpList** out) override {
    *out = groups.Get();
    (*out)->AddRef();
    return S_OK;
  }
};

}  // namespace veyra::bench
