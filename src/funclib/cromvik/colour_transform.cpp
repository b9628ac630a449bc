/*
 * Keeps a source and a destination profile under one shared mutex, together with the Little CMS
 * transforms built between them. doTransform finds a transform by formats, intent and flags,
 * builds it on first use and runs it after the lock is released. The profile setters take the lock
 * exclusively and empty the cache, because cached transforms belong to the old pair. Since that
 * frees handles, a setter must not run while another thread converts through the same object.
 */
#include "funclib/cromvik/colour_transform.h"

#include <QFile>
#include <lcms2.h>

#include <mutex>
#include <shared_mutex>
#include <vector>

#include "funclib/cromvik/colour_guard_p.h"
#include "funclib/cromvik/display_transforms_p.h"

namespace veyra::cromvik {
namespace {

// lcmsFormat passes these numbers through by a plain cast, so a mismatch with the library's
// constants has to stop the build. Lab_16 is not among them because it is translated.
static_assert(format::RGB_8 == TYPE_RGB_8);
static_assert(format::RGB_16 == TYPE_RGB_16);
static_assert(format::BGR_8 == TYPE_BGR_8);
static_assert(format::BGRA_8 == TYPE_BGRA_8);
static_assert(format::XYZ_16 == TYPE_XYZ_16);
static_assert(kTransformNoPrecalc == cmsFLAGS_NOOPTIMIZE);

// The classic numbers mean the same layouts in Little CMS 2, except 16-bit Lab, which
// the callers mean in the version 2 encoding.
cmsUInt32Number lcmsFormat(int format) {
  if (format == format::Lab_16) return TYPE_LabV2_16;
  return static_cast<cmsUInt32Number>(format);
}

struct ProfileDeleter {
  void operator()(void* p) const { if (p) cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;

struct TransformDeleter {
  void operator()(void* t) const { if (t) cmsDeleteTransform(t); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

Profile openVirtual(_EVirtualProfile v) {
  switch (v) {
    case VirtualProfile_Lab_D50: return Profile(cmsCreateLab2Profile(cmsD50_xyY()));
    case VirtualProfile_XYZ_D50: return Profile(cmsCreateXYZProfile());
    case VirtualProfile_sRGB_D65: return Profile(cmsCreate_sRGBProfile());
  }
  // Reached by an integer cast to the enum that matches no enumerator; the setters turn the null
  // into error 4600.
  return nullptr;
}

// An empty path is a valid way to have no profile and gives null, so the error comes only when a
// transform is first needed. A file that cannot be opened as a profile throws at once.
Profile openFile(const QString& path) {
  if (path.isEmpty()) return nullptr;
  const QByteArray name = QFile::encodeName(path);
  Profile p(cmsOpenProfileFromFile(name.constData(), "r"));
  if (!p) conversionFailed(__LINE__);
  return p;
}

struct CachedTransform {
  int inFormat, outFormat, intent, flags;
  Transform handle;
};

}  // namespace

struct ColourTransform::Impl {
  Profile src, dst;
  QString dstFile;
  mutable std::shared_mutex mutex;
  mutable std::vector<CachedTransform> cache;

  // The caller holds the mutex exclusively, as this deletes the handles.
  void dropTransforms() { cache.clear(); }

  // The caller holds the mutex, shared or exclusive; null means not built yet.
  cmsHTRANSFORM find(int in, int out, int intent, int flags) const {
    for (const auto& t : cache) {
      if (t.inFormat == in && t.outFormat == out && t.intent == intent && t.flags == flags) {
        return t.handle.get();
      }
    }
    return nullptr;
  }

  // Built once per format pair, intent and flags; shared by every thread afterwards
  // (without the one-pixel cache, a transform may run on several threads at once).
  cmsHTRANSFORM transform(int in, int out, int intent, int flags) const {
    {
      // The usual case needs only the shared lock, so threads that find their transform do not
      // wait for each other.
      std::shared_lock lock(mutex);
      if (cmsHTRANSFORM t = find(in, out, intent, flags)) return t;
    }
    std::unique_lock lock(mutex);
    // Another thread may have built the same transform between the two locks; without this second
    // search it would be built and stored twice.
    if (cmsHTRANSFORM t = find(in, out, intent, flags)) return t;
    if (!src || !dst) conversionFailed(__LINE__);
    Transform t(cmsCreateTransform(src.get(), lcmsFormat(in), dst.get(), lcmsFormat(out),
                                   static_cast<cmsUInt32Number>(intent),
                                   static_cast<cmsUInt32Number>(flags) | cmsFLAGS_NOCACHE));
    if (!t) conversionFailed(__LINE__);
    // Growth may move the entries, but callers hold the library's handle and not an address inside
    // the vector, so handles given out earlier stay valid.
    cache.push_back({in, out, intent, flags, std::move(t)});
    return cache.back().handle.get();
  }
};

ColourTransform::ColourTransform() : d_(std::make_unique<Impl>()) {}
ColourTransform::~ColourTransform() = default;

void ColourTransform::setSrcProfileFromFile(const QString& path) {
  std::unique_lock lock(d_->mutex);
  d_->dropTransforms();
  // The old profile goes before the new one is opened: if openFile throws, the object has no
  // source and later conversions fail instead of using the former profile.
  d_->src.reset();
  d_->src = openFile(path);
}

void ColourTransform::setDstProfileFromFile(const QString& path) {
  std::unique_lock lock(d_->mutex);
  d_->dropTransforms();
  d_->dst.reset();
  d_->dstFile = path;
  d_->dst = openFile(path);
}

void ColourTransform::setVirtualSrcProfile(_EVirtualProfile profile) {
  std::unique_lock lock(d_->mutex);
  d_->dropTransforms();
  d_->src = openVirtual(profile);
  if (!d_->src) conversionFailed(__LINE__);
}

void ColourTransform::setVirtualDstProfile(_EVirtualProfile profile) {
  std::unique_lock lock(d_->mutex);
  d_->dropTransforms();
  d_->dst = openVirtual(profile);
  if (!d_->dst) conversionFailed(__LINE__);
}

QString ColourTransform::srcProfileName() const {
  std::shared_lock lock(d_->mutex);
  if (!d_->src) return {};
  const cmsUInt32Number n =
      cmsGetProfileInfo(d_->src.get(), cmsInfoDescription, "en", "US", nullptr, 0);
  // Empty but not null, because null tells the caller that there is no source profile.
  if (n == 0) return QStringLiteral("");
  std::vector<wchar_t> text(n / sizeof(wchar_t) + 1, 0);
  cmsGetProfileInfo(d_->src.get(), cmsInfoDescription, "en", "US", text.data(), n);
  return QString::fromWCharArray(text.data());
}

QString ColourTransform::dstFileName() const {
  std::shared_lock lock(d_->mutex);
  return d_->dstFile;
}

void ColourTransform::doTransform(int intent, int inFormat, const void* src, int outFormat,
                                  void* dst, int count, int flags) const {
  if (count < 0) conversionFailed(__LINE__);
  if (count == 0) return;
  // Resolved before the lookup, so the cache key holds the real intent and a changed display
  // intent selects another transform.
  if (intent == -1) intent = displayIntent();
  cmsHTRANSFORM t = d_->transform(inFormat, outFormat, intent, flags);
  cmsDoTransform(t, src, dst, static_cast<cmsUInt32Number>(count));
}

}  // namespace veyra::cromvik
