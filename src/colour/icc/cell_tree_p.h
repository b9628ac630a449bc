#pragma once
// The binary tree over the 10 x 10 x 10 grid cells with their Lab bounding boxes, and the
// search that subdivides candidate cells to find the device colour of a Lab target.
#include <array>
#include <optional>
#include <vector>

#include "colour/icc/printer_model.h"

namespace veyra::icc {

struct LabBox {
  std::array<float, 3> lo{}, hi{};
  bool contains(const float* lab) const;
  double squaredDistance(const float* lab) const;
  void include(const LabBox& other);
};

class CellTree {
 public:
  explicit CellTree(const PrinterModel& model);

  // The device colour (channel 1, 2, 3) of the first sub-cell that holds target, trying
  // resolutions 32, 16, 8, 4 down to minResolution; nullopt when none does. All working
  // state is local to the call.
  std::optional<std::array<float, 3>> search(const float* target, int minResolution) const;
  // True when some cell's Lab box lies within distance of lab (CIE 1976).
  bool anyCellWithin(const float* lab, double distance) const;

 private:
  struct Node {
    std::array<std::array<int, 2>, 3> range;  // steps along channel 3, 2, 1
    LabBox box;
    int lower = -1, upper = -1;
  };
  int build(std::array<std::array<int, 2>, 3> range);
  void collect(int node, const float* target, std::vector<int>* leaves) const;
  bool within(int node, const float* lab, double squared) const;

  const PrinterModel& model_;
  std::vector<Node> nodes_;
};

}  // namespace veyra::icc
