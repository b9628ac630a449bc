#pragma once
// The layout of the printer transform cache file (version 3.00, little-endian): three
// header lines, the own source path, both profile times, two table-complete flags and the
// RGB and Lab tables.
#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <optional>

namespace veyra::icc {

inline constexpr char kCacheLine1[] = "Weftorane printer calibration cache file (Version: 3.00)\n";
inline constexpr char kCacheLine2[] =
    "This file can safely be deleted, but Weftorane software will recalculate it automatically\n";
inline constexpr char kCacheLine3[] =
    "If you delete this file the next printouts will be slower until this file is completly "
    "recalculated\n";
static_assert(sizeof kCacheLine1 == 58 && sizeof kCacheLine2 == 91 && sizeof kCacheLine3 == 101);
inline constexpr int kCacheMagicLength = 51;  // up to the version text
inline constexpr std::int64_t kCachePathOffset = 254;
inline constexpr int kMaxCachePath = 32767;

// A profile's modification time as the file stores it: a FILETIME of the local time, whole
// seconds; and its exact time for the staleness test. nullopt when it cannot be read.
struct ProfileTime {
  std::uint64_t fileTime = 0;
  std::int64_t nanoseconds = 0;
};
std::optional<ProfileTime> profileTime(const QString& path);

struct CacheHeader {
  QString src;
  std::uint64_t srcTime = 0, dstTime = 0;
  bool rgbComplete = false, labComplete = false;
  std::int64_t rgbOffset = 0;  // where the RGB table starts
};

// The header of an open cache file; nullopt when it is short, damaged or not version 3.00.
std::optional<CacheHeader> readCacheHeader(QFileDevice& file);

// Reads one whole table (kTableBytes) at offset into into; false when the file is too short
// or the read fails.
bool readCacheTable(QFileDevice& file, std::int64_t offset, unsigned char* into);

}  // namespace veyra::icc
