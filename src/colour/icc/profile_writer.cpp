// The own printer profile: an ICC version 2 output profile whose device-to-Lab table holds
// the measured samples (relative to the paper) and whose Lab-to-device table inverts them.
#include "profile_builder_p.h"
#include "profile_writer_p.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "colour/icc/error_numbers.h"
#include "colour/icc/printer_grid.h"
#include "device_table_p.h"
#include "framework/veyra_exception.h"
#include "lab_encoding_p.h"
#include "media_points_p.h"
#include "profile_tags_p.h"

namespace veyra::icc {

namespace {

// Builds the bytes of an own printer profile and puts them on disk. buildOwnProfile takes the
// media points from the samples, starts a profile with header and texts, then adds the
// device-to-Lab lut from the samples, the Lab-to-device lut from the printer model and a kept or
// newly computed gamut table, and serialises the result. Failed steps end in an exception that
// carries the session's last error, so one session has to serve the whole build. replaceFile is a
// separate last step that receives finished bytes.
[[noreturn]] void notWritable(const LcmsSession& session, const char* what) {
  VEYRA_THROW_TEXT(err::ProfileNotWritable, QString::fromLatin1(what) + QStringLiteral(" ") + session.lastError);
}

// One curve of 256 entries per channel; identity where the channel has no shape.
cmsStage* curves(cmsContext ctx, const std::vector<Shape>& shapes) {
  const int channels = static_cast<int>(shapes.size());
  std::vector<cmsToneCurve*> each(channels, nullptr);
  for (int c = 0; c < channels; ++c) {
    std::vector<cmsUInt16Number> table(256);
    for (int i = 0; i < 256; ++i) {
      const double x = i / 255.0;
      // Entry 128 of an identity curve is 128 / 255 * 65535 = 32896. The clamp keeps a shape that
      // leaves 0 to 1 from overflowing 16 bits.
      table[i] = static_cast<cmsUInt16Number>(std::lround(std::clamp(shapes[c] ? shapes[c](x) : x, 0.0, 1.0) * 65535));
    }
    each[c] = cmsBuildTabulatedToneCurve16(ctx, 256, table.data());
  }
  cmsStage* stage = std::all_of(each.begin(), each.end(), [](auto* c) { return c != nullptr; })
                        ? cmsStageAllocToneCurves(ctx, static_cast<cmsUInt32Number>(channels), each.data())
                        : nullptr;
  // The stage holds its own copies of the curves, so they are freed here whether or not it could
  // be made. A null stage is left for lut16 to report.
  for (auto* c : each)
    if (c) cmsFreeToneCurve(c);
  return stage;
}

// The grid holds only 0 and 1, and interpolation fills in between: up to 0.5 gives 0, in gamut,
// while 0.75 becomes 0.5 and 1 stays 1.
double gamutOutputCurve(double x) { return x > 0.5 ? (x - 0.5) * 2 : 0.0; }

// The device levels are not evenly spaced: the input curves of the device-to-Lab table put
// each level on its grid node (28 on node 1, 219 on node 8), so that other colour
// management programs find each sample at its own device value. The 256 entries are the
// device values, so every level is an exact entry.
double levelsToGridNodes(double x) {
  const double v = x * 255;
  int k = 0;
  while (k < kGridSteps - 2 && v > kGridLevels[k + 1]) ++k;
  // For 28 the loop stops at k = 0 with a fraction of 1, which gives 1 / 10, node 1. If rounding
  // puts v just above 28, k is 1 with a fraction near 0 and the result is the same. k ends at 9 so
  // that k + 1 is still a level.
  return (k + (v - kGridLevels[k]) / (kGridLevels[k + 1] - kGridLevels[k])) / (kGridSteps - 1);
}

// The samples relative to the paper, as relative colorimetric reads them.
std::vector<cmsUInt16Number> deviceToLabGrid(const double* values, const MediaPoints& media, LabClamps& clamps) {
  std::vector<cmsUInt16Number> grid(kSampleCount * 3);
  for (int c1 = 0; c1 < kGridSteps; ++c1)
    for (int c2 = 0; c2 < kGridSteps; ++c2)
      for (int c3 = 0; c3 < kGridSteps; ++c3) {
        // The lut wants channel 1 slowest, while sampleNumber gives the place in the sample array.
        // c1 = 1 with c2 = c3 = 0 is node 121, whose words start at 363.
        const std::size_t node = (c1 * kGridSteps + c2) * kGridSteps + c3;
        const int sample = sampleNumber(c1, c2, c3);
        double relative[3];
        media.toRelative(values + sample * kValuesPerSample + 3, relative);
        // SaveProfile has clamped the samples already, but values made relative to the paper can
        // leave the lut's range again.
        clamps.clamp(relative, sample);
        encodeLab(relative, &grid[node * 3]);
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
        // Each question is asked for the Lab colour that the node's own 16-bit words decode to,
        // 125000 in all with 50 points per input.
        const std::uint16_t words[3] = {gridWord(i0, n), gridWord(i1, n), gridWord(i2, n)};
        double lab[3];
        decodeLab(words, lab);
        grid[at++] = outOfGamut(lab) ? 0xFFFF : 0;
      }
  return grid;
}

void writeRaw(LcmsSession& s, cmsHPROFILE h, cmsTagSignature sig, const QByteArray& raw) {
  if (!cmsWriteRawTag(h, sig, raw.constData(), static_cast<cmsUInt32Number>(raw.size()))) notWritable(s, "raw tag");
}

}  // namespace

void writeLinkedLut(LcmsSession& s, cmsHPROFILE h, cmsTagSignature sig, const PipelinePtr& pipe, cmsTagSignature link0,
                    cmsTagSignature link2) {
  // Little CMS keeps a copy of the lut, so callers may pass a temporary. The tag is written before
  // the links that refer to it, and the three tags share one table.
  if (!cmsWriteTag(h, sig, pipe.get())) notWritable(s, "lut tag");
  if (!cmsLinkTag(h, link0, sig) || !cmsLinkTag(h, link2, sig)) notWritable(s, "link");
}

ProfilePtr startPrinterProfile(LcmsSession& s, const OwnProfileTexts& texts) {
  ProfilePtr profile(cmsCreateProfilePlaceholder(s.ctx()));
  if (!profile) notWritable(s, "profile");
  cmsHPROFILE h = profile.get();
  // The raw texts are version 2 types, and below version 4 Little CMS writes 16-bit luts in the
  // form that parseLut16 reads.
  cmsSetProfileVersion(h, 2.1);
  cmsSetDeviceClass(h, cmsSigOutputClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, cmsSigLabData);
  cmsSetHeaderRenderingIntent(h, INTENT_RELATIVE_COLORIMETRIC);
  writeRaw(s, h, cmsSigProfileDescriptionTag, textDescriptionTag(texts.description));
  // This is the text readOwnMark compares; without it LoadProfile hands out nothing.
  writeRaw(s, h, cmsSigCopyrightTag, textTag(kCopyright2004));
  writeRaw(s, h, cmsSigDeviceModelDescTag, textDescriptionTag(texts.printer));
  writeRaw(s, h, cmsSigScreeningDescTag, textDescriptionTag(texts.media));
  return profile;
}

void writeMediaPoints(LcmsSession& s, cmsHPROFILE h, const MediaPoints& media) {
  if (!cmsWriteTag(h, cmsSigMediaWhitePointTag, &media.white) ||
      !cmsWriteTag(h, cmsSigMediaBlackPointTag, &media.black))
    notWritable(s, "white or black point");
}

// The grid must hold outputs words for each of its points-to-the-power-of-inputs nodes, since
// cmsStageAllocCLut16bit reads that many without knowing the vector's size.
PipelinePtr lut16(LcmsSession& s, int points, const std::vector<cmsUInt16Number>& grid,
                  const std::vector<Shape>& inputShapes, const std::vector<Shape>& outputShapes) {
  const int inputs = static_cast<int>(inputShapes.size());
  const int outputs = static_cast<int>(outputShapes.size());
  PipelinePtr pipe(cmsPipelineAlloc(s.ctx(), inputs, outputs));
  if (!pipe) notWritable(s, "lut");
  cmsStage* stages[] = {curves(s.ctx(), inputShapes),
                        cmsStageAllocCLut16bit(s.ctx(), points, inputs, outputs, grid.data()),
                        curves(s.ctx(), outputShapes)};
  bool ok = true;
  for (cmsStage* stage : stages) {
    // After the first failure the remaining stages have no owner, so they are freed here.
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

void writeGamutLut(LcmsSession& s, cmsHPROFILE h, const GamutQuestion& outOfGamut) {
  const auto gamut = lut16(s, kGamutGridPoints, gamutGrid(outOfGamut), {{}, {}, {}}, {gamutOutputCurve});
  if (!cmsWriteTag(h, cmsSigGamutTag, gamut.get())) notWritable(s, "gamut tag");
}

QByteArray serialiseProfile(LcmsSession& s, cmsHPROFILE h) {
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(h, nullptr, &size) || size == 0) notWritable(s, "size");
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  if (!cmsSaveProfileToMem(h, bytes.data(), &size)) notWritable(s, "serialise");
  bytes.truncate(size);
  return bytes;
}

QByteArray buildOwnProfile(const double* values, const PrinterModel& model, const OwnProfileTexts& texts,
                           const std::optional<QByteArray>& keptGamut, const GamutQuestion& outOfGamut,
                           LabClamps& clamps) {
  const MediaPoints media = MediaPoints::ofSamples(values);
  LcmsSession s;
  const ProfilePtr profile = startPrinterProfile(s, texts);
  cmsHPROFILE h = profile.get();
  writeMediaPoints(s, h, media);
  writeLinkedLut(s, h, cmsSigAToB1Tag,
                 lut16(s, kGridSteps, deviceToLabGrid(values, media, clamps),
                       {levelsToGridNodes, levelsToGridNodes, levelsToGridNodes}, {{}, {}, {}}),
                 cmsSigAToB0Tag, cmsSigAToB2Tag);
  const DeviceTable device = buildDeviceTable(model, media);
  writeLinkedLut(s, h, cmsSigBToA1Tag, lut16(s, device.points, device.grid, device.inputs, device.outputs),
                 cmsSigBToA0Tag, cmsSigBToA2Tag);
  // A kept table goes in unparsed, and outOfGamut, which may be empty then, is not called.
  if (keptGamut)
    writeRaw(s, h, cmsSigGamutTag, *keptGamut);
  else
    writeGamutLut(s, h, outOfGamut);
  return serialiseProfile(s, h);
}

void replaceFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  // With the fallback on, Qt could write in place when no temporary file can be made; with it off
  // such a save fails and the old file stays.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    VEYRA_THROW_TEXT(err::ProfileNotWritable, fileName + QStringLiteral(": ") + file.errorString());
}

}  // namespace veyra::icc
