// The own printer profile: an ICC version 2 output profile whose device-to-Lab table holds
// the measured samples.
#include "profile_writer_p.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "colour/icc/error_numbers.h"
#include "colour/icc/printer_grid.h"
#include "framework/veyra_exception.h"
#include "lab_encoding_p.h"
#include "profile_tags_p.h"

namespace veyra::icc {

namespace {

[[noreturn]] void notWritable(const LcmsSession& session, const char* what) {
  VEYRA_THROW_TEXT(err::ProfileNotWritable,
                   QString::fromLatin1(what) + QStringLiteral(" ") + session.lastError);
}

// Three curves of 256 entries; identity unless shape is given.
cmsStage* curves(cmsContext ctx, int channels, double (*shape)(double)) {
  std::vector<cmsUInt16Number> table(256);
  for (int i = 0; i < 256; ++i) {
    const double x = i / 255.0;
    table[i] = static_cast<cmsUInt16Number>(
        std::lround(std::clamp(shape ? shape(x) : x, 0.0, 1.0) * 65535));
  }
  std::vector<cmsToneCurve*> each(channels, nullptr);
  for (auto& c : each) c = cmsBuildTabulatedToneCurve16(ctx, 256, table.data());
  cmsStage* stage =
      std::all_of(each.begin(), each.end(), [](auto* c) { return c != nullptr; })
          ? cmsStageAllocToneCurves(ctx, static_cast<cmsUInt32Number>(channels), each.data())
          : nullptr;
  for (auto* c : each)
    if (c) cmsFreeToneCurve(c);
  return stage;
}

double gamutOutputCurve(double x) { return x > 0.5 ? (x - 0.5) * 2 : 0.0; }

// The device levels are not evenly spaced: the input curves of the device-to-Lab table put
// each level on its grid node (28 on node 1, 219 on node 8), so that other colour
// management programs find each sample at its own device value. The 256 entries are the
// device values, so every level is an exact entry.
double levelsToGridNodes(double x) {
  const double v = x * 255;
  int k = 0;
  while (k < kGridSteps - 2 && v > kGridLevels[k + 1]) ++k;
  return (k + (v - kGridLevels[k]) / (kGridLevels[k + 1] - kGridLevels[k])) / (kGridSteps - 1);
}

// Input curves, a grid of points per input and output curves, as a 16-bit lut stores it.
PipelinePtr lut(LcmsSession& s, int inputs, int outputs, int points,
                const std::vector<cmsUInt16Number>& grid, double (*inputShape)(double),
                double (*outputShape)(double)) {
  PipelinePtr pipe(cmsPipelineAlloc(s.ctx(), inputs, outputs));
  if (!pipe) notWritable(s, "lut");
  cmsStage* stages[] = {curves(s.ctx(), inputs, inputShape),
                        cmsStageAllocCLut16bit(s.ctx(), points, inputs, outputs, grid.data()),
                        curves(s.ctx(), outputs, outputShape)};
  bool ok = true;
  for (cmsStage* stage : stages) {
    if (!ok || !stage) {
      if (stage) cmsStageFree(stage);
      ok = false;
    } else {
      ok = cmsPipelineInsertStage(pipe.get(), cmsAT_END, stage);  // the pipeline owns it now
    }
  }
  if (!ok) notWritable(s, "lut stages");
  return pipe;
}

std::vector<cmsUInt16Number> deviceToLabGrid(const double* values) {
  std::vector<cmsUInt16Number> grid(kSampleCount * 3);
  for (int c1 = 0; c1 < kGridSteps; ++c1)
    for (int c2 = 0; c2 < kGridSteps; ++c2)
      for (int c3 = 0; c3 < kGridSteps; ++c3) {
        const std::size_t node = (c1 * kGridSteps + c2) * kGridSteps + c3;
        encodeLab(values + sampleNumber(c1, c2, c3) * kValuesPerSample + 3, &grid[node * 3]);
      }
  return grid;
}

// The fixed conversion of Lab to linear RGB the printer tables start from.
void labToLinearRgb(const double* lab, double* rgb) {
  const double L = lab[0];
  double fy, Y;
  if (L > 8) {
    fy = (L + 16) / 116;
    Y = fy * fy * fy;
  } else {
    Y = 0.0011070564482319617 * L;
    fy = 7.787036979 * Y + 16.0 / 116;
  }
  const auto cube = [](double f) {
    return f > 0.20689655172413793 ? f * f * f : (f - 16.0 / 116) * 0.12841855030312424;
  };
  const double X = cube(fy + lab[1] / 500) * 0.94811, Z = cube(fy - lab[2] / 200) * 1.07304;
  rgb[0] = 3.13360257102309 * X - 1.6168214013565443 * Y - 0.490742404412824 * Z;
  rgb[1] = -0.9786503158825 * X + 1.916061004125328 * Y + 0.03351290204844009 * Z;
  rgb[2] = 0.07207655781398956 * X - 0.2290655454722216 * Y + 1.405359496754565 * Z;
}

std::vector<cmsUInt16Number> labToDeviceGrid() {
  std::vector<cmsUInt16Number> grid(kSampleCount * 3);
  std::size_t at = 0;
  for (int i0 = 0; i0 < kGridSteps; ++i0)
    for (int i1 = 0; i1 < kGridSteps; ++i1)
      for (int i2 = 0; i2 < kGridSteps; ++i2) {
        const std::uint16_t words[3] = {gridWord(i0, kGridSteps), gridWord(i1, kGridSteps),
                                        gridWord(i2, kGridSteps)};
        double lab[3], rgb[3];
        decodeLab(words, lab);
        labToLinearRgb(lab, rgb);
        for (double v : rgb)
          grid[at++] = static_cast<cmsUInt16Number>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
      }
  return grid;
}

std::vector<cmsUInt16Number> gamutGrid(const GamutQuestion& outOfGamut) {
  constexpr int n = kGamutGridPoints;
  std::vector<cmsUInt16Number> grid(n * n * n);
  std::size_t at = 0;
  for (int i0 = 0; i0 < n; ++i0)
    for (int i1 = 0; i1 < n; ++i1)
      for (int i2 = 0; i2 < n; ++i2) {
        const std::uint16_t words[3] = {gridWord(i0, n), gridWord(i1, n), gridWord(i2, n)};
        double lab[3];
        decodeLab(words, lab);
        grid[at++] = outOfGamut(lab) ? 0xFFFF : 0;
      }
  return grid;
}

void writeRaw(LcmsSession& s, cmsHPROFILE h, cmsTagSignature sig, const QByteArray& raw) {
  if (!cmsWriteRawTag(h, sig, raw.constData(), static_cast<cmsUInt32Number>(raw.size())))
    notWritable(s, "raw tag");
}

void writeLut(LcmsSession& s, cmsHPROFILE h, cmsTagSignature sig, const PipelinePtr& pipe,
              cmsTagSignature link0, cmsTagSignature link2) {
  if (!cmsWriteTag(h, sig, pipe.get())) notWritable(s, "lut tag");
  if (!cmsLinkTag(h, link0, sig) || !cmsLinkTag(h, link2, sig)) notWritable(s, "link");
}

}  // namespace

QByteArray buildOwnProfile(const double* values, const OwnProfileTexts& texts,
                           const std::optional<QByteArray>& keptGamut,
                           const GamutQuestion& outOfGamut) {
  LcmsSession s;
  ProfilePtr profile(cmsCreateProfilePlaceholder(s.ctx()));
  if (!profile) notWritable(s, "profile");
  cmsHPROFILE h = profile.get();
  cmsSetProfileVersion(h, 2.1);
  cmsSetDeviceClass(h, cmsSigOutputClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, cmsSigLabData);
  cmsSetHeaderRenderingIntent(h, INTENT_RELATIVE_COLORIMETRIC);

  writeRaw(s, h, cmsSigProfileDescriptionTag, textDescriptionTag(texts.description));
  writeRaw(s, h, cmsSigCopyrightTag, textTag(kCopyright2004));
  writeRaw(s, h, cmsSigDeviceModelDescTag, textDescriptionTag(texts.printer));
  writeRaw(s, h, cmsSigScreeningDescTag, textDescriptionTag(texts.media));
  const cmsCIEXYZ white{0.83, 0.95, 1.05}, black{0.02, 0.04, 0.03};
  if (!cmsWriteTag(h, cmsSigMediaWhitePointTag, &white) ||
      !cmsWriteTag(h, cmsSigMediaBlackPointTag, &black))
    notWritable(s, "white or black point");

  writeLut(s, h, cmsSigAToB1Tag,
           lut(s, 3, 3, kGridSteps, deviceToLabGrid(values), levelsToGridNodes, nullptr),
           cmsSigAToB0Tag, cmsSigAToB2Tag);
  writeLut(s, h, cmsSigBToA1Tag, lut(s, 3, 3, kGridSteps, labToDeviceGrid(), nullptr, nullptr),
           cmsSigBToA0Tag, cmsSigBToA2Tag);
  if (keptGamut) {
    writeRaw(s, h, cmsSigGamutTag, *keptGamut);
  } else {
    const auto gamut =
        lut(s, 3, 1, kGamutGridPoints, gamutGrid(outOfGamut), nullptr, gamutOutputCurve);
    if (!cmsWriteTag(h, cmsSigGamutTag, gamut.get())) notWritable(s, "gamut tag");
  }

  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(h, nullptr, &size) || size == 0) notWritable(s, "size");
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  if (!cmsSaveProfileToMem(h, bytes.data(), &size)) notWritable(s, "serialise");
  bytes.truncate(size);
  return bytes;
}

void replaceFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    VEYRA_THROW_TEXT(err::ProfileNotWritable, fileName + QStringLiteral(": ") + file.errorString());
}

}  // namespace veyra::icc
