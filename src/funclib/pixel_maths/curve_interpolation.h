#pragma once
// Interpolation of a calibration curve of 16-bit values through control points.

namespace veyra::pixel_maths {

// controlPoints holds (x, y) pairs, valueCount values in all (at most 256 points are
// used). Writes count pairs (x, y) for x = 0, 1, 2, ...: the first point's y before it,
// a smooth curve through the points between the first and the last (limited to
// [0, maxValue]), and the last point's y after it.
void CurveInterpolation(int valueCount, unsigned short* controlPoints, int count, int maxValue, unsigned short* out);

// The smooth curve through (xs, ys), xs strictly rising, at x: a monotone piecewise cubic
// that keeps the shape of the points (no overshoot between them).
double smoothCurveAt(const double* xs, const double* ys, int n, double x);

}  // namespace veyra::pixel_maths
