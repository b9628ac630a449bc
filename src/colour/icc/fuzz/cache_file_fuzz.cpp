// libFuzzer entry for the printer transform cache file; seeds in cache_corpus/.
#include "cache_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::icc::ReadCacheFile(data, size);
  return 0;
}
