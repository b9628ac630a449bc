// The area reductions: a block of rows into one line, each destination pixel summarising
// the rectangle its edges give (the area-weighted mean, or the strongest pixel). Edges are
// cut with floor, so negative and absolute edges take the rows and columns they cover.
// Everything is checked before a pixel is written: null arrays, rows or destination (7),
// rows or destination of another width (4245), non-finite edges, an extent needing more
// rows than given or columns outside a row, a destination too short (3).
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/line_access.h"
#include "line_scaler_p.h"

namespace veyra::lineops::scaler {
namespace {

// Cells covered by [lo, hi): a first cell of partial weight, whole cells, a last cell of
// partial weight; cells of weight 0 are not read. Positions relative to the first cell.
struct Span {
  std::int64_t first = 0;  // the cell holding lo
  double wFirst = 0, wLast = 0;
  std::int64_t full = 0;

  double weight = 0;  // of all the cells read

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

// floor and ceil of an edge that checkedEdge passed, without a call into the library.
inline std::int64_t floorOf(double v) {
  const auto t = static_cast<std::int64_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}
inline std::int64_t ceilOf(double v) {
  const auto t = static_cast<std::int64_t>(v);
  return static_cast<double>(t) < v ? t + 1 : t;
}

inline double checkedEdge(double v) {
  // Also false for NaN and the infinities.
  if (!(std::fabs(v) <= kLargestEdge)) VEYRA_THROW(CVeyraException::Unexpected);
  return v;
}

[[gnu::always_inline]] inline Span weighted(double lo, double hi) {
  Span s;
  s.first = floorOf(checkedEdge(lo));
  const std::int64_t last = floorOf(checkedEdge(hi));
  // Equal or reversed edges cover nothing.
  if (!(hi > lo)) return s;
  if (last == s.first) {
    s.wFirst = s.weight = hi - lo;
    return s;
  }
  const double f = static_cast<double>(s.first), l = static_cast<double>(last);
  s.wFirst = lo == f ? 0 : 1 - (lo - f);
  s.wLast = hi == l ? 0 : hi - l;
  s.full = last - s.first - 1 + (s.wFirst == 0 ? 1 : 0);
  s.weight = s.wFirst + static_cast<double>(s.full) + s.wLast;
  return s;
}

// Every cell that touches [lo, hi), each read whole.
[[gnu::always_inline]] inline Span touched(double lo, double hi) {
  Span s;
  s.first = floorOf(checkedEdge(lo));
  s.full = ceilOf(checkedEdge(hi)) - s.first;
  return s;
}

// 1 / weight, kept while neighbouring pixels cover equal areas (a division per pixel was
// a third of a mean's time); 0 for no covered area.
class Reciprocal {
 public:
  double of(double weight) {
    if (weight != weight_) {
      weight_ = weight;
      recip_ = weight > 0 ? 1 / weight : 0;
    }
    return recip_;
  }

