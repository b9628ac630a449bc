#pragma once
// Fills and copies of 32-bit colour buffers.
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

void FillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h, TRC colour);
// Cells of `cell` pixels: colour1 where the cell indices counted from the origin add up
// to an even number, colour2 elsewhere.
void ChessboardFillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                             int originX, int originY, TRC colour1, TRC colour2, unsigned cell);
void Copy2DTRCBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                          unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h);
void CopyTRCToTRCIfNotKeyColor(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h,
                               TRC key);
// Blue, green, red of n 32-bit pixels as 3 bytes each.
void ConvertBufferFrom32To24Bits(const TRC* src, unsigned char* dst, unsigned n);

}  // namespace veyra::pixel_maths
