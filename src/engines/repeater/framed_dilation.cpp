// The framed read as a dilation of the plane by the frame's disc, for every drop kind. The
// disc is a union of spans, one per column offset dx, of half height h(dx) (and by its
// symmetry one per row offset). Each plane column the block needs is expanded once over the
// plane rows the block needs plus the frame. By columns (the block's columns adjacent): along
// each plane column the running maxima over 2h + 1 rows for h = 1 .. F, each from the one
// before by two shifted maxima; a block column is the maximum over the disc's 2F + 1 columns
// of each one's maximum of its half height. By rows (the block's columns apart, zoomed out):
// the maxima across 2w + 1 columns for w = 0 .. F, then the maximum over the disc's rows.
// Either costs a few vector operations a pixel, and the result is sampled at the block's
// rows: the same pixels as the search of the line scaler, which stays for zooms far out,
// where the rows between the samples would cost more than the search.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"
#include "platform/cpu_features.h"

namespace veyra::repeater {

namespace {

// The working set a block may take: the columns of the disc with their running maxima.
constexpr std::int64_t kMostBytes = std::int64_t{256} << 20;
// Plane rows per block row beyond which the search of the scaler is the cheaper.
constexpr std::int64_t kMostRowsPerRow = 16;

// Vectors of pixels, which the compiler works at once: 16 bytes in the build's baseline,
// 32 where the processor runs AVX2.
template <class T, int Bytes>
struct VectorOf;
template <>
struct VectorOf<std::uint8_t, 16> {
  using type = std::uint8_t __attribute__((vector_size(16)));
};
template <>
struct VectorOf<std::uint16_t, 16> {
  using type = std::uint16_t __attribute__((vector_size(16)));
};
template <>
struct VectorOf<std::uint32_t, 16> {
  using type = std::uint32_t __attribute__((vector_size(16)));
};
template <>
struct VectorOf<std::uint8_t, 32> {
  using type = std::uint8_t __attribute__((vector_size(32)));
};
template <>
struct VectorOf<std::uint16_t, 32> {
  using type = std::uint16_t __attribute__((vector_size(32)));
};
template <>
struct VectorOf<std::uint32_t, 32> {
  using type = std::uint32_t __attribute__((vector_size(32)));
};

template <class T, int Bytes>
inline void maxOfWith(T* out, const T* a, const T* b, std::int64_t n) {
  using V = typename VectorOf<T, Bytes>::type;
  static_assert(sizeof(V) == Bytes);
  constexpr std::int64_t lanes = Bytes / sizeof(T);
  std::int64_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    V x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    const V m = x > y ? x : y;
    std::memcpy(out + i, &m, sizeof m);
  }
  for (; i < n; ++i) out[i] = std::max(a[i], b[i]);
}

#if defined(__x86_64__)
template <class T>
[[gnu::target("avx2")]] void maxOfAvx2(T* out, const T* a, const T* b, std::int64_t n) {
  maxOfWith<T, 32>(out, a, b, n);
}
#endif

// out[i] = max(a[i], b[i]) for i < n; out may be a or b.
template <class T>
void maxOf(T* out, const T* a, const T* b, std::int64_t n) {
#if defined(__x86_64__)
  if (haveAvx2()) return maxOfAvx2(out, a, b, n);
#endif
  maxOfWith<T, 16>(out, a, b, n);
}

// p[i] = full where p[i] is not 0, for i < n.
template <class T>
void flatten(T* p, std::int64_t n, T full) {
  using V = typename VectorOf<T, 16>::type;
  constexpr std::int64_t lanes = 16 / sizeof(T);
  const V f = V{} + full;
  std::int64_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    V x;
    std::memcpy(&x, p + i, sizeof x);
    x = (x != 0) & f;
    std::memcpy(p + i, &x, sizeof x);
  }
  for (; i < n; ++i) p[i] = p[i] ? full : T{0};
}

// Where the block's columns or rows lie on the plane (unwrapped: a repeat kind's plane is
// periodic, so neighbours stay neighbours), and whether each lies in the tile.
struct Axis {
  std::vector<std::int64_t> at;
  std::vector<char> inside;
  bool contiguous = true;  // at[i] = at[0] + i, all inside
  bool allInside = true;
  std::int64_t step = 0;  // at[i] = at[0] + step i, all inside; 0 where no step holds
  // The first and the last position in the tile (without a repeat, rows outside it are
  // no ink and show all bits set); both 0 where none is.
  std::int64_t first = 0, last = 0;
};

