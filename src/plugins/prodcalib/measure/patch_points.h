#pragma once
// The patches of the test form as spline points of the correction curve, without controls:
// point 0 is the origin and point k + 1 belongs to patch k, x the density position 0..254,
// y the device value 0..4095. Equal steps, points derived from edited patches (a patch whose
// position does not pass the previous one is dropped), patches added into the largest gap and
// the default form of 45 points.
#include <QString>
#include <cstdint>
#include <vector>

namespace veyra::prodcalib::points {

struct Point {
  std::uint16_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
using Points = std::vector<Point>;

Points fromPairs(const std::vector<std::uint16_t>& pairs);
std::vector<std::uint16_t> toPairs(const Points& points);

// The 45 points of the default test form: 1 % steps to 30 %, 5 % steps to 100 %.
Points defaultTestForm();

// n patches at equal steps of 100/n percent; each x is the first position where the curve
// rises above the device value, capped at 254.
Points equidistant(const std::vector<std::uint16_t>& curve, int n);

// The device value in 4095 units of a patch's value in percent (rounded), and the position of
// that value on the curve (the count of leading values not above it, capped at 254).
std::uint16_t deviceUnits(float percent);
int positionOf(const std::vector<std::uint16_t>& curve, std::uint16_t y);

struct Derived {
  Points accepted;           // point 0 first
  std::vector<int> removed;  // patch numbers, ascending
  std::vector<float> removedValues;
};
// The points of patches with these device values (percent) in list order.
Derived derive(const std::vector<std::uint16_t>& curve, const std::vector<float>& values);

// The removed device values as text 474 lists them: "\n" and "12.00 %\n" for each.
QString removedList(const std::vector<float>& values);

// Raising the patch count: the whole percentages sorted, one value c inserted at the top's
// first gap per round; answers for each round its list position and value (none when no gap).
struct Insertion {
  int position;
  int value;
};
std::vector<Insertion> insertions(std::vector<int> sortedValues, int count);

// The density percentage of a position: x × 100/255 and x × 100/254 as the list builds it.
float densityOfPosition(int x);
float densityOfPositionBuilt(int x);
float percentOfDevice(int y);

}  // namespace veyra::prodcalib::points
