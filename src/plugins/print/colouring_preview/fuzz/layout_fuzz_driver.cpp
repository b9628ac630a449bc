/*
 * Turns a byte buffer into a file the archiver can open and runs the layout reader over it. A
 * CVeyraException is an expected outcome, while any other exception or a null entry in the list
 * aborts so the fuzzer records the input.
 */
#include "layout_fuzz_driver.h"

#include <cstdlib>

#include "framework/veyra_exception.h"
#include "plugins/print/colouring_preview/layout_file.h"
#include "tagfile/header_archiver.h"
#include "testsupport/fuzz_memory_file.h"
#include "testsupport/print_design_fake.h"

namespace veyra::print::colouring_preview {

int ReadLayoutBytes(const std::uint8_t* data, std::size_t size) {
  // Made on the first call and shared by later ones, so colouring records get past the no-design
  // case.
  static const ComPtr<test::PrintDesign> design = makeComObject<test::PrintDesign>();
  const test::MemoryFile file(data, size);
  CHeaderBinFileArchiver archiver;
  std::vector<std::unique_ptr<CPrintObject>> objects;
  LayoutReadContext context;
  context.design = design.Get();
  context.resX = context.resY = 300;
  try {
    ReadLayoutFile(archiver, file.path(), context, &objects);
  } catch (const CVeyraException&) {
    return -1;
  } catch (...) {
    // Out of memory: a length the reader trusted too far.
    std::abort();
  }
  for (const auto& o : objects)
    if (!o) std::abort();
  return int(objects.size());
}

}  // namespace veyra::print::colouring_preview
