// libFuzzer entry for the engraving curve reader (bytes as a GPM file); seeds in gpm_curve/.
#include "gpm_curve_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::flexocalib::ReadGpmBytes(data, size);
  return 0;
}
