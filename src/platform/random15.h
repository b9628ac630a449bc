#pragma once
// The 15-bit pseudo-random generator the components assume for `rand`: values 0..32767
// from the same linear congruential sequence, so a seeded run repeats exactly. Each
// object keeps its own state.
#include <cstdint>

namespace veyra {

class Random15 {
 public:
  static constexpr int max = 0x7FFF;

  explicit Random15(std::uint32_t seed = 1) : state_(seed) {}
  void seed(std::uint32_t seed) { state_ = seed; }
  int next();

 private:
  std::uint32_t state_;
};

}  // namespace veyra
