#pragma once
// The flood of the area filler, on any plane: vertical spans of matching, unmarked pixels in
// design coordinates, each marked and its neighbour columns searched for further spans (four
// neighbours), a window of the source after the other. Every design pixel folds into the repeat, so the marks of one
// repeat stop the flood wherever it runs.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/filler_operations.h"
#include "platform/cancel_flag.h"

namespace veyra::filler {

struct Pixel {
  std::int64_t x = 0, y = 0;
};

// Pixels mostly lie in the first repeat or the one next to it (a span runs on into the next
// repeat until it meets its own marks): there they fold without a division, which costs more
// than everything else a pixel of the flood asks.
inline std::int64_t floorDiv(std::int64_t v, std::int64_t n) {
  if (v >= 0 && v < n) return 0;
  if (v >= n && v - n < n) return 1;
  if (v < 0 && v >= -n) return -1;
  return v >= 0 ? v / n : (v + 1) / n - 1;
}
inline std::int64_t posMod(std::int64_t v, std::int64_t n) { return v - floorDiv(v, n) * n; }
inline std::int64_t roundHalfAway(double r) {
  return static_cast<std::int64_t>(r >= 0 ? std::trunc(r + 0.5) : std::trunc(r - 0.5));
}

// The repeat and how a design pixel folds into it: a side (or no) drop shifts each repeat
// column down by its drop, a head drop each repeat row right, as the repeater maps them.
struct Repeat {
  std::int64_t W = 0, H = 0;
  double drop = 0;
  _EDropKind kind = DropKind_None;
  // A pixel of the first repeat is its own in the file and in the tile, whatever the drop.
  bool first(Pixel p) const { return std::uint64_t(p.x) < std::uint64_t(W) && std::uint64_t(p.y) < std::uint64_t(H); }
  // The pixel in the first repeat row that shows design pixel p (the renderer's position).
  Pixel file(Pixel p) const {
    if (first(p)) return p;
    if (kind != DropKind_Head) return {p.x, posMod(p.y, H)};
    const std::int64_t k = floorDiv(p.y, H);
    return {p.x - (k == 0 || drop == 0 ? 0 : roundHalfAway(static_cast<double>(k) * drop)), p.y - k * H};
  }
  // Its pixel in the tile.
  Pixel tile(Pixel p) const {
    if (first(p)) return p;
    if (kind == DropKind_Head) {
      const Pixel f = file(p);
      return {posMod(f.x, W), f.y};
    }
    const std::int64_t k = floorDiv(p.x, W);
    const std::int64_t d = k == 0 || drop == 0 ? 0 : roundHalfAway(static_cast<double>(k) * drop);
    return {posMod(p.x, W), posMod(p.y - d, H)};
  }
};

// Eight marks at once, whether none of them is zero, and whether eight pixels share a value.
inline std::uint64_t eightMarks(const unsigned char* m) {
  std::uint64_t v;
  std::memcpy(&v, m, sizeof v);
  return v;
}
inline bool noZeroByte(std::uint64_t v) { return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) == 0; }
template <class T>
bool eightEqual(const T* p, T v) {
  bool same = true;
  for (int k = 0; k < 8; ++k) same &= p[k] == v;
  return same;
}
inline bool eightEqual(const unsigned char* p, unsigned char v) { return eightMarks(p) == 0x0101010101010101ull * v; }

// What the flood finds at a pixel: free to join the area; taken (marked already, not matching,
// or outside the bounds); or in another window of the source, to be searched later.
enum class Probe { Free, Taken, Elsewhere };

struct Bounds {
  bool set = false;
  std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool holds(Pixel p) const { return !set || (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY); }
};

