// Reading the header and the tables of a printer transform cache file; every count is checked against
// the file's length before it is trusted.
#include "cache_file_p.h"

#include "transform_cache_p.h"

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>
#include <cstring>
#include <ctime>

namespace veyra::icc {
namespace {

constexpr std::uint64_t kFileTimeEpoch = 11644473600ull;  // 1601 to 1970, in seconds
constexpr std::uint64_t kFileTimeTicks = 10000000ull;     // 100 ns ticks a second

// Reads sizeof(T) bytes at the current position and advances it, so the order of calls has to
// follow the file layout. On a short read *value is left untouched.
template <class T>
bool readLE(QFileDevice& f, T* value) {
  unsigned char raw[sizeof(T)];
  if (f.read(reinterpret_cast<char*>(raw), sizeof raw) != qint64(sizeof raw)) return false;
  *value = qFromLittleEndian<T>(raw);
  return true;
}

}  // namespace

std::optional<ProfileTime> profileTime(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  std::tm local{};
  const std::time_t t = st.st_mtim.tv_sec;
  if (!localtime_r(&t, &local)) return std::nullopt;
  // Adding the zone's offset turns UTC into local time. At one hour east of UTC, time 0 gives 3600
  // + 11644473600 seconds, stored as 116444772000000000 ticks.
  const std::int64_t seconds = std::int64_t(t) + local.tm_gmtoff;
  ProfileTime out;
  out.fileTime = (std::uint64_t(seconds) + kFileTimeEpoch) * kFileTimeTicks;
  // This one stays in UTC and keeps the nanoseconds, so a change of time zone does not alter it.
  out.nanoseconds = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return out;
}

std::optional<CacheHeader> readCacheHeader(QFileDevice& file) {
  const qint64 length = file.size();
  // The three lines take 58 + 91 + 101 = 250 bytes, each with its terminating zero. The path
  // length follows in 4 bytes, which puts the path at 254.
  char lines[250];
  if (!file.seek(0) || file.read(lines, sizeof lines) != qint64(sizeof lines)) return std::nullopt;
  if (std::memcmp(lines, kCacheLine1, sizeof kCacheLine1) != 0) return std::nullopt;  // 3.00 only
  std::int32_t n = 0;
  if (!readLE(file, &n) || n < 0 || n > kMaxCachePath) return std::nullopt;
  // The 18 bytes are two 8-byte times and two flag bytes. A path of 10 units puts the RGB table at
  // 254 + 20 + 18 = 292.
  const std::int64_t rgbOffset = kCachePathOffset + 2 * std::int64_t(n) + 18;
  if (length < rgbOffset) return std::nullopt;
  CacheHeader h;
  QByteArray path = file.read(2 * qint64(n));
  if (path.size() != 2 * qint64(n)) return std::nullopt;
  std::u16string units(std::size_t(n), u'\0');
  for (std::int32_t i = 0; i < n; ++i) units[std::size_t(i)] = qFromLittleEndian<char16_t>(path.constData() + 2 * i);
  h.src = QString::fromStdU16String(units);
  // A flag byte other than 0 or 1 is taken as damage and rejects the header.
  unsigned char flags[2];
  if (!readLE(file, &h.srcTime) || !readLE(file, &h.dstTime) || file.read(reinterpret_cast<char*>(flags), 2) != 2 ||
      flags[0] > 1 || flags[1] > 1)
    return std::nullopt;
  h.rgbComplete = flags[0] == 1;
  h.labComplete = flags[1] == 1;
  h.rgbOffset = rgbOffset;
  return h;
}

// The length is compared first, so a truncated table fails before into is touched.
bool readCacheTable(QFileDevice& file, std::int64_t offset, unsigned char* into) {
  if (offset < 0 || file.size() < offset + std::int64_t(kTableBytes) || !file.seek(offset)) return false;
  return file.read(reinterpret_cast<char*>(into), qint64(kTableBytes)) == qint64(kTableBytes);
}

}  // namespace veyra::icc
