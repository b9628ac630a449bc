// libFuzzer entry for the measurement texts of a printer calibration; seeds in corpus/. The
// reader must never hand back more samples than the patches it was given room for.
#include <cstdlib>

#include "plugins/print/printer_calibration/measurement_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  constexpr std::size_t kRoom = 17;
  if (veyra::print::printer_calibration::ReadMeasurementBytes(bytes, kRoom).size() > kRoom) std::abort();
  return 0;
}
