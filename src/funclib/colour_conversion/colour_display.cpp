// Single colours to and from display RGB through the display transforms.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "funclib/colour_conversion/colour_guard_p.h"
#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/display_transforms_p.h"

using namespace veyra::colour_conversion;

// Channels are cut toward zero before the clamp, so 254.9 enters as 254. The transform answers in
// XYZ16 relative to D50, which is decoded to the Y = 100 scale and only then adapted to D65.
void RGBToXYZ(const float* in, float* out) {
  CROMVIK_GUARDED(std::uint8_t rgb[3];
                  for (int i = 0; i < 3; ++i) rgb[i] = std::uint8_t(std::clamp(int(in[i]), 0, 255));
                  std::uint16_t xyz[3]; convert(displayToXyz(), format::RGB_8, rgb, format::XYZ_16, xyz, 1);
                  const Vec3 v = adapt(adapt50To65(), {decodeXYZ16(xyz[0]), decodeXYZ16(xyz[1]), decodeXYZ16(xyz[2])});
                  for (int i = 0; i < 3; ++i) out[i] = float(v[i]));
}

void RGBToLab(const float* in, float* out) { CROMVIK_GUARDED(float xyz[3]; RGBToXYZ(in, xyz); XYZToLab(xyz, out)); }

// The reverse path of RGBToXYZ: D65 to D50 first, then the 16-bit encoding, where Y = 100 becomes
// 32768 and values from about 200 up saturate at 65535. The transform writes bytes, so the floats
// returned are whole numbers from 0 to 255.
void XYZToRGB(const float* in, float* out) {
  CROMVIK_GUARDED(const Vec3 v = adapt(adapt65To50(), {in[0], in[1], in[2]});
                  const std::uint16_t xyz[3] = {encodeXYZ16(v[0]), encodeXYZ16(v[1]), encodeXYZ16(v[2])};
                  std::uint8_t rgb[3]; convert(xyzToDisplay(), format::XYZ_16, xyz, format::RGB_8, rgb, 1);
                  for (int i = 0; i < 3; ++i) out[i] = rgb[i]);
}

// Unlike the float overload, this returns 0..65535. The adaptation is linear, so adapt16 can work
// on the encoded words without decoding them.
void XYZToRGB(const unsigned short* in, float* out) {
  CROMVIK_GUARDED(std::uint16_t xyz[3]; adapt16(adapt65To50(), in, xyz); std::uint16_t rgb[3];
                  convert(xyzToDisplay(), format::XYZ_16, xyz, format::RGB_16, rgb, 1);
                  for (int i = 0; i < 3; ++i) out[i] = rgb[i]);
}

// The D65 input goes through XYZ to D50 Lab and is packed in the version 2 encoding of Little CMS,
// where L = 100 is 0xFF00. The reply must be unpacked with the matching V2 call. It is not adapted
// back, so out holds Lab as the transform delivers it. An intent of -2 selects displayIntent().
void LabToLab(IICC* transform, const float* in, float* out, int intent) {
  CROMVIK_GUARDED(float xyz[3]; LabToXYZ(in, xyz); const Vec3 d50 = adapt(adapt65To50(), {xyz[0], xyz[1], xyz[2]});
                  const float xyz50[3] = {float(d50[0]), float(d50[1]), float(d50[2])}; float lab50[3];
                  XYZ_D50ToLab_D50(xyz50, lab50); const cmsCIELab lab{lab50[0], lab50[1], lab50[2]};
                  cmsUInt16Number enc[3]; cmsFloat2LabEncodedV2(enc, &lab); cmsUInt16Number res[3];
                  convert(transform, format::Lab_16, enc, format::Lab_16, res, 1, intent); cmsCIELab dec;
                  cmsLabEncoded2FloatV2(&dec, res); out[0] = float(dec.L); out[1] = float(dec.a);
                  out[2] = float(dec.b));
}
