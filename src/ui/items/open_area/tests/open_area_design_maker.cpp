// Saves a design for the open-area display's test of the real program:
// open_area_design_maker FILE WIDTH HEIGHT SCREENS
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "testsupport/scan_design.h"

// Exits with 2 on a wrong argument count, 1 when the design cannot be made or saved, and 0 once it
// is on disk, so a calling test can tell these apart.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT SCREENS\n", argv[0]);
    return 2;
  }
  veyra::test::prepareDesignProcess();
  const QString file = QString::fromLocal8Bit(argv[1]);
  try {
    veyra::open_area::test::ScanDesign spec;
    spec.width = unsigned(std::atoi(argv[2]));
    spec.height = unsigned(std::atoi(argv[3]));
    spec.screens = std::atoi(argv[4]);
    ComPtr<IPattern> design = veyra::open_area::test::makeScanDesign(file, spec);
    // The result is kept rather than returned at once, so closing and destroying the design follow
    // a failed save too, after its error text was read.
    const bool saved = SUCCEEDED(design->SaveFile(file));
    if (!saved) std::fprintf(stderr, "cannot save %s: %s\n", argv[1], qPrintable(veyra::test::errorText(design.Get())));
    design->CloseFile(0);
    design->Destroy();
    return saved ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot make the design: %s\n", e.what());
    return 1;
  }
}
