#pragma once
// Error numbers of Cromvik.
namespace veyra::cromvik::err {
inline constexpr int ConversionFailed = 4600;
}  // namespace veyra::cromvik::err
