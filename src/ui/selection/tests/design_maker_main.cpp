// Saves a full test design by the real pattern under each name given, its overview drawn:
// the designs the selection dialog's end-to-end test shows in its preview.
#include <QCoreApplication>
#include <cstdio>

#include "framework/interfaces/pattern.h"
#include "testsupport/test_design.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  for (int i = 1; i < argc; ++i) {
    const QString file = QString::fromLocal8Bit(argv[i]);
    veyra::test::DesignSpec spec;
    spec.width = 150 + 30 * i;
    spec.height = 100;
    spec.version = static_cast<unsigned int>(i);
    ComPtr<IPattern> design = veyra::test::buildDesign(file, spec);
    if (!design || FAILED(design->SaveFile(file))) {
      std::fprintf(stderr, "cannot save %s\n", argv[i]);
      return 1;
    }
    design->CloseFile(0);
    design->Destroy();
  }
  return 0;
}
