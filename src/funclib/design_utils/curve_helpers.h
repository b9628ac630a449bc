#pragma once
// Rising tests and inversion (y = f(x) to x = f(y)) of calibration and output curves.
// Inverted curves come from CoTaskMemAlloc; the caller frees them with CoTaskMemFree.

bool CheckCurveForIncrease(const unsigned short* curve, unsigned short count);
bool CheckCurveForIncrease(const unsigned* curve, unsigned short count);
// A value may fall below its predecessor by at most tolerance.
bool CheckCurveForIncrease(const unsigned short* curve, unsigned short count, unsigned short tolerance);
bool CheckCurveForIncrease(const unsigned* curve, unsigned short count, unsigned tolerance);

// n + 1 entries: entry i is the index of the curve value nearest to i (ties to the lower
// index), count - 1 for targets above every value; all 0 without a curve. Null when out of
// memory.
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy(const unsigned short* curve, unsigned short count,
                                                      unsigned short n);
unsigned* ConvertConstantlyRisingCurve_Fx_To_Fy(const unsigned* curve, unsigned count, unsigned n);
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy(const unsigned* curve, unsigned count, unsigned short n);
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(const unsigned short* curve, unsigned short count,
                                                                unsigned short n);
unsigned* ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(const unsigned* curve, unsigned count, unsigned n);
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(const unsigned* curve, unsigned count,
                                                                unsigned short n);
