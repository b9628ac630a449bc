/*
 * Converts between patch percentages, device values and positions on a correction curve, and
 * builds the point lists of a test form from them. A percentage becomes a device value in
 * deviceUnits, and positionOf looks that value up on the curve; derive chains the two for edited
 * patches, while equidistant does both in one sweep. The functions hold no state, and the lookups
 * expect a curve that does not fall.
 */
#include "patch_points.h"

#include <algorithm>
#include <cmath>

namespace veyra::prodcalib::points {
namespace {

constexpr int kLast = 254;

}  // namespace

Points fromPairs(const std::vector<std::uint16_t>& pairs) {
  Points p;
  // A trailing value without a partner is dropped. Writing i + 1 on the left keeps the test right
  // for an empty list, where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) p.push_back({pairs[i], pairs[i + 1]});
  return p;
}

std::vector<std::uint16_t> toPairs(const Points& points) {
  std::vector<std::uint16_t> pairs;
  pairs.reserve(points.size() * 2);
  for (const Point& p : points) {
    pairs.push_back(p.x);
    pairs.push_back(p.y);
  }
  return pairs;
}

Points defaultTestForm() {
  return fromPairs({0,   0,    3,   41,   5,   82,   8,   123,  10,  164,  13,  205,  15,  246,  18,  287,  20,  328,
                    23,  369,  27,  410,  29,  451,  31,  492,  34,  533,  36,  574,  40,  615,  41,  656,  44,  696,
                    46,  737,  48,  778,  51,  819,  53,  860,  56,  901,  58,  942,  61,  983,  64,  1024, 67,  1065,
                    70,  1106, 73,  1147, 75,  1188, 79,  1229, 89,  1434, 102, 1638, 115, 1843, 128, 2048, 141, 2253,
                    153, 2457, 166, 2662, 178, 2867, 191, 3072, 204, 3276, 217, 3481, 229, 3686, 242, 3891, 254, 4095});
}

Points equidistant(const std::vector<std::uint16_t>& curve, int n) {
  Points p{{0, 0}};
  if (n < 1) return p;
  const double step = 100.0 / n;
  double sum = 0;
  size_t q = 0;
  for (int i = 1; i <= n; ++i) {
    sum += step;
    // The 0.5 rounds the truncated device value. With n = 4 the first step gives 1024.25, so y is
    // 1024, and x is 64 on the identity curve. f grows with each step, so q can carry on from
    // where it stopped.
    const double f = sum * 0.01 * 4095 + 0.5;
    while (q < curve.size() && curve[q] <= f) ++q;
    p.push_back({std::uint16_t(std::min<size_t>(q, kLast)), std::uint16_t(std::trunc(f))});
  }
  return p;
}

std::uint16_t deviceUnits(float percent) {
  // The small addend is half a device unit expressed in percent (0.01221 × 40.95 = 0.5), so the
  // truncation rounds: 25 % gives 1024. The clamp keeps the cast in range, and negative input
  // gives 0.
  const double y = std::trunc((double(percent) + double(0.012210012f)) * double(40.95f));
  return std::uint16_t(std::clamp(y, 0.0, 65535.0));
}

int positionOf(const std::vector<std::uint16_t>& curve, std::uint16_t y) {
  size_t q = 0;
  while (q < curve.size() && curve[q] <= y) ++q;
  return int(std::min<size_t>(q, kLast));
}

Derived derive(const std::vector<std::uint16_t>& curve, const std::vector<float>& values) {
  Derived d;
  d.accepted.push_back({0, curve.empty() ? std::uint16_t(0) : curve[0]});
  for (size_t t = 0; t < values.size(); ++t) {
    const std::uint16_t y = deviceUnits(values[t]);
    const auto x = std::uint16_t(positionOf(curve, y));
    // The comparison is with the last accepted point, so a dropped patch does not move the bar:
    // positions 10, 8, 9, 12 lose 8 and 9.
    if (d.accepted.back().x < x) {
      d.accepted.push_back({x, y});
    } else {
      d.removed.push_back(int(t));
      d.removedValues.push_back(values[t]);
    }
  }
  // If every patch was dropped, each lay at position 0, so the one brought back shares that
  // position with point 0.
  if (!values.empty() && d.removed.size() == values.size()) {
    // One patch stays, and with it its point: the list and the points keep one count.
    const std::uint16_t y = deviceUnits(values[size_t(d.removed.back())]);
    d.accepted.push_back({std::uint16_t(positionOf(curve, y)), y});
    d.removed.pop_back();
    d.removedValues.pop_back();
  }
  return d;
}

QString removedList(const std::vector<float>& values) {
  QString text = QStringLiteral("\n");
  for (const float v : values) text += QString::asprintf("%.2f", double(v)) + QStringLiteral(" %\n");
  return text;
}

std::vector<Insertion> insertions(std::vector<int> sorted, int count) {
  std::vector<Insertion> out;
  for (int round = 0; round < count; ++round) {
    if (sorted.empty()) break;
    // c walks down in step with j from the highest value, so the first entry below c marks a gap.
    // For 10, 11, 20, 21 that is 11 against c = 19: 19 goes in at list position 2. Nothing is ever
    // inserted below the smallest value.
    int c = sorted.back();
    bool added = false;
    for (int j = int(sorted.size()) - 1; j >= 0; --j, --c) {
      if (sorted[size_t(j)] < c) {
        sorted.insert(sorted.begin() + j + 1, c);
        out.push_back({j + 1, c});
        added = true;
        break;
      }
    }
    if (!added) out.push_back({-1, 0});
  }
  return out;
}

// The two density scales part at the top: position 254 is about 99.61 here and 100 in the built
// form.
float densityOfPosition(int x) { return float(x) * 0.39215687f; }
float densityOfPositionBuilt(int x) { return float(double(x) * double(0.003937008f) * 100.0); }
float percentOfDevice(int y) { return float(double(y) * double(0.00024420026f) * 100.0); }

}  // namespace veyra::prodcalib::points
