#pragma once
// A minimal design whose vector list holds the objects a tool takes over for editing, and a
// tool bound to it as the host binds one (the design only).
#include <gtest/gtest.h>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/plugin_registrar.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::vector_tools::listed {

struct ListedDesign {
  ComPtr<IPattern> design;
  ComPtr<IVectorObjList> list;

  explicit ListedDesign(const QString& name) {
    veyra::test::prepareDesignProcess();
    // The list keeps copies it makes by class id.
    PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
    design = veyra::test::buildDesign(veyra::test::freshDir(name) + QStringLiteral("/d.ziz"), {.minimal = true});
    if (!design) return;
    EXPECT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  }
  ListedDesign(const ListedDesign&) = delete;
  ListedDesign& operator=(const ListedDesign&) = delete;
  ~ListedDesign() {
    list = nullptr;
    if (!design) return;
    design->CloseFile(0);
    design->Destroy();
  }
  ComPtr<IVectorObj> at(unsigned int i) const {
    ComPtr<IVectorObj> o;
    EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    return o;
  }
  char selected(unsigned int i) const {
    char on = 0;
    at(i)->IsObjectSelected(&on);
    return on;
  }
  // The tool takes over the object at the index, as the host hands it one to edit.
  void takeOver(IVectorObj* tool, unsigned int index) const {
    ASSERT_EQ(tool->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              S_OK);
    ASSERT_EQ(tool->ModifyObject(index), S_OK) << veyra::test::errorText(tool).toStdString();
  }
};

}  // namespace veyra::vector_tools::listed
