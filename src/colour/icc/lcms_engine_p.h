#pragma once
// One family of Little CMS transforms of the colour transform manager: source,
// destination and proofing profiles, and a normal and a proofing transform, each rebuilt
// only when its build record changes.
#include <QString>

#include <array>
#include <cstdint>

#include "profile_tags_p.h"
#include "shaper_link_p.h"

namespace veyra::icc {

struct TransformCloser {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};
using TransformPtr = std::unique_ptr<void, TransformCloser>;

// What a transform was built for; intents are the resolved ones (never -1).
struct BuildRecord {
  int inFormat = -1, outFormat = -1, intent = -1, proofIntent = -1, flags = -1;
  bool operator==(const BuildRecord&) const = default;
};

// A built transform: Little CMS's, or the measured link that stands in for it.
struct TransformSlot {
  BuildRecord record;
  TransformPtr handle;
  std::unique_ptr<ShaperLink> link;
  // Of a Little CMS transform between two RGB profiles: the pixels it converted, and
  // whether a link was measured for it.
  std::uint64_t converted = 0;
  bool betweenTried = false;
  bool built() const { return handle || link; }
};

enum class Family { LCMS = 0, ICM = 1 };
enum class Role { Src = 0, Dst = 1, Proof = 2 };

// The pixels a transform between two RGB profiles converts before it is measured as a link.
constexpr std::uint64_t kLinkBetweenPixels = std::uint64_t{1} << 20;

class LcmsEngine {
 public:
  LcmsEngine(LcmsSession& session, Family family) : session_(session), family_(family) {}

  // An empty name (or null memory) leaves no profile. The LCMS family throws 4600 when
  // the profile cannot be opened; the ICM family leaves no profile then.
  void setFromFile(Role role, const QString& fileName);
  void setFromMem(Role role, const void* mem, int size);
  // linearXyz: the built-in XYZ profile, whose transforms to and from an RGB
  // matrix-shaper may run as a measured link.
  void setProfile(Role role, ProfilePtr profile, bool linearXyz = false);
  cmsHPROFILE profile(Role role) const { return profiles_[int(role)].get(); }
  cmsContext ctx() const { return session_.ctx(); }

  // count > 0 and both buffers valid: the caller checks. Throws 4600.
  void transform(int intent, int inFormat, const void* src, int outFormat, void* dst, int count, int flags);
  void proofingTransform(int intent, int proofIntent, int inFormat, const void* src, int outFormat, void* dst,
                         int count, int flags);

  [[noreturn]] void fail(int line) const;

 private:
  void dropTransforms(Role role);
  cmsUInt32Number pixelType(int format) const;
  const TransformSlot& build(TransformSlot& slot, const BuildRecord& record, bool proofing);
  std::unique_ptr<ShaperLink> tryLink(const BuildRecord& record, cmsUInt32Number in, cmsUInt32Number out,
                                      cmsUInt32Number flags);
  void measureLinkBetween(TransformSlot& slot, int count);
  void apply(const TransformSlot& t, int inFormat, const void* src, int outFormat, void* dst, int count);

  LcmsSession& session_;
  const Family family_;
  std::array<ProfilePtr, 3> profiles_;
  std::array<bool, 3> linearXyz_{};
  TransformSlot normal_, proofing_;
};

// The ICC rendering intent for an argument: -1 is the process-wide display (or, for
// proofing, proof) rendering intent.
int resolvedIntent(int intent, bool proofing);

}  // namespace veyra::icc
