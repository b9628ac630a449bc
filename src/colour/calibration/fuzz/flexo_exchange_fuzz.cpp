// libFuzzer entry for the FLEXO exchange file; seeds in flexo_corpus/. The database is one
// scratch SQLite file of the current schema, made once.
#include <QCoreApplication>

#include "exchange_file_driver.h"
#include "framework/interfaces/calibrator.h"
#include "testsupport/scratch_system_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "flexo_exchange_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static veyra::test::ScratchSystemDatabase db;
  static const ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  veyra::calibration::ReadFlexoFile(calibrator.Get(), db.folder(), data, size);
  return 0;
}
