// libFuzzer entry for the ".xpf" reader, through its filter on a real design; seeds in
// corpus_xpf/.
#include "plugins/import/readers/fuzz/legacy_driver.h"
#include "plugins/import/xpf/dgs_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veyra::import;
  ImportFuzzFile(makeComObject<CImportFilterDGS>(), QStringLiteral("f.xpf"), data, size);
  return 0;
}
