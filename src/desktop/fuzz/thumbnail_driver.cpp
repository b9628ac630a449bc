/*
 * Runs a byte buffer through the readers and formatters and checks the outcome. The bytes behind
 * the first become a memory file, readDesign turns that into facts, and the image and texts are
 * made from these. A null or oversized image aborts just as a foreign exception does.
 */
#include "thumbnail_driver.h"

#include <cstdlib>
#include <new>

#include "desktop/design_facts.h"
#include "desktop/info_pages.h"
#include "desktop/info_tip.h"
#include "desktop/reader_services.h"
#include "desktop/thumbnail_picture.h"
#include "framework/veyra_exception.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::desktop {

bool ReadForThumbnail(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return false;
  // Built on the first non-empty input and kept until exit, so later calls share one set of
  // services.
  static const ReaderServices services;
  const DesignKind kind = data[0] % 2 ? DesignKind::SecondGeneration : DesignKind::Current;
  const veyra::test::MemoryFile file(data + 1, size - 1);
  try {
    const DesignFacts facts = readDesign(file.path(), kind, true);
    if (facts.picture) {
      const QImage image = thumbnailOf(*facts.picture, facts.size, 128);
      if (image.isNull() || image.width() > 128 || image.height() > 128) std::abort();
    }
    for (const int unit : {LengthUnit_Pixel, LengthUnit_Millimetre, LengthUnit_Inch}) {
      (void)infoTip(facts, size - 1, unit);
      (void)dataPage(facts.size, unit);
    }
    (void)commentsPage(facts);
    return facts.picture.has_value();
  } catch (const CVeyraException&) {
  } catch (...) {
    // Out of memory: a count the reader trusted too far; the fuzzer's memory limit tells which.
    std::abort();
  }
  return false;
}

}  // namespace veyra::desktop
