// libFuzzer entry for the ".prc" calibration text files; seeds in corpus/.
#include "legacy_prc_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::prodcalib::ReadLegacyPrc(data, size);
  return 0;
}
