/*
 * Reads and writes the face of a font record and derives its height from a point size with a
 * rounding division.
 */
#include "platform/font_record.h"

#include <algorithm>
#include <cmath>

namespace veyra {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product is formed in 64 bits because it can exceed an int.
  const double q = static_cast<double>(static_cast<std::int64_t>(a) * b) / c;
  return static_cast<int>(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5));
}

QString FontRecordFace(const FontRecord& f) {
  int n = 0;
  while (n < 32 && f.face[n]) ++n;
  return QString::fromUtf16(f.face, n);
}

void SetFontRecordFace(FontRecord& f, const QString& face) {
  std::fill(std::begin(f.face), std::end(f.face), u'\0');
  for (qsizetype i = 0; i < face.size() && i < 31; ++i) f.face[i] = face[i].unicode();
}

// For 9 points, 90 × 96 / 720 = 12, so the height is -12.
std::int32_t FontRecordHeight(int tenthsOfPoint) { return -MulDiv(tenthsOfPoint, kScreenDpi, 720); }

}  // namespace veyra
