#pragma once
// The line scaler's position tables: for each destination pixel the source pixel it
// samples (or -1 for none), kept with the key it was built for, since the repeater
// scales line after line with one key.
#include <cstdint>
#include <vector>

namespace veyra::lineops::scaler {

// x reduced into [0, L) for L > 0: the exact floor remainder, so no start, however far
// from the line, costs more than one division.
double wrapPeriod(double x, double L);

// Half away from zero.
double roundHalfAway(double x);

// Entries at .. at + count - 1 of a table: first, first + step, first + 2 step, ...
struct StepRun {
  std::uint32_t at = 0, count = 0;
  std::int32_t first = 0;
};

class PositionTable {
 public:
  // Kind 0: the source repeats with period S; s and d in source pixels.
  void repeating(std::uint32_t S, std::int32_t s, std::int32_t d, std::uint32_t N, double f, bool fit);
  // Kind 1: a fractional start; positions rounded.
  void subPixel(std::uint32_t S, double s, std::int32_t d, std::uint32_t N, double f, bool fit);
  // Kind 2: no repeat, no drop; positions outside the source are -1.
  void withoutRepeating(std::uint32_t S, std::int32_t s, std::uint32_t N, double f, bool fit);
  // Kind 3: a package of S pixels covering positions m .. m + S - 1 (mod H) of a cyclic
  // axis of H positions; positions it does not cover are -1.
  void package(std::uint32_t S, std::int32_t pkgOffset, std::uint32_t H, std::int32_t s, std::int32_t d,
               std::uint32_t N, double f, bool fit);

  const std::int32_t* data() const { return entries_.data(); }
  std::uint32_t size() const { return static_cast<std::uint32_t>(entries_.size()); }
  std::int32_t operator[](std::uint32_t i) const { return entries_[i]; }
  // Smallest and largest entry of a kind-0 table.
  std::int32_t min() const { return min_; }
  std::int32_t max() const { return max_; }
  // The step of a kind-0 table made of a few runs that each rise by that step (a zoom out
  // by a whole factor: one run inside one period, a run per period where it wraps), else 0.
  std::int32_t step() const { return step_; }
  // Those runs, in order, covering the table; empty when step() is 0.
  const std::vector<StepRun>& runs() const { return runs_; }
  // How often a table was built rather than reused.
  std::uint64_t builds() const { return builds_; }

 private:
  struct Key {
    int kind = -1;
    bool fit = false;
    double f = 0, subStart = 0;
    std::uint32_t size = 0, srcPixels = 0, period = 0;
    std::int32_t srcStart = 0, drop = 0, pkgOffset = 0;
    bool operator==(const Key&) const = default;
  };
  // True when the table must be built for the key; then sized and keyed.
  bool rebuild(const Key& key);

  Key key_;
  std::vector<std::int32_t> entries_;
  std::int32_t min_ = INT32_MAX, max_ = INT32_MIN, step_ = 0;
  std::vector<StepRun> runs_;
  std::uint64_t builds_ = 0;
};

}  // namespace veyra::lineops::scaler
