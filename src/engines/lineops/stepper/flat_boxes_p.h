#pragma once
// The flat reducer's colour choice: recursive box splitting of a 24-bit histogram.
#include <cstdint>
#include <vector>

namespace veyra::lineops::stepper {

// At most n colours (n in 1 .. 254) of the 2^24 counts (index red << 16 | green << 8 |
// blue; counts below 1 count as none), in ascending channel sums.
std::vector<std::uint32_t> chooseColours(const std::int32_t* histogram, int n);

}  // namespace veyra::lineops::stepper
