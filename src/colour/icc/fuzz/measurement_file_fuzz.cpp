// libFuzzer entry for the 8-ink printer's measurement file; seeds in measurement_corpus/.
#include "measurement_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::icc::ReadMeasurementFile(data, size);
  return 0;
}
