#pragma once
// The command fixture with the design's vector list and test vector objects, which are ended
// as their maker ends them once the design is gone (the list keeps copies).
#include <vector>

#include "command_fixture.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/plugin_end.h"
#include "testsupport/plugins/test_vector_obj.h"

namespace veyra::commands::test {

class VectorFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_EQ(cmdMgr.As(&vec), S_OK);
    ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    CommandFixture::TearDown();
    for (ComPtr<ITestVectorObj>& obj : made) {
      ComPtr<IPlugIn> plugIn;
      ASSERT_EQ(queryInterface(obj.Get(), &plugIn), S_OK);
      obj = nullptr;
      veyra::finalDestroy(plugIn);
    }
  }

  ComPtr<ITestVectorObj> testObject(unsigned int label) {
    ComPtr<ITestVectorObj> obj;
    EXPECT_EQ(createInstance<ITestVectorObj>(CLSID_TestVectorObj, obj.ReleaseAndGetAddressOf()), S_OK);
    obj->SetLabel(label);
    obj->SetShape(label, 2, 3, 4, 0x102030);
    made.push_back(obj);
    return obj;
  }
  ComPtr<IVectorObj> object(unsigned int label) {
    ComPtr<IVectorObj> v;
    EXPECT_EQ(testObject(label).As(&v), S_OK);
    return v;
  }
  // The labels of the design's vector objects in drawing order.
  std::vector<unsigned int> labels() {
    std::vector<unsigned int> out;
    unsigned int n = 0;
    EXPECT_EQ(list->GetNrOfObjects(&n), S_OK);
    for (unsigned int i = 0; i < n; ++i) {
      ComPtr<IVectorObj> obj;
      EXPECT_EQ(list->GetObject(i, obj.ReleaseAndGetAddressOf()), S_OK);
      ComPtr<ITestVectorObj> t;
      EXPECT_EQ(obj.As(&t), S_OK);
      out.push_back(t ? t->GetLabel() : 0xFFFFFFFF);
    }
    return out;
  }
  unsigned int newId() {
    unsigned int id = 0;
    EXPECT_EQ(cmdMgr->GetNewVectorCmdID(&id), S_OK);
    return id;
  }

  ComPtr<ICommandMgrForVecObjs> vec;
  ComPtr<IVectorObjList> list;
  std::vector<ComPtr<ITestVectorObj>> made;
};

}  // namespace veyra::commands::test
