// Percentages cross the board as per mille: the truncation of p x 10, for p within 0 to 100.
#pragma once

#include <cstdint>

namespace engraver_board {

inline bool validPercent(double p) { return p >= 0.0 && p <= 100.0; }
inline uint32_t perMille(double p) { return static_cast<uint32_t>(p * 10.0); }

}  // namespace engraver_board
