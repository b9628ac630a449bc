// The line scaler component: the creation record {mode, pixel type} chooses the scaler
// object: scaling (mode 0) or the area reductions (modes 1 and 2). Other modes are refused
// with 4330, as is any pixel type outside 1 .. 6.
#include "line_scaler_p.h"

#include <algorithm>
#include <cmath>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "framework/out_param.h"
#include "platform/class_table.h"

namespace veyra::lineops::scaler {

// Mode and type are both checked before anything is built. The area reductions serve both forms
// with one object, while scaling has a separate object for each form.
std::unique_ptr<lineops::EngineImplBase> CLineScaler::makeImpl(const unsigned char* record, unsigned int bytes) {
  const std::int32_t mode = lineops::recordInt(record, bytes, 0);
  const std::int32_t type = lineops::recordInt(record, bytes, 1);
  const bool known = mode == LineScalerMode_Scale || mode == LineScalerMode_AntiAlias || mode == LineScalerMode_Color;
  if (!known || type < PixmapType_L08Compressed || type > PixmapType_TrCExpanded)
    VEYRA_THROW(lineops::err::PixelTypeNotValid);
  // Stands outside the try block, so an exception from building an area scaler is not translated
  // by the handler below.
  if (mode != LineScalerMode_Scale) return makeAreaScaler(owner(), mode, type);
  try {
    // Odd types are the compressed ones: type 1 gets the compressed scaler and type 6 the expanded
    // one.
    return type % 2 ? makeCompressedScaler(owner(), type) : makeExpandedScaler(owner(), type);
  } catch (...) {
    // The owned lines and engines failed to come up: out of memory stays 1, the rest 3.
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, CVeyraException::Unexpected);
  }
}

// Each scaler object answers only the methods of its own mode (the line scalers, the
// anti-aliasing and the colour reduction); the rest do nothing and say so.
HRESULT ScalerBase::DoScale(ILineData*, int, int, ILineData*, int, unsigned int, double, char, char) {
  return E_NOTIMPL;
}
HRESULT ScalerBase::DoScaleSubPixels(ILineData*, double, int, ILineData*, int, unsigned int, double, char, char) {
  return E_NOTIMPL;
}
HRESULT ScalerBase::DoScaleAntiAlias(ILineData**, unsigned int, unsigned int, ILineData*, unsigned int, double*,
                                     double*, unsigned int, unsigned int, double, double, long) {
  return E_NOTIMPL;
}
HRESULT ScalerBase::DoScaleColor(ILineData**, unsigned int, unsigned int, ILineData*, unsigned int, double*, double*,
                                 unsigned int, unsigned int, double, double, long) {
  return E_NOTIMPL;
}
HRESULT ScalerBase::DoScaleWithoutRepeating(ILineData*, int, ILineData*, int, unsigned int, double, char, char) {
  return E_NOTIMPL;
}
HRESULT ScalerBase::DoFrameAndScale(ILineData**, unsigned int, int, int, int, int, ILineData*, int, unsigned int,
                                    double, int*, unsigned int, char) {
  return E_NOTIMPL;
}
HRESULT ScalerBase::DoScaleForSecPkg(ILineData*, int, unsigned int, int, int, ILineData*, int, unsigned int, double,
                                     char, char) {
  return E_NOTIMPL;
}

// For a start inside the source the difference is what remains of it: S = 100, s = 30 and N = 200
// copy 70 pixels.
void ScalerBase::copyOnce(ILineData* src, std::int32_t s, ILineData* dst, const Call& call, std::uint32_t N,
                          _EOptimizeMode mode) {
  const std::uint32_t n = std::min(call.S - static_cast<std::uint32_t>(s), N);
  VEYRA_CHECK(src->CopyPart(static_cast<std::uint32_t>(s), dst, call.c, n, mode), src);
}

HRESULT ScalerBase::IsCompressed(char* u_pboCompressed) { return putOrPointer(u_pboCompressed, compressed_); }

// Changes neither line, so a refused call leaves both as they were. The destination start is
// wrapped into the line, so -3 with D = 100 gives c = 97; callers rely on this when they take D -
// c as the room left.
ScalerBase::Call ScalerBase::measure(ILineData* src, ILineData* dst, int dstStart, int bytesPerPixel) {
  VEYRA_REQUIRE_IN(src);
  VEYRA_REQUIRE_IN(dst);
  lineops::requireWidth(src, bytesPerPixel);
  lineops::requireWidth(dst, bytesPerPixel);
  Call call;
  call.S = lineops::requireSoundToRead(src).length;
  call.D = lineops::requireSoundToRead(dst).length;
  call.c = lineops::wrapInto(dstStart, call.D);
  return call;
}

// With N = 0 the factor and period are not checked, but the destination is still converted to the
// object's form.
void ScalerBase::start(ILineData* dst, Call& call, std::uint32_t N, double f, std::uint32_t period,
                       bool periodMatters) {
  if (N > 0) {
    // The product with the longest length is tested too: 1e308 is finite, but times 100 it
    // overflows and is refused. The 1 keeps the factor itself under test when both lengths are 0.
    const double longest = std::max<std::uint32_t>({call.S, period, 1});
    const bool factor = f > 0 && std::isfinite(f) && std::isfinite(f * longest);
    if (!factor || (periodMatters && period == 0)) VEYRA_THROW(CVeyraException::Unexpected);
  }
  // Follows the checks, so a refused factor leaves the destination untouched.
  VEYRA_CHECK(compressed_ ? dst->Compress() : dst->Uncompress(), dst);
  call.proceed = N > 0;
}

// With S = 10, p = 7, first = 3 and N = 25, the pieces are 3 pixels from 7, then 10, 10 and 2 from
// 0.
void ScalerBase::copyRepeating(ILineData* src, std::uint32_t p, std::uint32_t first, ILineData* dst, const Call& call,
                               std::uint32_t N, _EOptimizeMode mode) {
  // With an empty source each piece would be 0 pixels long, rest would not fall and the loop would
  // not end.
  if (call.S == 0) return;
  std::uint32_t rest = std::min(N, call.D - call.c);  // the copy ends at the destination's end
  std::uint32_t pos = call.c;
  std::uint32_t n = std::min(first, rest);
  while (rest > 0) {
    // The first piece can be empty: a sub-pixel start of 9.5 in 10 pixels leaves 0.5, cut to 0,
    // and the copy then goes on from pixel 0.
    if (n) VEYRA_CHECK(src->CopyPart(p, dst, pos, n, mode), src);
    pos += n;
    rest -= n;
    p = 0;
    n = std::min(call.S, rest);
  }
}

}  // namespace veyra::lineops::scaler

using veyra::lineops::scaler::CLineScaler;
VEYRA_REGISTER_CLASS(CLineScaler, "{CC3A1B8F-ABF2-11D3-94F0-00902788D7C1}", "Stretchel.LineScaler.1",
                     "Stretchel.LineScaler", "")
