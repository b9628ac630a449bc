#pragma once
// The edge of a gamut in the a, b plane at one lightness, found by walking outward from a
// centre inside it: own profiles keep their gamut table this way, and the colour plane draws
// the printer, monitor and device-profile outlines with it.
#include <functional>
#include <utility>
#include <vector>

namespace veyra::icc {

// True when (L, a, b) is in gamut.
using GamutLookup = std::function<bool(double L, double a, double b)>;

// One (a, b) point per angleStep degrees (1..360) around the first in-gamut point found, each
// within 0.01 inside the edge; empty when no ray from the centre meets the gamut. Points
// outside the Lab range count as out of gamut, and every refinement phase is bounded.
std::vector<std::pair<double, double>> traceGamutLevel(double L, int angleStep, const GamutLookup& inGamut);

}  // namespace veyra::icc
