// libFuzzer entry for the graph presets' curve files; seeds in corpus/.
#include "curve_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::controls::graph::ReadCurveFile(data, size);
  return 0;
}
