/*
 * Checks ICC profiles, reads their descriptions and converts single pixels between CMYK and XYZ
 * with Little CMS. isWholeProfile tests the header and tag table by hand before the library opens
 * the bytes. CmykTransform opens its profiles once, in the constructor, and builds a transform for
 * each direction when it is first needed. Handles are held by smart pointers, so they are closed
 * on the throwing paths too.
 */
#include "embedded_profile_transform_p.h"

#include <lcms2.h>

#include <QFile>
#include <cstring>

#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/error_numbers.h"
#include "services/service_registry/process_values.h"

namespace veyra::designdata {

namespace {

constexpr cmsUInt32Number kCMYK8 = 0x60021;
constexpr cmsUInt32Number kXYZ16 = 0x9001A;
// The profiles' own math, no precalculated approximation.
constexpr cmsUInt32Number kFlags = 0x100;

struct ProfileClose {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileClose>;
struct TransformDelete {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Transform = std::unique_ptr<void, TransformDelete>;

[[noreturn]] void failed(const char* what) {
  VEYRA_THROW_TEXT(veyra::colour_conversion::err::ConversionFailed, QString::fromLatin1(what));
}

// Gives null for empty bytes, for a size beyond 32 bits and for bytes the library cannot open;
// callers test for null.
Profile openMem(const ProfileBytes& bytes) {
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return Profile();
  return Profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

// ICC numbers are stored with the highest byte first, so 00 00 02 0C is 524 on any machine.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

QString describe(cmsHPROFILE p) {
  // The first call only asks for the size, which is in bytes. The buffer gets one element more
  // than that needs, so the text is always terminated.
  const cmsUInt32Number n = cmsGetProfileInfo(p, cmsInfoDescription, "en", "US", nullptr, 0);
  if (n == 0) return QStringLiteral("");
  std::vector<wchar_t> text(n / sizeof(wchar_t) + 1, L'\0');
  cmsGetProfileInfo(p, cmsInfoDescription, "en", "US", text.data(), n);
  return QString::fromWCharArray(text.data());
}

int resolved(int intent) { return intent < 0 ? DllGetRenderingIntent() : intent; }

}  // namespace

bool isWholeProfile(const ProfileBytes& bytes, bool wantCMYK) {
  constexpr std::size_t kHeader = 128;
  if (bytes.size() < kHeader + 4 || bigEndian32(bytes.data()) != bytes.size()) return false;
  if (std::memcmp(bytes.data() + 36, "acsp", 4) != 0) return false;
  const std::uint32_t tags = bigEndian32(bytes.data() + kHeader);
  // Each tag entry takes 12 bytes after the header and the 4-byte tag count. Dividing avoids an
  // overflow and keeps the loop inside the bytes: a profile of 252 bytes has room for (252 - 132)
  // / 12 = 10 entries.
  if (tags > (bytes.size() - kHeader - 4) / 12) return false;
  for (std::uint32_t i = 0; i < tags; ++i) {
    const unsigned char* entry = bytes.data() + kHeader + 4 + 12 * std::size_t(i);
    const std::uint64_t offset = bigEndian32(entry + 4), size = bigEndian32(entry + 8);
    // The offset is tested first, so the subtraction cannot wrap around.
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
  }
  const Profile p = openMem(bytes);
  if (!p) return false;
  return !wantCMYK || cmsGetColorSpace(p.get()) == cmsSigCmykData;
}

QString profileDescription(const ProfileBytes& bytes) {
  const Profile p = openMem(bytes);
  if (!p) failed("not an ICC profile");
  return describe(p.get());
}

QString profileFileDescription(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const Profile p(cmsOpenProfileFromFile(name.constData(), "r"));
  if (!p) VEYRA_THROW_TEXT(veyra::colour_conversion::err::ConversionFailed, path);
  return describe(p.get());
}

// Members are destroyed in reverse order, so the transforms go before the profiles they were made
// from.
struct CmykTransform::Impl {
  Profile cmyk;
  Profile xyz{cmsCreateXYZProfile()};
  Transform toXYZ, toCMYK;
  int toXYZIntent = -2, toCMYKIntent = -2;
};

CmykTransform::CmykTransform(const ProfileBytes& cmykProfile) : d_(std::make_unique<Impl>()) {
  d_->cmyk = openMem(cmykProfile);
  if (!d_->cmyk || !d_->xyz) failed("the CMYK profile cannot be opened");
}

CmykTransform::~CmykTransform() = default;

// The transform is kept with the intent it was built for and rebuilt when that differs, so a
// changed process-wide intent takes effect on the next call. A failed build leaves null, and the
// next call tries again.
void CmykTransform::cmykToXYZ(int intent, const unsigned char cmyk[4], std::uint16_t xyz[3]) {
  const int use = resolved(intent);
  if (!d_->toXYZ || d_->toXYZIntent != use) {
    d_->toXYZ.reset(cmsCreateTransform(d_->cmyk.get(), kCMYK8, d_->xyz.get(), kXYZ16, use, kFlags));
    d_->toXYZIntent = use;
  }
  if (!d_->toXYZ) failed("no transform from the CMYK profile to XYZ");
  cmsDoTransform(d_->toXYZ.get(), cmyk, xyz, 1);
}

void CmykTransform::xyzToCMYK(int intent, const std::uint16_t xyz[3], unsigned char cmyk[4]) {
  const int use = resolved(intent);
  if (!d_->toCMYK || d_->toCMYKIntent != use) {
    d_->toCMYK.reset(cmsCreateTransform(d_->xyz.get(), kXYZ16, d_->cmyk.get(), kCMYK8, use, kFlags));
    d_->toCMYKIntent = use;
  }
  if (!d_->toCMYK) failed("no transform from XYZ to the CMYK profile");
  cmsDoTransform(d_->toCMYK.get(), xyz, cmyk, 1);
}

}  // namespace veyra::designdata
