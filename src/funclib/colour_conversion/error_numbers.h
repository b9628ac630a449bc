#pragma once
// Error numbers of Cromvik.
namespace veyra::colour_conversion::err {
inline constexpr int ConversionFailed = 4600;
}  // namespace veyra::colour_conversion::err
