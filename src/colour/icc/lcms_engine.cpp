// Little CMS transforms for the LCMS and ICM families. The LCMS family takes the classic
// Little CMS format numbers (16-bit Lab in the version 2 encoding, packed 8-bit Lab as the
// system's D65/10 Lab with the a + 127 offset); the ICM family takes the bitmap formats 2 and 8.
#include "lcms_engine_p.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "colour/icc/error_numbers.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "lab_encoding_p.h"
#include "services/service_registry/process_values.h"

namespace veyra::icc {
namespace {

constexpr int kLab16 = 0xA001A;
constexpr int kPackedLab = 0xA4499;
constexpr int kBitmapRGB = 2;
constexpr int kBitmapXRGB = 8;
constexpr cmsUInt32Number kGamutCheck = 0x1000;
constexpr int kChunk = 1024;

bool packedLab(Family f, int format) { return f == Family::LCMS && format == kPackedLab; }

// The way back of packedLabToPcs.
colour_conversion::Lab8 pcsLabToPacked(const cmsCIELab& lab) {
  cmsCIEXYZ xyz;
  cmsLab2XYZ(nullptr, &xyz, &lab);
  const auto word = [](double v) {
    return static_cast<unsigned short>(std::clamp(std::trunc(v * 32768 + 0.5), 0.0, 65535.0));
  };
  const unsigned short words[3] = {word(xyz.X), word(xyz.Y), word(xyz.Z)};
  return colour_conversion::xyz50ToPackedLab(words);
}

}  // namespace

int resolvedIntent(int intent, bool proofing) {
  if (intent != -1) return intent;
  return proofing ? DllGetProofRenderingIntent() : DllGetRenderingIntent();
}

void LcmsEngine::fail(int line) const {
  const QString why = session_.lastError.isEmpty() ? QStringLiteral("Sub-Error #0; the transform is not available")
                                                   : session_.lastError;
  throw CVeyraException(err::ConversionFailed, "ICC", line, why);
}

void LcmsEngine::dropTransforms(Role role) {
  proofing_ = {};
  if (role != Role::Proof) normal_ = {};
}

void LcmsEngine::setProfile(Role role, ProfilePtr profile, bool linearXyz) {
  dropTransforms(role);
  profiles_[int(role)] = std::move(profile);
  linearXyz_[int(role)] = linearXyz && profiles_[int(role)];
}

void LcmsEngine::setFromFile(Role role, const QString& fileName) {
  setProfile(role, nullptr);
  if (fileName.isEmpty()) return;
  session_.lastError.clear();
  const QByteArray name = QFile::encodeName(fileName);
  ProfilePtr p(cmsOpenProfileFromFileTHR(ctx(), name.constData(), "r"));
  if (!p && family_ == Family::LCMS) fail(__LINE__);
  profiles_[int(role)] = std::move(p);
}

void LcmsEngine::setFromMem(Role role, const void* mem, int size) {
  setProfile(role, nullptr);
  if (!mem || size == 0) return;
  session_.lastError.clear();
  ProfilePtr p(cmsOpenProfileFromMemTHR(ctx(), mem, cmsUInt32Number(size)));
  if (!p && family_ == Family::LCMS) fail(__LINE__);
  profiles_[int(role)] = std::move(p);
}

cmsUInt32Number LcmsEngine::pixelType(int format) const {
  if (family_ == Family::ICM) {
    if (format == kBitmapRGB) return TYPE_BGR_8;
    if (format == kBitmapXRGB) return TYPE_BGRA_8;
    fail(__LINE__);
  }
  if (format == kLab16) return TYPE_LabV2_16;
  if (format == kPackedLab) return TYPE_Lab_DBL;  // decoded through scratch space
  return cmsUInt32Number(format);
}

std::unique_ptr<ShaperLink> LcmsEngine::tryLink(const BuildRecord& record, cmsUInt32Number in, cmsUInt32Number out,
                                                cmsUInt32Number flags) {
  const bool fromXyz = linearXyz_[int(Role::Src)], toXyz = linearXyz_[int(Role::Dst)];
  if (family_ != Family::LCMS || fromXyz == toXyz) return nullptr;
  auto link = ShaperLink::tryBuild(ctx(), profile(Role::Src), profile(Role::Dst), fromXyz, in, out,
                                   cmsUInt32Number(record.intent), flags);
  session_.lastError.clear();  // a link that does not fit is no failure
  return link;
}

const TransformSlot& LcmsEngine::build(TransformSlot& slot, const BuildRecord& record, bool proofing) {
  if (slot.built() && slot.record == record) return slot;
  slot = {};
  cmsHPROFILE src = profile(Role::Src), dst = profile(Role::Dst), proof = profile(Role::Proof);
  session_.lastError.clear();
  if (!src || !dst || (proofing && !proof)) fail(__LINE__);
  const cmsUInt32Number in = pixelType(record.inFormat), out = pixelType(record.outFormat);
  const auto intent = cmsUInt32Number(record.intent);
  // The ICM family's best-quality mode (0x20003) is Little CMS's high-resolution precalculation.
  cmsUInt32Number flags = family_ == Family::ICM ? cmsFLAGS_HIGHRESPRECALC : cmsUInt32Number(record.flags);
  static_assert(cmsFLAGS_GAMUTCHECK == kGamutCheck);
  TransformPtr t;
  if (!proofing && (slot.link = tryLink(record, in, out, flags))) {
    slot.record = record;
    return slot;
  }
  if (!proofing) {
    t.reset(cmsCreateTransformTHR(ctx(), src, in, dst, out, intent, flags));
  } else if (family_ == Family::LCMS) {
    if (flags & kGamutCheck) {
      cmsUInt16Number red[cmsMAXCHANNELS] = {0xFFFF, 0, 0};
      cmsSetAlarmCodesTHR(ctx(), red);
    }
    // Without the soft-proofing flag (or the gamut check) Little CMS leaves the proofing
    // profile out and the proof is silently a plain transform.
    t.reset(cmsCreateProofingTransformTHR(ctx(), src, in, dst, out, proof, intent, cmsUInt32Number(record.proofIntent),
                                          flags | cmsFLAGS_SOFTPROOFING));
  } else {
    // The chain source, destination, proofing as the system colour management runs it:
    // the destination in the middle converts into its device space and back out of it,
    // which Little CMS spells by naming it twice.
    cmsHPROFILE chain[4] = {src, dst, dst, proof};
    cmsBool bpc[4] = {0, 0, 0, 0};
    cmsUInt32Number intents[4] = {intent, intent, intent, cmsUInt32Number(record.proofIntent)};
    cmsFloat64Number adaptation[4] = {1, 1, 1, 1};
    t.reset(cmsCreateExtendedTransform(ctx(), 4, chain, bpc, intents, adaptation, nullptr, 0, in, out, flags));
  }
  if (!t) fail(__LINE__);
  slot.record = record;
  slot.handle = std::move(t);
  return slot;
}

void LcmsEngine::apply(const TransformSlot& slot, int inFormat, const void* src, int outFormat, void* dst, int count) {
  if (slot.link) {
    slot.link->run(src, dst, std::size_t(count));
    return;
  }
  cmsHTRANSFORM t = slot.handle.get();
  const bool labIn = packedLab(family_, inFormat), labOut = packedLab(family_, outFormat);
  if (!labIn && !labOut) {
    cmsDoTransform(t, src, dst, cmsUInt32Number(count));
    return;
  }
  // Packed Lab is b, a, L, x: decoded to D50 Lab doubles chunk by chunk.
  const std::size_t inSize =
      labIn ? 4 : T_BYTES(pixelType(inFormat)) * (T_CHANNELS(pixelType(inFormat)) + T_EXTRA(pixelType(inFormat)));
  const std::size_t outSize =
      labOut ? 4 : T_BYTES(pixelType(outFormat)) * (T_CHANNELS(pixelType(outFormat)) + T_EXTRA(pixelType(outFormat)));
  std::vector<double> labA(3 * kChunk), labB(3 * kChunk);
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  for (int done = 0; done < count; done += kChunk) {
    const int n = std::min(kChunk, count - done);
    const void* from = s;
    if (labIn) {
      for (int i = 0; i < n; ++i) {
        const unsigned char* p = s + 4 * std::size_t(i);
        packedLabToPcs(p[2], p[1], p[0], &labA[3 * i]);
      }
      from = labA.data();
    }
    cmsDoTransform(t, from, labOut ? static_cast<void*>(labB.data()) : d, cmsUInt32Number(n));
    if (labOut) {
      for (int i = 0; i < n; ++i) {
        const colour_conversion::Lab8 e = pcsLabToPacked({labB[3 * i], labB[3 * i + 1], labB[3 * i + 2]});
        unsigned char* p = d + 4 * std::size_t(i);
        p[0] = e.b, p[1] = e.a, p[2] = e.L;
      }
    }
    s += inSize * std::size_t(n);
    d += outSize * std::size_t(n);
  }
}

void LcmsEngine::transform(int intent, int inFormat, const void* src, int outFormat, void* dst, int count, int flags) {
  const BuildRecord record{inFormat, outFormat, resolvedIntent(intent, false), -1, family_ == Family::ICM ? 0 : flags};
  build(normal_, record, false);
  measureLinkBetween(normal_, count);
  apply(normal_, inFormat, src, outFormat, dst, count);
}

// Measuring a link between two RGB profiles costs what Little CMS takes for about one and a
// half million pixels, and the link then takes a third of its time: a transform asks for
// one once it has converted a million (so never spends more than about twice the best).
void LcmsEngine::measureLinkBetween(TransformSlot& slot, int count) {
  if (slot.link || slot.betweenTried || family_ != Family::LCMS || linearXyz_[int(Role::Src)] ||
      linearXyz_[int(Role::Dst)])
    return;
  slot.converted += std::uint64_t(count);
  if (slot.converted < kLinkBetweenPixels) return;
  slot.betweenTried = true;
  const BuildRecord& r = slot.record;
  auto link = ShaperLink::tryBuildBetween(ctx(), profile(Role::Src), profile(Role::Dst), pixelType(r.inFormat),
                                          pixelType(r.outFormat), cmsUInt32Number(r.intent), cmsUInt32Number(r.flags));
  session_.lastError.clear();  // a link that does not fit is no failure
  if (link) slot.link = std::move(link), slot.handle.reset();
}

void LcmsEngine::proofingTransform(int intent, int proofIntent, int inFormat, const void* src, int outFormat, void* dst,
                                   int count, int flags) {
  const BuildRecord record{inFormat, outFormat, resolvedIntent(intent, false), resolvedIntent(proofIntent, true),
                           family_ == Family::ICM ? 0 : flags};
  apply(build(proofing_, record, true), inFormat, src, outFormat, dst, count);
}

}  // namespace veyra::icc
