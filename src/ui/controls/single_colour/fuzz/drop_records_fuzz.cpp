// libFuzzer entry for the single colour field's drops; seeds in corpus/.
#include "drop_records_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::controls::huemark::DropRecordBytes(data, size);
  return 0;
}
