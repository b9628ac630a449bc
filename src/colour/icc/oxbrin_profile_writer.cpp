// The 8-ink printer's profile: laid out as the own printer profiles, with fixed linear RGB
// tables (the printer has eight inks, which no RGB device table could drive) and the
// measured gamut in its gamut table.
#include "oxbrin_profile_writer_p.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lab_encoding_p.h"
#include "profile_builder_p.h"

namespace veyra::icc {
namespace {

constexpr int kOxbrinGridPoints = 11;
constexpr double kWhiteX = 0.94811, kWhiteZ = 1.07304;
constexpr double kLabEpsilon = 0.008856451586;

double labF(double t) { return t > kLabEpsilon ? std::cbrt(t) : 7.787036979 * t + 16.0 / 116; }

double labFInverse(double f) { return f > 6.0 / 29 ? f * f * f : (f - 16.0 / 116) * 0.12841855030312424; }

// The grid of a 3-to-3 lut: node (i0, i1, i2) is the input (i0, i1, i2) / (points - 1)
// through at, first input slowest.
template <class At>
std::vector<cmsUInt16Number> grid3(int points, At at) {
  std::vector<cmsUInt16Number> grid(std::size_t(points) * points * points * 3);
  std::size_t n = 0;
  for (int i0 = 0; i0 < points; ++i0)
    for (int i1 = 0; i1 < points; ++i1)
      for (int i2 = 0; i2 < points; ++i2, n += 3) {
        const std::uint16_t words[3] = {gridWord(i0, points), gridWord(i1, points), gridWord(i2, points)};
        at(words, &grid[n]);
      }
  return grid;
}

std::vector<cmsUInt16Number> rgbToLabGrid() {
  return grid3(kOxbrinGridPoints, [](const std::uint16_t* in, cmsUInt16Number* out) {
    const double rgb[3] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0};
    double lab[3];
    oxbrinRgbToLab(rgb, lab);
    encodeLab(lab, out);
  });
}

std::vector<cmsUInt16Number> labToRgbGrid() {
  return grid3(kOxbrinGridPoints, [](const std::uint16_t* in, cmsUInt16Number* out) {
    double lab[3], rgb[3];
    decodeLab(in, lab);
    oxbrinLabToRgb(lab, rgb);
    for (int k = 0; k < 3; ++k)
      out[k] = static_cast<cmsUInt16Number>(std::lround(std::clamp(rgb[k], 0.0, 1.0) * 65535));
  });
}

}  // namespace

void oxbrinRgbToLab(const double* rgb, double* lab) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  const double x = 0.4361 * r + 0.3851 * g + 0.1431 * b;
  const double y = 0.2225 * r + 0.7169 * g + 0.0606 * b;
  const double z = 0.0139 * r + 0.0971 * g + 0.7141 * b;
  const double fy = labF(y);
  lab[0] = y > kLabEpsilon ? 116 * fy - 16 : 903.2963058 * y;
  lab[1] = 500 * (labF(x / kWhiteX) - fy);
  lab[2] = 200 * (fy - labF(z / kWhiteZ));
}

void oxbrinLabToRgb(const double* lab, double* rgb) {
  double fy, y;
  if (lab[0] > 8) {
    fy = (lab[0] + 16) / 116;
    y = fy * fy * fy;
  } else {
    y = 0.0011070564482319617 * lab[0];
    fy = 7.787036979 * y + 16.0 / 116;
  }
  const double x = labFInverse(fy + lab[1] / 500) * kWhiteX;
  const double z = labFInverse(fy - lab[2] / 200) * kWhiteZ;
  rgb[0] = 3.13360257102309 * x - 1.6168214013565443 * y - 0.490742404412824 * z;
  rgb[1] = -0.9786503158825 * x + 1.916061004125328 * y + 0.03351290204844009 * z;
  rgb[2] = 0.07207655781398956 * x - 0.2290655454722216 * y + 1.405359496754565 * z;
}

QByteArray buildOxbrinProfile(const OwnProfileTexts& texts, const GamutQuestion& outOfGamut) {
  LcmsSession s;
  const ProfilePtr profile = startPrinterProfile(s, texts);
  cmsHPROFILE h = profile.get();
  // No paper sample to derive them from: the fixed points of the earlier own profiles.
  writeMediaPoints(s, h, MediaPoints::fixedPoints());
  writeLinkedLut(s, h, cmsSigAToB1Tag, lut16(s, kOxbrinGridPoints, rgbToLabGrid(), {{}, {}, {}}, {{}, {}, {}}),
                 cmsSigAToB0Tag, cmsSigAToB2Tag);
  writeLinkedLut(s, h, cmsSigBToA1Tag, lut16(s, kOxbrinGridPoints, labToRgbGrid(), {{}, {}, {}}, {{}, {}, {}}),
                 cmsSigBToA0Tag, cmsSigBToA2Tag);
  writeGamutLut(s, h, outOfGamut);
  return serialiseProfile(s, h);
}

}  // namespace veyra::icc
