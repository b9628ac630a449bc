#pragma once
// The Lab-to-device tables of an own profile: a grid over the paper-relative Lab colours,
// filled from the printer model's inversion, with curves that make interpolating it true.
#include <functional>
#include <vector>

#include <lcms2.h>

namespace veyra::icc {

class PrinterModel;
struct MediaPoints;

using Shape = std::function<double(double)>;  // 0..1 to 0..1; empty: identity

struct DeviceTable {
  int points = 0;
  std::vector<cmsUInt16Number> grid;   // first input slowest, channel 1, 2, 3 per node
  std::vector<Shape> inputs, outputs;  // per channel
};

DeviceTable buildDeviceTable(const PrinterModel& model, const MediaPoints& media);

}  // namespace veyra::icc
