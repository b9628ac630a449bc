#pragma once
// A transform between the built-in XYZ profile and an RGB matrix-shaper profile, or between
// two RGB matrix-shapers, run as a matrix and per-channel tables measured from Little CMS's
// own unoptimised transform: the profiles' exact math at a few nanoseconds a pixel, where
// Little CMS would either evaluate its float pipeline per pixel or fall back to a coarse
// grid on XYZ input (and takes three times as long between two 8-bit RGB profiles).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <lcms2.h>

namespace veyra::icc {

// Byte places of the three colour channels of a packed 8- or 16-bit format.
struct ChannelPlaces {
  int bytes = 0;   // bytes a channel
  int stride = 0;  // bytes a pixel
  std::array<int, 3> offset{};
};

class ShaperLink {
 public:
  // The built-in XYZ profile to an RGB matrix-shaper (xyzIsSource), or back. Null when
  // the profiles or formats do not allow it, or when the measured link strays more than
  // one output level from Little CMS's unoptimised transform on a check grid.
  static std::unique_ptr<ShaperLink> tryBuild(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, bool xyzIsSource,
                                              cmsUInt32Number inFormat, cmsUInt32Number outFormat,
                                              cmsUInt32Number intent, cmsUInt32Number flags);

  // Between two RGB matrix-shaper profiles, both formats of 8-bit channels: the source's
  // levels made linear, one matrix, the destination's curves. Null as tryBuild is.
  static std::unique_ptr<ShaperLink> tryBuildBetween(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst,
                                                     cmsUInt32Number inFormat, cmsUInt32Number outFormat,
                                                     cmsUInt32Number intent, cmsUInt32Number flags);

  // Converts count pixels; leaves extra bytes of the output as they were. In place only
  // between formats of one pixel size.
  void run(const void* src, void* dst, std::size_t count) const;
  // The same without vector code: the reference the vector forms give the same bytes as.
  void runPortable(const void* src, void* dst, std::size_t count) const;

 private:
  ShaperLink() = default;
  bool measure(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, cmsUInt32Number intent, cmsUInt32Number flags);
  bool measureBetween(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, cmsUInt32Number intent, cmsUInt32Number flags);
  bool measureLinear(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE linear);
  bool measureCurves(cmsContext ctx, cmsHPROFILE linear, cmsHPROFILE dst);
  bool agreesBetween(cmsHTRANSFORM exact) const;
  bool agreesWithLcms(cmsContext ctx, cmsHPROFILE src, cmsHPROFILE dst, cmsUInt32Number intent,
                      cmsUInt32Number flags) const;
  void toDevice(const std::uint16_t* xyz, unsigned char* out, std::size_t count) const;
  void toDevice8(const std::uint16_t* xyz, unsigned char* out, std::size_t count) const;
  void toDevice8Avx512(const std::uint16_t* xyz, unsigned char* out, std::size_t count) const;
  void toXyz(const unsigned char* in, std::uint16_t* xyz, std::size_t count) const;
  void between8(const unsigned char* in, unsigned char* out, std::size_t count) const;
  void between8Avx2(const unsigned char* in, unsigned char* out, std::size_t count) const;

  bool xyzIsSource_ = true;
  bool between_ = false;  // device to device: source_ in, device_ out
  cmsUInt32Number inFormat_ = 0, outFormat_ = 0;
  ChannelPlaces device_, source_;
  // XYZ to device: linear RGB in 1/65535 steps = matrix x XYZ16 + offset, then tables
  // from that index to the device value (8- or 16-bit). Device to XYZ: linear value of
  // each 8-bit level, then matrix to XYZ16 units. Device to device: the source's linear
  // values, the matrix to the destination's linear RGB in 1/65535 steps, its 8-bit table.
  std::array<std::array<float, 3>, 3> matrix_{};
  std::array<float, 3> offset_{};
  std::array<std::vector<std::uint16_t>, 3> curve_;
  // The same for 8-bit output: a third of the cache. Three bytes longer, so that a
  // four-byte gather at the last level stays inside.
  std::array<std::vector<std::uint8_t>, 3> curve8_;
  std::array<std::array<float, 256>, 3> linear_{};
};

}  // namespace veyra::icc
