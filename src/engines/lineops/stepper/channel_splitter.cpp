// The channel splitter. The conversion is done in double precision in the order the
// formulas are written; the transfer value is clamped in double before it becomes an
// integer, so light and contrast far from 100 cannot overflow the conversion. A splitter
// made for a compressed destination splits as the expanded one and compresses the result.
#include "channel_splitter_p.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "line_range_p.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// P[k] = 100 (k / 255)^0.3, the black level of the largest channel byte k; filled once for
// the process.
const double* powerTable() {
  static double table[256];
  static std::once_flag once;
  std::call_once(once, [] {
    for (int k = 0; k < 256; ++k) table[k] = 100.0 * std::pow(k / 255.0, 0.3);
  });
  return table;
}

// Beyond any value a pixel can store, within what an int holds sixteen times over.
constexpr double kTransferLimit = 1.0e6;

// Clamp is false for a call whose transfer cannot reach the limit at any pixel.
template <bool Clamp>
int truncated(double t) {
  if constexpr (Clamp) t = std::clamp(t, -kTransferLimit, kTransferLimit);
  return static_cast<int>(t);
}
template <bool Clamp>
int rounded(double t) {
  if constexpr (Clamp) t = std::clamp(t, -kTransferLimit, kTransferLimit);
  return static_cast<int>(t >= 0 ? t + 0.5 : t - 0.5);
}

struct Conversion {
  double light = 100, contrast = 100;
  bool noUCR = false;
  const double* power = nullptr;

  double transfer(double x, double lambda) const { return ((x - 50) * contrast * 0.01 + lambda + 50) * 2.55; }
  // Whether a transfer of x in 0 .. 100 can pass the limit.
  bool mayOverflow() const {
    return (50 * std::abs(contrast) * 0.01 + std::abs(light - 100) + 50) * 2.55 >= kTransferLimit / 2;
  }
  // Yellow, magenta and cyan: the channel byte less the black of undercolour removal.
  template <bool Clamp>
  int lessBlack(int byte, int k) const {
    const int m = noUCR ? 255 : truncated<Clamp>(transfer(power[k], light - 100));
    return byte - m + 255;
  }
};

constexpr double kPercentOfByte = 0.3921568627450981;

template <int Mode, bool TwelveBit, bool Clamp>
int valueOf(const Conversion& c, std::uint32_t px) {
  const int b0 = px & 0xFF, b1 = (px >> 8) & 0xFF, b2 = (px >> 16) & 0xFF;
  const int k = std::max({b0, b1, b2});
  if constexpr (Mode <= ChannelSplitMode_Blue) {
    const int byte = Mode == ChannelSplitMode_Red ? b2 : Mode == ChannelSplitMode_Green ? b1 : b0;
    const double t = c.transfer(byte * kPercentOfByte, c.light - 100);
    return TwelveBit ? rounded<Clamp>(t) : truncated<Clamp>(t);
  } else if constexpr (Mode == ChannelSplitMode_Yellow) {
    return c.template lessBlack<Clamp>(b0, k);
  } else if constexpr (Mode == ChannelSplitMode_Magenta) {
    return c.template lessBlack<Clamp>(b1, k);
  } else if constexpr (Mode == ChannelSplitMode_Cyan) {
    return c.template lessBlack<Clamp>(b2, k);
  } else if constexpr (Mode == ChannelSplitMode_Black) {
    return truncated<Clamp>(c.transfer(c.power[k], 100 - c.light));
  } else {
    const double x = b1 * 0.23137254901960785 + b0 * 0.04313725490196079 + b2 * 0.11764705882352941;
    return rounded<Clamp>(c.transfer(x, 100 - c.light));
  }
}

template <class T, int Mode, bool Clamp>
void splitRow(const Conversion& c, bool invert, const std::uint32_t* src, T* dst, std::uint32_t n) {
  constexpr bool twelve = sizeof(T) == 2;
  constexpr int full = twelve ? 4095 : 255;
  for (std::uint32_t i = 0; i < n; ++i) {
    const int v = valueOf<Mode, twelve, Clamp>(c, src[i]);
    const int w = std::clamp(twelve ? 16 * v : v, 0, full);
    dst[i] = static_cast<T>(invert ? w : full - w);
  }
}

template <class T, int Mode>
void splitRow(const Conversion& c, bool invert, const std::uint32_t* src, T* dst, std::uint32_t n) {
  if (c.mayOverflow()) return splitRow<T, Mode, true>(c, invert, src, dst, n);
  splitRow<T, Mode, false>(c, invert, src, dst, n);
}

