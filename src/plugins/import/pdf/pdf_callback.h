#pragma once
// The front end's side of the PDF vector objects: points and matrices are 16.16 values in
// page points, the matrix a b c d e f as PDF writes it. The reader hands over colours of the
// spaces the design maps directly, so the calibration calls only answer neutral values.
#include "framework/interfaces/pdf_vector_obj.h"
#include "platform/com_object.h"

namespace veyra::import::pdf {

class CPdfSupportCallback final : public ComObject<CPdfSupportCallback, IPDFSupportCallback> {
 public:
  void PDF_FixedMatrixTransform(unsigned char* u_pbyPoint, unsigned char* u_pbyMatrix,
                                unsigned char* u_pbyTransformedPoint) override;
  // Grey gamma 1.
  void PDF_PrefGetColorCal(unsigned char* u_pbyColorCal) override;
  // The values taken as the display's RGB.
  void PDF_ConvertCalRGBToXYZ_D65(float* u_pflColor, float (*u_paflXYZ)[3]) override;
};

// The identity in the matrix form of the callback.
struct PdfIdentityMatrix {
  std::int32_t m[6] = {65536, 0, 0, 65536, 0, 0};
  unsigned char* data() { return reinterpret_cast<unsigned char*>(m); }
};

}  // namespace veyra::import::pdf
