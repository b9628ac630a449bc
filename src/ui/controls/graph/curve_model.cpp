/*
 * Holds one curve as integers and applies the graph editor's operations to it. Interpolating,
 * mirroring, flipping, smoothing and pasting write through setValue, which drops values out of
 * range and marks the change. setAll and applyShift write the array themselves and raise both
 * flags, applyShift only when something moved; assign raises neither. Size and maximum never fall
 * below 1, which the divisions here rely on.
 */
#include "curve_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace veyra::controls::graph {

CurveModel::CurveModel(int size, int maximum) : v_(std::size_t(std::max(size, 1)), 0), max_(std::max(maximum, 1)) {}

void CurveModel::assign(int size, int maximum, std::vector<int> values) {
  max_ = std::max(maximum, 1);
  values.resize(std::size_t(std::max(size, 1)), 0);
  v_ = std::move(values);
}

void CurveModel::setAll(std::vector<int> values) {
  values.resize(v_.size(), 0);
  v_ = std::move(values);
  pending_ = presetCleared_ = true;
}

void CurveModel::setValue(int index, int value) {
  const int i = std::clamp(index, 0, size() - 1);
  if (value == v_[std::size_t(i)]) return;
  // Set before the range check, so a refused value still counts as a change while the preset name
  // is kept.
  pending_ = true;
  if (value < 0 || value > max_) return;
  presetCleared_ = true;
  v_[std::size_t(i)] = value;
}

void CurveModel::interpolate(int a, int b) {
  a = std::clamp(a, 0, size() - 1);
  b = std::clamp(b, 0, size() - 1);
  if (a >= b) return;
  const int va = v_[std::size_t(a)], vb = v_[std::size_t(b)];
  const double d = std::abs(vb - va), k = b - a;
  for (int i = a + 1; i < b; ++i) {
    // Counts up from the lower end, so rising and falling lines round alike: 10 to 20 over four
    // steps gives 12, 15, 17, and 20 to 10 gives 17, 15, 12. The cap matters because assign may
    // have stored values above the maximum, which setValue would drop.
    int value = va < vb ? va + int(d / k * (i - a)) : vb < va ? vb + int(d / k * (b - i)) : std::min(va, max_);
    setValue(i, std::min(value, max_));
  }
}

void CurveModel::mirror() {
  // setValue overwrites v_ in place, so the second half would otherwise read values already
  // mirrored.
  const std::vector<int> old = v_;
  for (int i = 0; i < size(); ++i) setValue(i, old[std::size_t(size() - 1 - i)]);
}

void CurveModel::flip() {
  const std::vector<int> old = v_;
  for (int i = 0; i < size(); ++i) setValue(i, max_ - old[std::size_t(i)]);
}

void CurveModel::smooth() {
  const int N = size();
  // Every kernel reads this unchanged copy, and the wide type keeps the weighted sums from
  // overflowing. The values 0, 0, 100, 0, 0 become 0, 25, 40, 25, 0; the two end values never
  // change.
  const std::vector<long long> v(v_.begin(), v_.end());
  std::vector<int> out = v_;
  auto at = [&v](int i) { return v[std::size_t(i)]; };
  if (N < 3) return;
  if (N < 5) {
    for (int i = 1; i < N - 1; ++i) out[std::size_t(i)] = int((at(i - 1) + 2 * at(i) + at(i + 1)) * 0.25);
  } else {
    out[1] = int((at(0) + 2 * at(1) + at(2)) * 0.25);
    out[std::size_t(N - 2)] = int((at(N - 3) + 2 * at(N - 2) + at(N - 1)) * 0.25);
    out[2] = int((at(0) + 2 * at(1) + 4 * at(2) + 2 * at(3) + at(4)) * 0.1);
    for (int i = 3; i <= N - 4; ++i)
      out[std::size_t(i)] =
          int((at(i - 3) + 2 * at(i - 2) + 4 * at(i - 1) + 8 * at(i) + 4 * at(i + 1) + 2 * at(i + 2) + at(i + 3)) *
              (1.0 / 22));
    // Computed last: for five values the middle one takes this formula.
    out[std::size_t(N - 3)] = int((at(N - 5) + 2 * at(N - 4) + 4 * at(N - 3) + 2 * at(N - 2) + at(N - 1)) * 0.1);
  }
  for (int i = 0; i < N; ++i) setValue(i, out[std::size_t(i)]);
}

// The wrap is the non-negative remainder: C's % would read before the array.
void CurveModel::applyShift(int sx, int sy, bool round) {
  const int N = size();
  const std::vector<int> old = v_;
  if (sx != 0)
    for (int i = 0; i < N; ++i) {
      // With five values and sx = 1, index 0 reads index 4 when wrapping and index 0 otherwise.
      const int from = round ? (((i - sx) % N) + N) % N : std::clamp(i - sx, 0, N - 1);
      v_[std::size_t(i)] = old[std::size_t(from)];
    }
  // A positive sy lowers the curve and stops at 0; a negative one raises it and stops at the
  // maximum.
  if (sy > 0)
    for (int& x : v_) x = x < sy ? 0 : x - sy;
  if (sy < 0)
    for (int& x : v_) x = std::min(x - sy, max_);
  if (v_ != old) pending_ = presetCleared_ = true;
}

bool CurveModel::isIdentity() const {
  // With 256 values and maximum 255 the expected value at i is i itself.
  for (int i = 0; i < size(); ++i)
    if (v_[std::size_t(i)] != int(double(max_) / size() * (i + 1))) return false;
  return true;
}

bool CurveModel::departsFromIdentity() const {
  // The tiny addend keeps a product that rounds just below a whole number from being cut to the
  // one beneath.
  for (int i = 0; i < size(); ++i)
    if (std::abs(v_[std::size_t(i)] - int(double(max_) / size() * (i + 1) + 1e-11)) > 10) return true;
  return false;
}

std::vector<double> CurveModel::normalised() const {
  std::vector<double> c(v_.size());
  for (std::size_t i = 0; i < v_.size(); ++i) c[i] = double(v_[i]) / max_;
  return c;
}

void CurveModel::paste(const std::vector<double>& copied) {
  if (copied.empty()) return;
  const long long N = size(), C = static_cast<long long>(copied.size());
  for (long long i = 0; i < N; ++i) {
    // Scaled to this curve's own maximum, so curves of different maxima can be exchanged. The
    // clamp leaves out-of-range results one step outside the range, where setValue refuses them.
    const double x = max_ * copied[std::size_t(i * C / N)] + 0.5;
    setValue(int(i), std::isfinite(x) ? int(std::clamp(x, -1.0, double(max_) + 1)) : -1);
  }
}

std::vector<int> autoSetIndices(int n, int k) {
  k = std::clamp(k, 2, std::max(n, 2));
  std::vector<int> out;
  for (int j = 0; int(out.size()) < k; ++j) {
    // For n = 256 and k = 5 the step is 63.75, giving 0, 63, 127, 191 and 255.
    const int index = int(double(n - 1) / (k - 1) * j);
    if (index >= n) break;
    out.push_back(index);
  }
  return out;
}

}  // namespace veyra::controls::graph
