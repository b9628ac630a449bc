// libFuzzer entry for the settings' profile files; seeds in corpus/.
#include "profile_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::settings::ReadProfileFile(data, size);
  return 0;
}
