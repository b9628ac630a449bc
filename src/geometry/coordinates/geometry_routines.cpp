#include "geometry_routines.h"

double CalcDist(double x, double y, double x1, double y1, double /*theta*/, double s, double c) {
  // The line's unit direction is (s, c); the distance is the cross product's magnitude.
  return std::fabs((x - x1) * c - (y - y1) * s);
}