Axis axisOf(bool repeats, std::int64_t start, std::int64_t N, double z, std::int64_t count) {
  Axis a;
  a.at.resize(static_cast<std::size_t>(count));
  a.inside.assign(static_cast<std::size_t>(count), 1);
  if (repeats) {
    const ColumnMap map(start, N, z);
    for (std::int64_t i = 0; i < count; ++i) a.at[static_cast<std::size_t>(i)] = map.repeat(i) * N + map.index(i);
  } else {
    const PlainAxis plain(start, N, z, count);
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t p = plain.index(i);
      a.at[static_cast<std::size_t>(i)] = p;
      a.inside[static_cast<std::size_t>(i)] = p >= 0 && p < N;
    }
  }
  bool any = false;
  for (std::int64_t i = 0; i < count; ++i) {
    if (!a.inside[static_cast<std::size_t>(i)]) {
      a.allInside = false;
      continue;
    }
    if (!any) a.first = a.at[static_cast<std::size_t>(i)];
    a.last = a.at[static_cast<std::size_t>(i)];
    any = true;
  }
  a.step = a.allInside && count > 1 ? a.at[1] - a.at[0] : 0;
  for (std::int64_t i = 1; i < count && a.step > 0; ++i)
    if (a.at[static_cast<std::size_t>(i)] - a.at[static_cast<std::size_t>(i - 1)] != a.step) a.step = 0;
  for (std::int64_t i = 0; i < count && a.contiguous; ++i)
    a.contiguous = a.inside[static_cast<std::size_t>(i)] && a.at[static_cast<std::size_t>(i)] == a.at[0] + i;
  return a;
}

// The half height of the disc's span at each column offset 0 .. F: the distances of the
// soft-frame table (rounded Euclidean) at most F.
std::vector<std::int64_t> halfHeights(std::int64_t F) {
  std::vector<std::int64_t> h(static_cast<std::size_t>(F + 1));
  std::int64_t at = F;
  for (std::int64_t dx = 0; dx <= F; ++dx) {
    while (at > 0 && std::lround(std::sqrt(static_cast<double>(dx * dx + at * at))) > F) --at;
    h[static_cast<std::size_t>(dx)] = at;
  }
  return h;
}

// Plane columns expanded over the plane rows y0 .. y0 + L - 1, with their running maxima
// when the disc is taken by columns; 2F + 1 of them in a ring, so that each plane column is
// read once for the block.
template <class T>
class DiscColumns {
 public:
  DiscColumns(const BlockWork& w, std::int64_t F, std::int64_t y0, std::int64_t L, bool levels)
      : w_(w),
        F_(F),
        y0_(y0),
        L_(L),
        slots_(2 * F + 1),
        levels_(levels ? F + 1 : 1),
        held_(static_cast<std::size_t>(slots_), std::numeric_limits<std::int64_t>::min()),
        empty_(static_cast<std::size_t>(slots_), 0),
        data_(static_cast<std::size_t>(slots_ * levels_ * L)),
        zeros_(static_cast<std::size_t>(L), T{0}),
        column_(w.m.model.Get(), false) {}

  // The running maximum over 2h + 1 rows of plane column X (h = 0: its pixels), at its rows
  // y0 + h .. y0 + L - h - 1; a column of no ink where X holds no tile pixel.
  const T* level(std::int64_t X, std::int64_t h) {
    const auto s = static_cast<std::size_t>(PosMod(X, slots_));
    if (held_[s] != X) fill(s, X);
    return empty_[s] ? zeros_.data() : levelOf(s, h);
  }
  void finish() { column_.finish(); }

 private:
  T* levelOf(std::size_t s, std::int64_t h) { return data_.data() + (static_cast<std::int64_t>(s) * levels_ + h) * L_; }

  void fill(std::size_t s, std::int64_t X) {
    held_[s] = X;
    T* l0 = levelOf(s, 0);
    empty_[s] = !lay(l0, X);
    if (empty_[s] || levels_ == 1) return;
    T* l1 = levelOf(s, 1);
    maxOf(l1 + 1, l0, l0 + 1, L_ - 2);
    maxOf(l1 + 1, l1 + 1, l0 + 2, L_ - 2);
    for (std::int64_t h = 2; h < levels_; ++h) {
      const T* below = levelOf(s, h - 1);
      maxOf(levelOf(s, h) + h, below + h - 1, below + h + 1, L_ - 2 * h);
    }
  }

