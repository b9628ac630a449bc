// Position tables. Positions are computed in double precision and truncated toward
// zero unless rounding is stated. The caller has checked the factor (finite, above 0,
// with a finite scaled period) and a non-empty period.
#include "position_table_p.h"

#include <algorithm>
#include <cmath>

namespace veyra::lineops::scaler {
namespace {

std::int64_t floorMod(std::int64_t a, std::int64_t n) {
  const std::int64_t r = a % n;
  return r < 0 ? r + n : r;
}

// The first scaled position whose source position reaches h.
double firstScaled(double h, double f) {
  double k0 = roundHalfAway(h * f);
  while (std::trunc(k0 / f) < h) {
    const double next = k0 + 1;
    if (next == k0) break;  // beyond the precision of a double: no nearer position exists
    k0 = next;
  }
  return k0;
}

double offsetOf(bool fit, double f) { return fit && f > 1 ? 0.5 / f : 0.0; }

// Runs of one step above 0, each starting where the entries fall back (a wrap), when they
// are long enough that copying them beats reading the table: at most one per 16 entries.
std::int32_t stepRuns(const std::vector<std::int32_t>& e, std::vector<StepRun>& runs) {
  runs.clear();
  if (e.empty()) return 0;
  const std::int64_t step = e.size() < 2 ? 1 : std::int64_t{e[1]} - e[0];
  if (step <= 0 || step > INT32_MAX) return 0;
  const std::size_t most = 1 + e.size() / 16;
  runs.push_back({0, 1, e[0]});
  for (std::size_t i = 1; i < e.size(); ++i) {
    const std::int64_t rise = std::int64_t{e[i]} - e[i - 1];
    if (rise == step) {
      ++runs.back().count;
    } else if (rise < 0 && runs.size() < most) {
      runs.push_back({static_cast<std::uint32_t>(i), 1, e[i]});
    } else {
      runs.clear();
      return 0;
    }
  }
  return static_cast<std::int32_t>(step);
}

}  // namespace

double wrapPeriod(double x, double L) {
  double r = std::fmod(x, L);
  if (r < 0) r += L;
  return r >= L ? 0.0 : r;
}

double roundHalfAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

bool PositionTable::rebuild(const Key& key) {
  if (key == key_ && entries_.size() == key.size) return false;
  key_ = Key{};
  entries_.assign(key.size, 0);
  step_ = 0;
  runs_.clear();
  key_ = key;
  ++builds_;
  return true;
}

void PositionTable::repeating(std::uint32_t S, std::int32_t s, std::int32_t d, std::uint32_t N, double f, bool fit) {
  if (!rebuild({0, fit != 0, f, 0, N, S, S, s, d, 0})) return;
  const double recip = 1 / f, t = offsetOf(fit, f);
  const double h = static_cast<double>(floorMod(s, S));
  const double k0 = firstScaled(h, f);
  const double P = std::trunc(S * f);
  min_ = INT32_MAX;
  max_ = INT32_MIN;
  for (std::uint32_t i = 0; i < N; ++i) {
    const double q = P > 0 ? std::fmod(i + k0, P) : 0.0;
    const auto x = static_cast<std::int64_t>(std::trunc(q * recip + t));
    const auto e = static_cast<std::int32_t>(floorMod(x - d, S));
    entries_[i] = e;
    min_ = std::min(min_, e);
    max_ = std::max(max_, e);
  }
  step_ = stepRuns(entries_, runs_);
}

void PositionTable::subPixel(std::uint32_t S, double s, std::int32_t d, std::uint32_t N, double f, bool fit) {
  if (!rebuild({1, fit != 0, f, s, N, S, 0, 0, d, 0})) return;
  const double recip = 1 / f, t = offsetOf(fit, f);
  const double o = wrapPeriod(s, S) * f, K = S * f;
  for (std::uint32_t i = 0; i < N; ++i) {
    const double L = K > 0 ? wrapPeriod(i + o, K) : 0.0;
    const auto x = static_cast<std::int64_t>(roundHalfAway(L * recip + t));
    entries_[i] = static_cast<std::int32_t>(floorMod(x - d, S));
  }
}

void PositionTable::withoutRepeating(std::uint32_t S, std::int32_t s, std::uint32_t N, double f, bool fit) {
  if (!rebuild({2, fit != 0, f, 0, N, S, 0, s, 0, 0})) return;
  const double recip = 1 / f, t = offsetOf(fit, f);
  double k0 = roundHalfAway(f * s);
  while (std::trunc(k0 / f) < s) {
    const double next = k0 + 1;
    if (next == k0) break;
    k0 = next;
  }
  for (std::uint32_t i = 0; i < N; ++i) {
    const double x = std::trunc((k0 + i) * recip + t);
    entries_[i] = x >= 0 && x < S ? static_cast<std::int32_t>(x) : -1;
  }
}

void PositionTable::package(std::uint32_t S, std::int32_t pkgOffset, std::uint32_t H, std::int32_t s, std::int32_t d,
                            std::uint32_t N, double f, bool fit) {
  if (!rebuild({3, fit != 0, f, 0, N, S, H, s, d, pkgOffset})) return;
  const double recip = 1 / f, t = offsetOf(fit, f);
  const std::int64_t m = floorMod(pkgOffset, H);
  const double h = static_cast<double>(floorMod(s, H));
  const double k0 = firstScaled(h, f);
  const double P = std::trunc(H * f);
  const std::int64_t last = m + std::int64_t{S} - 1;
  const std::int64_t lastWrapped = last - H;
  for (std::uint32_t i = 0; i < N; ++i) {
    // A scaled period of 0 samples position 0 for the wrapping package too.
    const double q = P > 0 ? std::fmod(i + k0, P) : 0.0;
    const std::int64_t y = floorMod(static_cast<std::int64_t>(std::trunc(q * recip + t)) - d, H);
    std::int64_t e = -1;
    if (last < H) {
      if (y >= m && y <= last) e = y - m;
    } else if (y <= lastWrapped) {
      e = y + H - m;
    } else if (y >= m) {
      e = y - m;
    }
    entries_[i] = static_cast<std::int32_t>(e);
  }
}

}  // namespace veyra::lineops::scaler
