/*
 * Answers the PDF vector objects' requests for point transforms and colour calibration, passing
 * points and matrices as raw bytes and leaving the output alone when a pointer is null.
 */
#include "pdf_callback.h"

#include <cstdint>
#include <cstring>

#include "funclib/colour_conversion/colour_space.h"

namespace veyra::import::pdf {

void CPdfSupportCallback::PDF_FixedMatrixTransform(unsigned char* point, unsigned char* matrix, unsigned char* out) {
  if (!point || !matrix || !out) return;
  std::int32_t p[2], m[6];
  std::memcpy(p, point, sizeof p);
  std::memcpy(m, matrix, sizeof m);
  const std::int64_t x = p[0], y = p[1];
  // The products are 64-bit because two 16.16 values multiply to 32 fraction bits: x = 131072
  // (2.0) times a = 32768 (0.5), over 65536, is 65536 (1.0). The loop below then clamps to the
  // 32-bit range.
  const std::int64_t r[2] = {(m[0] * x + m[2] * y) / 65536 + m[4], (m[1] * x + m[3] * y) / 65536 + m[5]};
  std::int32_t o[2];
  for (int i = 0; i < 2; ++i)
    o[i] = static_cast<std::int32_t>(r[i] > INT32_MAX ? INT32_MAX : r[i] < INT32_MIN ? INT32_MIN : r[i]);
  std::memcpy(out, o, sizeof o);
}

void CPdfSupportCallback::PDF_PrefGetColorCal(unsigned char* record) {
  if (!record) return;
  std::memset(record, 0, kPDFColorCalRecordBytes);
  const std::int32_t gamma = 65536;
  std::memcpy(record + kPDFColorCalGrayGammaOffset, &gamma, sizeof gamma);
}

void CPdfSupportCallback::PDF_ConvertCalRGBToXYZ_D65(float* c, float (*xyz)[3]) {
  if (!c || !xyz) return;
  float rgb[3];
  for (int i = 0; i < 3; ++i) rgb[i] = 255.0f * (c[i] < 0 ? 0.0f : c[i] > 1 ? 1.0f : c[i]);
  RGBToXYZ(rgb, *xyz);
}

}  // namespace veyra::import::pdf
