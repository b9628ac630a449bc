#pragma once
// How far flexo values may differ from stored ones: what rounding the stored values to whole
// output steps costs.
namespace veyra::calibration {

struct FlexoTolerances {
  double plateau = 0.001;
  double angle = 1.0;
};

// r is the output steps per unit, 0 when none is known (then the fixed tolerances hold).
FlexoTolerances flexoTolerances(float depth, float firstStep, float plateau, float angle, double r);

}  // namespace veyra::calibration
