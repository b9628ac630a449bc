// The measured links, XYZ to display and between two RGB profiles: their vector forms write
// the same bytes as their portable forms, for every length and start, and touch nothing but
// the colour bytes they own; profiles and formats a link cannot serve get none.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <random>
#include <vector>

#include "colour/icc/profile_tags_p.h"
#include "colour/icc/shaper_link_p.h"

namespace veyra::icc {
namespace shaper_link_test {
namespace {

constexpr char kSrgb[] = "/usr/share/color/icc/colord/sRGB.icc";
constexpr char kAdobe[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

// Four-byte output pixels from byte `shift` of a buffer of random bytes with room behind:
// the vector form leaves what the portable form leaves.
void expectBothFormsWriteTheSameBytes(const ShaperLink& link, const void* in, std::size_t count, std::size_t shift,
                                      std::mt19937& rng) {
  std::vector<unsigned char> fast(4 * count + shift + 8), portable;
  for (auto& b : fast) b = std::uint8_t(rng());
  portable = fast;
  link.run(in, fast.data() + shift, count);
  link.runPortable(in, portable.data() + shift, count);
  EXPECT_EQ(fast, portable) << count << " pixels from byte " << shift;
}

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
      expectBothFormsWriteTheSameBytes(*link, in.data(), count, shift, rng);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FourBytePixels,
                         ::testing::Values(TYPE_BGRA_8, TYPE_RGBA_8, TYPE_ARGB_8, TYPE_ABGR_8));

class BetweenProfiles : public ::testing::TestWithParam<cmsUInt32Number> {};

TEST_P(BetweenProfiles, VectorFormWritesThePortableFormsBytesAndNothingElse) {
  const ProfilePtr adobe(cmsOpenProfileFromFile(kAdobe, "r"));
  const ProfilePtr monitor(cmsOpenProfileFromFile(kSrgb, "r"));
  ASSERT_TRUE(adobe && monitor) << "no colord profiles (colord-data)";
  const auto link = ShaperLink::tryBuildBetween(nullptr, adobe.get(), monitor.get(), GetParam(), GetParam(),
                                                INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
  ASSERT_TRUE(link);
  std::mt19937 rng(11);
  for (std::size_t count : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 1001u}) {
    for (std::size_t shift : {0u, 1u, 3u}) {
      std::vector<unsigned char> in(4 * count);
      for (auto& b : in) b = std::uint8_t(rng());
      expectBothFormsWriteTheSameBytes(*link, in.data(), count, shift, rng);
      // In place, as pictures are converted: the same colours, the extra byte as it was.
      std::vector<unsigned char> inPlace = in, over = in;
      link->run(inPlace.data(), inPlace.data(), count);
      link->runPortable(in.data(), over.data(), count);
      ASSERT_EQ(inPlace, over) << count << " pixels in place";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BetweenProfiles,
                         ::testing::Values(TYPE_BGRA_8, TYPE_RGBA_8, TYPE_ARGB_8, TYPE_ABGR_8));

TEST(BetweenProfiles, OnlyTwoRgbMatrixShapersOfEightBitFormatsGetALink) {
  const ProfilePtr adobe(cmsOpenProfileFromFile(kAdobe, "r"));
  const ProfilePtr monitor(cmsOpenProfileFromFile(kSrgb, "r"));
  ASSERT_TRUE(adobe && monitor) << "no colord profiles (colord-data)";
  const ProfilePtr lab(cmsCreateLab4Profile(nullptr));
  const ProfilePtr builtIn(cmsCreate_sRGBProfile());
  struct Case {
    const char* what;
    cmsHPROFILE src;
    cmsUInt32Number in, out, flags;
    bool link;
  } cases[] = {
      {"Adobe RGB to sRGB", adobe.get(), TYPE_BGRA_8, TYPE_BGRA_8, 0, true},
      {"three bytes to four", adobe.get(), TYPE_RGB_8, TYPE_BGRA_8, 0, true},
      {"the built-in sRGB", builtIn.get(), TYPE_BGRA_8, TYPE_BGRA_8, 0, true},
      {"a Lab source", lab.get(), TYPE_Lab_8, TYPE_BGRA_8, 0, false},
      {"16-bit pixels", adobe.get(), TYPE_RGB_16, TYPE_RGB_16, 0, false},
      {"a gamut check", adobe.get(), TYPE_BGRA_8, TYPE_BGRA_8, cmsFLAGS_GAMUTCHECK, false},
  };
  for (const Case& c : cases) {
    const auto link =
        ShaperLink::tryBuildBetween(nullptr, c.src, monitor.get(), c.in, c.out, INTENT_RELATIVE_COLORIMETRIC, c.flags);
    EXPECT_EQ(link != nullptr, c.link) << c.what;
  }
}

}  // namespace
}  // namespace shaper_link_test
}  // namespace veyra::icc
