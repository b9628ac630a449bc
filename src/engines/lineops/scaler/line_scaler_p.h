#pragma once
// The line scaler component and what its scaler objects share: the methods an object
// does not implement, the checks before a call writes anything, and the one-to-one copy.
#include <cstdint>
#include <utility>

#include "engines/lineops/frame/engine_frame.h"
#include "engines/lineops/frame/line_access.h"
#include "framework/interfaces/line_scaler.h"
#include "framework/veyra_exception.h"
#include "position_table_p.h"

namespace veyra::lineops::scaler {

class CLineScaler : public lineops::EngineComponent<CLineScaler> {
 public:
  // One caller at a time, under its owner's lock: the tables and lines are working state.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

// The repeat's start and first piece at a factor of 1, of a whole-pixel and of a sub-pixel
// source start less the drop, for ScalerBase::startRepeating.
inline auto wholePixelStart(int start, int drop) {
  return [start, drop](std::uint32_t S) {
    const std::uint32_t p = lineops::wrapInto(std::int64_t{start} - drop, S);
    return std::pair{p, S - p};
  };
}
inline auto subPixelStart(double start, int drop) {
  return [start, drop](std::uint32_t S) {
    const double x = wrapPeriod(start - drop, S);
    return std::pair{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(S - x)};
  };
}

class ScalerBase : public lineops::EngineImpl<ILineScaler> {
 public:
  ScalerBase(const lineops::EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

  HRESULT DoScale(ILineData*, int, int, ILineData*, int, unsigned int, double, char, char) override;
  HRESULT DoScaleSubPixels(ILineData*, double, int, ILineData*, int, unsigned int, double, char, char) override;
  HRESULT DoScaleAntiAlias(ILineData**, unsigned int, unsigned int, ILineData*, unsigned int, double*, double*,
                           unsigned int, unsigned int, double, double, long) override;
  HRESULT DoScaleColor(ILineData**, unsigned int, unsigned int, ILineData*, unsigned int, double*, double*,
                       unsigned int, unsigned int, double, double, long) override;
  HRESULT IsCompressed(char* u_pboCompressed) override;
  HRESULT DoScaleWithoutRepeating(ILineData*, int, ILineData*, int, unsigned int, double, char, char) override;
  HRESULT DoFrameAndScale(ILineData**, unsigned int, int, int, int, int, ILineData*, int, unsigned int, double, int*,
                          unsigned int, char) override;
  HRESULT DoScaleForSecPkg(ILineData*, int, unsigned int, int, int, ILineData*, int, unsigned int, double, char,
                           char) override;

  // The working table, for the tests of its reuse.
  const PositionTable& table() const { return table_; }

 protected:
  struct Call {
    std::uint32_t S = 0, D = 0, c = 0;
    bool proceed = false;  // false: nothing (more) to do
  };
  // The common first steps, before anything is written: missing lines (7), lines of
  // another pixel width (4245), damaged lines (3).
  Call measure(ILineData* src, ILineData* dst, int dstStart, int bytesPerPixel);
  // With pixels to produce, a factor and a period that give a table: a factor of 0,
  // below 0, NaN or infinite divides by 0 or never finds its first position, an empty
  // period repeats nothing (3). Then the destination is brought into the object's form;
  // proceed tells whether there are pixels to produce.
  void start(ILineData* dst, Call& call, std::uint32_t N, double f, std::uint32_t period, bool periodMatters);
  // The source repeated from p: first piece of `first` pixels, then whole cycles from 0;
  // clipped at the destination's end.
  static void copyRepeating(ILineData* src, std::uint32_t p, std::uint32_t first, ILineData* dst, const Call& call,
                            std::uint32_t N, _EOptimizeMode mode);
  // The source once from s, at most N pixels, clipped at its end (compared unsigned: a
  // start outside the source copies nothing); later destination pixels keep their values.
  static void copyOnce(ILineData* src, std::int32_t s, ILineData* dst, const Call& call, std::uint32_t N,
                       _EOptimizeMode mode);
  static _EOptimizeMode modeOf(char optimize) { return optimize ? OptimizeMode_Joinings : OptimizeMode_None; }
  // The start the repeating calls share: the call measured, a source start that is not valid
  // refused (3) when there are pixels to produce, the call begun over the source's period. At
  // a factor of 1 the source is repeated from position(S), its start and first piece, and
  // nothing more is to do; the compressed form compresses a source that repeats first.
  template <class Position>
  Call startRepeating(ILineData* src, ILineData* dst, int dstStart, int bytesPerPixel, std::uint32_t N, double f,
                      char optimize, bool startValid, Position position) {
    Call call = measure(src, dst, dstStart, bytesPerPixel);
    if (N > 0 && !startValid) VEYRA_THROW(CVeyraException::Unexpected);
    start(dst, call, N, f, call.S, true);
    if (!call.proceed || f != 1.0) return call;
    const auto [p, first] = position(call.S);
    if (compressed_ && N > call.S) VEYRA_CHECK(src->Compress(), src);
    copyRepeating(src, p, first, dst, call, N, modeOf(optimize));
    call.proceed = false;
    return call;
  }

  PositionTable table_;

 private:
  bool compressed_;
};

std::unique_ptr<lineops::EngineImplBase> makeCompressedScaler(const lineops::EngineOwner& o, int type);
std::unique_ptr<lineops::EngineImplBase> makeExpandedScaler(const lineops::EngineOwner& o, int type);
// The area reductions of modes 1 and 2: one object per pixel width, both forms.
std::unique_ptr<lineops::EngineImplBase> makeAreaScaler(const lineops::EngineOwner& o, int mode, int type);

}  // namespace veyra::lineops::scaler
