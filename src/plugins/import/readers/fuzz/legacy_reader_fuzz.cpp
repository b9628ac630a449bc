// libFuzzer entry for the readers of the older generations; seeds in corpus_legacy/ (the
// first byte selects the suffix).
#include "legacy_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::ImportLegacyFile(data, size);
  return 0;
}
