#pragma once
// Error numbers of the repeater.
namespace veyra::repeater::err {
inline constexpr int NotAvailable = 6;
inline constexpr int ValueOutsideKind = 8;
inline constexpr int LineDoesNotFit = 4245;
inline constexpr int PixelTypeRefused = 4330;
}  // namespace veyra::repeater::err
