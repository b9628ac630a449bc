// The area reductions: a block of rows into one line, each destination pixel summarising
// the rectangle its edges give (the area-weighted mean, or the strongest pixel). Edges are
// cut with floor, so negative and absolute edges take the rows and columns they cover.
// Everything is checked before a pixel is written: null arrays, rows or destination (7),
// rows or destination of another width (4245), non-finite edges, an extent needing more
// rows than given or columns outside a row, a destination too short (3).
#include <cmath>
#include <limits>
#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/line_access.h"
#include "line_scaler_p.h"

namespace veyra::stretchel {
namespace {

// Cells covered by [lo, hi): a first cell of partial weight, whole cells, a last cell of
// partial weight; cells of weight 0 are not read. Positions relative to the first cell.
struct Span {
  std::int64_t first = 0;  // the cell holding lo
  double wFirst = 0, wLast = 0;
  std::int64_t full = 0;

  std::int64_t cells() const { return (wFirst > 0) + std::max<std::int64_t>(full, 0) + (wLast > 0); }
  template <class F>
  void each(F f) const {
    std::int64_t at = 0;
    if (wFirst > 0) f(at++, wFirst);
    for (std::int64_t k = 0; k < full; ++k) f(at++, 1.0);
    if (wLast > 0) f(at, wLast);
  }
};

// Edges far outside every line: refused before they reach an integer.
constexpr double kLargestEdge = 4.0e18;

double checkedEdge(double v) {
  if (!std::isfinite(v) || std::fabs(v) > kLargestEdge) VEYRA_THROW(CVeyraException::Unexpected);
  return v;
}

Span weighted(double lo, double hi) {
  Span s;
  const double f = std::floor(checkedEdge(lo)), l = std::floor(checkedEdge(hi));
  s.first = static_cast<std::int64_t>(f);
  const auto last = static_cast<std::int64_t>(l);
  if (last == s.first) {
    s.wFirst = hi - lo;
    return s;
  }
  s.wFirst = lo == f ? 0 : 1 - (lo - f);
  s.wLast = hi == l ? 0 : hi - l;
  s.full = last - s.first - 1 + (s.wFirst == 0 ? 1 : 0);
  return s;
}

// Every cell that touches [lo, hi), each read whole.
Span touched(double lo, double hi) {
  Span s;
  s.first = static_cast<std::int64_t>(std::floor(checkedEdge(lo)));
  s.full = static_cast<std::int64_t>(std::ceil(checkedEdge(hi))) - s.first;
  return s;
}

template <class T>
struct Pixel;
template <>
struct Pixel<std::uint8_t> {
  static constexpr double full = 255;
};
template <>
struct Pixel<std::uint16_t> {
  static constexpr double full = 4095;
};
template <>
struct Pixel<std::uint32_t> {
  static constexpr double full = 255;  // per channel
};

std::uint32_t clampedMean(double sum, double weight, double full) {
  const double mean = sum / weight;
  if (!(mean > 0)) return 0;
  if (mean > full) return static_cast<std::uint32_t>(full);
  // A flat area's mean comes out a rounding below its value; the margin keeps it.
  return static_cast<std::uint32_t>(mean + 1e-7);
}

template <class T, bool Strongest>
class AreaScaler final : public ScalerBase {
 public:
  explicit AreaScaler(const lineops::EngineOwner& o) : ScalerBase(o, false) {}

