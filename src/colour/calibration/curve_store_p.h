#pragma once
// The transfer curve and spline points of a calibration, kept under its curve id.
#include <cstddef>
#include <map>
#include <memory>

#include "platform/memory.h"
#include "record_set_p.h"

namespace veyra::calibration {

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
// A buffer handed to the caller, who frees it with CoTaskMemFree.
using CurveBuffer = std::unique_ptr<unsigned short, TaskMemFree>;
// Null for 0 values; throws std::bad_alloc.
CurveBuffer allocCurve(std::size_t values);

// The curve's points by key; the first row of a key wins.
std::map<unsigned short, short> loadCurvePoints(RecordSet& rs, int curveId);
// The curve as an array: value i is the point of key i (0 where a key is missing).
CurveBuffer curveArray(const std::map<unsigned short, short>& points, unsigned int* count);

struct SplinePoints {
  CurveBuffer pairs;  // x, y, x, y ...
  unsigned int count = 0;
};
SplinePoints loadSplinePoints(RecordSet& rs, int curveId);

// Whether a calibration other than the one of calibrationKey keeps its points under curveId.
bool curveIdShared(RecordSet& rs, int curveId, int calibrationKey);

// The curve id a calibration writes its points under: its present one while no other
// calibration shares it, else its own key (which the engine gave it and no second
// workstation can take).
int ownCurveId(RecordSet& rs, int calibrationKey, int currentCurveId);

// Replace the points stored under the curve id by exactly these.
void storeCurvePoints(RecordSet& rs, int curveId, const unsigned short* points, unsigned int count);
void storeSplinePoints(RecordSet& rs, int curveId, const unsigned short* pairs, int count);

}  // namespace veyra::calibration
