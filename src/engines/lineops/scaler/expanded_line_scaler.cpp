// The expanded scaler: the destination's pixel array is written directly, clipped at its
// end. A compressed source is decoded once over the span the table uses (DoScale: the
// decode is faster than walking its pieces) or sampled a piece at a time (the others).
#include <algorithm>
#include <cmath>
#include <memory>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/engine_create.h"
#include "engines/lineops/frame/line_access.h"
#include "frame_rows_p.h"
#include "line_scaler_p.h"
#include "piece_sampler_p.h"
#include "strided_copy_p.h"

namespace veyra::lineops::scaler {
namespace {

// A call first measures and checks its lines, then brings the destination into expanded form,
// fills table_ with a source position for each destination pixel, and writes the pixels through a
// raw pointer. An empty run, or a factor of 1 where the method has a copy for it, ends the call
// before the table is built. T sets only the pixel width. table_, span_ and frameRows_ are
// overwritten from call to call, so two calls must not overlap on one object.
template <class T>
class ExpandedLineScaler final : public ScalerBase {
 public:
  ExpandedLineScaler(const lineops::EngineOwner& o, int) : ScalerBase(o, false) {}

  HRESULT DoScale(ILineData* u_pSrcLine, int u_inSrcStart, int u_inAbsoluteSrcDrop, ILineData* u_pDstLine,
                  int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                  char u_bOptimize) override {
    VEYRA_COM_TRY
    const Call call = startRepeating(u_pSrcLine, u_pDstLine, u_inDstStart, sizeof(T), u_uiDstPixels, u_dbScaleFactor,
                                     u_bOptimize, true, wholePixelStart(u_inSrcStart, u_inAbsoluteSrcDrop));
    // This also ends a call at a factor of 1, whose pixels startRepeating has already copied.
    if (!call.proceed) return S_OK;
    table_.repeating(call.S, u_inSrcStart, u_inAbsoluteSrcDrop, u_uiDstPixels, u_dbScaleFactor, u_bFitToCenter);
    // Taken after startRepeating, which changes the destination's form: a buffer pointer from
    // before that could be stale.
    T* out = destination(u_pDstLine, call);
    // The run is cut at the destination's end, not wrapped: c = 90 and D = 100 leave room for 10
    // pixels, however many are asked for.
    const std::uint32_t n = std::min(u_uiDstPixels, call.D - call.c);
    const lineops::LineState s = lineops::readStateOf(u_pSrcLine);
    // A zoom out by a whole factor takes every step-th pixel, a run per period.
    const bool stepped = table_.step() > 0;
    if (!s.compressed) {
      const T* px = static_cast<const T*>(s.buffer);
      if (stepped)
        copyRuns(out, px, 0, n);
      else
        for (std::uint32_t i = 0; i < n; ++i) out[i] = px[table_[i]];
      return S_OK;
    }
    // Only the columns from the table's smallest to its largest entry are decoded. With entries
    // from 5 to 12, lo is 5 and w is 8, and entry 7 is read from span_[2].
    const std::uint32_t lo = static_cast<std::uint32_t>(table_.min());
    const std::uint32_t w = static_cast<std::uint32_t>(table_.max() - table_.min()) + 1;
    // The buffer grows but does not shrink, so it may be longer than w; only its first w pixels
    // belong to this call.
    if (spanCapacity_ < w) {
      span_.reset();
      span_ = std::make_unique<T[]>(w);
      spanCapacity_ = w;
    }
    VEYRA_CHECK(u_pSrcLine->GetUncompressedPart(lo, span_.get(), 0, w), u_pSrcLine);
    if (stepped)
      copyRuns(out, span_.get(), lo, n);
    else
      for (std::uint32_t i = 0; i < n; ++i) out[i] = span_[table_[i] - lo];
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // A start that is NaN or infinite is refused only when there are pixels to produce. The start
  // function handed over is evaluated only at a factor of 1; other factors take their positions
  // from the table.
  HRESULT DoScaleSubPixels(ILineData* u_pSrcLine, double u_dbSrcStart, int u_inAbsoluteSrcDrop, ILineData* u_pDstLine,
                           int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                           char u_bOptimize) override {
    VEYRA_COM_TRY
    const Call call =
        startRepeating(u_pSrcLine, u_pDstLine, u_inDstStart, sizeof(T), u_uiDstPixels, u_dbScaleFactor, u_bOptimize,
                       std::isfinite(u_dbSrcStart), subPixelStart(u_dbSrcStart, u_inAbsoluteSrcDrop));
    if (!call.proceed) return S_OK;
    table_.subPixel(call.S, u_dbSrcStart, u_inAbsoluteSrcDrop, u_uiDstPixels, u_dbScaleFactor, u_bFitToCenter);
    sample(u_pSrcLine, u_pDstLine, call, u_uiDstPixels);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoScaleWithoutRepeating(ILineData* u_pSrcLine, int u_inSrcStart, ILineData* u_pDstLine, int u_inDstStart,
                                  unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                                  char u_bOptimize) override {
    VEYRA_COM_TRY
    Call call = measure(u_pSrcLine, u_pDstLine, u_inDstStart, sizeof(T));
    // The period does not matter here, so an empty source is accepted, and sample then writes
    // zeros.
    start(u_pDstLine, call, u_uiDstPixels, u_dbScaleFactor, 0, false);
    if (!call.proceed) return S_OK;
    // At a factor of 1, destination pixels beyond the copied piece keep their values, whereas the
    // table path below sets pixels without a source position to 0.
    if (u_dbScaleFactor == 1.0) {
      copyOnce(u_pSrcLine, u_inSrcStart, u_pDstLine, call, u_uiDstPixels, modeOf(u_bOptimize));
      return S_OK;
    }
    table_.withoutRepeating(call.S, u_inSrcStart, u_uiDstPixels, u_dbScaleFactor, u_bFitToCenter);
    sample(u_pSrcLine, u_pDstLine, call, u_uiDstPixels);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoScaleForSecPkg(ILineData* u_pSrcLineData, int u_inPkgOffsetY, unsigned int u_uiFileHeight, int u_inSrcStart,
                           int u_inAbsoluteSrcDrop, ILineData* u_pDstLineData, int u_inDstStart,
                           unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter, char) override {
    VEYRA_COM_TRY
    Call call = measure(u_pSrcLineData, u_pDstLineData, u_inDstStart, sizeof(T));
    // The file height is the period, so a height of 0 is refused when there are pixels to produce,
    // while an empty source line is not.
    start(u_pDstLineData, call, u_uiDstPixels, u_dbScaleFactor, u_uiFileHeight, true);
    if (!call.proceed) return S_OK;
    table_.package(call.S, u_inPkgOffsetY, u_uiFileHeight, u_inSrcStart, u_inAbsoluteSrcDrop, u_uiDstPixels,
                   u_dbScaleFactor, u_bFitToCenter);
    sample(u_pSrcLineData, u_pDstLineData, call, u_uiDstPixels);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // The table gives the column for the first drop, and FrameRows searches the block of lines
  // around it. There is no shortcut for a factor of 1, since the frame must be searched even when
  // nothing is scaled.
  HRESULT DoFrameAndScale(ILineData** u_ppISrcLines, unsigned int u_uiNrOfSrcLines, int u_inSrcStart,
                          int u_inAbsoluteSrcDrop1, int u_inAbsoluteSrcDrop2, int u_inDropChangeIdx,
                          ILineData* u_pIDstLine, int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor,
                          int* u_pinDistanceTable, unsigned int u_uiMaxFrameSize, char u_boFlat) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_ppISrcLines);
    VEYRA_REQUIRE_IN(u_pinDistanceTable);
    // Must come before lines[0] is read for the measuring.
    if (u_uiNrOfSrcLines == 0) VEYRA_THROW(CVeyraException::Unexpected);
    Call call = measure(u_ppISrcLines[0], u_pIDstLine, u_inDstStart, sizeof(T));
    FrameSearch fs;
    // The block is centred on its middle line: 5 lines give h = 2, with two lines on each side of
    // index 2.
    fs.h = u_uiNrOfSrcLines / 2;
    fs.F = u_uiMaxFrameSize;
    fs.distances = u_pinDistanceTable;
    fs.S = call.S;
    // Moves a column computed with the first drop to where the second puts it: drops of 10 and 4
    // give +6, because start - 4 = (start - 10) + 6. The 64-bit difference cannot overflow.
    fs.dropShift = std::int64_t{u_inAbsoluteSrcDrop1} - u_inAbsoluteSrcDrop2;
    fs.changeIndex = u_inDropChangeIdx;
    fs.flat = u_boFlat != 0;
    // Runs before start, so that a block refused here leaves even the destination's form
    // unchanged.
    checkFrame(u_ppISrcLines, u_uiNrOfSrcLines, fs, call, u_uiDstPixels);
    start(u_pIDstLine, call, u_uiDstPixels, u_dbScaleFactor, call.S, true);
    if (!call.proceed) return S_OK;
    table_.repeating(call.S, u_inSrcStart, u_inAbsoluteSrcDrop1, u_uiDstPixels, u_dbScaleFactor, false);
    // Needs the finished table, whose smallest and largest entries decide which columns of
    // compressed lines are decoded.
    frameRows_.take(u_ppISrcLines, fs, table_);
    frameRows_.takeDistances(fs);
    T* out = destination(u_pIDstLine, call);
    // Used only for a flat result. The 4-byte case also gets 0x0FFF, but checkFrame has already
    // refused flat there.
    const T full = static_cast<T>(sizeof(T) == 1 ? 0xFF : 0x0FFF);
    // Runs to the full count without clipping, because checkFrame has shown that c + N fits in the
    // destination.
    for (std::uint32_t i = 0; i < u_uiDstPixels; ++i) out[i] = frameRows_.search(fs, table_[i], full);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  // Before anything is written: a block of 2h + 1 lines of one length and form, a distance
  // table that covers h, a destination that holds the run, and the flat result only where a
  // full value exists (two-level densities, not colours).
  static void checkFrame(ILineData** lines, std::uint32_t n, const FrameSearch& fs, const Call& call, std::uint32_t N) {
    // An even count has no middle line. A distance h above the table's radius F would make
    // takeDistances read outside the distance table.
    if (n % 2 == 0 || fs.h > fs.F) VEYRA_THROW(CVeyraException::Unexpected);
    if (fs.flat && sizeof(T) == 4) VEYRA_THROW(lineops::err::NotAvailable);
    // FrameRows chooses between direct and decoded rows by the first line alone, so a mixed block
    // would have compressed data read as pixels.
    const bool compressed = lineops::isCompressed(lines[0]);
    // Starts at 1 because measure has already checked the first line.
    for (std::uint32_t k = 1; k < n; ++k) {
      VEYRA_REQUIRE_IN(lines[k]);
      lineops::requireWidth(lines[k], sizeof(T));
      const lineops::LineState s = lineops::requireSoundToRead(lines[k]);
      if (s.length != call.S || s.compressed != compressed) VEYRA_THROW(CVeyraException::Unexpected);
    }
    if (std::uint64_t{call.c} + N > call.D) VEYRA_THROW(CVeyraException::Unexpected);
  }

  // out[i] = src[table_[i] - lo] for i < n, run by run.
  void copyRuns(T* out, const T* src, std::uint32_t lo, std::uint32_t n) const {
    const auto step = static_cast<std::uint32_t>(table_.step());
    for (const StepRun& r : table_.runs()) {
      // Relies on the runs being in rising order of their destination position; the run that
      // crosses n is shortened below.
      if (r.at >= n) break;
      copyEveryStep(out + r.at, src + (static_cast<std::uint32_t>(r.first) - lo), std::min(r.count, n - r.at), step);
    }
  }

  // The destination's pixels from c on; the caller writes at most D - c of them.
  static T* destination(ILineData* dst, const Call& call) {
    const lineops::LineState d = lineops::requireSound(dst);
    return static_cast<T*>(d.buffer) + call.c;
  }

  // Destination pixel c + i = source pixel at entry i, 0 for an entry outside the source.
  void sample(ILineData* src, ILineData* dst, const Call& call, std::uint32_t N) {
    T* out = destination(dst, call);
    const std::uint32_t n = std::min(N, call.D - call.c);
    // The sign is tested before the cast, which would turn -1 into a large unsigned number. With
    // an empty source no entry is inside, so the pixel array is not read.
    auto inside = [&](std::int32_t e) { return e >= 0 && static_cast<std::uint32_t>(e) < call.S; };
    const lineops::LineState s = lineops::readStateOf(src);
    if (!s.compressed) {
      const T* px = static_cast<const T*>(s.buffer);
      for (std::uint32_t i = 0; i < n; ++i) out[i] = inside(table_[i]) ? px[table_[i]] : T{0};
      return;
    }
    // An empty line has no pixel to sample, so the zeros are written without walking the pieces.
    if (call.S == 0) {
      std::fill_n(out, n, T{0});
      return;
    }
    // Entries outside the source are -1 in every table sampled here, which gives 0.
    PixelsInto<T> pixels{out};
    samplePieces(static_cast<const T*>(s.buffer), s.used, call.S, table_.data(), n, pixels);
  }

  std::unique_ptr<T[]> span_;
  std::uint32_t spanCapacity_ = 0;
  FrameRows<T> frameRows_;
};

}  // namespace

// Only the pixel width selects the instance, so types of equal width share one; widths other than
// 1 and 2 go to the 32-bit form.
std::unique_ptr<lineops::EngineImplBase> makeExpandedScaler(const lineops::EngineOwner& o, int type) {
  switch (::bytesPerPixelOf(static_cast<_EPixmapType>(type))) {
    case 1: return std::make_unique<ExpandedLineScaler<std::uint8_t>>(o, type);
    case 2: return std::make_unique<ExpandedLineScaler<std::uint16_t>>(o, type);
    default: return std::make_unique<ExpandedLineScaler<std::uint32_t>>(o, type);
  }
}

}  // namespace veyra::lineops::scaler
