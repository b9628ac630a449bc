#pragma once
// The choice of a cache block to take: the block farthest from a line among those with no
// line lent, the last of equals. It runs for every block a read brings in (with one-line
// blocks, for every line), so it walks one array of ints four at a time.
#include <cstdlib>
#include <cstring>
#include <vector>

namespace veyra::models {

// free[g]: block g's first line as placed while none of its lines is lent, else -1 (first
// lines are never negative). Answers the block, or -1 when every block lends.
inline int farthestFreeBlock(const std::vector<int>& free, int start) {
  using Lanes = int __attribute__((vector_size(16)));
  constexpr int kLanes = 4;
  const auto distance = [start](int first) { return first < 0 ? -1 : std::abs(first - start); };
  const auto distances = [start](const int* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    const Lanes diff = v - start;
    const Lanes negative = diff < 0;  // all bits set where true
    const Lanes far = (diff ^ negative) - negative;
    return (v < 0) ? Lanes{} - 1 : far;
  };
  const int n = static_cast<int>(free.size());
  const int whole = n - n % kLanes;
  const int* f = free.data();
  // Each lane keeps the farthest of its blocks and the last block at that distance.
  Lanes farthest = Lanes{}, block = Lanes{} - 1, index = {0, 1, 2, 3};
  for (int g = 0; g < whole; g += kLanes, index += kLanes) {
    const Lanes d = distances(f + g);
    const Lanes further = d >= farthest;
    farthest = further ? d : farthest;
    block = further ? index : block;
  }
  int victim = -1, best = 0;
  for (int j = 0; j < kLanes; ++j)
    if (block[j] >= 0 && (farthest[j] > best || (farthest[j] == best && block[j] > victim)))
      best = farthest[j], victim = block[j];
  for (int g = whole; g < n; ++g)
    if (distance(f[g]) >= best) best = distance(f[g]), victim = g;
  return victim;
}

}  // namespace veyra::models
