// ICC version 2 Lab encoding through Little CMS's own pair, so our luts and its readers agree.
#include "lab_encoding_p.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/log_hook.h"

namespace veyra::icc {

void encodeLab(const double* lab, std::uint16_t* words) {
  const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
  const cmsCIELab value{finite(lab[0]), finite(lab[1]), finite(lab[2])};
  cmsFloat2LabEncodedV2(words, &value);
}

void decodeLab(const std::uint16_t* words, double* lab) {
  cmsCIELab value;
  cmsLabEncoded2FloatV2(&value, words);
  lab[0] = value.L;
  lab[1] = value.a;
  lab[2] = value.b;
}

void packedLabToPcs(unsigned char L, unsigned char a, unsigned char b, double* lab) {
  unsigned short words[3];
  colour_conversion::packedLabToXyz50({L, a, b}, words);
  // A word of 32768 stands for 1.0, the scale pcsLabToPacked multiplies by on the way back.
  const cmsCIEXYZ xyz{words[0] / 32768.0, words[1] / 32768.0, words[2] / 32768.0};
  cmsCIELab value;
  // The null white point makes Little CMS take D50, which the XYZ words are relative to.
  cmsXYZ2Lab(nullptr, &value, &xyz);
  lab[0] = value.L;
  lab[1] = value.a;
  lab[2] = value.b;
}

std::uint16_t gridWord(int index, int points) {
  // Adding 0.5 before the floor rounds to nearest, and the last index lands exactly on 65535. With
  // 33 points, index 1 gives 2047.97 and so 2048. points must be at least 2, or the division is by
  // zero.
  return static_cast<std::uint16_t>(std::floor(index * 65535.0 / (points - 1) + 0.5));
}

void LabClamps::clamp(double* lab, int sample) {
  static constexpr double lo[3] = {0, -128, -128}, hi[3] = {100, 127, 127};
  static constexpr char names[3] = {'L', 'a', 'b'};
  for (int k = 0; k < 3; ++k) {
    const double v = std::isfinite(lab[k]) ? std::clamp(lab[k], lo[k], hi[k]) : 0.0;
    // NaN never equals itself, so it gets past this test and is counted like any clamped value. An
    // L of 100.4 becomes 100.
    if (v == lab[k]) continue;
    // The text is built before lab[k] is overwritten, so it shows the value as it came in.
    if (count_++ == 0)
      first_ =
          QStringLiteral("sample %1 %2 = %3 stored as %4").arg(sample).arg(QLatin1Char(names[k])).arg(lab[k]).arg(v);
    lab[k] = v;
  }
}

void LabClamps::log(const QString& fileName) const {
  if (count_ == 0) return;
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: %1: %2 Lab values of the samples lie outside the profile's "
                                              "range and are stored clamped (first: %3)")
                                   .arg(fileName)
                                   .arg(count_)
                                   .arg(first_));
}

}  // namespace veyra::icc
