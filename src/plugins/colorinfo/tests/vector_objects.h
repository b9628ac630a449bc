#pragma once
// The test vector objects of the replay tests: placed into a design's list, found there, and
// snapshots compared with their records.
#include <gtest/gtest.h>

#include <functional>

#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/test_design.h"

namespace veyra::colorinfo::test {

using veyra::test::DesignSnapshot;

inline ComPtr<ITestVectorObj> testObject(IVectorObjList* list, unsigned int i) {
  ComPtr<IVectorObj> o;
  EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ITestVectorObj> t;
  if (o) o.As(&t);
  return t;
}

// The differences of two snapshots, with the records of the vector objects compared without
// their offset to the next record (the last 8 bytes: where the object lay in the file it came
// from, which a copy kept for undo does not carry).
inline QStringList differencesOfObjects(DesignSnapshot expected, DesignSnapshot actual) {
  for (DesignSnapshot* s : {&expected, &actual})
    for (auto it = s->begin(); it != s->end(); ++it)
      if (it.key().startsWith(QStringLiteral("vector object"))) it.value().chop(8);
  return veyra::test::snapshotDifferences(expected, actual);
}

// A test object of the package lying in the model, appended to the list (which keeps a copy).
inline void appendObject(IVectorObjList* list, unsigned int label, unsigned short package, short model,
                         const std::function<void(ITestVectorObj*, IVectorObj*)>& setUp = {}) {
  ComPtr<ITestVectorObj> made;
  ASSERT_EQ(createInstance<ITestVectorObj>(CLSID_TestVectorObj, made.ReleaseAndGetAddressOf()), S_OK);
  made->SetLabel(label);
  ComPtr<IVectorObj> o;
  ASSERT_EQ(made.As(&o), S_OK);
  unsigned short models[] = {static_cast<unsigned short>(model)};
  ASSERT_EQ(o->SetPackageNr(package), S_OK);
  ASSERT_EQ(o->SetSelectedModels(1, models), S_OK);
  if (setUp) setUp(made.Get(), o.Get());
  ASSERT_EQ(list->AppendObject(o.Get()), S_OK);
  ComPtr<IPlugIn> plugIn;
  ASSERT_EQ(made.As(&plugIn), S_OK);
  veyra::finalDestroy(plugIn);
}

}  // namespace veyra::colorinfo::test