  // Plane column X's rows into `to`; false, with nothing laid, where it holds no tile pixel.
  bool lay(T* to, std::int64_t X) {
    const std::int64_t W = w_.r.W, H = w_.r.H;
    if (w_.s.kind == DropKind_None) {
      if (X < 0 || X >= W) return false;
      const std::int64_t from = std::max<std::int64_t>(y0_, 0), end = std::min<std::int64_t>(y0_ + L_, H);
      std::fill(to, to + L_, T{0});
      if (from < end) copyRun(to + (from - y0_), X, from, end - from);
      return true;
    }
    // Runs of rows, each within one tile row range: a head drop shifts the tile column per
    // repeat row, a side drop the tile rows per repeat column.
    const bool head = w_.s.kind == DropKind_Head;
    const std::int64_t drop = head ? 0 : DropInTile(FloorDiv(X, W), w_.D, H);
    for (std::int64_t z = 0; z < L_;) {
      const std::int64_t y = y0_ + z;
      const std::int64_t ty = PosMod(y - drop, H), n = std::min(H - ty, L_ - z);
      const std::int64_t tx = head ? PosMod(X - DropInTile(FloorDiv(y, H), w_.D, W), W) : PosMod(X, W);
      copyRun(to + z, tx, ty, n);
      z += n;
    }
    return true;
  }

  void copyRun(T* to, std::int64_t tileColumn, std::int64_t tileRow, std::int64_t n) {
    if (!line_ || lineColumn_ != tileColumn) {
      line_ = column_.read(tileColumn);
      lineColumn_ = tileColumn;
    }
    VEYRA_CHECK(line_->GetUncompressedPart(static_cast<unsigned>(tileRow), to, 0, static_cast<unsigned>(n)), line_);
  }

  const BlockWork& w_;
  std::int64_t F_, y0_, L_, slots_, levels_;
  std::vector<std::int64_t> held_;
  std::vector<char> empty_;
  std::vector<T> data_, zeros_;
  ModelColumn column_;
  ILineData* line_ = nullptr;
  std::int64_t lineColumn_ = 0;
};

// Plane columns the disc reads per block column shown: 1 at zoom 1, about 4 at zoom 1/4.
double columnsPerColumn(const Axis& columns, std::int64_t F) {
  std::int64_t shown = 0, read = 0, covered = std::numeric_limits<std::int64_t>::min();
  for (std::size_t k = 0; k < columns.at.size(); ++k) {
    const std::int64_t X = columns.at[k];
    if (!columns.inside[k] || (k > 0 && X == columns.at[k - 1])) continue;
    ++shown;
    read += X + F - std::max(covered, X - F - 1);
    covered = X + F;
  }
  return shown ? static_cast<double>(read) / static_cast<double>(shown) : 1;
}

// The disc's maximum around plane column X into to[0 .. n), n = L - 2F, rows y0 + F on.
template <class T>
class DiscMaximum {
 public:
  DiscMaximum(const BlockWork& w, std::int64_t F, std::int64_t y0, std::int64_t L, bool byRows)
      : F_(F),
        L_(L),
        half_(halfHeights(F)),
        byRows_(byRows),
        disc_(w, F, y0, L, !byRows),
        across_(byRows ? static_cast<std::size_t>((F + 1) * L) : 0) {}

  void operator()(std::int64_t X, T* to) {
    if (byRows_) return byRows(X, to);
    // By columns: the maximum over the disc's columns of each one's running maximum.
    sources_.assign(1, disc_.level(X, F_) + F_);
    for (std::int64_t dx = 1; dx <= F_; ++dx) {
      const std::int64_t h = half_[static_cast<std::size_t>(dx)];
      sources_.push_back(disc_.level(X - dx, h) + F_);
      sources_.push_back(disc_.level(X + dx, h) + F_);
    }
    maxOfAll(to, L_ - 2 * F_);
  }
  void finish() { disc_.finish(); }

 private:
  // By rows, where the block's columns lie apart: the maxima across 2w + 1 columns for
  // w = 0 .. F, each from the one before, then the maximum over the disc's rows.
  void byRows(std::int64_t X, T* to) {
    const auto across = [&](std::int64_t w) -> T* { return across_.data() + w * L_; };
    const T* narrower = disc_.level(X, 0);
    for (std::int64_t w = 1; w <= F_; ++w) {
      maxOf(across(w), narrower, disc_.level(X - w, 0), L_);
      maxOf(across(w), across(w), disc_.level(X + w, 0), L_);
      narrower = across(w);
    }
    const auto row = [&](std::int64_t w) -> const T* { return w == 0 ? disc_.level(X, 0) : across(w); };
    sources_.assign(1, row(F_) + F_);
    for (std::int64_t dy = 1; dy <= F_; ++dy) {
      const T* r = row(half_[static_cast<std::size_t>(dy)]);
      sources_.push_back(r + F_ - dy);
      sources_.push_back(r + F_ + dy);
    }
    maxOfAll(to, L_ - 2 * F_);
  }

  // to[0 .. n) = the maximum of the sources.
  void maxOfAll(T* to, std::int64_t n) const {
    if (sources_.size() == 1) {
      std::memcpy(to, sources_[0], static_cast<std::size_t>(n) * sizeof(T));
      return;
    }
    maxOf(to, sources_[0], sources_[1], n);
    for (std::size_t k = 2; k < sources_.size(); ++k) maxOf(to, to, sources_[k], n);
  }

