/*
 * Computes depth curves and sample positions on plain vectors, without state of its own. Positions
 * are whole percentages that curveIndex turns into places in the curve, and interpolate fills the
 * stretch between two such places. Functions that change or read positions end in renumber, which
 * keeps them distinct and ascending.
 */
#include "flexo_curve.h"

#include <algorithm>
#include <cstdint>

namespace veyra::flexocalib {

// The division cuts off: 50 gives 2047, 100 gives the last index, 4095.
int curveIndex(int position) { return position * (kCurveSize - 1) / 100; }

void interpolate(Curve& v, int a, int b) {
  if (a < 0 || b >= int(v.size()) || b <= a + 1) return;
  const int from = v[size_t(a)], rise = int(v[size_t(b)]) - from;
  for (int i = a + 1; i < b; ++i) {
    // Adding 0.5 before the cut to int rounds a rising line half up: from 0 to 10 over four steps,
    // the first value is 2.5 and becomes 3.
    const double t = ((i - a) * 100.0 / (b - a)) * rise * 0.01 + 0.5;
    v[size_t(i)] = static_cast<unsigned short>(from + static_cast<int>(t));
  }
}

Curve straightLine(int depth) {
  Curve v(kCurveSize, 0);
  v[kCurveSize - 1] = static_cast<unsigned short>(depth);
  interpolate(v, 0, kCurveSize - 1);
  return v;
}

void makeNonDecreasing(Curve& v) {
  for (size_t i = 1; i < v.size(); ++i) v[i] = std::max(v[i], v[i - 1]);
}

void limitTo(Curve& v, int depth) {
  for (unsigned short& x : v) x = static_cast<unsigned short>(std::min<int>(x, depth));
}

namespace {

// Positions 1 to 30 one by one, then 35, then 40 to 80 in tens and 85 to 100 in fives.
int crowdedForty(int i) {
  if (i <= 30) return i;
  if (i == 31) return 35;
  if (i <= 36) return 10 * i - 280;
  return 5 * i - 100;
}

}  // namespace

std::vector<int> defaultPositions(int n, bool even) {
  n = std::clamp(n, kMinSamples, kMaxSamples);
  std::vector<int> p;
  p.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) p.push_back(n == kDefaultSamples && !even ? crowdedForty(i) : i * 100 / n);
  return p;
}

void renumber(std::vector<int>& positions) {
  std::sort(positions.begin(), positions.end());
  int previous = 0;
  for (int& p : positions) {
    if (p <= previous) p = previous + 1;
    previous = p;
  }
  // Raised past 100 (crowded stored positions): pulled back under the top from the end.
  int next = kMaxPosition + 1;
  // For example 99, 100, 100 was raised to 99, 100, 101 and comes back as 98, 99, 100.
  for (auto it = positions.rbegin(); it != positions.rend() && *it >= next; ++it) *it = --next;
}

std::vector<int> storedPositions(const unsigned short* positions, unsigned count) {
  std::vector<int> p;
  if (!positions) return p;
  p.reserve(count);
  for (unsigned i = 0; i < count; ++i) p.push_back(std::min<int>(positions[i], kMaxPosition));
  renumber(p);
  return p;
}

std::vector<int> movedPositions(const std::vector<int>& positions, int k, int q) {
  const int n = int(positions.size());
  // c starts below q when the samples behind k would not fit above it: with n = 4, k = 2 and q =
  // 100 it is 98, the two behind get 98 and 99, and renumber sorts q to the end.
  int c = std::min(k + 100 - n, q);
  std::vector<int> out;
  out.reserve(positions.size());
  for (int j = 0; j < n; ++j) {
    int p = positions[size_t(j)];
    if (j > k - 1) {
      if (c < q) {
        p = c++;
      } else if (p <= c) {
        // Pushes only what is in the way: 10, 50, 30, 60 with k = 2 gives 10, 50, 51, 60.
        p = ++c;
      } else {
        c = p;
      }
    }
    out.push_back(p);
  }
  renumber(out);
  return out;
}

std::vector<Insertion> addedSamples(std::vector<int> sorted, int count) {
  std::vector<Insertion> out;
  if (sorted.size() < 2) return out;
  std::sort(sorted.begin(), sorted.end());
  const int start = sorted.back() - 1;
  for (int added = 0; added < count; ++added) {
    int p = start;
    int j = int(sorted.size()) - 2;
    while (sorted[size_t(j)] == p && j > 0) --p, --j;
    if (j == 0 && sorted[0] >= p) p = sorted[0] - 1, j = -1;
    // Below 0 no place is left (the edit would clamp it onto another sample).
    if (p < 0) break;
    // j is the last sample below p, so inserting right behind it keeps the list sorted for the
    // next round.
    sorted.insert(sorted.begin() + (j + 1), p);
    out.push_back({j + 1, p});
  }
  return out;
}

int applySampleDepth(Curve& v, int prevPosition, int curPosition, int nextPosition, int prevDepth, int depth, int top) {
  int value = depth;
  if (value < prevDepth) value = prevDepth;
  if (value > top) value = top;
  int a = curveIndex(prevPosition);
  const int c = curveIndex(curPosition), b = curveIndex(nextPosition);
  if (a == c) {
    v[0] = static_cast<unsigned short>(std::min<int>(v[0], value));
    a = 0;
  }
  v[size_t(c)] = static_cast<unsigned short>(value);
  interpolate(v, a, c);
  interpolate(v, c, b);
  return value;
}

Curve resampled(const unsigned short* values, unsigned m) {
  Curve v(kCurveSize, 0);
  // Missing or empty input gives 4096 zeros, not an empty curve.
  if (!values || m == 0) return v;
  for (int i = 0; i < kCurveSize; ++i)
    v[size_t(i)] = values[size_t(std::int64_t(i) * (std::int64_t(m) - 1) / (kCurveSize - 1))];
  return v;
}

}  // namespace veyra::flexocalib
