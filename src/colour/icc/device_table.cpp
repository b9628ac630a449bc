// The Lab-to-device grid: the inversion of the printer model of the samples (the device
// colour whose trilinear Lab is the node's colour), and at nodes the printer cannot print,
// the device colour at the gamut's edge where the inversion stops. Each channel is stored
// along its ramp's colour difference from black, and the output curves map back to device
// values: near black the device value changes far faster than the Lab colour, which the
// grid could not follow linearly.
#include "device_table_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "colour/icc/printer_model.h"
#include "lab_encoding_p.h"
#include "media_points_p.h"
#include "model_inverse_p.h"

namespace veyra::icc {

namespace {

// Fine enough that interpolating stays within a colour difference of about 1 in the gamut.
constexpr int kPoints = 33;

// The lightness input: L 100 (0xFF00) on the last node, so that the paper white is a node
// and prints without ink.
double lightnessToNodes(double x) { return std::min(1.0, x * 65535 / 65280); }

// A channel's ramp from black (the other channels at 0): the colour difference walked from
// device 0 to each device value, 0..1.
class Ramp {
 public:
  Ramp(const PrinterModel& model, int channel) : length_(256) {
    float device[3] = {0, 0, 0};
    auto previous = model.DeviceToLab(device);
    for (int v = 1; v < 256; ++v) {
      device[channel] = float(v);
      const auto lab = model.DeviceToLab(device);
      double step = 0;
      for (int k = 0; k < 3; ++k) step += double(lab[k] - previous[k]) * (lab[k] - previous[k]);
      // A flat step still moves, so the ramp stays strictly increasing.
      length_[v] = length_[v - 1] + std::max(std::sqrt(step), 1e-3);
      previous = lab;
    }
    for (double& l : length_) l /= length_[255];
  }
  // Device value 0..255 to its place on the ramp.
  double place(double v) const {
    const double c = std::clamp(v, 0.0, 255.0);
    const int i = std::min(int(c), 254);
    return length_[i] + (c - i) * (length_[i + 1] - length_[i]);
  }
  // Place to device value, 0..1.
  double device(double t) const {
    const auto it = std::upper_bound(length_.begin(), length_.end(), t);
    if (it == length_.begin()) return 0;
    if (it == length_.end()) return 1;
    const int i = int(it - length_.begin()) - 1;
    return (i + (t - length_[i]) / (length_[i + 1] - length_[i])) / 255;
  }

 private:
  std::vector<double> length_;
};

}  // namespace

DeviceTable buildDeviceTable(const PrinterModel& model, const MediaPoints& media) {
  constexpr int n = kPoints;
  constexpr std::array<double, 3> grey{128, 128, 128};
  std::array<std::shared_ptr<const Ramp>, 3> ramps;
  for (int c = 0; c < 3; ++c) ramps[c] = std::make_shared<Ramp>(model, c);
  DeviceTable table;
  table.points = n;
  table.inputs = {lightnessToNodes, {}, {}};
  for (const auto& ramp : ramps) table.outputs.push_back([ramp](double t) { return ramp->device(t); });
  table.grid.resize(std::size_t(n) * n * n * 3);
  std::size_t at = 0;
  for (int i0 = 0; i0 < n; ++i0)
    for (int i1 = 0; i1 < n; ++i1) {
      std::array<double, 3> seed = grey;
      bool seedInGamut = false;
      for (int i2 = 0; i2 < n; ++i2) {
        const std::uint16_t words[3] = {0, gridWord(i1, n), gridWord(i2, n)};
        double relative[3], measured[3];
        decodeLab(words, relative);
        relative[0] = i0 * 100.0 / (n - 1);
        media.toMeasured(relative, measured);
        ModelInverse inverse = invertModel(model, measured, seed);
        // Leaving the gamut from a neighbour inside it: make sure from the middle.
        if (!inverse.inGamut && seedInGamut) inverse = invertModel(model, measured, grey);
        seed = inverse.device;
        seedInGamut = inverse.inGamut;
        const std::array<double, 3>& device = inverse.device;
        for (int c = 0; c < 3; ++c)
          table.grid[at++] = static_cast<cmsUInt16Number>(std::lround(ramps[c]->place(device[c]) * 65535));
      }
    }
  return table;
}

}  // namespace veyra::icc
