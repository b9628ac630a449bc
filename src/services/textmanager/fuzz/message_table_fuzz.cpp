// libFuzzer entry for the message tables; seeds in corpus/.
#include "message_table_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::textmanager::ReadMessageTable(data, size);
  return 0;
}
