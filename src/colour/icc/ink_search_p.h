#pragma once
// The 8-ink colour search: the inks of a Lab colour interpolated between the scattered
// patches of a measurement set, without a grid, and whether the printer reaches it. The
// search keeps its lists on the stack: any number of threads may search one set at once.
#include <array>

#include "measurement_set_p.h"

namespace veyra::icc {

enum class InkSearchStep { Enclosed, Surface, TowardGrey, Failed };

struct InkRecipe {
  std::array<double, kInkCount> inks{};          // in the file's ink units
  std::array<unsigned char, kInkCount> bytes{};  // the same clamped to 0..255 and rounded
  std::array<double, 3> reached{};               // the Lab colour the inks give
  InkSearchStep step = InkSearchStep::Failed;
  bool outOfGamut = true;
  // The patches the inks were mixed from and their weights (4 when enclosed, 3 on the
  // surface, 1 for a measured patch the search found no mix for, 0 otherwise).
  int vertexCount = 0;
  std::array<int, 4> vertices{};
  std::array<double, 4> weights{};
};

InkRecipe searchInks(const MeasurementSet& set, const float target[3]);

}  // namespace veyra::icc