  HRESULT DoScaleAntiAlias(ILineData** u_ppISrcLines, unsigned int, unsigned int u_uiSrcStart, ILineData* u_pIDstLine,
                           unsigned int u_uiDstStart, double* u_pdbLeftEdge, double* u_pdbRightEdge,
                           unsigned int u_uiPixels, unsigned int u_uiLines, double u_dbLowerEdge, double u_dbUpperEdge,
                           long) override {
    if constexpr (Strongest) return E_NOTIMPL;
    VEYRA_COM_TRY
    const Block b = prepare(u_ppISrcLines, u_pIDstLine, u_uiDstStart, u_pdbLeftEdge, u_pdbRightEdge, u_uiPixels,
                            u_uiLines, weighted(u_dbLowerEdge, u_dbUpperEdge), u_uiSrcStart, weighted);
    for (std::uint32_t i = 0; i < u_uiPixels; ++i) b.out[i] = mean(b, i);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoScaleColor(ILineData** u_ppISrcLines, unsigned int, unsigned int, ILineData* u_pIDstLine,
                       unsigned int u_uiDstStart, double* u_pdbLeftEdge, double* u_pdbRightEdge,
                       unsigned int u_uiPixels, unsigned int u_uiLines, double u_dbLowerEdge, double u_dbUpperEdge,
                       long) override {
    if constexpr (!Strongest) return E_NOTIMPL;
    VEYRA_COM_TRY
    const Block b = prepare(u_ppISrcLines, u_pIDstLine, u_uiDstStart, u_pdbLeftEdge, u_pdbRightEdge, u_uiPixels,
                            u_uiLines, touched(u_dbLowerEdge, u_dbUpperEdge), 0, touched);
    for (std::uint32_t i = 0; i < u_uiPixels; ++i) b.out[i] = strongest(b, i);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  struct Block {
    std::vector<const T*> rows;
    Span vertical;
    std::vector<Span> columns;  // per destination pixel, first made absolute
    T* out = nullptr;
  };

  // The checks, then the rows and the destination expanded and their pixels taken.
  Block prepare(ILineData** lines, ILineData* dst, std::uint32_t dstStart, const double* left, const double* right,
                std::uint32_t n, std::uint32_t given, Span vertical, std::uint32_t srcStart,
                Span (*span)(double, double)) {
    VEYRA_REQUIRE_IN(dst);
    lineops::requireWidth(dst, sizeof(T));
    if (std::uint64_t{dstStart} + n > lineops::lengthOf(dst)) VEYRA_THROW(CVeyraException::Unexpected);
    if (n > 0) {
      VEYRA_REQUIRE_IN(left);
      VEYRA_REQUIRE_IN(right);
    }
    if (given > 0) VEYRA_REQUIRE_IN(lines);
    for (std::uint32_t r = 0; r < given; ++r) {
      VEYRA_REQUIRE_IN(lines[r]);
      lineops::requireWidth(lines[r], sizeof(T));
    }
    Block b;
    b.vertical = vertical;
    const std::int64_t rowsRead = vertical.cells();
    if (rowsRead > std::int64_t{given}) VEYRA_THROW(CVeyraException::Unexpected);
    std::uint64_t shortest = std::numeric_limits<std::uint64_t>::max();
    for (std::int64_t r = 0; r < rowsRead; ++r)
      shortest = std::min<std::uint64_t>(shortest, lineops::lengthOf(lines[r]));
    b.columns.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      Span c = span(left[i], right[i]);
      c.first += srcStart;
      const std::int64_t cells = rowsRead > 0 ? c.cells() : 0;
      if (cells > 0 && (c.first < 0 || static_cast<std::uint64_t>(c.first + cells) > shortest))
        VEYRA_THROW(CVeyraException::Unexpected);
      b.columns.push_back(c);
    }
    for (std::uint32_t r = 0; r < given; ++r) VEYRA_CHECK(lines[r]->Uncompress(), lines[r]);
    VEYRA_CHECK(dst->Uncompress(), dst);
    for (std::int64_t r = 0; r < rowsRead; ++r)
      b.rows.push_back(static_cast<const T*>(lineops::requireSoundToRead(lines[r]).buffer));
    b.out = static_cast<T*>(lineops::requireSound(dst).buffer) + dstStart;
    return b;
  }

  static T mean(const Block& b, std::uint32_t i) {
    const Span& c = b.columns[i];
    double sum[3] = {0, 0, 0}, weight = 0;
    b.vertical.each([&](std::int64_t r, double wr) {
      const T* row = b.rows[static_cast<std::size_t>(r)] + c.first;
      c.each([&](std::int64_t x, double wc) {
        const double w = wc * wr;
        const T v = row[x];
        if constexpr (sizeof(T) == 4) {
          sum[0] += (v >> 16 & 0xFF) * w;
          sum[1] += (v >> 8 & 0xFF) * w;
          sum[2] += (v & 0xFF) * w;
        } else {
          sum[0] += v * w;
        }
        weight += w;
      });
    });
    constexpr double full = Pixel<T>::full;
    if constexpr (sizeof(T) == 4) {
      return clampedMean(sum[0], weight, full) << 16 | clampedMean(sum[1], weight, full) << 8 |
             clampedMean(sum[2], weight, full);
    } else {
      return static_cast<T>(clampedMean(sum[0], weight, full));
    }
  }

  // The largest value; of colours the darkest by integer luminance, the first of equals.
  static T strongest(const Block& b, std::uint32_t i) {
    const Span& c = b.columns[i];
    T best = sizeof(T) == 4 ? static_cast<T>(0x00FFFFFFu) : 0;
    std::uint32_t bestY = 255;
    for (const T* row : b.rows)
      for (std::int64_t x = 0; x < c.full; ++x) {
        const T v = row[c.first + x];
        if constexpr (sizeof(T) == 4) {
          const std::uint32_t y = (59 * (v >> 8 & 0xFF) + 11 * (v & 0xFF) + 30 * (v >> 16 & 0xFF)) / 100;
          if (y < bestY) best = v, bestY = y;
        } else if (v > best) {
          best = v;
        }
      }
    return best;
  }
};

template <bool Strongest>
std::unique_ptr<lineops::EngineImplBase> areaScalerOf(const lineops::EngineOwner& o, int type) {
  switch (::bytesPerPixelOf(static_cast<_EPixmapType>(type))) {
    case 1: return std::make_unique<AreaScaler<std::uint8_t, Strongest>>(o);
    case 2: return std::make_unique<AreaScaler<std::uint16_t, Strongest>>(o);
    default: return std::make_unique<AreaScaler<std::uint32_t, Strongest>>(o);
  }
}

}  // namespace

std::unique_ptr<lineops::EngineImplBase> makeAreaScaler(const lineops::EngineOwner& o, int mode, int type) {
  return mode == LineScalerMode_Color ? areaScalerOf<true>(o, type) : areaScalerOf<false>(o, type);
}

}  // namespace veyra::stretchel
