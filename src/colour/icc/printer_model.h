#pragma once
// The printer colour model of an own printer profile: device colour for a wanted Lab
// colour, Lab colour of a device colour, and the gamut test, from the 1331 measured samples.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "colour/icc/printer_grid.h"

namespace veyra::icc {

class CellTree;

struct DeviceAnswer {
  std::array<float, 3> device{};      // channel 1, 2, 3 in 0..255
  std::array<float, 3> reproduced{};  // the Lab colour the printer gives for it
  bool extreme = false;               // lightness extreme or unusable input: out of gamut
};

class PrinterModel {
 public:
  // values: kValueCount doubles of samples on the device grid, in any order. Throws
  // CVeyraException 7 for null values and 4161 for another count, samples off the grid
  // levels, a grid point given twice or a Lab value that is not finite.
  static std::unique_ptr<PrinterModel> Build(const double* values, int count);
  ~PrinterModel();

  DeviceAnswer LabToDevice(const float* lab) const;
  std::array<float, 3> DeviceToLab(const float* device) const;
  // deltaE is a colour difference: out of gamut when the reproduced colour is farther.
  bool IsOutOfGamut(const float* lab, double deltaE) const;

  // One packed Lab pixel (b, a, L, unused; D65/10 as everywhere) to the table entry's
  // channel 3, 2, 1, rounded.
  void ConvertPackedLabPixel(const unsigned char* baL, unsigned char* out) const;
  // A run of L, a, b byte triples; channels truncated. outputFormat 2 writes channel 3, 2, 1
  // (3 bytes); 8 and 0x40099 write 0, channel 1, 2, 3 (4 bytes); others throw 4600.
  void ConvertLabRun(const unsigned char* lab, std::size_t count, int outputFormat, unsigned char* out) const;

  struct Sample {
    double device[3];
    double lab[3];
  };
  // Grid point (channel 3 step i, channel 2 step j, channel 1 step k).
  const Sample& at(int i, int j, int k) const { return samples_[gridOrder_[(i * kGridSteps + j) * kGridSteps + k]]; }

 private:
  PrinterModel();
  bool nearestSample(const float* lab, DeviceAnswer* answer) const;

  std::vector<Sample> samples_;
  std::vector<int> gridOrder_;  // by channel 3, 2, 1
  std::vector<int> labOrder_;   // by L, a, b
  std::unique_ptr<CellTree> tree_;
};

// Lab bytes as the printer transform table stores them.
std::array<float, 3> decodeLabBytes(unsigned char L, unsigned char a, unsigned char b);

}  // namespace veyra::icc
