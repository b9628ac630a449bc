#pragma once
// A fresh minimal design with its real vector list, for the transformer's tests, and the
// tools' objects made by class id from the test copy of the module.
#include <gtest/gtest.h>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/plugin/final_destroy_ptr.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/edit/shapewright/shapewright_classes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::shapewright::test {

inline ComPtr<IPlugInModule> makeTool(ShapeClass c) {
  ComPtr<IPlugInModule> obj;
  EXPECT_EQ(CoCreateInstance(shapeClasses()[c].clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                             reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf())),
            S_OK);
  return obj;
}

struct ToolDesign {
  ComPtr<IPattern> design;
  ComPtr<IVectorObjList> list;

  ToolDesign() = default;
  ToolDesign(const ToolDesign&) = delete;
  ToolDesign& operator=(const ToolDesign&) = delete;
  ~ToolDesign() { close(); }

  void open(const QString& name) {
    veyra::test::prepareDesignProcess();
    PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
    design = veyra::test::buildDesign(veyra::test::freshDir(name) + QStringLiteral("/d.ziz"), {.minimal = true});
    ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  }
  // An object of the class, stroke width given, appended to the list (which keeps a copy).
  void append(ShapeClass c, double width = 1.0) {
    CFinalDestroyPtr<IPlugInModule> owned(makeTool(c));
    ComPtr<IVectorObj> v;
    ASSERT_EQ(queryInterface(owned.Get(), &v), S_OK);
    ASSERT_EQ(v->SetVectorStrokeWidth(width), S_OK);
    ASSERT_EQ(list->AppendObject(v.Get()), S_OK);
  }
  ComPtr<IVectorObj> at(unsigned int i) const {
    ComPtr<IVectorObj> o;
    EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    return o;
  }
  ComPtr<IVectorGrpList> root() const {
    ComPtr<IVectorGrpList> r;
    list->GetVectorGrpList(r.ReleaseAndGetAddressOf());
    return r;
  }
  void close() {
    list = nullptr;
    if (!design) return;
    design->CloseFile(0);
    design->Destroy();
    design = nullptr;
  }
};

}  // namespace veyra::shapewright::test
