#pragma once
// The colour dialog's conversions: packed RGB (red in the low byte) to and from XYZ through
// the display transforms, the two-decimal rounding of XYZ handed in, and the hexagon
// charts' HLS to RGB.
#include <QString>
#include <array>

namespace veyra::picker {

using Xyz = std::array<float, 3>;

// The names of the colours the pages and measurements give: empty, not null.
inline QString emptyName() { return QStringLiteral(""); }

// 0x00BBGGRR; each channel's low 8 bits.
unsigned long packRgb(int r, int g, int b);
// XYZ through XYZToRGB, each channel truncated toward zero.
unsigned long xyzToPacked(const Xyz& xyz);
Xyz packedToXyz(unsigned long rgb);
// trunc(v * 100 + 0.5) * 0.01 per component.
Xyz roundXyz(float x, float y, float z);

// Hue in degrees, lightness and saturation 0..1, to packed RGB; saturation 0 is a grey.
unsigned long hlsToRgb(double hue, double lightness, double saturation);

}  // namespace veyra::picker