  std::int64_t F_, L_;
  std::vector<std::int64_t> half_;
  bool byRows_;
  DiscColumns<T> disc_;
  std::vector<T> across_;
  std::vector<const T*> sources_;
};

// The block's rows from the combined column: by a fixed step where the rows have one.
template <class T>
void sampleRows(T* to, const T* combined, const std::vector<std::int32_t>& from, const Axis& rows, T allBits) {
  const std::size_t n = from.size();
  const std::int32_t* at = from.data();
  if (rows.step > 0) {
    const T* c = combined + at[0];
    const std::int64_t step = rows.step;
    for (std::size_t i = 0; i < n; ++i) to[i] = c[static_cast<std::int64_t>(i) * step];
  } else if (rows.allInside) {
    for (std::size_t i = 0; i < n; ++i) to[i] = combined[at[i]];
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = at[i] < 0 ? allBits : combined[at[i]];
  }
}

template <class T>
void readDilated(RepeaterEngine& e, const BlockWork& w, const Block& b, std::int64_t F, bool flat, const Axis& columns,
                 const Axis& rows) {
  const std::int64_t y0 = rows.first - F, L = rows.last - rows.first + 2 * F + 1;
  // By columns each plane column's running maxima serve the 2F + 1 block columns around it;
  // by rows each block column costs 2F maxima more, but no plane column needs its own.
  const bool byRows = columnsPerColumn(columns, F) * static_cast<double>(F + 1) > static_cast<double>(2 * F);
  DiscMaximum<T> disc(w, F, y0, L, byRows);
  const T full = static_cast<T>(sizeof(T) == 1 ? 0xFF : 0x0FFF), allBits = static_cast<T>(~T{0});
  std::vector<T> pixels(static_cast<std::size_t>(b.height)),
      combined(rows.contiguous ? 0 : static_cast<std::size_t>(L));
  // Where each block row takes its pixel in the combined column; -1: outside the tile.
  std::vector<std::int32_t> from(rows.contiguous ? 0 : pixels.size());
  for (std::size_t i = 0; i < from.size(); ++i)
    from[i] = rows.inside[i] ? static_cast<std::int32_t>(rows.at[i] - y0) : -1;
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  bool made = false;
  std::int64_t prevX = 0;
  char prevIn = 0;
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t X = columns.at[static_cast<std::size_t>(k)];
    const char in = columns.inside[static_cast<std::size_t>(k)];
    if (!made || X != prevX || in != prevIn) {
      if (!in) {
        std::fill(pixels.begin(), pixels.end(), allBits);
      } else if (rows.contiguous) {
        // The block's rows are the combined rows: straight into the pixels.
        disc(X, pixels.data());
        if (flat) flatten(pixels.data(), b.height, full);
      } else {
        disc(X, combined.data() + F);
        if (flat) flatten(combined.data() + F, L - 2 * F, full);
        sampleRows(pixels.data(), combined.data(), from, rows, allBits);
      }
      prevX = X;
      prevIn = in;
      made = true;
    }
    e.deliverPixels(b, w.m, bufX, bufY0, pixels.data());
    bufX = (bufX + 1) % b.bufWidth;
  }
  disc.finish();
}

}  // namespace

bool readFramedByLines(RepeaterEngine& e, const BlockWork& w, const Block& b, std::uint32_t frame, bool flat) {
  if (b.lines || !b.buffer) return false;
  const std::int64_t F = frame, bytes = w.m.bytesPerPixel;
  const bool repeats = w.s.kind != DropKind_None;
  const Axis rows = axisOf(repeats, b.fileY, w.r.H, b.zy, b.height);
  const std::int64_t span = rows.last - rows.first + 1, L = span + 2 * F;
  if (span > kMostRowsPerRow * b.height || L >= 0x7FFFFFFF) return false;
  // Slots x levels x rows, in 64 bits: a frame of thousands of pixels goes to the search.
  const std::int64_t working = (2 * F + 1) * (F + 1);
  if (working > kMostBytes || working * L * bytes > kMostBytes) return false;
  // A flat frame is the full value of two-level densities; colours have none.
  if (flat && bytes == 4) VEYRA_THROW(err::NotAvailable);
  const Axis columns = axisOf(repeats, b.fileX, w.r.W, b.zx, b.width);
  if (bytes == 1)
    readDilated<std::uint8_t>(e, w, b, F, flat, columns, rows);
  else if (bytes == 2)
    readDilated<std::uint16_t>(e, w, b, F, flat, columns, rows);
  else
    readDilated<std::uint32_t>(e, w, b, F, flat, columns, rows);
  return true;
}

}  // namespace veyra::repeater
