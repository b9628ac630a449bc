#pragma once
// The patches of a printer calibration: the RGB grid of the system's own printer profiles
// (11 levels a channel, red fastest) or the patches of an 8-ink measurement file, each with
// its measured Lab, and the profile value array (R, G, B, L, a, b a patch) they travel in.
#include <QString>
#include <array>
#include <vector>

namespace veyra::print::printer_calibration {

struct CalibrationPatch {
  QString name;
  std::array<float, 3> rgb{};           // device RGB 0..255
  std::array<float, 3> lab{};           // measured CIE Lab; 0, 0, 0 until measured
  std::array<unsigned char, 8> inks{};  // K, C, M, Y, S, T, U, V of an 8-ink patch

  bool hasInks() const;
};

using PatchList = std::vector<CalibrationPatch>;

inline constexpr int kGridPatches = 1331;
inline constexpr char kInkPatchName[] = "KCMYSTUV";

// The 1331 patches: patch 121 b + 11 g + r is named "bb-gg-rr" (levels counted from 1).
PatchList RgbGrid();
// count patches named "KCMYSTUV", all values 0.
PatchList InkPatches(int count);

// R, G, B, L, a, b of every patch in order (6 values a patch).
std::vector<double> ProfileValues(const PatchList& patches);
// Takes L, a, b of patch j from values 6j + 3 … 6j + 5; the count must be 6 × the patches.
void TakeProfileLab(PatchList& patches, const double* values);

}  // namespace veyra::print::printer_calibration
