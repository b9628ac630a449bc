#pragma once
// Error numbers of the line operators.
namespace veyra::lineops::err {
inline constexpr int EnumOutside = 8;
inline constexpr int LineMissing = 4244;
inline constexpr int LineForm = 4245;
inline constexpr int PixelTypeRefused = 4330;
}  // namespace veyra::lineops::err
