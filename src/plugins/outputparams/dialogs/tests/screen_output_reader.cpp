// Reads a saved design for the output parameter window's test of the real program:
// screen_output_reader FILE SCREEN prints the screen's stored output values as the window
// applied them, "name=value" one a line: the device type, the pre-processing, the raster mode,
// correction, size and angle, and the flexo relief depth and first step.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace {

void check(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw std::runtime_error(what);
}

int print(const QString& file, unsigned short s) {
  ComPtr<IPattern> design;
  check(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), "design");
  check(design->SetName(file), "design name");
  check(design->OpenFile(PatternAccess_Read), "open");
  ComPtr<IScreenInfo> screens;
  check(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), "screen information");
  _ETypeOfOutputDevice type{};
  check(screens->GetTypeOfDevice(s, &type), "device type");
  _EProductionPreProcessing pre{};
  check(screens->GetProductionPreProcessing(s, &pre), "pre-processing");
  _ERasterMode mode{};
  check(screens->GetRasterMode(s, &mode), "raster mode");
  _ERasterCorr corr{};
  check(screens->GetRasterCorrection(s, &corr), "raster correction");
  double size = 0, angle = 0;
  check(screens->GetRasterSize(s, &size), "raster size");
  check(screens->GetRasterAngle(s, &angle), "raster angle");
  float depth = 0, first = 0, plateau = 0, flank = 0, dx = 0, dy = 0;
  check(screens->GetOutputFlexoParameter(s, &depth, &first, &plateau, &flank, &dx, &dy), "flexo values");
  std::printf(
      "device=%d\npreprocessing=%d\nmode=%d\ncorrection=%d\nsize=%.3f\nangle=%.3f\nrelief=%.3f\nfirststep=%.3f\n",
      int(type), int(pre), int(mode), int(corr), size, angle, depth, first);
  design->CloseFile(0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE SCREEN\n", argv[0]);
    return 2;
  }
  veyra::test::prepareDesignProcess();
  try {
    return print(QString::fromLocal8Bit(argv[1]), static_cast<unsigned short>(std::atoi(argv[2])));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot read the design: %s\n", e.what());
    return 1;
  }
}
