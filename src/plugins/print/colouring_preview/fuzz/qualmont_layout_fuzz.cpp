// libFuzzer entry for the reading of layout print files; seeds in corpus/.
#include "layout_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::print::colouring_preview::ReadLayoutBytes(data, size);
  return 0;
}
