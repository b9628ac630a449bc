#pragma once
// The device colour of a Lab colour by Newton steps on the printer model's trilinear cells,
// held within the device range. The Lab-to-device tables use it to tell the printer's
// colours from the others, and to give the others a device colour at the gamut's edge
// that changes smoothly from node to node.
#include <array>

namespace veyra::icc {

class PrinterModel;

struct ModelInverse {
  std::array<double, 3> device{};  // channel 1, 2, 3 within 0..255
  bool inGamut = false;            // the device colour gives the Lab colour
};

// seed: where the steps start (a neighbour's answer converges fastest).
ModelInverse invertModel(const PrinterModel& model, const double* lab, const std::array<double, 3>& seed);

}  // namespace veyra::icc