 private:
  double weight_ = 0, recip_ = 0;
};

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

// The mean given as the sum times the reciprocal of its weight (0 for no covered area).
std::uint32_t clampedMean(double sum, double recip, double full) {
  const double mean = sum * recip;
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
    // Each reduction answers only its own method: anti-aliasing or the strongest colour.
    if constexpr (Strongest) return E_NOTIMPL;
    VEYRA_COM_TRY
    const Block b = open(u_ppISrcLines, u_pIDstLine, u_uiDstStart, u_pdbLeftEdge, u_pdbRightEdge, u_uiPixels, u_uiLines,
                         weighted(u_dbLowerEdge, u_dbUpperEdge));
    std::vector<T> out(u_uiPixels);
    Reciprocal recip;
    for (std::uint32_t i = 0; i < u_uiPixels; ++i)
      out[i] = mean(b, checkedColumns(b, weighted(u_pdbLeftEdge[i], u_pdbRightEdge[i]), u_uiSrcStart), recip);
    write(u_pIDstLine, u_uiDstStart, out);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoScaleColor(ILineData** u_ppISrcLines, unsigned int, unsigned int, ILineData* u_pIDstLine,
                       unsigned int u_uiDstStart, double* u_pdbLeftEdge, double* u_pdbRightEdge,
                       unsigned int u_uiPixels, unsigned int u_uiLines, double u_dbLowerEdge, double u_dbUpperEdge,
                       long) override {
    // As above.
    if constexpr (!Strongest) return E_NOTIMPL;
    VEYRA_COM_TRY
    const Block b = open(u_ppISrcLines, u_pIDstLine, u_uiDstStart, u_pdbLeftEdge, u_pdbRightEdge, u_uiPixels, u_uiLines,
                         touched(u_dbLowerEdge, u_dbUpperEdge));
    std::vector<T> out(u_uiPixels);
    for (std::uint32_t i = 0; i < u_uiPixels; ++i)
      out[i] = strongest(b, checkedColumns(b, touched(u_pdbLeftEdge[i], u_pdbRightEdge[i]), 0));
    write(u_pIDstLine, u_uiDstStart, out);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  struct Block {
    std::vector<const T*> rows;  // the rows read, in order, and their weights
    std::vector<double> rowWeights;
    double rowWeight = 0;
    bool wholeRows = false;      // every row read has weight 1
    std::uint64_t shortest = 0;  // the shortest row read
  };

  // The checks of the lines and the rows' extent; then the rows, expanded, and their
  // weights. The columns of each pixel are checked as it is made, and the pixels reach the
  // destination only once all are made.
  Block open(ILineData** lines, ILineData* dst, std::uint32_t dstStart, const double* left, const double* right,
             std::uint32_t n, std::uint32_t given, const Span& vertical) {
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
    const std::int64_t rowsRead = vertical.cells();
    if (rowsRead > std::int64_t{given}) VEYRA_THROW(CVeyraException::Unexpected);
    Block b;
    b.shortest = std::numeric_limits<std::uint64_t>::max();
    for (std::uint32_t r = 0; r < given; ++r) VEYRA_CHECK(lines[r]->Uncompress(), lines[r]);
    for (std::int64_t r = 0; r < rowsRead; ++r) {
      const lineops::LineState s = lineops::requireSoundToRead(lines[r]);
      b.rows.push_back(static_cast<const T*>(s.buffer));
      b.shortest = std::min<std::uint64_t>(b.shortest, s.length);
    }
    vertical.each([&](std::int64_t, double w) { b.rowWeights.push_back(w); });
    b.rowWeight = vertical.weight;
    b.wholeRows = vertical.wFirst == 0 && vertical.wLast == 0;
    return b;
  }

  // The columns of one pixel, made absolute: inside every row read, or none read.
  static Span checkedColumns(const Block& b, Span c, std::uint32_t srcStart) {
    c.first += srcStart;
    const std::int64_t cells = b.rows.empty() ? 0 : c.cells();
    if (cells > 0 && (c.first < 0 || static_cast<std::uint64_t>(c.first + cells) > b.shortest))
      VEYRA_THROW(CVeyraException::Unexpected);
    return c;
  }

  static void write(ILineData* dst, std::uint32_t dstStart, const std::vector<T>& out) {
    VEYRA_CHECK(dst->Uncompress(), dst);
    T* px = static_cast<T*>(lineops::requireSound(dst).buffer);
    if (!out.empty()) std::memcpy(px + dstStart, out.data(), out.size() * sizeof(T));
  }

  // Whole cells of whole rows are added as integers; partial cells and rows weight theirs.
  // The covered area is the product of the two axes' weights.
  static T mean(const Block& b, const Span& c, Reciprocal& recip) {
    constexpr int kChannels = sizeof(T) == 4 ? 3 : 1;
    constexpr double full = Pixel<T>::full;
    const double weight = b.rowWeight * c.weight;
    const double r = recip.of(weight);
    std::uint64_t whole[kChannels] = {};
    double part[kChannels] = {};
    if (b.wholeRows && c.wFirst == 0 && c.wLast == 0) {
      // Whole cells only: integers throughout.
      for (const T* row : b.rows)
        for (const T *px = row + c.first, *end = px + c.full; px < end; ++px) addWhole(whole, *px);
    } else if (weight > 0) {
      for (std::size_t r = 0; r < b.rows.size(); ++r) {
        const T* px = b.rows[r] + c.first;
        const double wr = b.rowWeights[r];
        std::uint64_t rowWhole[kChannels] = {};
        double rowPart[kChannels] = {};
        std::int64_t x = 0;
        if (c.wFirst > 0) add(rowPart, px[x++], c.wFirst);
        for (const std::int64_t end = x + c.full; x < end; ++x) addWhole(rowWhole, px[x]);
        if (c.wLast > 0) add(rowPart, px[x], c.wLast);
        for (int k = 0; k < kChannels; ++k) {
          if (wr == 1.0) {
            whole[k] += rowWhole[k];
            part[k] += rowPart[k];
          } else {
            part[k] += (static_cast<double>(rowWhole[k]) + rowPart[k]) * wr;
          }
        }
      }
    }
    std::uint32_t v[kChannels];
    for (int k = 0; k < kChannels; ++k) v[k] = clampedMean(static_cast<double>(whole[k]) + part[k], r, full);
    if constexpr (kChannels == 3) {
      return v[0] << 16 | v[1] << 8 | v[2];
    } else {
      return static_cast<T>(v[0]);
    }
  }

  // Red, green and blue of a colour apart; a density as it is.
  static void addWhole(std::uint64_t* acc, T v) {
    if constexpr (sizeof(T) == 4) {
      acc[0] += v >> 16 & 0xFF;
      acc[1] += v >> 8 & 0xFF;
      acc[2] += v & 0xFF;
    } else {
      acc[0] += v;
    }
  }
  static void add(double* acc, T v, double w) {
    if constexpr (sizeof(T) == 4) {
      acc[0] += (v >> 16 & 0xFF) * w;
      acc[1] += (v >> 8 & 0xFF) * w;
      acc[2] += (v & 0xFF) * w;
    } else {
      acc[0] += v * w;
    }
  }

  // The largest value; of colours the darkest by integer luminance, the first of equals.
  static T strongest(const Block& b, const Span& c) {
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

}  // namespace veyra::lineops::scaler