template <class T>
void splitRow(_EChannelSplitMode mode, const Conversion& c, bool invert, const std::uint32_t* src, T* dst,
              std::uint32_t n) {
  switch (mode) {
    case ChannelSplitMode_Red: return splitRow<T, ChannelSplitMode_Red>(c, invert, src, dst, n);
    case ChannelSplitMode_Green: return splitRow<T, ChannelSplitMode_Green>(c, invert, src, dst, n);
    case ChannelSplitMode_Blue: return splitRow<T, ChannelSplitMode_Blue>(c, invert, src, dst, n);
    case ChannelSplitMode_Yellow: return splitRow<T, ChannelSplitMode_Yellow>(c, invert, src, dst, n);
    case ChannelSplitMode_Magenta: return splitRow<T, ChannelSplitMode_Magenta>(c, invert, src, dst, n);
    case ChannelSplitMode_Cyan: return splitRow<T, ChannelSplitMode_Cyan>(c, invert, src, dst, n);
    case ChannelSplitMode_Black: return splitRow<T, ChannelSplitMode_Black>(c, invert, src, dst, n);
    case ChannelSplitMode_Grey: return splitRow<T, ChannelSplitMode_Grey>(c, invert, src, dst, n);
  }
}

// Light mirrored for the colour channels, contrast for the printing inks, then light again
// for an inverted separation.
Conversion conversionOf(_EChannelSplitMode mode, bool invert, bool noUCR, int light, int contrast) {
  Conversion c;
  c.light = light;
  c.contrast = contrast;
  if (mode <= ChannelSplitMode_Blue)
    c.light = 200 - c.light;
  else if (mode <= ChannelSplitMode_Cyan)
    c.contrast = 200 - c.contrast;
  if (invert) c.light = 200 - c.light;
  c.noUCR = noUCR;
  c.power = powerTable();
  return c;
}

template <class T>
class Splitter final : public EngineImpl<IChannelSplitter> {
 public:
  Splitter(const EngineOwner& o, bool compressedOutput) : EngineImpl(o), compressedOutput_(compressedOutput) {}

  HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart, int u_inPixels,
             _EChannelSplitMode eChannel, int u_bInvert, int u_bNoUCR, int u_inLight, int u_inContrast,
             _EOptimizeMode u_eOptimize, int u_bClipTo2Level) override {
    VEYRA_COM_TRY
    auto g = guard();
    if (!u_pSrcLineData || !u_pDstLineData) VEYRA_THROW(lineops::err::NullLineTarget);
    if (eChannel < ChannelSplitMode_Red || eChannel > ChannelSplitMode_Grey) VEYRA_THROW(lineops::err::ValueOutOfKind);
    const auto [src, dst] = openMappedRanges<T>(u_pSrcLineData, u_inSrcStart, u_pDstLineData, u_inDstStart, u_inPixels);
    const std::uint32_t n = static_cast<std::uint32_t>(u_inPixels);
    const Conversion c = conversionOf(eChannel, u_bInvert != 0, u_bNoUCR != 0, u_inLight, u_inContrast);
    splitRow(eChannel, c, u_bInvert != 0, src, dst, n);
    if (sizeof(T) == 1 && u_bClipTo2Level)
      for (std::uint32_t i = 0; i < n; ++i) dst[i] = dst[i] < 128 ? 0 : 255;
    if (compressedOutput_) VEYRA_CHECK(u_pDstLineData->Compress(), u_pDstLineData);
    if (u_eOptimize != OptimizeMode_None)
      VEYRA_CHECK(u_pDstLineData->Optimize(u_eOptimize, 0xFFFFFFFFu, 0), u_pDstLineData);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  bool compressedOutput_;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CChannelSplitter::makeImpl(const unsigned char* record, unsigned int bytes) {
  switch (lineops::recordInt(record, bytes, 0)) {
    case PixmapType_L08Compressed: return std::make_unique<Splitter<std::uint8_t>>(owner(), true);
    case PixmapType_L08Expanded: return std::make_unique<Splitter<std::uint8_t>>(owner(), false);
    case PixmapType_L12Compressed: return std::make_unique<Splitter<std::uint16_t>>(owner(), true);
    case PixmapType_L12Expanded: return std::make_unique<Splitter<std::uint16_t>>(owner(), false);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CChannelSplitter;
VEYRA_REGISTER_CLASS(CChannelSplitter, "{CB288611-56FE-11D4-9306-0050041CE3D6}", "Rowsmith.ChannelSplitter.1",
                     "Rowsmith.ChannelSplitter", "")
