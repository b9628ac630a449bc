#pragma once
// The measured patches of the 8-ink printer as its measurement file gives them, with the
// lists the colour search reads. A set is built whole and then only read.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace veyra::icc {

inline constexpr int kInkCount = 8;  // K, C, M, Y, S, T, U, V
enum InkChannel { InkK = 0, InkC, InkM, InkY, InkS, InkT, InkU, InkV };

// A patch as the search reads it: L, a, b x 100 as in the file, the inks x 100.
struct SearchPatch {
  std::array<std::int16_t, 3> lab;
  std::array<std::uint16_t, kInkCount> inks;
};

// A patch as the dialog shows it.
struct LabSample {
  std::array<float, 3> lab;
  std::array<unsigned char, kInkCount> inks;  // x 100, low 8 bits
};

struct MeasurementSet {
  QString fileName;
  std::vector<LabSample> samples;
  std::vector<SearchPatch> table;
  std::vector<int> hull;  // patches that may lie on the gamut's surface
  std::vector<int> fileOrder, byLab, fileOrderCopy;
};

// The file's ink values of a patch on the gamut's surface: no or 1 black with one of C, S,
// U empty, or any colour ink full.
bool onGamutSurface(const std::array<unsigned char, kInkCount>& inks);

// A set of the given records (Lab x 100 and file ink values) with its lists.
struct MeasurementRecord {
  std::array<std::int16_t, 3> lab;
  std::array<unsigned char, kInkCount> inks;
};
MeasurementSet buildMeasurementSet(const QString& fileName, const std::vector<MeasurementRecord>& records);

// Reads a measurement file: 4160 when it cannot be opened, 4161 when its header, counts or
// records cannot be trusted; the errors name the file and the cause.
MeasurementSet loadMeasurementFile(const QString& fileName);

}  // namespace veyra::icc
