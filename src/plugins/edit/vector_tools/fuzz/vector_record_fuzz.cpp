// libFuzzer entry for the vector object record; seeds in corpus/ (the class index, then the record).
#include "vector_record_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::vector_tools::LoadVectorRecord(data, size);
  return 0;
}
