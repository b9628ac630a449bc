// Saves a small design by the real pattern under each name given: the designs the
// design-window screenshot test opens in the real program. After "--vectors" the designs are
// full test designs whose first two of 30 vector objects are grouped as "Pair".
#include <QCoreApplication>
#include <cstdio>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/test_design.h"

namespace {

// Copies of one test vector object appended up to `count` objects in all.
bool fillUpTo(IPattern* design, unsigned int count) {
  ComPtr<IVectorObjList> list;
  unsigned int n = 0;
  if (FAILED(design->GetVectorObjList(list.ReleaseAndGetAddressOf())) || FAILED(list->GetNrOfObjects(&n))) return false;
  ComPtr<ITestVectorObj> obj;
  ComPtr<IVectorObj> v;
  if (FAILED(createInstance<ITestVectorObj>(CLSID_TestVectorObj, obj.ReleaseAndGetAddressOf())) ||
      FAILED(queryInterface(obj.Get(), &v)))
    return false;
  unsigned short models[] = {1};
  v->SetSelectedModels(1, models);
  bool ok = true;
  for (; n < count && ok; ++n) ok = SUCCEEDED(list->AppendObject(v.Get()));
  ComPtr<IPlugIn> plugIn;
  if (SUCCEEDED(queryInterface(obj.Get(), &plugIn))) veyra::finalDestroy(plugIn);
  return ok;
}

bool groupTheObjects(IPattern* design) {
  ComPtr<IVectorObjList> list;
  ComPtr<IVectorGrpList> root;
  if (FAILED(design->GetVectorObjList(list.ReleaseAndGetAddressOf())) ||
      FAILED(list->GetVectorGrpList(root.ReleaseAndGetAddressOf())))
    return false;
  unsigned int pair[] = {0, 1};
  _SimpleIndexOPRec* recs = nullptr;
  unsigned int n = 0;
  char done = 0;
  const HRESULT hr = root->GroupObjects(pair, 2, 0, QStringLiteral("Pair"), &recs, &n, &done);
  CoTaskMemFree(recs);
  return SUCCEEDED(hr);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  bool vectors = false;
  for (int i = 1; i < argc; ++i) {
    const QString file = QString::fromLocal8Bit(argv[i]);
    if (file == QStringLiteral("--vectors")) {
      vectors = true;
      continue;
    }
    veyra::test::DesignSpec spec;
    spec.minimal = !vectors;
    spec.width = 120;
    spec.height = 80;
    spec.version = static_cast<unsigned int>(i);
    ComPtr<IPattern> design = veyra::test::buildDesign(file, spec);
    if (!design || (vectors && (!fillUpTo(design.Get(), 30) || !groupTheObjects(design.Get()))) ||
        FAILED(design->SaveFile(file))) {
      std::fprintf(stderr, "cannot save %s\n", argv[i]);
      return 1;
    }
    design->CloseFile(0);
    design->Destroy();
  }
  return 0;
}
