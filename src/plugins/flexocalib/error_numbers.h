#pragma once
// Error numbers of the flexo calibration window.
namespace veyra::flexocalib::err {
// An engraving curve file holds a depth below 0 or above 30000 µm.
inline constexpr int GpmValueOutOfRange = 4136;
// The files report as the file archivers do.
inline constexpr int FileOpenFailed = 4160;
inline constexpr int FileWriteFailed = 4163;
// Shown when a material import fails because a curve's parameters are taken.
inline constexpr int MaterialImportFailed = 4377;
}  // namespace veyra::flexocalib::err
