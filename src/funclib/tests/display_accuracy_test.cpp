// The packed display conversions against the unoptimised chain they stand for: the
// library's Lab and adaptation formulas around a bare Little CMS transform between the
// built-in XYZ profile and the monitor profile with no optimisation at all.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "cromvik_fixture.h"
#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace display_accuracy_test {

namespace {

using cromvik_test::baLX;
using cromvik_test::chan;
namespace cv = veyra::colour_conversion;

struct Closer {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
struct Deleter {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, Closer>;
using Transform = std::unique_ptr<void, Deleter>;

// With optimisation off, Little CMS runs the profile stages one by one instead of through a merged
// or resampled table. Without the cache, each pixel is computed afresh.
constexpr cmsUInt32Number kExact = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;

// The 33 x 33 x 33 byte grid and a million random pixels.
std::vector<unsigned> gridAndRandom() {
  std::vector<unsigned> px;
  // Steps of 8 reach 256 at index 32, so std::min brings the last grid plane to 255 and both ends
  // of each channel are covered. The fixed top byte 0x5A gives the alpha check a value to look
  // for.
  for (int L = 0; L < 33; ++L)
    for (int a = 0; a < 33; ++a)
      for (int b = 0; b < 33; ++b)
        px.push_back(baLX(std::min(255, L * 8), std::min(255, a * 8), std::min(255, b * 8), 0x5A));
  // The fixed seed gives the same pixels in each run, so a reported pixel can be found again.
  std::mt19937 rng(11);
  for (int i = 0; i < 1000000; ++i) px.push_back(rng());
  return px;
}

// Compares channels 0 to 2 and leaves out the top byte. at receives the index of the first pixel
// with the largest difference and keeps the caller's value when the images agree, so callers set
// it to 0 first. b must be at least as long as a.
int worstChannel(const std::vector<unsigned>& a, const std::vector<unsigned>& b, std::size_t& at) {
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(chan(a[i], c) - chan(b[i], c));
      if (d > worst) worst = d, at = i;
    }
  return worst;
}

struct Case {
  const char* profile;
  int intent;
};

class Accuracy : public cromvik_test::Display, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    // The conversion calls take no settings argument, so the library is set up anew here with the
    // profile and intent that the reference transform will use.
    CCM_ReleaseAll();
    cv::DisplaySettings s;
    s.monitorProfile = QString::fromUtf8(GetParam().profile);
    s.renderingIntent = GetParam().intent;
    CCM_Initialize(s);
    xyz_.reset(cmsCreateXYZProfile());
    monitor_.reset(cmsOpenProfileFromFile(GetParam().profile, "r"));
    // A fatal failure in SetUp keeps the test body from running with a null profile.
    ASSERT_TRUE(monitor_);
  }
  Profile xyz_, monitor_;
};

TEST_P(Accuracy, LabToDisplayStaysWithinOneLevelOfTheUnoptimisedChain) {
  const Transform exact(cmsCreateTransform(xyz_.get(), TYPE_XYZ_16, monitor_.get(), TYPE_BGRA_8,
                                           cmsUInt32Number(GetParam().intent), kExact));
  ASSERT_TRUE(exact);
  const std::vector<unsigned> src = gridAndRandom();
  std::vector<std::uint16_t> xyz(3 * src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    float lab[3], x[3];
    cv::decodeLab8({std::uint8_t(chan(src[i], 2)), std::uint8_t(chan(src[i], 1)), std::uint8_t(chan(src[i], 0))}, lab);
    LabToXYZ(lab, x);
    // The library's Lab refers to D65 while the profile connection space of ICC profiles is D50,
    // so the white point is adapted before the values are encoded for Little CMS.
    const cv::Vec3 d50 = cv::adapt(cv::adapt65To50(), {x[0], x[1], x[2]});
    for (int k = 0; k < 3; ++k) xyz[3 * i + k] = cv::encodeXYZ16(d50[k]);
  }
  std::vector<unsigned> want = src, got = src;
  cmsDoTransform(exact.get(), xyz.data(), want.data(), cmsUInt32Number(src.size()));
  // The call converts in place, with source and destination the same buffer.
  baLXToBGRA(reinterpret_cast<const unsigned char*>(got.data()), got.data(), int(got.size()));
  std::size_t at = 0;
  EXPECT_LE(worstChannel(got, want, at), 1) << std::hex << "pixel " << src[at];
  // The colour comparison skips the top byte, so its passage through the conversion is checked
  // here.
  for (std::size_t i = 0; i < src.size(); ++i) ASSERT_EQ(got[i] >> 24, src[i] >> 24);
}

TEST_P(Accuracy, DisplayToLabStaysWithinOneLevelOfTheUnoptimisedChain) {
  const Transform exact(cmsCreateTransform(monitor_.get(), TYPE_BGRA_8, xyz_.get(), TYPE_XYZ_16,
                                           cmsUInt32Number(GetParam().intent), kExact));
  ASSERT_TRUE(exact);
  const std::vector<unsigned> src = gridAndRandom();
  std::vector<std::uint16_t> xyz(3 * src.size());
  // This direction runs the chain backwards: Little CMS first turns the whole image into D50 XYZ,
  // then the loop adapts each pixel to D65 and encodes it as Lab.
  cmsDoTransform(exact.get(), src.data(), xyz.data(), cmsUInt32Number(src.size()));
  std::vector<unsigned> want = src, got = src;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const cv::Vec3 d65 = cv::adapt(cv::adapt50To65(), {cv::decodeXYZ16(xyz[3 * i]), cv::decodeXYZ16(xyz[3 * i + 1]),
                                                       cv::decodeXYZ16(xyz[3 * i + 2])});
    const float x[3] = {float(d65[0]), float(d65[1]), float(d65[2])};
    float lab[3];
    XYZToLab(x, lab);
    const cv::Lab8 e = cv::encodeLab8(lab[0], lab[1], lab[2]);
    want[i] = baLX(e.L, e.a, e.b, int(src[i] >> 24));
  }
  BGRATobaLX(got.data(), reinterpret_cast<unsigned char*>(got.data()), int(got.size()));
  std::size_t at = 0;
  EXPECT_LE(worstChannel(got, want, at), 1) << std::hex << "pixel " << src[at];
}

// The numbers are ICC rendering intents: 0 perceptual, 1 relative colorimetric, 3 absolute
// colorimetric.
INSTANTIATE_TEST_SUITE_P(MonitorProfiles, Accuracy,
                         ::testing::Values(Case{cromvik_test::kSrgb, 1}, Case{cromvik_test::kSrgb, 3},
                                           Case{cromvik_test::kAdobe, 0}));

}  // namespace

}  // namespace display_accuracy_test
