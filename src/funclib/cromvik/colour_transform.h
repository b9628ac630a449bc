#pragma once
// A profile-to-profile transform object on Little CMS 2: a source and a destination
// profile (a file or a built-in one) and the transforms between them, built on first use
// for each pair of pixel formats and intent and then shared by every thread.
#include <QString>

#include <memory>

// Pixel formats as the callers name them (the classic Little CMS numbers).
namespace cromvik::format {
constexpr int RGB_8 = 0x40019;
constexpr int RGB_16 = 0x4001A;
constexpr int BGR_8 = 0x40419;
constexpr int BGRA_8 = 0x44499;  // the fourth byte is never written
constexpr int XYZ_16 = 0x9001A;
constexpr int Lab_16 = 0xA001A;  // ICC version 2 encoding
}  // namespace cromvik::format

// Flags of the callers: use the profiles' own math, no precalculated approximation.
constexpr int kTransformNoPrecalc = 0x100;

enum _EVirtualProfile {
  VirtualProfile_Lab_D50 = 0,
  VirtualProfile_XYZ_D50 = 1,
  VirtualProfile_sRGB_D65 = 5,
};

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
