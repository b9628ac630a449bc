#pragma once
// Error numbers of the line operators.
namespace veyra::lineops::err {
inline constexpr int NotAvailable = 6;
inline constexpr int ValueOutOfKind = 8;
inline constexpr int NullLineTarget = 4244;
inline constexpr int LineDoesNotFit = 4245;
inline constexpr int PixelTypeNotValid = 4330;
}  // namespace veyra::lineops::err
