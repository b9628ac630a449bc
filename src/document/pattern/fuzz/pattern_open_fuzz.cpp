// libFuzzer entry for opening a design file; seeds in corpus/.
#include <QCoreApplication>
#include <cstdlib>

#include "pattern_open_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "pattern_open_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  if (!veyra::pattern::OpenDesignFromBytes(data, size)) std::abort();
  return 0;
}
