/*
 * Presents the bytes as an open file and runs the cache readers over it, stopping when the header
 * is refused.
 */
#include "cache_file_driver.h"

#include <QFile>
#include <cstdlib>
#include <memory>

#include "colour/icc/cache_file_p.h"
#include "colour/icc/transform_cache_p.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::icc {

void ReadCacheFile(const std::uint8_t* data, std::size_t size) {
  const veyra::test::MemoryFile input(data, size);
  QFile file;
  // The descriptor stays with input, so QFile must not close it.
  if (!file.open(input.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) std::abort();
  const auto h = readCacheHeader(file);
  if (!h) return;
  static const std::unique_ptr<unsigned char[]> table(new unsigned char[kTableBytes]);
  if (h->rgbComplete) readCacheTable(file, h->rgbOffset, table.get());
  // The Lab table follows the RGB one directly.
  if (h->labComplete) readCacheTable(file, h->rgbOffset + std::int64_t(kTableBytes), table.get());
}

}  // namespace veyra::icc
