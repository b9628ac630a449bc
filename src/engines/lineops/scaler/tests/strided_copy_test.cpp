// Taking every step-th pixel: the packed byte forms against the plain loop, on sources of
// exactly the pixels taken, so that a read past the last one shows under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engines/lineops/scaler/strided_copy_p.h"

namespace strided_copy_test {

namespace {

template <class T>
void expectEveryStep() {
  for (std::uint32_t step = 1; step <= 5; ++step)
    for (std::uint32_t n = 0; n <= 70; ++n) {
      const std::uint64_t pixels = n ? std::uint64_t{n - 1} * step + 1 : 0;
      // A heap block of exactly those pixels.
      std::unique_ptr<T[]> src(new T[pixels ? pixels : 1]);
      for (std::uint64_t i = 0; i < pixels; ++i) src[i] = static_cast<T>(i * 37 + 11);
      std::vector<T> got(n + 1, T{0x5A}), want(n + 1, T{0x5A});
      veyra::lineops::scaler::copyEveryStep(got.data(), src.get(), n, step);
      for (std::uint32_t i = 0; i < n; ++i) want[i] = src[std::uint64_t{i} * step];
      ASSERT_EQ(got, want) << "step " << step << " n " << n;
    }
}

}  // namespace

TEST(StridedCopy, TakesEveryStepthPixelOfEachWidth) {
  expectEveryStep<std::uint8_t>();
  expectEveryStep<std::uint16_t>();
  expectEveryStep<std::uint32_t>();
}

}  // namespace strided_copy_test
