// The line applier. Both starts wrap into their lines and both lines are walked cyclically,
// each kernel call covering the longest stretch that wraps neither, with the exact form of
// every kernel. Lines are checked before they change: a missing record or line, a source of
// another width than the method reads (a mask is 8-bit) or a damaged line fail first.
#include "line_applier_p.h"

#include <algorithm>
#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "framework/interfaces/repeater.h"
#include "funclib/pixel_maths/grey_convert.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/tone.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

namespace nb = veyra::pixel_maths;
using lineops::EngineImpl;
using lineops::EngineOwner;

// Blend and TwoLevel read source pixels of the destination's own width; the other methods read the
// source as an 8-bit mask. The width check in apply and the casts in the paint overloads must
// agree on this split.
enum class Method { Blend, BlendDensity, BlendDensityFlat, Lighter, Darker, TwoLevel, Rubber, AlphaRubber };

// What the methods read of the apply record, read once a call.
struct Paint {
  unsigned char alpha = 0;
  unsigned value = 0;
  bool tones[3] = {};
};

// One stretch of a one-row source of width S from s onto a one-row destination of width D
// from d, n pixels.
struct Stretch {
  // The caller keeps n within both S - s and D - d, so a kernel does not meet the end of either
  // line.
  const void* src;
  unsigned S, s;
  unsigned D, d, n;
};

constexpr bool kExact = true;

// The kernels work on bitmaps, so a line is passed as a bitmap one row high: width S or D, height
// 1, row 0, and a block of n by 1 pixels.
void paint(Method m, const Stretch& t, L08* dst, const Paint& p) {
  const auto* src = static_cast<const L08*>(t.src);
  switch (m) {
    case Method::Blend:
      return nb::AlphaBlendL08ToL08(src, nullptr, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, 1, false, t.n, 1,
                                    kExact);
    case Method::BlendDensity:
      return nb::AlphaBlendDensityToL08(static_cast<L08>(p.value), src, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha,
                                        t.n, 1, kExact);
    // The flat density kernels get no alpha, so the record's alpha has no effect here or in the
    // 12-bit overload. The colour overload does pass it on.
    case Method::BlendDensityFlat:
      return nb::AlphaBlendDensityToL08Flat(static_cast<L08>(p.value), src, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, t.n,
                                            1);
    case Method::Lighter:
      return nb::LighterL08WithAlpha(src, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, p.tones);
    case Method::Darker:
      return nb::DarkerL08WithAlpha(src, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, p.tones);
    case Method::TwoLevel: return nb::ConvertL08To2LevelL08(src, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, t.n, 1);
    // Both rubbers blend density 0 through the mask, with the record's alpha as the strength; the
    // record's value is not read. Density lines have no alpha channel, so the two methods are the
    // same here.
    case Method::Rubber:
    case Method::AlphaRubber:
      return nb::AlphaBlendDensityToL08(0, src, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, kExact);
  }
}

// The source pointer is cast to L12 only for Blend and TwoLevel. A mask stays 8-bit even though
// the destination pixels are 16 bits wide, so the two pointers advance by different byte counts.
void paint(Method m, const Stretch& t, L12* dst, const Paint& p) {
  const auto* mask = static_cast<const L08*>(t.src);
  switch (m) {
    case Method::Blend:
      return nb::AlphaBlendL12ToL12(static_cast<const L12*>(t.src), nullptr, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0,
                                    p.alpha, 1, false, t.n, 1, kExact);
    case Method::BlendDensity:
      return nb::AlphaBlendDensityToL12(static_cast<L12>(p.value), mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha,
                                        t.n, 1, kExact);
    case Method::BlendDensityFlat:
      return nb::AlphaBlendDensityToL12Flat(static_cast<L12>(p.value), mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, t.n,
                                            1);
    case Method::Lighter:
      return nb::LighterL12WithAlpha(mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, p.tones);
    case Method::Darker:
      return nb::DarkerL12WithAlpha(mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, p.tones);
    case Method::TwoLevel:
      return nb::ConvertL12To2LevelL12(static_cast<const L12*>(t.src), t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, t.n, 1);
    case Method::Rubber:
    case Method::AlphaRubber:
      return nb::AlphaBlendDensityToL12(0, mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, kExact);
  }
}

