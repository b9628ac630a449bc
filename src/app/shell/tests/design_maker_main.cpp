// Saves a small design by the real pattern under each name given: the designs the
// design-window screenshot test opens in the real program. After "--vectors" the designs are
// full test designs whose two vector objects are grouped as "Pair".
#include <QCoreApplication>
#include <cstdio>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"

namespace {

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
    if (!design || (vectors && !groupTheObjects(design.Get())) || FAILED(design->SaveFile(file))) {
      std::fprintf(stderr, "cannot save %s\n", argv[i]);
      return 1;
    }
    design->CloseFile(0);
    design->Destroy();
  }
  return 0;
}
