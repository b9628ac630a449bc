// The framed read as a dilation of the plane by the frame's disc, for every drop kind. The
// disc is a union of vertical spans, one per column offset dx, of half height h(dx). Each
// plane column the block needs is expanded once over the plane rows the block needs plus the
// frame; along it, the running maxima over 2h + 1 rows for h = 1 .. F, each from the one
// before by two shifted maxima. A block column is then the maximum, over the disc's 2F + 1
// columns, of the running maximum of each column's half height, sampled at the block's rows:
// a few vector operations a pixel, whatever the frame. The same pixels as the search of the
// line scaler, which stays for zooms far out, where the rows between the samples would cost
// more than the search.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

// The working set a block may take: the columns of the disc with their running maxima.
constexpr std::int64_t kMostBytes = std::int64_t{256} << 20;
// Plane rows per block row beyond which the search of the scaler is the cheaper.
constexpr std::int64_t kMostRowsPerRow = 16;

// 16 bytes of pixels, which the compiler works at once.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(16)));
using Longs16 = std::uint32_t __attribute__((vector_size(16)));
template <class T>
struct VectorOf;
template <>
struct VectorOf<std::uint8_t> {
  using type = Bytes16;
};
template <>
struct VectorOf<std::uint16_t> {
  using type = Words16;
};
template <>
struct VectorOf<std::uint32_t> {
  using type = Longs16;
};

// out[i] = max(a[i], b[i]) for i < n; out may be a or b.
template <class T>
void maxOf(T* out, const T* a, const T* b, std::int64_t n) {
  using V = typename VectorOf<T>::type;
  static_assert(sizeof(V) == 16);
  constexpr std::int64_t lanes = 16 / sizeof(T);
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

// p[i] = full where p[i] is not 0, for i < n.
template <class T>
void flatten(T* p, std::int64_t n, T full) {
  using V = typename VectorOf<T>::type;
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
    if (!a.inside[static_cast<std::size_t>(i)]) continue;
    if (!any) a.first = a.at[static_cast<std::size_t>(i)];
    a.last = a.at[static_cast<std::size_t>(i)];
    any = true;
  }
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

// Plane columns expanded over the plane rows y0 .. y0 + L - 1, each with its running maxima;
// 2F + 1 of them in a ring, so that each plane column is read once for the block.
template <class T>
class DiscColumns {
 public:
  DiscColumns(const BlockWork& w, std::int64_t F, std::int64_t y0, std::int64_t L)
      : w_(w),
        F_(F),
        y0_(y0),
        L_(L),
        slots_(2 * F + 1),
        held_(static_cast<std::size_t>(slots_), std::numeric_limits<std::int64_t>::min()),
        empty_(static_cast<std::size_t>(slots_), 0),
        data_(static_cast<std::size_t>(slots_ * (F + 1) * L)),
        column_(w.m.model.Get(), false) {}

  // Running maximum over 2h + 1 rows of plane column X, at its rows y0 + h .. y0 + L - h - 1;
  // null where the column holds no ink at all.
  const T* level(std::int64_t X, std::int64_t h) {
    const auto s = static_cast<std::size_t>(PosMod(X, slots_));
    if (held_[s] != X) fill(s, X);
    return empty_[s] ? nullptr : levelOf(s, h);
  }
  void finish() { column_.finish(); }

 private:
  T* levelOf(std::size_t s, std::int64_t h) {
    return data_.data() + (static_cast<std::int64_t>(s) * (F_ + 1) + h) * L_;
  }

  void fill(std::size_t s, std::int64_t X) {
    held_[s] = X;
    T* l0 = levelOf(s, 0);
    empty_[s] = !lay(l0, X);
    if (empty_[s]) return;
    if (F_ >= 1 && L_ > 2) {
      T* l1 = levelOf(s, 1);
      maxOf(l1 + 1, l0, l0 + 1, L_ - 2);
      maxOf(l1 + 1, l1 + 1, l0 + 2, L_ - 2);
    }
    for (std::int64_t h = 2; h <= F_ && L_ > 2 * h; ++h) {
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
  std::int64_t F_, y0_, L_, slots_;
  std::vector<std::int64_t> held_;
  std::vector<char> empty_;
  std::vector<T> data_;
  ModelColumn column_;
  ILineData* line_ = nullptr;
  std::int64_t lineColumn_ = 0;
};

template <class T>
void readDilated(RepeaterEngine& e, const BlockWork& w, const Block& b, std::int64_t F, bool flat, const Axis& columns,
                 const Axis& rows) {
  const std::int64_t y0 = rows.first - F, L = rows.last - rows.first + 2 * F + 1;
  const std::vector<std::int64_t> half = halfHeights(F);
  DiscColumns<T> disc(w, F, y0, L);
  const T full = static_cast<T>(sizeof(T) == 1 ? 0xFF : 0x0FFF), allBits = static_cast<T>(~T{0});
  std::vector<T> pixels(static_cast<std::size_t>(b.height)),
      combined(rows.contiguous ? 0 : static_cast<std::size_t>(L));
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
      } else {
        // The rows F .. L - F - 1 of the combined column: straight into the pixels when the
        // block's rows are those rows.
        T* to = rows.contiguous ? pixels.data() : combined.data() + F;
        const std::int64_t n = L - 2 * F;
        bool any = false;
        for (std::int64_t dx = -F; dx <= F; ++dx) {
          const T* from = disc.level(X + dx, half[static_cast<std::size_t>(dx < 0 ? -dx : dx)]);
          if (!from) continue;
          if (any)
            maxOf(to, to, from + F, n);
          else
            std::memcpy(to, from + F, static_cast<std::size_t>(n) * sizeof(T));
          any = true;
        }
        if (!any) std::fill(to, to + n, T{0});
        if (rows.contiguous) {
          if (flat) flatten(pixels.data(), b.height, full);
        } else {
          for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (!rows.inside[i]) {
              pixels[i] = allBits;
              continue;
            }
            const T p = combined[static_cast<std::size_t>(rows.at[i] - y0)];
            pixels[i] = flat ? (p ? full : T{0}) : p;
          }
        }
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
  if (span > kMostRowsPerRow * b.height) return false;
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