void paint(Method m, const Stretch& t, TRC* dst, const Paint& p) {
  const auto* mask = static_cast<const L08*>(t.src);
  switch (m) {
    case Method::Blend:
      return nb::AlphaBlendTRCToTRC(static_cast<const TRC*>(t.src), t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n,
                                    1, kExact);
    case Method::BlendDensity:
      return nb::AlphaBlendColorToTRC(p.value, mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, kExact);
    case Method::BlendDensityFlat:
      return nb::AlphaBlendColorToTRCFlat(p.value, mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, kExact);
    case Method::Lighter:
      return nb::LighterTRCWithAlpha(mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, p.tones);
    case Method::Darker:
      return nb::DarkerTRCWithAlpha(mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, p.tones);
    case Method::TwoLevel: return;  // colours have no two-level form
    // On colours the rubbers differ: this one blends the colour 0xFFFFFFFF through the mask, while
    // AlphaRubber calls the alpha kernel with 0.
    case Method::Rubber:
      return nb::AlphaBlendColorToTRC(0xFFFFFFFFu, mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, kExact);
    case Method::AlphaRubber:
      return nb::AlphaBlendAlphaToTRC(0, mask, t.S, 1, t.s, 0, dst, t.D, 1, t.d, 0, p.alpha, t.n, 1, kExact);
  }
}

// P is the destination pixel. The object holds nothing but the form set at creation, and each call
// keeps its working state in locals, which is why the component can run without a lock.
template <class P>
class Applier final : public EngineImpl<ILineApplier> {
 public:
  Applier(const EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

#define VEYRA_APPLIER_METHOD(name, method)                                                                 \
  HRESULT name(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,   \
               int u_inPixels, const _BufferApplyPara* u_pPara) override {                                 \
    return apply(method, u_pSrcLineData, u_inSrcStart, u_pDstLineData, u_inDstStart, u_inPixels, u_pPara); \
  }
  // Every painting method forwards to apply with its own Method value, so the checks, the
  // conversions and the wrapping are written once.
  VEYRA_APPLIER_METHOD(DoBlend, Method::Blend)
  VEYRA_APPLIER_METHOD(DoBlendDensity, Method::BlendDensity)
  VEYRA_APPLIER_METHOD(DoBlendDensityFlat, Method::BlendDensityFlat)
  VEYRA_APPLIER_METHOD(DoLighter, Method::Lighter)
  VEYRA_APPLIER_METHOD(DoDarker, Method::Darker)
  VEYRA_APPLIER_METHOD(Do2Level, Method::TwoLevel)
  VEYRA_APPLIER_METHOD(DoRubber, Method::Rubber)
  VEYRA_APPLIER_METHOD(DoAlphaRubber, Method::AlphaRubber)
#undef VEYRA_APPLIER_METHOD

  HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) override {
    if (!u_pePixmapType) return E_POINTER;
    *u_pePixmapType = sizeof(P) == 1   ? PixmapType_L08Expanded
                      : sizeof(P) == 2 ? PixmapType_L12Expanded
                                       : PixmapType_TrCExpanded;
    return S_OK;
  }

