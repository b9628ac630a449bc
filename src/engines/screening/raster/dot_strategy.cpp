// The dot strategies' correction of the raster to the repeat, their threshold lines and the
// screening itself.
#include "dot_strategy_p.h"

#include <algorithm>
#include <cmath>

#include "engines/screening/error_numbers.h"
#include "position_noise_p.h"
#include "raster_maths_p.h"

namespace veyra::screening {

// The cell is allocated here but filled later, by buildOrFail. A subclass that settles its size in
// its own constructor passes 1 x 1 and then calls replaceCell.
DotStrategy::DotStrategy(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info,
                         unsigned int width, unsigned int height)
    : Strategy(owner, errors, info), cell_(std::make_shared<Cell>(width, height)), W_(width), H_(height) {}

SimpleDotStrategy::SimpleDotStrategy(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info,
                                     unsigned int width, unsigned int height)
    : DotStrategy(owner, errors, info, width, height) {
  rowCopy_ = true;
}

void DotStrategy::replaceCell(unsigned int width, unsigned int height) {
  // The old cell is let go before the new one is allocated, so an unshared large cell does not
  // need memory for both at once.
  cell_.reset();
  cell_ = std::make_shared<Cell>(width, height);
  W_ = width;
  H_ = height;
  // The steps are counted in entries of the old cell and mean nothing for another size.
  stepA_ = stepB_ = stepX_ = stepY_ = 0;
  built_ = false;
}

// Two copies of W x H entries at two bytes each: 256 x 256 takes 262144 bytes.
unsigned int DotStrategy::GetCellMemorySize() { return W_ * H_ * 4; }

// The rotated cell lattice is made to repeat exactly on the corrected repeat.
HRESULT DotStrategy::CorrectParametersAndCalcSizes(int, int srcHeightPixels, double Sw, double Sh, double Sd,
                                                   unsigned int* pW, unsigned int* pH, double* pResX, double* pResY,
                                                   char zoomed) {
  VEYRA_COM_TRY
  if (!usableSource(srcHeightPixels, Sw, Sh, Sd, zoomed) || !usableResolutions() ||
      !positiveFinite(info_.dbRasterSize) || !std::isfinite(info_.dbRasterAngle))
    return E_INVALIDARG;
  // P is the raster period in the unit of Sw and Sh; a raster size of 50 gives 0.2.
  const double P = 10.0 / info_.dbRasterSize;
  const double A = kPi / 2 - info_.dbRasterAngle * kPi / 180;
  // The repeat is replaced by the nearest lattice vector of m and u whole periods, D long. With Sh
  // 10, P 0.2 and 45 degrees, m is 35 (from 35.36), u is 35 and D is 9.8995. When m is 0 the
  // tangent is of no use, so X takes the full Sh.
  const double m = static_cast<double>(roundR(std::cos(A) * Sh / P));
  const double X = m * P != 0 ? std::tan(A) * m * P : Sh;
  const double u = static_cast<double>(roundR(X / P));
  const double D = std::sqrt(u * P * u * P + m * P * m * P);
  if (m == 0 && u == 0) VEYRA_THROW(err::RasterPeriodTooLarge);
  double theta = 0;
  if (m * P != 0) {
    // The angle follows the rounded vector, so info_ holds the angle really screened.
    theta = kPi / 2 - std::atan(u / m);
    info_.dbRasterAngle = theta * 180 / kPi;
  }
  std::int64_t dstH = roundR(D * info_.dbResY);
  const std::int64_t dstW = roundR(Sw * info_.dbResX);
  if (dstH < 1 || dstW < 1 || dstH > UINT32_MAX || dstW > UINT32_MAX) return E_INVALIDARG;
  const double h = static_cast<double>(dstH), w = static_cast<double>(dstW);
  // Entries to advance per output row. After dstH rows the cell has moved by exactly m widths and
  // u heights, so the next repeat begins on the same threshold.
  stepA_ = W_ * m / h;
  stepB_ = H_ * u / h;
  switch (info_.eRasterCorrection) {
    case RasterCorr_Raster:
    case RasterCorr_RasterAndFeed: {
      // Q and V are the drop Sd split along the two cell axes. The column steps take up what the
      // drop leaves over from whole periods, so that a step of one width plus the drop lands on
      // whole cells. If Q / P is 8.4 and M1 is 35, the columns advance 34.6 periods over the
      // width, and the 8.4 of the drop make 43. The leftover has the opposite sign in stepY_
      // because columnBase subtracts that movement.
      const double K = Sd * D / Sh, Q = K * m * P / D, V = K * u * P / D;
      const double M1 = static_cast<double>(roundR(Sw * std::cos(theta) / P));
      const double N1 = static_cast<double>(roundR(Q / P));
      const double M2 = static_cast<double>(roundR(Sw * std::sin(theta) / P));
      const double N2 = static_cast<double>(roundR(V / P));
      stepX_ = (M1 * P - (Q - N1 * P)) / P * W_ / w;
      stepY_ = (M2 * P + (V - N2 * P)) / P * H_ / w;
      if (info_.eRasterCorrection == RasterCorr_RasterAndFeed) {
        // After dstH rows the phase is also shifted by uiFeedShift columns: row dstH at column x
        // reads the thresholds of row 0 at column x + uiFeedShift.
        stepA_ = (stepX_ * info_.uiFeedShift + W_ * m) / h;
        stepB_ = (H_ * u - info_.uiFeedShift * stepY_) / h;
      }
      break;
    }
    case RasterCorr_Uncorrected:
      dstH = roundR(Sh * info_.dbResY);
      if (dstH < 1 || dstH > UINT32_MAX) return E_INVALIDARG;
      stepB_ = H_ * u / static_cast<double>(dstH);
      [[fallthrough]];
    // These steps follow from angle and resolution alone, without closing the cell at the right
    // edge. With P 0.2 and a resolution of 100, a period is 20 pixels, and at angle 0 a 256-wide
    // cell advances 12.8 entries per pixel.
    default: stepX_ = std::cos(theta) * W_ / (P * info_.dbResX); stepY_ = std::sin(theta) * W_ / (P * info_.dbResX);
  }
  // The pixel counts were rounded while Sw and Sh stay as given, so the resolution absorbs the
  // difference: 990 rows over a height of 10 become 99.
  if (info_.eRasterCorrection != RasterCorr_Uncorrected) {
    info_.dbResX = w / Sw;
    info_.dbResY = static_cast<double>(dstH) / Sh;
  }
  setScale(static_cast<unsigned int>(dstH), srcHeightPixels, zoomed);
  writeSizes(static_cast<unsigned int>(dstW), static_cast<unsigned int>(dstH), info_.dbResX, info_.dbResY, pW, pH,
             pResX, pResY);
  built_ = false;
  // The steps work through the row offsets, not through rowCopy_. A strategy that reads whole cell
  // rows needs its own override, as SimpleDotStrategy has.
  rowCopy_ = false;
  // The range 0 to -1 matches no run of at least one row, so the next prepareRows computes the
  // offsets afresh.
  firstRow_ = 0;
  lastRow_ = -1;  // the steps changed
  VEYRA_COM_CATCH(errors_)
  return S_FALSE;
}

HRESULT SimpleDotStrategy::CorrectParametersAndCalcSizes(int, int srcHeightPixels, double Sw, double Sh, double Sd,
                                                         unsigned int* pW, unsigned int* pH, double* pResX,
                                                         double* pResY, char zoomed) {
  return correctUnrotated(srcHeightPixels, Sw, Sh, Sd, pW, pH, pResX, pResY, zoomed);
}

// Whole cells across and along the repeat, the drop a whole number of cells.
HRESULT DotStrategy::correctUnrotated(int srcHeightPixels, double Sw, double Sh, double Sd, unsigned int* pW,
                                      unsigned int* pH, double* pResX, double* pResY, bool zoomed) {
  VEYRA_COM_TRY
  if (!usableSource(srcHeightPixels, Sw, Sh, Sd, zoomed) || !usableResolutions()) return E_INVALIDARG;
  const std::int64_t nx = roundR(Sw * info_.dbResX / W_);
  std::int64_t ny = roundR(Sh * info_.dbResY / H_);
  // The drop is rounded to whole cells first and the height follows from it. For a 6400-pixel
  // repeat, a 3200-pixel drop and a 512-high cell, 6.25 becomes 6 and ny 12. A drop under half a
  // cell gives ny 0, which the size check refuses in the modes that use ny.
  if (Sd != 0) ny = roundR(static_cast<double>(roundR(Sd * info_.dbResY / H_)) * Sh / Sd);
  std::int64_t dstH = 0, dstW = 0;
  switch (info_.eRasterCorrection) {
    case RasterCorr_Raster:
      dstH = H_ * ny;
      dstW = W_ * nx;
      break;
    case RasterCorr_None:
      dstH = H_ * ny;
      dstW = roundR(Sw * info_.dbResX);
      break;
    default: dstH = roundR(Sh * info_.dbResY); dstW = roundR(Sw * info_.dbResX);
  }
  if (dstH < 1 || dstW < 1 || dstH > UINT32_MAX || dstW > UINT32_MAX) return E_INVALIDARG;
  if (info_.eRasterCorrection == RasterCorr_Raster || info_.eRasterCorrection == RasterCorr_None)
    info_.dbResY = static_cast<double>(dstH) / Sh;
  if (info_.eRasterCorrection == RasterCorr_Raster) info_.dbResX = static_cast<double>(dstW) / Sw;
  setScale(static_cast<unsigned int>(dstH), srcHeightPixels, zoomed);
  writeSizes(static_cast<unsigned int>(dstW), static_cast<unsigned int>(dstH), info_.dbResX, info_.dbResY, pW, pH,
             pResX, pResY);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

void DotStrategy::buildOrFail() {
  if (built_) return;
  // If BuildCell throws, built_ stays false and the next call tries again; a plain false is
  // reported as out of memory.
  built_ = cell_ && BuildCell();
  if (!built_) VEYRA_THROW(CVeyraException::OutOfMemory);
}

void DotStrategy::prepareRows(int y0, unsigned int n, bool growLine) {
  buildOrFail();
  const std::int64_t last = static_cast<std::int64_t>(y0) + n - 1;
  const bool changed = y0 != firstRow_ || last != lastRow_;
  if ((changed || growLine) && line_.size() < static_cast<std::size_t>(n) + W_) line_.resize(std::size_t{n} + W_);
  // Calls for further columns over the same rows reuse the offsets, which do not depend on x.
  if (!changed) return;
  offsets_.resize(n);
  for (unsigned int j = 0; j < n; ++j) {
    const double y = static_cast<double>(y0) + j;
    // An offset is at most W H - 1, and so is the start from columnBase. Their sum stays within 2
    // W H - 2, which the doubled cell covers without a wrap test per pixel.
    offsets_[j] = static_cast<std::int32_t>(modN(roundRA(y * stepA_), W_) + W_ * modN(roundRA(y * stepB_), H_));
  }
  firstRow_ = y0;
  lastRow_ = last;
}

// Column x's start in the doubled cell: the offsets of the rows are added to it.
const std::uint16_t* DotStrategy::columnBase(int x) const {
  const std::int64_t c0 = modN(roundRA(x * stepX_), W_);
  const std::int64_t t = modN(roundRA(x * stepY_), H_);
  // The cell row falls as x grows, while the row offsets make it rise with y.
  return cell_->data() + c0 + static_cast<std::int64_t>(W_) * (H_ - 1 - t);
}

// Needs prepareRows for the same run first, which sizes line_ and sets offsets_ and firstRow_. The
// result points into line_ and holds until the next call.
const std::uint16_t* DotStrategy::thresholdsFor(int x, unsigned int n) {
  std::uint16_t* out = line_.data();
  const std::uint16_t* cell = cell_->data();
  if (rowCopy_) {
    // The row continues where the run starts, so a line screened in pieces matches a whole one.
    const std::uint16_t* row = cell + static_cast<std::size_t>(modN(x, H_)) * W_;
    std::size_t c = static_cast<std::size_t>(modN(firstRow_, W_));
    for (unsigned int j = 0; j < n; ++j) {
      out[j] = row[c];
      if (++c == W_) c = 0;
    }
    return out;
  }
  const std::uint16_t* base = columnBase(x);
  const std::int32_t* offsets = offsets_.data();
  for (unsigned int j = 0; j < n; ++j) out[j] = base[offsets[j]];
  return out;
}

HRESULT DotStrategy::Do2(int x, int y0, const unsigned char* src, unsigned char* dst, unsigned int srcPixels,
                         unsigned int dstPixels, const unsigned short* graph, unsigned int* pSet) {
  // An empty run returns before the pointer checks and leaves pSet unwritten.
  if (dstPixels == 0) return S_OK;
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(src);
  VEYRA_REQUIRE_IN(dst);
  VEYRA_REQUIRE_IN(graph);
  VEYRA_REQUIRE_OUT(pSet);
  // The run the source fills at the scale; the caller's curve stays as it was given.
  const unsigned int n = fillableRun(srcPixels, dstPixels, dst);
  unsigned int set = 0;
  if (n > 0) {
    std::uint16_t curve[256];
    std::copy(graph, graph + 256, curve);
    // Cells do hold threshold 0, which a curve value above 0 at density 0 would print; 0 itself
    // fails the strict comparison.
    curve[0] = 0;  // density 0 never prints
    prepareRows(y0, n, false);
    if (scale_ == 1.0 && !rowCopy_) {
      // The rotated cell read straight through the row offsets, without the threshold line.
      const std::uint16_t* base = columnBase(x);
      const std::int32_t* offsets = offsets_.data();
      for (unsigned int i = 0; i < n; ++i) {
        const unsigned char on = curve[src[i]] > base[offsets[i]] ? 255 : 0;
        dst[i] = on;
        // The low bit of 255 is 1, so this counts the printed pixels without a branch.
        set += on & 1;
      }
      *pSet = set;
      return S_OK;
    }
    const std::uint16_t* threshold = thresholdsFor(x, n);
    if (scale_ == 1.0) {
      for (unsigned int i = 0; i < n; ++i) {
        const unsigned char on = curve[src[i]] > threshold[i] ? 255 : 0;
        dst[i] = on;
        set += on & 1;
      }
    } else {
      for (unsigned int i = 0; i < n; ++i) {
        // Only the source index is scaled. Thresholds go by output pixel, so the dots keep their
        // size when the image is stretched.
        const unsigned char on = curve[src[sourceIndex(i, srcPixels)]] > threshold[i] ? 255 : 0;
        dst[i] = on;
        set += on & 1;
      }
    }
  }
  *pSet = set;
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT DotStrategy::DoSimulate(int x0, int y0, unsigned char* buffer, int w, int h, const unsigned short* dark,
                                const unsigned short* light, const unsigned short* graph) {
  VEYRA_COM_TRY
  if (w <= 0 || h <= 0) return S_OK;
  VEYRA_REQUIRE_IN(buffer);
  VEYRA_REQUIRE_IN(dark);
  VEYRA_REQUIRE_IN(light);
  std::uint16_t curve[256];
  // The curve value indexes dark and light, so both need 4096 entries and a given graph is capped
  // at 4095. Without a graph the curve is linear: 128 gives 2055.
  for (int d = 0; d < 256; ++d) curve[d] = graph ? std::min<std::uint16_t>(graph[d], 4095) : d * 4095 / 255;
  if (graph) curve[0] = 0;
  const auto rows = static_cast<unsigned int>(h);
  prepareRows(y0, rows, true);
  // The noise of a dot depends on its place and the raster alone, never on the call.
  const std::uint64_t seed = noiseSeed(info_);
  // The buffer holds densities on entry and is overwritten in place with 0 or 255, column by
  // column, because a threshold run goes along y.
  for (int i = 0; i < w; ++i) {
    const std::uint16_t* threshold = thresholdsFor(x0 + i, rows);
    const NoiseColumn noise(seed, std::int64_t{x0} + i);
    unsigned char* p = buffer + i;
    for (unsigned int r = 0; r < rows; ++r, p += w) {
      const std::int64_t y = std::int64_t{y0} + r;
      const int R1 = noise.draw(y, 0), R2 = noise.draw(y, 1);
      const int v = curve[*p];
      int level;
      // A light hit raises the level to 4095 and a dark hit lowers it to 0; when both hit, a third
      // draw decides. Without a hit the cell's threshold counts. Full density prints whatever the
      // level, and density value 0 cannot exceed any level.
      if (R2 < light[v])
        level = R1 < dark[v] ? (noise.draw(y, 2) > 2047 ? 0 : 4095) : 4095;
      else
        level = R1 < dark[v] ? 0 : threshold[r];
      *p = (v >= 4095 || level < v) ? 255 : 0;
    }
  }
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

DotStrategy& DotStrategy::copyDotTo(IRaster2Applier* target, bool share) {
  auto& t = copyBaseTo<DotStrategy>(target);
  if (&t == this) return t;
  t.built_ = built_;
  t.W_ = W_;
  t.H_ = H_;
  if (share) {
    // Both strategies now hold one cell, so a BuildCell by either writes into the other's
    // thresholds too. replaceCell gives its caller a new cell and leaves the other's alone.
    t.cell_ = cell_;
  } else {
    auto own = std::make_shared<Cell>(W_, H_);
    // Both halves are copied, so the new cell is usable without finish().
    std::copy(cell_->data(), cell_->data() + 2 * cell_->entries(), own->data());
    t.cell_ = std::move(own);
  }
  // The offsets must travel with the steps and the row range: prepareRows skips its work when the
  // range matches and would otherwise trust stale offsets.
  t.offsets_ = offsets_;
  t.line_ = line_;
  t.stepA_ = stepA_;
  t.stepB_ = stepB_;
  t.stepX_ = stepX_;
  t.stepY_ = stepY_;
  t.rowCopy_ = rowCopy_;
  t.firstRow_ = firstRow_;
  t.lastRow_ = lastRow_;
  return t;
}

// A strategy with fields of its own overrides this and adds them after copyDotTo, as HexagonCell
// does with round_.
void DotStrategy::CopyTo(IRaster2Applier* target, char share) { copyDotTo(target, share != 0); }

}  // namespace veyra::screening
