// libFuzzer entry for the predefined cursor store's load; seeds in corpus/.
#include "cursor_store_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)veyra::paintcursors::LoadCursorStore(data, size);
  return 0;
}