 private:
  // Checks record and lines, brings both lines to readable pixels, then walks them in stretches.
  // The checks stand before the first conversion, so a refused call leaves both lines in the form
  // they had.
  HRESULT apply(Method m, ILineData* srcLine, int srcStart, ILineData* dstLine, int dstStart, int pixels,
                const _BufferApplyPara* para) {
    VEYRA_COM_TRY
    if (!para && m != Method::TwoLevel) VEYRA_THROW(CVeyraException::Unexpected);
    if (!srcLine || !dstLine) VEYRA_THROW(lineops::err::NullLineTarget);
    // DoBlendDensity on a colour line, for example, needs a source of 1 byte per pixel and a
    // destination of 4, while DoBlend needs 4 on both sides.
    const bool mask = m != Method::Blend && m != Method::TwoLevel;
    lineops::requireWidth(srcLine, mask ? 1 : static_cast<int>(sizeof(P)));
    lineops::requireWidth(dstLine, sizeof(P));
    const std::uint32_t S = lineops::requireSoundToRead(srcLine).length;
    const std::uint32_t D = lineops::requireSoundToRead(dstLine).length;
    // Capped at the destination length, so no destination pixel is painted twice: 250 pixels on a
    // line of 100 become 100. A negative count or an empty destination skips the loop, and with it
    // the modulo by D, but the lines are still converted.
    std::int64_t remaining = std::min<std::int64_t>(pixels, D);
    // An empty source has nothing to repeat along the destination.
    if (S == 0 && remaining > 0) VEYRA_THROW(CVeyraException::Unexpected);
    // The compressed variant reads a compressed source from a decoded copy: the source keeps
    // its segments and is not encoded again.
    std::vector<unsigned char> decoded;
    if (compressed_ && lineops::isCompressed(srcLine)) {
      // Sized in bytes, S pixels of the source's own width, since the source may be a mask
      // narrower than P.
      decoded.resize(std::size_t{S} * lineops::widthOf(srcLine));
      VEYRA_CHECK(srcLine->GetUncompressedPart(0, decoded.data(), 0, S), srcLine);
    } else {
      // Here the source is expanded in place and stays expanded after the call.
      VEYRA_CHECK(srcLine->Uncompress(), srcLine);
    }
    VEYRA_CHECK(dstLine->Uncompress(), dstLine);
    // Both buffers are fetched after the conversions, because before them a buffer could still
    // hold segments instead of pixels.
    P* dst = static_cast<P*>(lineops::stateOf(dstLine).buffer);
    const void* src = decoded.empty() ? lineops::readStateOf(srcLine).buffer : decoded.data();
    Stretch t{src, S, lineops::wrapInto(srcStart, S), D, lineops::wrapInto(dstStart, D), 0};
    Paint p;
    // The record can be null only for TwoLevel, whose kernels take nothing from Paint, so the
    // defaults do not reach a pixel.
    if (para) {
      p.alpha = para->alpha;
      p.value = para->value;
      p.tones[0] = para->param1 != 0;
      p.tones[1] = para->param2 != 0;
      p.tones[2] = para->param3 != 0;
    }
    // With S = 40, s = 30, D = 100, d = 80 and 50 pixels, the first stretch is 10 up to the source
    // end, the second 10 up to the destination end, the third the last 30. Since s < S and d < D
    // hold at each turn, n is at least 1 and the loop ends.
    while (remaining > 0) {
      t.n = static_cast<unsigned>(std::min<std::int64_t>({S - t.s, remaining, D - t.d}));
      paint(m, t, dst, p);
      remaining -= t.n;
      t.s = (t.s + t.n) % S;
      t.d = (t.d + t.n) % D;
    }
    // Compressed once after the last stretch, as the kernels need the expanded pixels throughout
    // the loop.
    if (compressed_) VEYRA_CHECK(dstLine->Compress(), dstLine);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  bool compressed_;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineApplier::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  // This check has to come first: the parity test and the default branch below accept whatever
  // value reaches them. It relies on the line types being numbered without a gap from
  // L08Compressed to TrCExpanded.
  if (type < PixmapType_L08Compressed || type > PixmapType_TrCExpanded) VEYRA_THROW(lineops::err::PixelTypeNotValid);
  // Compressed types have odd numbers, expanded ones even.
  const bool compressed = type % 2 != 0;
  switch (::bytesPerPixelOf(type)) {
    case 1: return std::make_unique<Applier<L08>>(owner(), compressed);
    case 2: return std::make_unique<Applier<L12>>(owner(), compressed);
    default: return std::make_unique<Applier<TRC>>(owner(), compressed);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLineApplier;
VEYRA_REGISTER_CLASS(CLineApplier, "{EE2F73F5-D7D1-482C-9B8F-19A4DDF80E94}", "Rowsmith.LineApplier.1",
                     "Rowsmith.LineApplier", "")
