// Calibrates a simulated SpectroFlash 600 through the front end and the driver, as a user does
// before measuring: the driver keeps the calibration in the user folder, where the program's
// driver finds it for the simulated instrument of the same tables. Runs in the session's
// folders (XDG); its argument is the driver folder. Answers 0 once the instrument is calibrated.
#include <QCoreApplication>

#include "testsupport/spectro_front_end.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 || !veyra::test::prepareSpectroFolders(argv[1])) return 2;
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  veyra::test::Sf600Simulator simulator;
  const ComPtr<ISpectroPhotoMeter> spectro = veyra::test::calibratedFrontEnd(simulator);
  char calibrated = 0;
  if (!spectro || FAILED(spectro->IsCalibrated(&calibrated)) || !calibrated) return 1;
  return 0;
}
