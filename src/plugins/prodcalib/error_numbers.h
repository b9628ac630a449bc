#pragma once
// The errors the production calibration window raises itself.
namespace veyra::prodcalib::err {
inline constexpr int Unexpected = 3;
inline constexpr int FileUnreadable = 4160;
inline constexpr int FileDamaged = 4164;
}  // namespace veyra::prodcalib::err
