#pragma once
// The curve of the graph editor's main graph and the operations that change it: one value,
// straight lines, mirroring, flipping, smoothing, a drag's shift, the identity test, the spline
// points' automatic places, and copying through normalised values. The editor control calls
// these; they hold no window state.
#include <vector>

namespace veyra::controls::graph {

class CurveModel {
 public:
  // size values of 0 to maximum; both at least 1.
  CurveModel(int size, int maximum);

  int size() const { return int(v_.size()); }
  int maximum() const { return max_; }
  const std::vector<int>& values() const { return v_; }
  // A change not yet told (GraphValueChanged), and the preset name to be cleared.
  bool pending() const { return pending_; }
  bool presetCleared() const { return presetCleared_; }
  void told() { pending_ = presetCleared_ = false; }
  void markPending() { pending_ = true; }
  void clearPresetCleared() { presetCleared_ = false; }

  // Size, maximum (both at least 1) and values as given, unchecked: a host's curve.
  void assign(int size, int maximum, std::vector<int> values);
  // Every value as given (a curve computed from spline points), told as a change.
  void setAll(std::vector<int> values);

  // The index clamped; a value outside 0..maximum is dropped, though its difference is a change.
  void setValue(int index, int value);
  // The indices strictly between a and b on the line between their values (nothing unless a < b).
  void interpolate(int a, int b);
  void mirror();
  void flip();
  // The 1-2-4-8-4-2-1 kernel inside, narrower ones at the ends. Fewer than five values: two
  // values stay, three and four get the (1, 2, 1) / 4 kernel inside.
  void smooth();
  // A Ctrl drag's shift by sx indices and sy values; round wraps instead of repeating the end.
  void applyShift(int sx, int sy, bool round);

  // v[i] = trunc(maximum / size × (i + 1)) everywhere.
  bool isIdentity() const;
  // Whether a value is more than 10 away from the identity line (the curve counts as edited).
  bool departsFromIdentity() const;

  // The copy's normalised values (v / maximum) and the paste of such values at this size.
  std::vector<double> normalised() const;
  void paste(const std::vector<double>& copied);

 private:
  std::vector<int> v_;
  int max_;
  bool pending_ = false, presetCleared_ = false;
};

// The indices of k automatic spline points on n values (2 <= k <= n, k taken into that range).
std::vector<int> autoSetIndices(int n, int k);

}  // namespace veyra::controls::graph
