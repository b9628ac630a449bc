#pragma once
// Pixel formats as the colour conversions name them (the classic Little CMS numbers) and
// the flags they convert with.
namespace veyra::colour_conversion {

namespace format {
inline constexpr int RGB_8 = 0x40019;
inline constexpr int RGB_16 = 0x4001A;
inline constexpr int BGR_8 = 0x40419;
inline constexpr int BGRA_8 = 0x44499;  // the fourth byte is never written
inline constexpr int XYZ_16 = 0x9001A;
inline constexpr int Lab_16 = 0xA001A;  // ICC version 2 encoding
}  // namespace format

// Use the profiles' own math, no precalculated approximation.
inline constexpr int kTransformNoPrecalc = 0x100;

}  // namespace veyra::colour_conversion
