#pragma once
// Whole runs of pixels between 16-bit XYZ (XYZ16, 32768 = 100), 8-bit packed Lab
// (L x 2.55, a + 127, b + 127; layouts Lab, LabX, baLX, baL, XbaL) and display BGRA.
// A baLX word and a BGRA word share one buffer: X lands where alpha is. Conversions
// through the display transforms need the initialised library; every failure throws 4600.
struct IICC;

void XYZToLab(const unsigned short* src, unsigned char* dst, int count);
void XYZToLabX(const unsigned short* src, unsigned char* dst, int count);
void XYZTobaLX(const unsigned short* src, unsigned char* dst, int count);
void XYZ_D50TobaLX(const unsigned short* src, unsigned char* dst, int count);
void XYZToBGRA(const unsigned short* src, unsigned char* dst, int count);
void BGRAToXYZ(const unsigned* src, unsigned short* dst, int count);

// These work in place (src and dst the same buffer).
void BGRATobaLX(const unsigned* src, unsigned char* dst, int count);
void BGRATobaLX_Ignore1Color(const unsigned* src, unsigned char* dst, int count, unsigned key);
void BGRATobaL(const unsigned* src, unsigned char* dst, int count);
void BGRAToXbaL(const unsigned* src, unsigned char* dst, int count);
void baLXToBGRA(const unsigned char* src, unsigned* dst, int count);
// Pixels whose whole word equals the key stay the key; the others keep X as alpha.
void baLXToBGRA_Ignore1Color(const unsigned char* src, unsigned* dst, int count, unsigned key);
void baLXToBGRA_CopyXtoA(const unsigned char* src, unsigned* dst, int count);

// Through the given colour transform manager (XYZ D50 source), or the display one when
// null.
void baLXToBGR(const unsigned char* src, unsigned char* dst, int count, IICC* transform);
void LabToBGRA(const unsigned char* src, unsigned* dst, int count);

// A rectangle of a buffer of width x height words, converted in place row by row; it is
// clipped at every edge (a start beyond the buffer converts nothing).
void Convert2DBufferFrom_baLX_To_BGRA(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y,
                                      unsigned w, unsigned h);
void Convert2DBufferFrom_baLX_To_BGRA_Ignore1Color(unsigned* buf, unsigned width, unsigned height, unsigned x,
                                                   unsigned y, unsigned w, unsigned h, unsigned key);
void Convert2DBufferFrom_baLX_To_BGRA_CopyXtoA(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y,
                                               unsigned w, unsigned h);
void Convert2DBufferFrom_BGRA_To_baLX(unsigned* buf, unsigned width, unsigned height, unsigned x, unsigned y,
                                      unsigned w, unsigned h);
void Convert2DBufferFrom_BGRA_To_baLX_Ignore1Color(unsigned* buf, unsigned width, unsigned height, unsigned x,
                                                   unsigned y, unsigned w, unsigned h, unsigned key);

namespace veyra::colour_conversion {
struct Lab8 {
  unsigned char L, a, b;
};
Lab8 encodeLab8(float L, float a, float b);
void decodeLab8(const Lab8& p, float* lab);
// Packed Lab is relative to the D65/10 white; the display transforms take and give it as
// XYZ16 relative to D50 (Bradford adaptation). Every other conversion of packed Lab through
// a profile goes the same way, so that the same bytes are the same colour everywhere.
void packedLabToXyz50(const Lab8& p, unsigned short* xyz50);
Lab8 xyz50ToPackedLab(const unsigned short* xyz50);
}  // namespace veyra::colour_conversion
