#pragma once
// Error numbers of the area.
namespace veyra::areas::err {
inline constexpr int PixelTypeNotValid = 4330;
}  // namespace veyra::areas::err
