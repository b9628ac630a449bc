// The line shifter. Compressed lines are shifted segment by segment: only value elements
// change, headers never. The image models shift lines of either form on save, so an
// expanded instance refuses a compressed line instead of walking its segments as pixels.
#include "line_shifter_p.h"

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "geometry/lines/segment_walk.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// A shift by 8 in the chosen direction. Any mode other than ShiftMode_8BitRight counts as left
// here, so callers pass the mode through requireMode first.
template <class T>
T shifted(T v, _EShiftMode mode) {
  // No bit of a one-byte value survives a shift by 8 in either direction, so the result is 0
  // whatever the mode.
  if constexpr (sizeof(T) == 1) {
    (void)v, (void)mode;
    return 0;
  } else {
    // The cast drops what leaves the element: a 16-bit 0x1234 becomes 0x0012 to the right and
    // 0x3400 to the left.
    return static_cast<T>(mode == ShiftMode_8BitRight ? v >> 8 : v << 8);
  }
}

void requireMode(_EShiftMode mode) {
  if (mode != ShiftMode_8BitRight && mode != ShiftMode_8BitLeft) VEYRA_THROW(lineops::err::ValueOutOfKind);
}

template <class T>
class Shifter : public EngineImpl<ILineShifter> {
 public:
  Shifter(const EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

  HRESULT Do(ILineData* u_pSrcLineData, _EShiftMode u_eShiftMode, char u_bOptimize) override {
    VEYRA_COM_TRY
    auto g = guard();
    if (!u_pSrcLineData) VEYRA_THROW(CVeyraException::Unexpected);
    lineops::requireWidth(u_pSrcLineData, sizeof(T));
    if (compressed_)
      shiftCompressed(u_pSrcLineData, u_eShiftMode, u_bOptimize != 0);
    else
      shiftExpanded(u_pSrcLineData, u_eShiftMode);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT IsCompressed(char* u_pboCompressed) override {
    VEYRA_COM_TRY
    auto g = guard();
    VEYRA_REQUIRE_OUT(u_pboCompressed);
    *u_pboCompressed = compressed_;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  // Neighbouring values can become equal here (0x1201 and 0x1202 both give 0x12 to the right), but
  // their segments stay apart in the walk; Optimize runs afterwards only on request.
  static void shiftCompressed(ILineData* line, _EShiftMode mode, bool optimize) {
    lineops::requireSound(line);
    VEYRA_CHECK(line->Compress(), line);
    requireMode(mode);
    // The state is read after Compress, because converting an expanded line can change its buffer
    // and element count.
    const lineops::LineState s = lineops::requireSound(line);
    T* b = static_cast<T*>(s.buffer);
    if (s.used == 0) return;
    if (s.length == 0) {
      b[1] = shifted(b[1], mode);  // the one-colour form of an empty line
    } else {
      lines::walkPieces<T>(b, s.length, [&](const lines::Piece<T>& p) {
        T* v = const_cast<T*>(p.data);
        // A run stores one value for all its pixels, so it is shifted once; shifting it count
        // times would move its bits out. A literal stores count values.
        for (std::uint64_t i = 0, k = p.run ? 1 : p.count; i < k; ++i) v[i] = shifted(v[i], mode);
        return true;
      });
    }
    // Start 0 and size 0: the whole line.
    if (optimize) VEYRA_CHECK(line->Optimize(OptimizeMode_Complete, 0, 0), line);
  }

  static void shiftExpanded(ILineData* line, _EShiftMode mode) {
    const lineops::LineState s = lineops::stateOf(line);
    if (s.compressed) VEYRA_THROW(lineops::err::LineDoesNotFit);
    // The mode is checked before the first pixel changes, so a refused mode leaves the line as it
    // was.
    requireMode(mode);
    lineops::requireSound(s);
    T* b = static_cast<T*>(s.buffer);
    for (std::uint32_t i = 0; i < s.length; ++i) b[i] = shifted(b[i], mode);
  }

  bool compressed_;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineShifter::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  // Odd pixel types are the compressed forms and even ones the expanded forms; the element width
  // is chosen separately below.
  const bool compressed = type % 2;
  switch (::bytesPerPixelOf(type)) {
    case 1: return std::make_unique<Shifter<std::uint8_t>>(owner(), compressed);
    case 2: return std::make_unique<Shifter<std::uint16_t>>(owner(), compressed);
    case 4: return std::make_unique<Shifter<std::uint32_t>>(owner(), compressed);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLineShifter;
VEYRA_REGISTER_CLASS(CLineShifter, "{E7EC6BB2-E562-11D3-8240-00508B03223A}", "Rowsmith.LineShifter.1",
                     "Rowsmith.LineShifter", "")
