// The compressed scaler: the destination is assembled segment by segment from the source's
// pieces, never expanded; a one-colour source is one setter call. A source the stepper
// cannot walk goes through the line builder and its stepper, which refuse it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engines/lineops/frame/engine_create.h"
#include "engines/lineops/frame/line_access.h"
#include "engines/lineops/frame/segment_emitter.h"
#include "framework/interfaces/line_builder.h"
#include "framework/interfaces/line_setter.h"
#include "line_scaler_p.h"
#include "piece_sampler_p.h"

namespace veyra::lineops::scaler {
namespace {

template <class T>
class CompressedLineScaler final : public ScalerBase {
 public:
  CompressedLineScaler(const lineops::EngineOwner& o, int type) : ScalerBase(o, true) {
    tempSet_ = lineops::createLineSet(sizeof(T), 1);
    VEYRA_CHECK(tempSet_.As(temp_.ReleaseAndGetAddressOf()), tempSet_.Get());
    setter_ = lineops::createEngine<ILineSetter>(CLSID_LineSetter, {type});
    builder_ = lineops::createEngine<ILineBuilder>(CLSID_LineBuilder, {type, 0});
    source_ = lineops::createEngine<IBuilderCBScale>(CLSID_BuilderCB, {type, 0});
  }

  HRESULT DoScale(ILineData* u_pSrcLine, int u_inSrcStart, int u_inAbsoluteSrcDrop, ILineData* u_pDstLine,
                  int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                  char u_bOptimize) override {
    VEYRA_COM_TRY
    const Call call = startRepeating(u_pSrcLine, u_pDstLine, u_inDstStart, sizeof(T), u_uiDstPixels, u_dbScaleFactor,
                                     u_bOptimize, true, wholePixelStart(u_inSrcStart, u_inAbsoluteSrcDrop));
    if (!call.proceed) return S_OK;
    if (setUniform(u_pSrcLine, u_pDstLine, call, u_uiDstPixels, u_bOptimize)) return S_OK;
    table_.repeating(call.S, u_inSrcStart, u_inAbsoluteSrcDrop, u_uiDstPixels, u_dbScaleFactor, u_bFitToCenter);
    fill(u_pSrcLine, u_pDstLine, u_inDstStart, call, u_uiDstPixels, u_bOptimize);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoScaleSubPixels(ILineData* u_pSrcLine, double u_dbSrcStart, int u_inAbsoluteSrcDrop, ILineData* u_pDstLine,
                           int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                           char u_bOptimize) override {
    VEYRA_COM_TRY
    const Call call =
        startRepeating(u_pSrcLine, u_pDstLine, u_inDstStart, sizeof(T), u_uiDstPixels, u_dbScaleFactor, u_bOptimize,
                       std::isfinite(u_dbSrcStart), subPixelStart(u_dbSrcStart, u_inAbsoluteSrcDrop));
    if (!call.proceed) return S_OK;
    if (setUniform(u_pSrcLine, u_pDstLine, call, u_uiDstPixels, u_bOptimize)) return S_OK;
    table_.subPixel(call.S, u_dbSrcStart, u_inAbsoluteSrcDrop, u_uiDstPixels, u_dbScaleFactor, u_bFitToCenter);
    fill(u_pSrcLine, u_pDstLine, u_inDstStart, call, u_uiDstPixels, u_bOptimize);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // Without the repeat: destination pixels whose source position lies outside the source
  // are 0. Positions rise with the destination, so the source covers one run of them.
  HRESULT DoScaleWithoutRepeating(ILineData* u_pSrcLine, int u_inSrcStart, ILineData* u_pDstLine, int u_inDstStart,
                                  unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                                  char u_bOptimize) override {
    VEYRA_COM_TRY
    Call call = measure(u_pSrcLine, u_pDstLine, u_inDstStart, sizeof(T));
    start(u_pDstLine, call, u_uiDstPixels, u_dbScaleFactor, 0, false);
    if (!call.proceed) return S_OK;
    if (u_dbScaleFactor == 1.0) {
      copyOnce(u_pSrcLine, u_inSrcStart, u_pDstLine, call, u_uiDstPixels, modeOf(u_bOptimize));
      return S_OK;
    }
    table_.withoutRepeating(call.S, u_inSrcStart, u_uiDstPixels, u_dbScaleFactor, u_bFitToCenter);
    const std::int32_t* e = table_.data();
    std::uint32_t a = 0;
    while (a < u_uiDstPixels && e[a] < 0) ++a;
    std::uint32_t b = a;
    while (b < u_uiDstPixels && e[b] >= 0) ++b;
    setZero(u_pDstLine, call, 0, a, u_bOptimize);
    if (b > a) fill(u_pSrcLine, u_pDstLine, u_inDstStart, call, a, b - a, u_bOptimize);
    setZero(u_pDstLine, call, b, u_uiDstPixels - b, u_bOptimize);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoScaleForSecPkg(ILineData* u_pSrcLineData, int u_inPkgOffsetY, unsigned int u_uiFileHeight, int u_inSrcStart,
                           int u_inAbsoluteSrcDrop, ILineData* u_pDstLineData, int u_inDstStart,
                           unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                           char u_bOptimize) override {
    VEYRA_COM_TRY
    Call call = measure(u_pSrcLineData, u_pDstLineData, u_inDstStart, sizeof(T));
    start(u_pDstLineData, call, u_uiDstPixels, u_dbScaleFactor, u_uiFileHeight, true);
    if (!call.proceed) return S_OK;
    table_.package(call.S, u_inPkgOffsetY, u_uiFileHeight, u_inSrcStart, u_inAbsoluteSrcDrop, u_uiDstPixels,
                   u_dbScaleFactor, u_bFitToCenter);
    fill(u_pSrcLineData, u_pDstLineData, u_inDstStart, call, u_uiDstPixels, u_bOptimize);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  // A compressed one-colour source: the destination range set in one call, clipped at
  // the destination's end like the built fill.
  bool setUniform(ILineData* src, ILineData* dst, const Call& call, std::uint32_t N, char optimize) {
    const lineops::LineState s = lineops::readStateOf(src);
    if (!s.compressed || s.used < 2 || static_cast<const T*>(s.buffer)[0] != 0) return false;
    const std::uint32_t n = std::min(N, call.D - call.c);
    if (n == 0) return true;
    const unsigned int colour = static_cast<const T*>(s.buffer)[1];
    VEYRA_CHECK(setter_->Do(dst, static_cast<int>(call.c), static_cast<int>(call.c + n - 1), colour, optimize),
                setter_.Get());
    return true;
  }

  // Destination pixels c + from .. c + from + n - 1 set to 0, clipped at its end.
  void setZero(ILineData* dst, const Call& call, std::uint32_t from, std::uint32_t n, char optimize) {
    if (from >= call.D - call.c) return;
    n = std::min(n, call.D - call.c - from);
    if (n == 0) return;
    const int first = static_cast<int>(call.c + from);
    VEYRA_CHECK(setter_->Do(dst, first, first + static_cast<int>(n) - 1, 0, optimize), setter_.Get());
  }

  void fill(ILineData* src, ILineData* dst, int dstStart, const Call& call, std::uint32_t N, char optimize) {
    fill(src, dst, dstStart, call, 0, N, optimize);
  }

  // Destination pixels c + from on, from the table's entries from .. from + N - 1.
  void fill(ILineData* src, ILineData* dst, int dstStart, const Call& call, std::uint32_t from, std::uint32_t N,
            char optimize) {
    // Built aside, so that a failed build leaves the destination as it was; a
    // destination replaced whole then takes the built buffer by a swap.
    VEYRA_CHECK(temp_->SetCompressed(1), temp_.Get());
    VEYRA_CHECK(temp_->SetUsedSize(0), temp_.Get());
    VEYRA_CHECK(temp_->SetUncompressedSize(0), temp_.Get());
    const lineops::LineState s = lineops::readStateOf(src);
    if (s.compressed && call.S > 0) {
      samplePiecesInto(s, call.S, table_.data() + from, N);
    } else {
      // What the stepper refuses (an expanded source) fails as it always has.
      auto* table = reinterpret_cast<unsigned int*>(const_cast<std::int32_t*>(table_.data())) + from;
      VEYRA_CHECK(source_->SetLine(src, table, N), source_.Get());
      const lineops::ReleasesLine held(source_.Get());
      VEYRA_CHECK(builder_->BuildLine(temp_.Get(), N, source_.Get()), builder_.Get());
    }
    if (dstStart == 0 && from == 0 && N == call.D)
      VEYRA_CHECK(dst->Swap(temp_.Get()), dst);
    else
      VEYRA_CHECK(temp_->CopyPart(0, dst, call.c + from, N, modeOf(optimize)), temp_.Get());
  }

  // The temporary line built from the sound compressed source, segment by segment as the
  // line builder would append them.
  void samplePiecesInto(const lineops::LineState& s, std::uint32_t S, const std::int32_t* table, std::uint32_t N) {
    if (capacity_ < N) {
      literals_.reset();
      literals_ = std::make_unique<T[]>(N);
      capacity_ = N;
    }
    ILineData* temp = temp_.Get();
    auto append = [temp](const T* px, unsigned int count, bool runs) {
      VEYRA_CHECK(temp->AppendPixels(const_cast<T*>(px), count, runs), temp);
    };
    lineops::SegmentEmitter<T, decltype(append)> segments(literals_.get(), append);
    samplePieces(static_cast<const T*>(s.buffer), s.used, S, table, N, segments);
    segments.finish();
  }

  std::unique_ptr<T[]> literals_;
  std::uint32_t capacity_ = 0;
  ComPtr<IQueryLine> tempSet_;
  ComPtr<ILineData> temp_;
  ComPtr<ILineSetter> setter_;
  ComPtr<ILineBuilder> builder_;
  ComPtr<IBuilderCBScale> source_;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> makeCompressedScaler(const lineops::EngineOwner& o, int type) {
  switch (::bytesPerPixelOf(static_cast<_EPixmapType>(type))) {
    case 1: return std::make_unique<CompressedLineScaler<std::uint8_t>>(o, type);
    case 2: return std::make_unique<CompressedLineScaler<std::uint16_t>>(o, type);
    default: return std::make_unique<CompressedLineScaler<std::uint32_t>>(o, type);
  }
}

}  // namespace veyra::lineops::scaler
