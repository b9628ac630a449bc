// Saves the measuring tests' design under the name given, for the real program to open.
#include <QCoreApplication>
#include <cstdio>

#include "app/input/tests/measure_design.h"
#include "testsupport/test_design.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  veyra::test::prepareDesignProcess();
  const QString file = QString::fromLocal8Bit(argv[1]);
  ComPtr<IPattern> design = veyra::input::test::makeMeasureDesign(file);
  if (!design || FAILED(design->SaveFile(file))) {
    std::fprintf(stderr, "cannot save %s\n", argv[1]);
    return 1;
  }
  design->CloseFile(0);
  design->Destroy();
  return 0;
}
