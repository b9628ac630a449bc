// libFuzzer entry for the XML registry archiver's loads; seeds in xml_registry_corpus/.
#include "tag_reader_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::tagfile::ReadXmlRegistry(data, size);
  return 0;
}
