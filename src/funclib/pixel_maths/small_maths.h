#pragma once
// Number theory, table interpolation, axis values, angles, distances, polar positions,
// the user's angle conventions and the flexo shoulder formulas.
#include "framework/interfaces/angle_mode.h"

struct ICoordPair;

namespace veyra::pixel_maths {

int ggT(int a, int b);  // b != 0
int kgV(int a, int b);
unsigned Fakultaet(unsigned n);
unsigned NUeberK(unsigned n, unsigned k);

// factors are percentages at the values 0, 100, 200, ...
float GetInterpolatedOverlayFactor(int value, double* factors, int count);
double GetLinearInterpoliertenWert(const double* xs, const double* ys, unsigned n, double x);
double GetNiceGreaterValue(double x);
double GetNiceSmallerValue(double x);

void GetPosition(double radius, double angle, double* x, double* y);
// Stores the position in millimetres into the pair; its failure is thrown.
void GetPosition(double radius, double angle, ICoordPair* pair);
double GetAngle(double x1, double y1, double x2, double y2);     // degrees in [0, 360)
double GetAngleRad(double x1, double y1, double x2, double y2);  // radians in [0, 2 pi)
double GetLength(double x1, double y1, double x2, double y2);
double GetFlexoSizeFromAngle(double height, double fraction, double angle);
double GetFlexoAngleFromSize(double height, double fraction, double size);
// East_CCW hands the angle back unchanged; the compass convention reduces into [0, 360).
double GetSystemAngleFromUserAngle(double angle, _EAngleMode mode);
double GetUserAngleFromSystemAngle(double angle, _EAngleMode mode);
// value reduced by whole periods into [0, period); 0 for a period that is not positive and for
// a value or period that is no finite number.
double NormalizeAngle(double value, double period);
// [0, 360] unchanged; above it reduced into [0, 360), below 0 into (0, 360] (-360 gives 360);
// 0 for a value that is no finite number.
double NormalizeAngle360(double x);

}  // namespace veyra::pixel_maths
