/*
 * Runs raw bytes through readGpm and aborts if the result breaks its rules on length, range or
 * error number. Empty input is valid and yields 4096 zeros.
 */
#include "gpm_curve_driver.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdlib>

#include "framework/veyra_exception.h"
#include "plugins/flexocalib/error_numbers.h"
#include "plugins/flexocalib/flexo_curve.h"
#include "plugins/flexocalib/gpm_file.h"

namespace veyra::flexocalib {

void ReadGpmBytes(const std::uint8_t* data, std::size_t size) {
  // fromRawData does not copy, so data has to stay valid until the reading is done.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  try {
    const std::vector<int> values = readGpm(in, QStringLiteral("fuzz.gpm"));
    if (values.size() != size_t(kCurveSize)) std::abort();
    for (const int v : values)
      if (v < 0 || v > kDepthTop) std::abort();
  } catch (const CVeyraException& e) {
    if (e.errNumber() != err::GpmValueOutOfRange) std::abort();
  }
}

}  // namespace veyra::flexocalib
