#pragma once
// Growing and shrinking the objects (non-zero pixels) of a plane by a frame.
#include <memory>

#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

// (2R + 1)^2 entries, row by row: entry (i, j), i, j in [-R, R], is round(sqrt(i^2 + j^2)).
std::unique_ptr<int[]> CreateDistTableForSoftFrame(int R);

// src is read, dst (usually a copy of src) receives the frame; only centres at least r
// pixels from every border are visited; R >= r is the table's radius.
void SoftFrameL08toL08(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r);
void HardFrameDownL08toL08(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r);
void HardFrameL08toL08(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r,
                       bool binary);

}  // namespace veyra::pixel_maths