struct Extent {
  std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  void reset(Pixel p) { minX = maxX = p.x, minY = maxY = p.y; }
  void grow(Pixel p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
};

// The rows of one design column that fold alike, as a plane hands them to the flood: design
// row y is row y - shift of the columns' pixels and marks, wrapped into the repeat's height;
// `lo` to `hi` are the rows the fold holds for (all but on a head drop), `here` whether the
// column lies in the current window.
template <class T, class Rule>
struct Segment {
  bool here = false;
  unsigned char* marks = nullptr;
  const T* pixels = nullptr;
  Rule* rule = nullptr;
  std::int64_t shift = 0, lo = INT64_MIN, hi = INT64_MAX;
};

// Plane: Probe probe(Pixel, current window), bool marked(Pixel), void mark(Pixel), and
// kWindowed. A plane that also gives segment(x, y, current, marking) and height() is flooded a
// column run at a time over its pixels and marks, in the same order and with the same marks
// as pixel by pixel. A windowed plane reads its source a window at a time (std::int64_t window(Pixel),
// void enter(window)):
// the flood then takes each window whole while it is entered and keeps what leads into other
// windows for later, so that a window is read again only when the area comes back into it.
// The seed's own span is taken even when the seed does not match (the rows below it that do),
// as the contour fill needs; a seed already marked or outside the bounds marks nothing.
template <class Plane>
_EFillResult flood(Plane& plane, Pixel seed, const Bounds& bounds, Extent& extent) {
  extent.reset(seed);
  if (!bounds.holds(seed) || plane.marked(seed)) return FillResult_Success;
  // Rows of a column still to be searched in another window.
  struct Rows {
    std::int64_t x, bottom, top;
  };
  std::map<std::int64_t, std::vector<Rows>> later;
  std::int64_t current = 0;
  if constexpr (Plane::kWindowed) plane.enter(current = plane.window(seed));
  std::vector<Pixel> seeds;
  // Free to join the area, taken (marked, no match or out of the bounds), or in another window.
  const auto probe = [&](Pixel p) { return bounds.holds(p) ? plane.probe(p, current) : Probe::Taken; };
  // A pixel of another window that may join the area, with the rows just below it.
  const auto defer = [&](Pixel p) {
    if (!bounds.holds(p) || plane.marked(p)) return;
    std::vector<Rows>& rows = later[plane.window(p)];
    if (!rows.empty() && rows.back().x == p.x && rows.back().top == p.y - 1)
      rows.back().top = p.y;
    else
      rows.push_back({p.x, p.y, p.y});
  };
  constexpr bool kSegments = requires(Plane & pl, std::int64_t v) {
    pl.segment(v, v, v, true);
    pl.height();
  };
  // The rows the bounds leave (rows beyond them are taken).
  const std::int64_t rowMin = bounds.set ? bounds.minY : -(INT64_MAX / 4),
                     rowMax = bounds.set ? bounds.maxY : INT64_MAX / 4;
  const auto columnHeld = [&](std::int64_t x) { return !bounds.set || (x >= bounds.minX && x <= bounds.maxX); };
  // From row y of column x in steps of dir (1 up, -1 down): marks the free pixels and gives the
  // row it stopped at with what it found there.
  [[maybe_unused]] const auto markRun = [&](std::int64_t x, std::int64_t y,
                                            std::int64_t dir) -> std::pair<std::int64_t, Probe> {
    const std::int64_t limit = dir > 0 ? rowMax : rowMin, H = plane.height();
    if (!columnHeld(x)) return {y, Probe::Taken};
    for (;;) {
      if (dir > 0 ? y > limit : y < limit) return {y, Probe::Taken};
      const auto s = plane.segment(x, y, current, true);
      if (!s.here) return {y, Probe::Elsewhere};
      std::int64_t left = (dir > 0 ? std::min(limit, s.hi) - y : y - std::max(limit, s.lo)) + 1;
      std::int64_t i = y - s.shift;
      if (i < 0 || i >= H) i = posMod(i, H);
      while (left > 0) {
        // Rows up to the end of the repeat's column, then on from its other end.
        const std::int64_t chunk = std::min(left, dir > 0 ? H - i : i + 1);
        std::int64_t k = 0;
        while (k < chunk) {
          if (s.marks[i] || !s.rule->matches(s.pixels[i])) break;
          // Eight at a time where they are unmarked and of the colour just matched.
          const std::int64_t block = dir > 0 ? i : i - 7;
          if (k + 8 <= chunk && eightMarks(s.marks + block) == 0 && eightEqual(s.pixels + block, s.pixels[i])) {
            std::memset(s.marks + block, 255, 8);
            k += 8, i += 8 * dir;
            continue;
          }
          s.marks[i] = 255;
          ++k, i += dir;
        }
        y += dir * k;
        if (k < chunk) return {y, Probe::Taken};
        left -= chunk;
        i = dir > 0 ? 0 : H - 1;
      }
    }
  };
  // Marks the span through p in the window (from p up while free, from p - 1 down while free).
  const auto span = [&](Pixel p) -> std::pair<std::int64_t, std::int64_t> {
    if constexpr (kSegments) {
      const auto [above, upEnd] = markRun(p.x, p.y, 1);
      if (upEnd == Probe::Elsewhere) defer({p.x, above});
      const auto [below, downEnd] = markRun(p.x, p.y - 1, -1);
      if (downEnd == Probe::Elsewhere) defer({p.x, below});
      const std::int64_t bottom = below + 1, top = above - 1;
      if (bottom <= top) extent.grow({p.x, bottom}), extent.grow({p.x, top});
      return {bottom, top};
    }
    std::int64_t top = p.y - 1, bottom = p.y;
    Pixel q = p;
    Probe state;
    for (; (state = probe(q)) == Probe::Free; ++q.y) {
      plane.mark(q);
      top = q.y;
    }
    if (state == Probe::Elsewhere) defer(q);
    for (q = Pixel{p.x, p.y - 1}; (state = probe(q)) == Probe::Free; --q.y) {
      plane.mark(q);
      bottom = q.y;
    }
    if (state == Probe::Elsewhere) defer(q);
    if (bottom <= top) extent.grow({p.x, bottom}), extent.grow({p.x, top});
    return {bottom, top};
  };
  // Pushes the first pixel of every free run of column x within the rows.
  const auto neighbours = [&](std::int64_t x, std::int64_t bottom, std::int64_t top) {
    if (cancelRequested()) return false;
    if constexpr (kSegments) {
      if (!columnHeld(x)) return true;
      const std::int64_t H = plane.height(), last = std::min(top, rowMax);
      bool run = false;  // the row below was free
      for (std::int64_t r = std::max(bottom, rowMin); r <= last;) {
        const auto s = plane.segment(x, r, current, false);
        const std::int64_t end = std::min(last, s.hi);
        if (!s.here) {
          for (; r <= end; ++r) defer({x, r});
          run = false;
          continue;
        }
        std::int64_t i = r - s.shift;
        if (i < 0 || i >= H) i = posMod(i, H);
        while (r <= end) {
          // Eight rows alike at a time: all marked, or unmarked and of one colour.
          std::int64_t step = 1;
          bool free = false;
          if (end - r >= 7 && i + 8 <= H) {
            const std::uint64_t m = eightMarks(s.marks + i);
            if (noZeroByte(m))
              step = 8;
            else if (m == 0 && eightEqual(s.pixels + i, s.pixels[i]))
              step = 8, free = s.rule->matches(s.pixels[i]);
          }
          if (step == 1) free = !s.marks[i] && s.rule->matches(s.pixels[i]);
          if (free && !run) seeds.push_back({x, r});
          run = free;
          r += step;
          if ((i += step) == H) i = 0;
        }
      }
      return true;
    }
    for (std::int64_t r = bottom; r <= top; ++r) {
      const Probe state = probe({x, r});
      if (state == Probe::Elsewhere) defer({x, r});
      if (state != Probe::Free) continue;
      seeds.push_back({x, r});
      while (r + 1 <= top && probe({x, r + 1}) == Probe::Free) ++r;
    }
    return true;
  };
  // The window nearest the current one that holds rows to search, entered.
  const auto nextWindow = [&]() -> std::vector<Rows> {
    auto it = later.lower_bound(current);
    if (it == later.end() || (it != later.begin() && current - std::prev(it)->first < it->first - current)) --it;
    current = it->first;
    plane.enter(current);
    std::vector<Rows> rows = std::move(it->second);
    later.erase(it);
    return rows;
  };
  auto [b, t] = span(seed);
  for (;;) {
    if (b <= t && !(neighbours(seed.x - 1, b, t) && neighbours(seed.x + 1, b, t))) return FillResult_Aborted;
    b = 1, t = 0;
    if (seeds.empty()) {
      if (later.empty()) return FillResult_Success;
      for (const Rows& rows : nextWindow())
        if (!neighbours(rows.x, rows.bottom, rows.top)) return FillResult_Aborted;
      continue;
    }
    seed = seeds.back();
    seeds.pop_back();
    if (probe(seed) == Probe::Free) std::tie(b, t) = span(seed);
  }
}

}  // namespace veyra::filler
