#pragma once
// A fresh minimal design with its real vector list, for the transformer's tests, and the
// tools' objects made by class id from the test copy of the module.
#include <gtest/gtest.h>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::vector_tools::test {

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
  // A box with the corners (x, y) and (x + w, y + h), millimetres; h 0 makes a line.
  void appendBox(double x, double y, double w, double h, double width = 0.2) {
    CFinalDestroyPtr<IPlugInModule> owned(makeTool(h == 0 ? kLine : kBox));
    ComPtr<IVectorObj> v;
    ASSERT_EQ(queryInterface(owned.Get(), &v), S_OK);
    const std::vector<double> xs = h == 0 ? std::vector<double>{x, x + w} : std::vector<double>{x, x + w, x + w, x};
    const std::vector<double> ys = h == 0 ? std::vector<double>{y, y} : std::vector<double>{y, y, y + h, y + h};
    ASSERT_EQ(v->SetVectorPolygon(xs.data(), ys.data(), static_cast<unsigned int>(xs.size())), S_OK);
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

// Groups the objects of the root list's tree.
inline void group(IVectorGrpList* root, std::vector<unsigned int> idx) {
  _SimpleIndexOPRec* recs = nullptr;
  unsigned int n = 0;
  char done = 0;
  ASSERT_EQ(root->GroupObjects(idx.data(), static_cast<unsigned int>(idx.size()), 0, QString(), &recs, &n, &done),
            S_OK);
  CoTaskMemFree(recs);
  ASSERT_TRUE(done);
}

// Marks the deepest group of the object whole, as the views do, so that grouping nests it.
inline void markWhole(IVectorGrpList* root, unsigned int object) {
  ComPtr<IVectorGrpList> list;
  unsigned int idx = 0;
  ASSERT_EQ(root->GetGroupListAndIdxOfObject(GroupType_Deepest, object, list.ReleaseAndGetAddressOf(), &idx), S_OK);
  ASSERT_EQ(list->SetSelected(idx, 0xFF), S_OK);
}

}  // namespace veyra::vector_tools::test
