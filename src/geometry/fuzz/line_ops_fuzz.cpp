// libFuzzer entry for the line operations on lines that passed the check; seeds in corpus/.
#include <cstdlib>

#include "line_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!veyra::lines::fuzz::RunLineOperations(data, size)) std::abort();
  return 0;
}
