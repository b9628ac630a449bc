#pragma once
// The colour arithmetic of a design's CMYK profile: one pixel at a time between the
// profile's 8-bit CMYK and 16-bit XYZ relative to D50 (the profile connection space),
// and the checks a profile from a file or a design must pass before it is taken over.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace veyra::designdata {

using ProfileBytes = std::vector<unsigned char>;

// Whether the bytes are one whole ICC profile: a header whose size field equals the
// number of bytes, the 'acsp' signature and a tag table the colour management can open.
// wantCMYK also requires the CMYK colour space.
bool isWholeProfile(const ProfileBytes& bytes, bool wantCMYK);

// The description of a profile in memory or in a file; throws 4600 when it is none.
QString profileDescription(const ProfileBytes& bytes);
QString profileFileDescription(const QString& path);

class CmykTransform {
 public:
  // Throws 4600 when the bytes are no profile.
  explicit CmykTransform(const ProfileBytes& cmykProfile);
  ~CmykTransform();
  CmykTransform(const CmykTransform&) = delete;
  CmykTransform& operator=(const CmykTransform&) = delete;

  // Intent -1 is the process-wide rendering intent. Throws 4600 when no transform can be built.
  void cmykToXYZ(int intent, const unsigned char cmyk[4], std::uint16_t xyz[3]);
  void xyzToCMYK(int intent, const std::uint16_t xyz[3], unsigned char cmyk[4]);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace veyra::designdata
