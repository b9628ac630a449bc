// The colour side of the standard raster reader: the transform from the picture's profile to
// the monitor profile, and the conversion of decoded pixels into true-colour lines.
#include <lcms2.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "standard_reader.h"

namespace veyra::import {
namespace {

// The colour space signature of an ICC profile (header bytes 16 to 19), empty when the
// bytes are too few to be a profile.
QByteArray colourSpaceOf(const QByteArray& profile) { return profile.size() < 128 ? QByteArray() : profile.mid(16, 4); }

// Scans and photographs seldom repeat a pixel: lcms2's one-pixel cache costs more than it
// saves on them (a third on noise-like pictures; a tenth lost on flat artwork).
constexpr int kPictureFlags = cmsFLAGS_NOCACHE;

}  // namespace

// The transform goes to the monitor profile. Without one (no colour management), true-colour
// pixels stay as decoded and CMYK is separated by the subtractive formula.
void CImportFilterStandard::openTransform() {
  try {
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
    if (settings) VEYRA_CHECK(settings->GetDataDir(&dataDir_), settings.Get());
    monitorProfile_ = colour_conversion::monitorProfilePath();
    transform_ = monitorTransform();
  } catch (const CVeyraException& e) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Pictures are imported without colour transform: %1").arg(e.text()));
  }
}

ComPtr<IICC> CImportFilterStandard::monitorTransform() const {
  HRESULT hr = S_OK;
  ComPtr<IICC> t = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  if (FAILED(hr) || !t) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(t->LCMSSetDstProfileFromFile(monitorProfile_), t.Get());
  return t;
}

// A transform of its own for another thread: the monitor profile and the source chosen for
// the picture.
ComPtr<IICC> CImportFilterStandard::sameTransform() const {
  ComPtr<IICC> t = monitorTransform();
  switch (source_) {
    case Source::Srgb: VEYRA_CHECK(t->LCMSSetVirtualSrcProfile(VirtualProfile_sRGB_D65), t.Get()); break;
    case Source::Lab: VEYRA_CHECK(t->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50), t.Get()); break;
    case Source::Embedded:
      VEYRA_CHECK(t->LCMSSetSrcProfileFromMem(const_cast<char*>(header_.iccProfile.constData()),
                                              int(header_.iccProfile.size())),
                  t.Get());
      break;
    case Source::File: VEYRA_CHECK(t->LCMSSetSrcProfileFromFile(defaultCmykProfile()), t.Get()); break;
    case Source::None: VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The picture has no transform."));
  }
  return t;
}

QString CImportFilterStandard::defaultCmykProfile() const {
  return QDir(dataDir_).filePath(QString::fromLatin1(kDefaultCmykProfile));
}

// An embedded profile of the picture's colour space becomes the source; one that is not
// (or that lcms2 cannot use) is ignored with a warning, and the default is taken.
bool CImportFilterStandard::useEmbeddedProfile() {
  const QByteArray& icc = header_.iccProfile;
  if (icc.isEmpty()) return false;
  const QByteArray wanted = colourMode_ == ColorMode_CMYKColor ? QByteArrayLiteral("CMYK") : QByteArrayLiteral("RGB ");
  const QByteArray space = colourSpaceOf(icc);
  const bool usable = space == wanted && SUCCEEDED(transform_->LCMSSetSrcProfileFromMem(
                                             const_cast<char*>(icc.constData()), int(icc.size())));
  if (!usable) {
    profileIgnored_ = true;
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("The profile embedded in %1 (colour space \"%2\") is ignored.")
                                     .arg(path_, QString::fromLatin1(space.trimmed())));
    return false;
  }
  source_ = Source::Embedded;
  if (colourMode_ == ColorMode_CMYKColor) {
    cmykProfile_ = icc;
    return true;
  }
  QFile monitor(monitorProfile_);
  if (monitor.open(QIODevice::ReadOnly) && monitor.size() == icc.size() && monitor.readAll() == icc) {
    transform_->ReleaseAllInterfaces();  // the picture is in the monitor's colours already
    transform_ = nullptr;
    source_ = Source::None;
  }
  return true;
}

