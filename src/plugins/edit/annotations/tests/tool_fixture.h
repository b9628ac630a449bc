#pragma once
// A tool of the module on a design of its own whose annotation list holds one stored object,
// bound to the fake polygon handler and command manager (command id 77).
#include <gtest/gtest.h>

#include "framework/interfaces/vector_obj_list.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::annotations::test {

template <class Tool>
class ToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void bind(const char* folder, IVectorObj* stored) {
    design = veyra::test::buildDesign(veyra::test::freshDir(folder) + "/d.ziz", {});
    ASSERT_EQ(design->GetAnnotationObjList(list.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(list->AppendObject(stored), S_OK);
    _CmdHandle handle{77, 0};
    ASSERT_EQ(tool->InitCommand(&handle, JobKind_UI), S_OK);
    rebind();
    ASSERT_EQ(tool->DoUI(UIJob_Create), S_OK);
  }
  void rebind() {
    ASSERT_EQ(tool->SetCallBackInterfaces(nullptr, design.Get(), nullptr, handler.Get(), nullptr, nullptr, nullptr,
                                          nullptr, commands.Get()),
              S_OK);
  }
  void TearDown() override {
    list = nullptr;
    if (design) design->Destroy();
  }
  char storedShown() {
    ComPtr<IVectorObj> stored;
    list->GetObject(0, stored.ReleaseAndGetAddressOf());
    char shown = 9;
    stored->GetDisplayObject(&shown);
    return shown;
  }

  ComPtr<IPattern> design;
  ComPtr<IVectorObjList> list;
  ComPtr<PolygonHandler> handler = makeComObject<PolygonHandler>();
  ComPtr<VecCommands> commands = makeComObject<VecCommands>();
  Owned<Tool> tool;
};

}  // namespace veyra::annotations::test
