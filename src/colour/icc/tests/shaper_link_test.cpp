// The measured XYZ-to-display link: its vector form writes the same bytes as its portable
// form, for every length and start, and touches nothing but the colour bytes it owns.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <random>
#include <vector>

#include "colour/icc/profile_tags_p.h"
#include "colour/icc/shaper_link_p.h"

namespace veyra::icc {
namespace {

constexpr char kSrgb[] = "/usr/share/color/icc/colord/sRGB.icc";

class FourBytePixels : public ::testing::TestWithParam<cmsUInt32Number> {};

TEST_P(FourBytePixels, VectorFormWritesThePortableFormsBytesAndNothingElse) {
  const ProfilePtr xyz(cmsCreateXYZProfile());
  const ProfilePtr monitor(cmsOpenProfileFromFile(kSrgb, "r"));
  ASSERT_TRUE(monitor) << "no sRGB profile (colord-data)";
  const auto link = ShaperLink::tryBuild(nullptr, xyz.get(), monitor.get(), true, TYPE_XYZ_16, GetParam(),
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
  ASSERT_TRUE(link);
  std::mt19937 rng(7);
  // Short rows, both sides of the sixteen-pixel step, and starts off the vector grid.
  for (std::size_t count : {0u, 1u, 2u, 5u, 10u, 11u, 15u, 16u, 17u, 31u, 32u, 33u, 1001u}) {
    for (std::size_t shift : {0u, 1u, 3u}) {
      // Exactly the input the row needs on the heap, so that a read past it is caught.
      std::vector<std::uint16_t> in(3 * count);
      for (auto& w : in) w = std::uint16_t(rng());
      if (count > 2) in[0] = in[1] = in[2] = 0, in[3] = in[4] = in[5] = 65535;
      std::vector<unsigned char> fast(4 * count + shift + 8), portable;
      for (auto& b : fast) b = std::uint8_t(rng());
      portable = fast;
      link->run(in.data(), fast.data() + shift, count);
      link->runPortable(in.data(), portable.data() + shift, count);
      ASSERT_EQ(fast, portable) << count << " pixels from byte " << shift;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FourBytePixels,
                         ::testing::Values(TYPE_BGRA_8, TYPE_RGBA_8, TYPE_ARGB_8, TYPE_ABGR_8));

}  // namespace
}  // namespace veyra::icc
