// Saves the annotation test's design under the name given: a plain design of 100 x 60 mm at
// 10 pixels per millimetre with no vector objects, for the real program to open.
#include <QCoreApplication>
#include <cstdio>

#include "framework/interfaces/pattern.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  veyra::test::prepareDesignProcess();
  const QString file = QString::fromLocal8Bit(argv[1]);
  ComPtr<IPattern> design;
  const bool made = SUCCEEDED(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf())) &&
                    SUCCEEDED(design->SetName(file)) &&
                    SUCCEEDED(design->NewFile(1000, 600, 0, DropKind_None, 10, 10, 0x00C0D0E0, HalftoneMode_256,
                                              CompressMode_Compressed, 0)) &&
                    SUCCEEDED(design->OverlayInitialize(1)) && SUCCEEDED(design->SaveFile(file));
  if (design) {
    design->CloseFile(0);
    design->Destroy();
  }
  if (!made) std::fprintf(stderr, "cannot make %s\n", argv[1]);
  return made ? 0 : 1;
}
