// The vector forms of the colour row blends against their portable form.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "funclib/pixel_maths/trc_rows_p.h"

namespace trc_rows_test {

namespace {

using namespace veyra::pixel_maths;

template <class Mix>
std::vector<trc::RowFn> vectorForms() {
  std::vector<trc::RowFn> forms;
#if defined(VEYRA_NUMBREL_SIMD)
  if (simd::haveAvx2()) forms.push_back(&trc::rowAvx2<Mix>);
  if (simd::haveAvx512bw()) forms.push_back(&trc::rowAvx512<Mix>);
#endif
  return forms;
}

// Every opacity, both alpha sources, rows of lengths 0, 1, vector tails and several
// vectors, one to three pixels past an aligned start; source alpha bytes 0 and 255 strewn in.
template <class Mix>
void checkForms() {
  const auto forms = vectorForms<Mix>();
  if (forms.empty()) GTEST_SKIP() << "no vector forms on this processor";
  std::mt19937 rng(7);
  const unsigned lengths[] = {0, 1, 7, 8, 9, 15, 17, 33, 70};
  for (unsigned opacity = 0; opacity < 256; ++opacity) {
    for (bool fromSource : {true, false}) {
      const unsigned n = lengths[opacity % std::size(lengths)], start = 1 + opacity % 3;
      std::vector<std::uint32_t> src(n + start), dst(n + start);
      for (auto& p : src) p = rng() % 4 == 0 ? (rng() & 0x00FFFFFFu) | (rng() % 2 ? 0xFF000000u : 0) : rng();
      for (auto& p : dst) p = rng();
      const unsigned constant = alphaWide<Mix>(opacity, 255);
      auto want = dst;
      trc::rowPortable<Mix>(want.data() + start, src.data() + start, n, opacity, fromSource, constant);
      for (const trc::RowFn form : forms) {
        auto got = dst;
        form(got.data() + start, src.data() + start, n, opacity, fromSource, constant);
        ASSERT_EQ(got, want) << "opacity " << opacity << " length " << n << " from source " << fromSource;
      }
    }
  }
}

TEST(ColourRows, PlainVectorFormsMatchThePortableForm) { checkForms<PlainMix>(); }
TEST(ColourRows, PackedVectorFormsMatchThePortableForm) { checkForms<PackedMix>(); }

}  // namespace

}  // namespace trc_rows_test
