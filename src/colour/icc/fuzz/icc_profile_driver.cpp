#include "icc_profile_driver.h"

#include <QByteArray>

#include "colour/icc/profile_reader_p.h"
#include "colour/icc/profile_tags_p.h"
#include "framework/veyra_exception.h"

namespace veyra::icc {
namespace {

template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const CVeyraException&) {
  }
}

void parseTag(const QByteArray& raw) {
  guarded([&] { (void)parseTextDescription(raw); });
  (void)parseTextTag(raw);
  (void)lutGridPoints(raw);
  guarded([&] {
    const Lut16View lut = parseLut16(raw);
    std::size_t words = std::size_t(lut.outputs);
    for (int i = 0; i < lut.inputs; ++i) words *= std::size_t(lut.points);
    unsigned sum = 0;
    for (std::size_t i = 0; i < words; ++i) sum += lut.gridWord(i);
    (void)sum;
  });
}

}  // namespace

void ReadProfileBytes(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  parseTag(bytes);
  LcmsSession session;
  ProfilePtr profile;
  guarded([&] { profile = openProfileBytes(session, bytes, QStringLiteral("fuzz.icc")); });
  if (!profile) return;
  cmsHPROFILE h = profile.get();
  (void)readOwnMark(h);
  for (cmsTagSignature sig : {cmsSigProfileDescriptionTag, cmsSigDeviceModelDescTag, cmsSigScreeningDescTag})
    guarded([&] { (void)readText(h, sig); });
  guarded([&] { (void)readSamples(h); });
  // The gamut table's outline is traced over a table Little CMS has read and checked: a
  // fixed walk that would take most of each run, so only the table's tag is parsed here.
  // The tags of an own printer profile and of the profiles it is converted with.
  for (cmsTagSignature sig :
       {cmsSigProfileDescriptionTag, cmsSigCopyrightTag, cmsSigDeviceModelDescTag, cmsSigScreeningDescTag,
        cmsSigMediaWhitePointTag, cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
        cmsSigBToA2Tag, cmsSigGamutTag, cmsSigRedColorantTag, cmsSigRedTRCTag, cmsSigGrayTRCTag})
    if (const auto raw = readRawTag(h, sig)) parseTag(*raw);
}

}  // namespace veyra::icc
