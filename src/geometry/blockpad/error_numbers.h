#pragma once
// Error numbers of the area.
namespace veyra::blockpad::err {
inline constexpr int PixelTypeNotValid = 4330;
}  // namespace veyra::blockpad::err
