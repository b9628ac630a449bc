#pragma once
// The arithmetic of a flexo depth curve and its samples, apart from any window: 4096 depths
// in micrometres over the laser power, samples at whole power percentages, and the 4096-line
// engraving curve the machine reads. The window and the curve files call these; the tests
// check them against the formulas written out again.
#include <vector>

namespace veyra::flexocalib {

inline constexpr int kCurveSize = 4096;
inline constexpr int kDepthTop = 30000;  // µm, the engraving machine's top
inline constexpr int kMaxPosition = 100;
inline constexpr int kMinSamples = 2;
inline constexpr int kMaxSamples = 100;
inline constexpr int kDefaultSamples = 40;

using Curve = std::vector<unsigned short>;

// The curve index of a power position in percent (p × 4095 / 100).
int curveIndex(int position);

// The values strictly between a and b on the straight line from v[a] to v[b], rounded half up
// in percent steps as the stored curves were made; nothing when b ≤ a + 1.
void interpolate(Curve& v, int a, int b);
// 4096 values from 0 to depth.
Curve straightLine(int depth);
// Each value at least its predecessor.
void makeNonDecreasing(Curve& v);
// Every value above depth lowered to it.
void limitTo(Curve& v, int depth);

// The positions of n new samples (2 … 100). Forty samples crowd the low powers unless they are
// to be even.
std::vector<int> defaultPositions(int n, bool even);
// Sorted, then each not above its predecessor raised to one more (the first at least 1);
// those raised past 100 are pulled back below it from the end.
void renumber(std::vector<int>& positions);
// Stored positions: clamped to 0 … 100, then renumbered.
std::vector<int> storedPositions(const unsigned short* positions, unsigned count);
// The positions after sample k (1-based) was given position q; positions holds every sample's
// current position in list order, sample k's already q. The samples behind it move up only as
// far as needed; the result is renumbered.
std::vector<int> movedPositions(const std::vector<int>& positions, int k, int q);

// Where count new samples go among the sorted positions: each one's list index and position,
// in the order they are inserted, below the last sample (99, 98, 97, 96, 94 … from the default
// forty). None while fewer than two positions exist.
struct Insertion {
  int index;
  int position;
};
std::vector<Insertion> addedSamples(std::vector<int> sorted, int count);

// The depth a sample takes when typed (raised to the previous sample's, lowered to the top)
// and the curve around it: v[cur] the depth, straight lines to the neighbours' indices. The
// first sample (prev = cur) also lowers v[0] to the depth and draws from index 0.
int applySampleDepth(Curve& v, int prevPosition, int curPosition, int nextPosition, int prevDepth, int depth, int top);

// A stored curve of any length as 4096 values, picking value i × (m − 1) / 4095 as the
// engraving curve file picks them.
Curve resampled(const unsigned short* values, unsigned m);

}  // namespace veyra::flexocalib
