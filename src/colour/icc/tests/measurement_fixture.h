#pragma once
// Measurement files of the 8-ink printer written field by field, as the instrument software
// lays them out, with every header field the reader trusts open to change.
#include <QFile>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <vector>

namespace veyra::icc::test {

struct Patch {
  double L, a, b;
  std::array<unsigned char, 8> inks;  // K, C, M, Y, S, T, U, V
};

struct FileLayout {
  std::uint16_t firstRecord = 48;
  std::int16_t version = 1;
  std::array<std::uint16_t, 3> sizeParts{8, 0, 6};  // summed to the record size
  int countDelta = 0;                               // the count field off the real count
};

inline int recordBytes(const FileLayout& f) { return std::uint16_t(f.sizeParts[0] + f.sizeParts[1] + f.sizeParts[2]); }

inline QByteArray measurementBytes(const std::vector<Patch>& patches, const FileLayout& f = {}) {
  QByteArray out(std::max<int>(48, f.firstRecord), '\0');
  auto put16 = [&](int at, std::uint16_t v) { qToLittleEndian(v, out.data() + at); };
  put16(0, 0x4D4D);  // bytes the reader ignores, here as a big-endian mark would be
  put16(2, f.firstRecord);
  put16(10, std::uint16_t(f.version));
  put16(12, f.sizeParts[0]);
  put16(16, f.sizeParts[1]);
  put16(18, f.sizeParts[2]);
  put16(20, std::uint16_t(int(patches.size()) + f.countDelta));
  const int size = std::max(recordBytes(f), 14);
  for (const Patch& p : patches) {
    QByteArray r(size, '\x5A');  // the tail of a record is skipped
    const double lab[3] = {p.L, p.a, p.b};
    for (int k = 0; k < 3; ++k) qToLittleEndian(std::int16_t(std::lround(lab[k] * 100)), r.data() + 2 * k);
    std::memcpy(r.data() + 6, p.inks.data(), 8);
    out += r;
  }
  return out;
}

inline void writeMeasurementFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

}  // namespace veyra::icc::test
