// libFuzzer entry for the line operators; seeds in corpus/.
#include "lineops_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::lineops::RunLineOperators(data, size);
  return 0;
}
