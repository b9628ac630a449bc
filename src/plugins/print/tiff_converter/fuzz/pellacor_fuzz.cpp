// libFuzzer entry for the converter's reading of page designs; seeds in corpus/.
#include "page_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::print::ConvertPageBytes(data, size);
  return 0;
}
