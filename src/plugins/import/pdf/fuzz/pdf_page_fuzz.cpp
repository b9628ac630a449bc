// libFuzzer entry for the PDF reader's pages; seeds in corpus/.
#include "pdf_page_driver.h"

// Fontconfig keeps its cache of the system fonts, which poppler loads for a font a file does
// not embed, for the process's lifetime (as cmake/lsan.supp says for the sanitizer builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::pdf::ReadPdfPages(data, size);
  return 0;
}
