// libFuzzer entry for the own printer profiles' readers; seeds in corpus/.
#include "icc_profile_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::icc::ReadProfileBytes(data, size);
  return 0;
}
