/*
 * Feeds raw bytes through the reader and the tone table inversion, aborting on a broken curve.
 */
#include "legacy_prc_driver.h"

#include <cstdlib>

#include "plugins/prodcalib/measure/legacy_prc.h"

namespace veyra::prodcalib {

void ReadLegacyPrc(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const legacy::PrcValues v = legacy::readPrc(bytes);
  if (!v.tableComplete) return;
  const tone::Curve curve = tone::buildCorrectionCurve(v.table.data());
  if (curve.size() != size_t(tone::kLength)) std::abort();
  // Position 254 gives the largest value: trunc(254 × 16.0588 + 0.5) = 4079.
  for (const std::uint16_t c : curve)
    if (c > 4079) std::abort();
}

}  // namespace veyra::prodcalib
