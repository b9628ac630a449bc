#pragma once
// Colour and grey lines as netpbm files for the tests that compare an engine with a
// netpbm tool: 32-bit colours (blue in byte 0, red in byte 2) as binary PPM rows, density
// rows as PAM of maxval 255 or 65535.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace veyra::test::lineops {

inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ppmOf(const std::vector<std::uint32_t>& colours, int width) {
  const int height = static_cast<int>(colours.size()) / width;
  QByteArray out = QByteArray("P6\n") + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n";
  for (std::uint32_t c : colours) {
    out.append(static_cast<char>(c >> 16 & 0xFF));
    out.append(static_cast<char>(c >> 8 & 0xFF));
    out.append(static_cast<char>(c & 0xFF));
  }
  return out;
}

// The header fields and the offset of the raster of a binary netpbm file.
inline std::vector<QByteArray> netpbmHeader(const QByteArray& file, int fields, int* rasterAt) {
  std::vector<QByteArray> out;
  int pos = 0;
  while (static_cast<int>(out.size()) < fields && pos < file.size()) {
    while (pos < file.size() && QChar(file[pos]).isSpace()) ++pos;
    const int start = pos;
    while (pos < file.size() && !QChar(file[pos]).isSpace()) ++pos;
    out.push_back(file.mid(start, pos - start));
  }
  *rasterAt = pos + 1;
  return out;
}

// The pixels of a binary PPM as 24-bit colours (red << 16); empty when it is none.
inline std::vector<std::uint32_t> coloursOfPpm(const QByteArray& file) {
  int at = 0;
  const std::vector<QByteArray> h = netpbmHeader(file, 4, &at);
  if (h.size() < 4 || h[0] != "P6") return {};
  const long n = h[1].toLong() * h[2].toLong();
  if (file.size() < at + 3 * n) return {};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(n));
  const auto* p = reinterpret_cast<const unsigned char*>(file.constData() + at);
  for (long i = 0; i < n; ++i) out[i] = std::uint32_t{p[3 * i]} << 16 | std::uint32_t{p[3 * i + 1]} << 8 | p[3 * i + 2];
  return out;
}

}  // namespace veyra::test::lineops
