#pragma once
// A profile-to-profile transform object on Little CMS 2: a source and a destination
// profile (a file or a built-in one) and the transforms between them, built on first use
// for each pair of pixel formats and intent and then shared by every thread.
#include <QString>

#include <memory>

enum _EVirtualProfile {
  VirtualProfile_Lab_D50 = 0,
  VirtualProfile_XYZ_D50 = 1,
  VirtualProfile_sRGB_D65 = 5,
};

namespace veyra::cromvik {

// Pixel formats as the callers name them (the classic Little CMS numbers).
namespace format {
inline constexpr int RGB_8 = 0x40019;
inline constexpr int RGB_16 = 0x4001A;
inline constexpr int BGR_8 = 0x40419;
inline constexpr int BGRA_8 = 0x44499;  // the fourth byte is never written
inline constexpr int XYZ_16 = 0x9001A;
inline constexpr int Lab_16 = 0xA001A;  // ICC version 2 encoding
}  // namespace format

// Flags of the callers: use the profiles' own math, no precalculated approximation.
inline constexpr int kTransformNoPrecalc = 0x100;

class ColourTransform {
 public:
  ColourTransform();
  ~ColourTransform();
  ColourTransform(const ColourTransform&) = delete;
  ColourTransform& operator=(const ColourTransform&) = delete;

  // An empty path leaves no profile; a file that is no profile throws 4600.
  void setSrcProfileFromFile(const QString& path);
  void setDstProfileFromFile(const QString& path);
  // Unknown values leave no profile and throw 4600.
  void setVirtualSrcProfile(_EVirtualProfile profile);
  void setVirtualDstProfile(_EVirtualProfile profile);
  // The source profile's description; null without a source profile.
  QString srcProfileName() const;
  QString dstFileName() const;

  // Converts count pixels; intent -1 is the display rendering intent. Throws 4600.
  void doTransform(int intent, int inFormat, const void* src, int outFormat, void* dst,
                   int count, int flags = kTransformNoPrecalc) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace veyra::cromvik
