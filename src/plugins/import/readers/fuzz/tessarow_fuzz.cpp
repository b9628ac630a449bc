// libFuzzer entry for the Tessarow design reader; seeds in corpus_tessarow/ (the first byte
// selects the suffix: ".t32", ".g08", ".d08", ".d16").
#include "legacy_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::ImportTessarowFile(data, size);
  return 0;
}
