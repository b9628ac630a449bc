#pragma once
// The stored bodies of the raw data record (16984): the current form (sub id 0 with the job
// size, sub id 10 with the resolution factor) and the older 32-bit-length form with its
// texts. Readers check the stored length before every field and the values before they
// are handed on, so a damaged record is refused (4103) and changes nothing.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/guid.h"

class CBinFileArchiver;

namespace veyra::pattern {

inline constexpr int kMaxPixels = 1000000;
inline constexpr double kMinRes = 0.1;
inline constexpr double kMaxRes = 1000.0;
inline constexpr short kRecordVersion = 102;

// Byte sizes of the bodies.
inline constexpr std::uint64_t kBody300Bytes = 66;       // sizes, drop, identifiers
inline constexpr std::uint64_t kResFactorBytes = 8;      // sub id 10
inline constexpr std::uint64_t kJobSizeBytes = 36;       // sub id 0: mode and rectangle
inline constexpr std::uint64_t kLegacyBodyBytes = 110;   // texts and five doubles
inline constexpr std::uint64_t kLegacyValuesBytes = 20;  // version 101 and later

// The six values of the older form that no operation uses; carried from load to save.
struct LegacyValues {
  short a = 0;
  unsigned int b = 0;
  unsigned short c = 0;
  unsigned int d = 0, e = 0, f = 0;
};

struct CurrentBody {
  int widthPixel = 0;
  int heightPixel = 0;
  double resX = 1.0;
  double resY = 1.0;
  int dropKind = 1;
  double drop = 0.0;
  GUID project;
  GUID file;
  bool hasFile = false;  // version 101 and later
  double resFactor = 1.0;
  bool hasResFactor = false;  // sub id 10, version 102 and later
  int jobMode = 0;
  bool hasJobMode = false;  // sub id 0, version 102 and later
  std::array<double, 4> job{};
};

struct LegacyBody {
  QString identification;  // 10 characters
  QString shading;         // 3
  QString description;     // 57
  double widthmm = 0, heightmm = 0, drop = 0, resY = 1, resX = 1;
  LegacyValues legacy;
  bool hasLegacy = false;   // version 101 and later
  bool textFailed = false;  // a text had no 8-bit form (saved empty)
};

// Bytes of the current body; withJob adds the job size of sub id 0 (not in the 3.00 form).
std::uint64_t currentBodyBytes(bool background, bool withJob);
std::uint64_t legacyBodyBytes(short version);

void saveCurrentBody(CBinFileArchiver* a, const CurrentBody& b, bool background, bool withJob);
// length is the record's stored body length, version its stored version.
CurrentBody loadCurrentBody(CBinFileArchiver* a, std::uint64_t length, short version, bool background);

// Sets textFailed when a text had to be written empty.
void saveLegacyBody(CBinFileArchiver* a, LegacyBody& b, short version);
LegacyBody loadLegacyBody(CBinFileArchiver* a, std::uint64_t length, short version);

// The geometry a record may hand on: what the object can hold and compute with. Both
// resolutions within 0.1..1000, sizes of at least one pixel that fit the pixel field, a
// known drop kind and a finite drop; error 4103 naming the value otherwise. Whether the
// design is valid (at most 1000000 pixels, the drop within the repeat) is Check's question.
void checkStoredGeometry(double resX, double resY, double widthPixel, double heightPixel, int dropKind, double drop);

}  // namespace veyra::pattern
