// Cell tree and subdivision search of the printer colour model.
#include "cell_tree_p.h"

#include <algorithm>

namespace veyra::icc {

// The bounds count as inside. The negated test also makes a NaN component fail.
bool LabBox::contains(const float* lab) const {
  for (int c = 0; c < 3; ++c)
    if (!(lab[c] >= lo[c] && lab[c] <= hi[c])) return false;
  return true;
}

// A component within its range adds nothing, so a point inside has distance 0. With lo at 10, a
// value of 7 adds 9.
double LabBox::squaredDistance(const float* lab) const {
  double sum = 0;
  for (int c = 0; c < 3; ++c) {
    const double d = lab[c] < lo[c] ? double(lo[c]) - lab[c] : lab[c] > hi[c] ? double(lab[c]) - hi[c] : 0.0;
    sum += d * d;
  }
  return sum;
}

void LabBox::include(const LabBox& other) {
  for (int c = 0; c < 3; ++c) {
    lo[c] = std::min(lo[c], other.lo[c]);
    hi[c] = std::max(hi[c], other.hi[c]);
  }
}

CellTree::CellTree(const PrinterModel& model) : model_(model) {
  // A binary tree over 1000 cells has 1999 nodes, so this one allocation covers the whole build.
  nodes_.reserve(2000);
  build({{{0, kGridSteps - 1}, {0, kGridSteps - 1}, {0, kGridSteps - 1}}});
}

// Adds the node for a range of grid steps and, through recursion, its subtree; returns its index.
// Ranges are split along the first axis that still spans two or more cells: steps 0 to 10 become 0
// to 5 and 5 to 10. A leaf spans one cell on each axis.
int CellTree::build(std::array<std::array<int, 2>, 3> range) {
  const int self = static_cast<int>(nodes_.size());
  nodes_.push_back(Node{range, {}, -1, -1});
  int axis = -1;
  for (int a = 0; a < 3 && axis < 0; ++a)
    if (range[a][1] - range[a][0] >= 2) axis = a;
  LabBox box;
  if (axis < 0) {
    for (int c = 0; c < 3; ++c) box.lo[c] = 1e30f, box.hi[c] = -1e30f;
    // Bits 2, 1 and 0 of corner pick the low or high step on axes 0, 1 and 2, the same numbering
    // that search uses.
    for (int corner = 0; corner < 8; ++corner) {
      const auto& s = model_.at(range[0][(corner >> 2) & 1], range[1][(corner >> 1) & 1], range[2][corner & 1]);
      for (int c = 0; c < 3; ++c) {
        box.lo[c] = std::min(box.lo[c], static_cast<float>(s.lab[c]));
        box.hi[c] = std::max(box.hi[c], static_cast<float>(s.lab[c]));
      }
    }
  } else {
    // Both halves keep the split step, so their boxes together cover every sample.
    const int mid = range[axis][0] + (range[axis][1] - range[axis][0]) / 2;
    auto lowerRange = range, upperRange = range;
    lowerRange[axis][1] = mid;
    upperRange[axis][0] = mid;
    const int lower = build(lowerRange);
    const int upper = build(upperRange);
    // The node is reached by index here because the recursion appends to nodes_, and a reference
    // taken earlier could dangle after a reallocation.
    nodes_[self].lower = lower;
    nodes_[self].upper = upper;
    box = nodes_[lower].box;
    box.include(nodes_[upper].box);
  }
  nodes_[self].box = box;
  return self;
}

// Gathers the leaves whose box holds the target, pruning subtrees whose box does not. Neighbouring
// boxes can overlap in Lab, so several leaves may qualify; their order decides which one search
// tries first.
void CellTree::collect(int node, const float* target, std::vector<int>* leaves) const {
  const Node& n = nodes_[node];
  if (!n.box.contains(target)) return;
  if (n.lower < 0) {
    leaves->push_back(node);
    return;
  }
  collect(n.lower, target, leaves);
  collect(n.upper, target, leaves);
}

// Each box encloses those of its children, so a node that is too far away rules out its subtree.
// Reaching one leaf in range ends the walk.
bool CellTree::within(int node, const float* lab, double squared) const {
  const Node& n = nodes_[node];
  if (!(n.box.squaredDistance(lab) <= squared)) return false;
  return n.lower < 0 || within(n.lower, lab, squared) || within(n.upper, lab, squared);
}

bool CellTree::anyCellWithin(const float* lab, double distance) const { return within(0, lab, distance * distance); }

namespace {

// A box of sub-cell positions 0..r per axis (channel 3, 2, 1) with the Lab colours of its
// corners; corner bit 2 is the high end of the channel 3 axis, bit 0 that of channel 1.
struct SubBox {
  std::array<int, 3> lo, hi;
  std::array<std::array<float, 3>, 8> corner;
};

// For each Lab component there must be a corner at or below the target and one at or above it.
// This is a bounding test: passing it does not prove that the target lies inside the distorted
// cell.
bool cornersHold(const SubBox& box, const float* target) {
  for (int c = 0; c < 3; ++c) {
    bool below = false, above = false;
    for (const auto& lab : box.corner) {
      below |= lab[c] <= target[c];
      above |= lab[c] >= target[c];
    }
    if (!below || !above) return false;
  }
  return true;
}

// Depth first, lower half first; at most 15 levels deep at resolution 32.
bool subdivide(const SubBox& box, const float* target, SubBox* found) {
  if (!cornersHold(box, target)) return false;
  int axis = -1;
  for (int a = 0; a < 3 && axis < 0; ++a)
    if (box.hi[a] - box.lo[a] >= 2) axis = a;
  if (axis < 0) {
    *found = box;
    return true;
  }
  // Axis 0, 1 or 2 maps to corner bit 4, 2 or 1.
  const int bit = 4 >> axis;
  const int mid = box.lo[axis] + (box.hi[axis] - box.lo[axis]) / 2;
  SubBox lower = box, upper = box;
  lower.hi[axis] = mid;
  upper.lo[axis] = mid;
  for (int c = 0; c < 8; ++c) {
    if (c & bit) continue;
    std::array<float, 3> middle;
    // The Lab colour at the cut is the mean of the two ends of each edge. That fits position mid
    // because resolutions are powers of two and halve exactly.
    for (int k = 0; k < 3; ++k) middle[k] = (box.corner[c][k] + box.corner[c | bit][k]) / 2;
    lower.corner[c | bit] = middle;
    upper.corner[c] = middle;
  }
  // A half may pass the corner test and still fail further down, in which case the other half is
  // tried. Nothing is written to found unless a unit sub-cell is reached.
  return subdivide(lower, target, found) || subdivide(upper, target, found);
}

}  // namespace

std::optional<std::array<float, 3>> CellTree::search(const float* target, int minResolution) const {
  std::vector<int> candidates;
  candidates.reserve(64);
  collect(0, target, &candidates);
  if (candidates.empty()) return std::nullopt;
  // The finest resolution comes first; a coarser one tests larger sub-cells and can succeed where
  // the finer failed. A minResolution of 8 tries 32, 16 and 8; above 32 nothing is tried.
  for (int r = 32; r >= 4 && r >= minResolution; r /= 2) {
    for (int leaf : candidates) {
      const Node& n = nodes_[leaf];
      SubBox box{{0, 0, 0}, {r, r, r}, {}};
      for (int c = 0; c < 8; ++c) {
        const auto& s = model_.at(n.range[0][(c >> 2) & 1], n.range[1][(c >> 1) & 1], n.range[2][c & 1]);
        for (int k = 0; k < 3; ++k) box.corner[c][k] = static_cast<float>(s.lab[k]);
      }
      SubBox found;
      if (!subdivide(box, target, &found)) continue;
      std::array<float, 3> device;
      for (int axis = 0; axis < 3; ++axis) {
        const int p0 = kGridLevels[n.range[axis][0]], p1 = kGridLevels[n.range[axis][1]];
        // Maps the sub-cell back to device levels and takes its rounded middle. Between levels 100
        // and 132 at r = 32, positions 5 and 6 give 105 and 106, and (105 + 106 + 1) / 2 = 106.
        const int lo = p0 + (p1 - p0) * found.lo[axis] / r;
        const int hi = p0 + (p1 - p0) * found.hi[axis] / r;
        device[2 - axis] = static_cast<float>((lo + hi + 1) / 2);  // axis 0 is channel 3
      }
      return device;
    }
  }
  return std::nullopt;
}

}  // namespace veyra::icc
