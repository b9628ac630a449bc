#pragma once
// A colour component (CIE XYZ, 0..100) as a design stores it: in hundredths, v x 100 + 0.5
// truncated toward zero, clamped to the 16-bit range (so it keeps its sign). A colour the
// design holds has gone through this, so a text of a colour about to be stored shows it kept.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veyra {

inline std::int16_t colourHundredths(float v) {
  const double t = std::trunc(double(v) * 100.0 + 0.5);
  return static_cast<std::int16_t>(std::clamp(t, -32768.0, 32767.0));
}

inline float keptColourComponent(float v) { return float(colourHundredths(v) * 0.01); }

}  // namespace veyra
