/*
 * Loads the bytes as a measurement set and searches ink mixes in it only if loading succeeds.
 */
#include "measurement_file_driver.h"

#include "colour/icc/ink_search_p.h"
#include "colour/icc/measurement_set_p.h"
#include "framework/veyra_exception.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::icc {

void ReadMeasurementFile(const std::uint8_t* data, std::size_t size) {
  const veyra::test::MemoryFile input(data, size);
  MeasurementSet set;
  try {
    set = loadMeasurementFile(input.path());
  } catch (const CVeyraException&) {
    return;  // refused
  }
  // The first target equals its own grey anchor, (50 + 50) / 2, so the surface step gives up on
  // it.
  static const float colours[][3] = {{50, 0, 0}, {70, 40, -30}, {20, -60, 90}};
  for (const float* lab : colours) searchInks(set, lab);
}

}  // namespace veyra::icc