void CImportFilterStandard::setUpTransform() {
  if (colourMode_ == ColorMode_CMYKColor) {
    cmykProfileRecorded_ = true;
    // Without colour management the picture's own CMYK profile is still the design's.
    if (!transform_ && colourSpaceOf(header_.iccProfile) == QByteArrayLiteral("CMYK"))
      cmykProfile_ = header_.iccProfile;
  }
  if (!transform_) return;
  if (colourMode_ == ColorMode_BiLevel || colourMode_ == ColorMode_GreyShade) {
    transform_->ReleaseAllInterfaces();  // densities need no colours
    transform_ = nullptr;
    return;
  }
  if (colourMode_ == ColorMode_LABColor) {
    // TIFF's CIE Lab is relative to D50, as Little CMS takes it.
    VEYRA_CHECK(transform_->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50), transform_.Get());
    source_ = Source::Lab;
    return;
  }
  if (useEmbeddedProfile()) return;
  if (colourMode_ == ColorMode_CMYKColor) {
    const QString file = defaultCmykProfile();
    if (!QFileInfo(file).isFile())
      VEYRA_THROW_TEXT(err::DefaultCmykProfile,
                       QStringLiteral("The default CMYK profile \"%1\" is missing.").arg(file));
    VEYRA_CHECK(transform_->LCMSSetSrcProfileFromFile(file), transform_.Get());
    source_ = Source::File;
    return;
  }
  VEYRA_CHECK(transform_->LCMSSetVirtualSrcProfile(VirtualProfile_sRGB_D65), transform_.Get());
  source_ = Source::Srgb;
}

namespace {

void clearExtraBytes(std::uint32_t* line, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) line[i] &= 0x00FFFFFFu;
}

}  // namespace

// `pixels` holds count decoded pixels of the line in order; `line` receives 0x00RRGGBB words
// (CMYK without transform: extra byte 255).
void CImportFilterStandard::toPicture(const std::uint8_t* pixels, std::uint32_t count, std::uint32_t* line) {
  switch (header_.layout) {
    case PixelLayout::Lab:
      if (transform_) {
        VEYRA_CHECK(transform_->LCMSDoTransform(-1, TYPE_Lab_8, const_cast<std::uint8_t*>(pixels), TYPE_BGRA_8, line,
                                                int(count), kPictureFlags),
                    transform_.Get());
        for (std::uint32_t i = 0; i < count; ++i) line[i] &= 0x00FFFFFFu;
      } else {  // the display transforms, which take a and b offset by 127
        picture_.resize((std::size_t(count) * 3 + 3) / 4);
        auto* lab = reinterpret_cast<std::uint8_t*>(picture_.data());
        for (std::uint32_t i = 0; i < count * 3; ++i)
          lab[i] = i % 3 == 0 ? pixels[i] : std::uint8_t(std::max(0, pixels[i] - 1));
        CCM_Initialize();
        LabToBGRA(lab, line, int(count));
      }
      break;
    case PixelLayout::CMYK:
      if (transform_) {
        VEYRA_CHECK(transform_->LCMSDoTransform(-1, TYPE_CMYK_8, const_cast<std::uint8_t*>(pixels), TYPE_BGRA_8, line,
                                                int(count), kPictureFlags),
                    transform_.Get());
        for (std::uint32_t i = 0; i < count; ++i) line[i] &= 0x00FFFFFFu;
      } else {
        for (std::uint32_t i = 0; i < count; ++i) {
          const std::uint8_t* p = pixels + 4 * i;
          const auto part = [&](int ink) { return std::uint32_t(std::max(0, 255 - p[3] - ink)); };
          line[i] = 0xFF000000u | part(p[0]) << 16 | part(p[1]) << 8 | part(p[2]);
        }
      }
      if (invert_)
        for (std::uint32_t i = 0; i < count; ++i) line[i] = (255u - (line[i] & 0xFF)) * 0x010101u;
      return;
    default:
      // BGRA bytes are the line's words as they lie in memory; lcms2 leaves the opacity
      // byte out of the colours, and the extra byte is cleared after.
      if (transform_ && !spoolInMonitorColours_)
        VEYRA_CHECK(transform_->LCMSDoTransform(-1, TYPE_BGRA_8, const_cast<std::uint8_t*>(pixels), TYPE_BGRA_8, line,
                                                int(count), kPictureFlags),
                    transform_.Get());
      else
        return copyColours(pixels, count, line);
      clearExtraBytes(line, count);
      break;
  }
  if (invert_)
    for (std::uint32_t i = 0; i < count; ++i) line[i] = ~line[i] & 0x00FFFFFFu;
}

// Pixels already in the monitor's colours: copied with the extra byte cleared (and inverted
// when asked) in one pass, four at a time.
void CImportFilterStandard::copyColours(const std::uint8_t* pixels, std::uint32_t count, std::uint32_t* line) const {
  const std::uint32_t flip = invert_ ? 0x00FFFFFFu : 0;
  std::uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(0x00FFFFFF), x = _mm_set1_epi32(int(flip));
  for (; i + 4 <= count; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + std::size_t(i) * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_xor_si128(_mm_and_si128(v, keep), x));
  }
#endif
  for (; i < count; ++i) {
    std::uint32_t v;
    std::memcpy(&v, pixels + std::size_t(i) * 4, 4);
    line[i] = (v & 0x00FFFFFFu) ^ flip;
  }
}

}  // namespace veyra::import
