// libFuzzer entry for the line check; seeds in corpus/.
#include "line_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::lines::fuzz::CheckLineRecord(data, size);
  return 0;
}
