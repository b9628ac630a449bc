#pragma once
// A Lab colour (D65, as LabToXYZ takes it) as a packed display colour for drawing: red in
// bits 0-7, green in 8-15, blue in 16-23, bits 24-31 zero. Each channel of the display
// transform is clamped into 0..255 (a colour outside the monitor's gamut never wraps) and cut
// toward zero (254.9 gives 254). The library's display transforms must be initialised.
#include <cstdint>

std::uint32_t LabToColorRef(double L, double a, double b);
