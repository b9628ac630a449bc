// libFuzzer entry for the tag-record reader; seeds in corpus/.
#include "tag_reader_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::tagfile::ReadTagRecords(data, size);
  return 0;
}
