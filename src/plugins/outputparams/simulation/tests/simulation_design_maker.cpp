// Fills screen 2 of a saved design at 60 % and saves it again, so that a simulated raster of
// that screen shows in the view: simulation_design_maker FILE.
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace {

// Turns a failed HRESULT into an exception whose text names the step, so main reports every such
// failure in one place.
void check(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw std::runtime_error(what);
}

void fillScreen2(IPattern* design) {
  ComPtr<IScreenInfo> screens;
  check(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), "screen information");
  // Starting at -1 lets the test below catch a lookup that succeeds without setting a model; cast
  // to unsigned short, -1 would become 65535.
  short model = -1;
  check(screens->GetImageModelPosition(2, 0, &model), "screen 2's model");
  if (model < 0) throw std::runtime_error("screen 2 has no model in package 0");
  ComPtr<IImageModelContainer> package;
  check(design->GetImageModelContainer(0, package.ReleaseAndGetAddressOf()), "package 0");
  // 153 is 60 % of 255.
  check(package->FillModel(static_cast<unsigned short>(model), 153, 0), "fill");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  veyra::test::prepareDesignProcess();
  const QString file = QString::fromLocal8Bit(argv[1]);
  try {
    ComPtr<IPattern> design;
    check(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), "design");
    // OpenFile takes only an access mode, so the design must have its file name first.
    check(design->SetName(file), "design name");
    check(design->OpenFile(PatternAccess_ReadWrite), "open");
    fillScreen2(design.Get());
    // The result is kept instead of passed to check, which would throw: the design is closed and
    // destroyed even when saving fails, and the exit code tells of it afterwards.
    const bool saved = SUCCEEDED(design->SaveFile(file));
    design->CloseFile(0);
    design->Destroy();
    return saved ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot fill the design: %s\n", e.what());
    return 1;
  }
}
