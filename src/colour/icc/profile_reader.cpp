// Reading the copyright mark, texts and samples of an own printer profile. Nothing from the
// file is trusted: every count and size is checked before it is used.
#include "profile_reader_p.h"

#include <algorithm>

#include "colour/icc/error_numbers.h"
#include "colour/icc/printer_grid.h"
#include "framework/veyra_exception.h"
#include "lab_encoding_p.h"
#include "media_points_p.h"
#include "profile_writer_p.h"

namespace veyra::icc {

OwnMark readOwnMark(cmsHPROFILE profile) {
  const auto raw = readRawTag(profile, cmsSigCopyrightTag);
  const auto text = raw ? parseTextTag(*raw) : std::nullopt;
  if (!text) return OwnMark::None;
  if (*text == kCopyright2004) return OwnMark::Own2004;
  if (*text == kCopyright2002) return OwnMark::Own2002;
  return OwnMark::None;
}

QString readText(cmsHPROFILE profile, cmsTagSignature sig) {
  const auto raw = readRawTag(profile, sig);
  return raw ? parseTextDescription(*raw) : QString(QLatin1String(""));
}

std::vector<double> readSamples(cmsHPROFILE profile) {
  const auto raw = readRawTag(profile, cmsSigAToB1Tag);
  if (!raw) VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("no device-to-Lab table"));
  const Lut16View lut = parseLut16(*raw);
  const long long count = static_cast<long long>(lut.points) * lut.points * lut.points * (lut.inputs + lut.outputs);
  if (lut.inputs != 3 || lut.outputs != 3 || lut.points != kGridSteps || count != kValueCount)
    VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("device-to-Lab table of %1 inputs, %2 outputs, %3 points")
                                                  .arg(lut.inputs)
                                                  .arg(lut.outputs)
                                                  .arg(lut.points));
  // The table is relative to the paper of the white point tag; the profiles written with
  // the fixed white point (or none) hold the samples as measured.
  MediaPoints media;
  const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
  if (white) media.white = *white;
  const bool measuredAsStored = !white || media.isFixed();
  std::vector<double> values(kValueCount);
  for (int c3 = 0; c3 < kGridSteps; ++c3)
    for (int c2 = 0; c2 < kGridSteps; ++c2)
      for (int c1 = 0; c1 < kGridSteps; ++c1) {
        double* sample = &values[sampleNumber(c1, c2, c3) * kValuesPerSample];
        sample[0] = kGridLevels[c1];
        sample[1] = kGridLevels[c2];
        sample[2] = kGridLevels[c3];
        const std::size_t node = (c1 * kGridSteps + c2) * kGridSteps + c3;
        const std::uint16_t words[3] = {lut.gridWord(node * 3), lut.gridWord(node * 3 + 1), lut.gridWord(node * 3 + 2)};
        double stored[3];
        decodeLab(words, stored);
        if (measuredAsStored) {
          std::copy_n(stored, 3, sample + 3);
        } else {
          media.toMeasured(stored, sample + 3);
        }
      }
  return values;
}

}  // namespace veyra::icc
