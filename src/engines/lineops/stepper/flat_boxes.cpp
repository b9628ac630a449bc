// ColourBox splitting over the three channels. Every box is shrunk to the planes that hold
// counts, so both halves of a split hold colours; the box with the largest weighted error
// is split next, across its widest channel. Up to 51 boxes a box is represented by its most
// frequent colour (a scan of the box), beyond that by its centre.
#include "flat_boxes_p.h"

#include <algorithm>
#include <array>

namespace veyra::lineops::stepper {
namespace {

constexpr int kMostFrequentUpTo = 50;

struct ColourBox {
  std::array<int, 3> lo{0, 0, 0}, hi{255, 255, 255};
  double error = 0;
  std::uint32_t colour = 0;
};

class Splitter {
 public:
  explicit Splitter(const std::int32_t* h) : h_(h) {}

  std::int32_t count(int c0, int c1, int c2) const {
    const std::int32_t v = h_[(c2 << 16) | (c1 << 8) | c0];
    return v > 0 ? v : 0;
  }

  // Calls f(c0, c1, c2, count) for every colour of the box with a count.
  template <class F>
  void forEachCounted(const ColourBox& b, F f) const {
    for (int c2 = b.lo[2]; c2 <= b.hi[2]; ++c2)
      for (int c1 = b.lo[1]; c1 <= b.hi[1]; ++c1)
        for (int c0 = b.lo[0]; c0 <= b.hi[0]; ++c0)
          if (const std::int32_t n = count(c0, c1, c2)) f(c0, c1, c2, n);
  }

  bool planeEmpty(const ColourBox& b, int ch, int v) const {
    ColourBox plane = b;
    plane.lo[ch] = plane.hi[ch] = v;
    bool empty = true;
    for (int c2 = plane.lo[2]; empty && c2 <= plane.hi[2]; ++c2)
      for (int c1 = plane.lo[1]; empty && c1 <= plane.hi[1]; ++c1)
        for (int c0 = plane.lo[0]; c0 <= plane.hi[0]; ++c0)
          if (count(c0, c1, c2)) {
            empty = false;
            break;
          }
    return empty;
  }

  void shrinkAndRepresent(ColourBox& b, int boxCount) const {
    for (int ch : {2, 1, 0}) {
      while (b.lo[ch] < b.hi[ch] && planeEmpty(b, ch, b.lo[ch])) ++b.lo[ch];
      while (b.hi[ch] > b.lo[ch] && planeEmpty(b, ch, b.hi[ch])) --b.hi[ch];
    }
    std::array<int, 3> rep{0, 0, 0};
    if (boxCount <= kMostFrequentUpTo) {
      std::int32_t best = 0;
      forEachCounted(b, [&](int c0, int c1, int c2, std::int32_t n) {
        if (n > best) best = n, rep = {c0, c1, c2};
      });
    } else {
      for (int ch = 0; ch < 3; ++ch) rep[ch] = static_cast<int>((b.lo[ch] + b.hi[ch]) * 0.5);
    }
    b.colour = static_cast<std::uint32_t>(rep[2] << 16 | rep[1] << 8 | rep[0]);
    double error = 0;
    forEachCounted(b, [&](int c0, int c1, int c2, std::int32_t n) {
      const double d0 = c0 - rep[0], d1 = c1 - rep[1], d2 = c2 - rep[2];
      error += n * (d0 * d0 + d1 * d1 + d2 * d2);
    });
    b.error = error;
  }

 private:
  const std::int32_t* h_;
};

int boxToSplit(const std::vector<ColourBox>& boxes) {
  int pick = -1;
  double largest = 0;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    const ColourBox& b = boxes[i];
    const bool extent = b.hi[0] > b.lo[0] || b.hi[1] > b.lo[1] || b.hi[2] > b.lo[2];
    if (extent && b.error > largest) largest = b.error, pick = i;
  }
  return pick;
}

// Halves b across its widest channel (channel 1 before 2 on a tie, 0 only when strictly
// widest); the upper half goes to the new box.
ColourBox split(ColourBox& b) {
  const int e0 = b.hi[0] - b.lo[0], e1 = b.hi[1] - b.lo[1], e2 = b.hi[2] - b.lo[2];
  const int ch = (e1 < e0 && e2 < e0) ? 0 : (e1 >= e2 ? 1 : 2);
  const int half = (ch == 0 ? e0 : ch == 1 ? e1 : e2) / 2;
  ColourBox k = b;
  b.hi[ch] = b.lo[ch] + half;
  k.lo[ch] = b.hi[ch] + 1;
  return k;
}

int channelSum(std::uint32_t c) { return static_cast<int>((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF)); }

}  // namespace

std::vector<std::uint32_t> chooseColours(const std::int32_t* histogram, int n) {
  const Splitter s(histogram);
  std::vector<ColourBox> boxes(1);
  boxes.reserve(static_cast<std::size_t>(n));
  s.shrinkAndRepresent(boxes[0], 1);
  while (static_cast<int>(boxes.size()) < n) {
    const int b = boxToSplit(boxes);
    if (b < 0) break;
    ColourBox k = split(boxes[b]);
    const int boxCount = static_cast<int>(boxes.size());
    s.shrinkAndRepresent(boxes[b], boxCount);
    s.shrinkAndRepresent(k, boxCount);
    boxes.push_back(k);
  }
  std::vector<std::uint32_t> colours;
  colours.reserve(boxes.size());
  for (const ColourBox& b : boxes) colours.push_back(b.colour);
  std::stable_sort(colours.begin(), colours.end(),
                   [](std::uint32_t a, std::uint32_t b) { return channelSum(a) < channelSum(b); });
  return colours;
}

}  // namespace veyra::lineops::stepper
