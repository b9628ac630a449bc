// The look-up-table appliers. A compressed range is copied onto a work line, mapped there
// segment by segment (one look-up per run) and copied back, so the line stays compressed.
// A curve value above its full scale gives the largest entry rather than wrap in the
// entry's width, and a 12-bit pixel above 4095 takes the last entry rather than index past
// the table.
#include "lut_applier_p.h"

#include <algorithm>
#include <cmath>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/engine_create.h"
#include "engines/lineops/frame/line_access.h"
#include "line_range_p.h"
#include "lut_segments_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// Halves away from zero, then toward zero.
double nearest(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// The table length goes by the element width: 8-bit pixels have 256 entries, 12-bit pixels, held
// in 16-bit elements, have 4096.
template <class T>
constexpr std::uint32_t kEntries = sizeof(T) == 1 ? 256 : 4096;

template <class T>
T lookUp(const T* table, T v) {
  // The limit can only act on 16-bit elements: 5000 reads entry 4095, while an 8-bit value is at
  // most 255 anyway.
  return table[std::min<std::uint32_t>(v, kEntries<T> - 1)];
}

template <class T>
class LutApplier final : public EngineImpl<ILutApplierLUT> {
 public:
  LutApplier(const EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

  // Resamples a curve of u_inSize points to one entry per pixel value and scales it from
  // 0..u_inMaxValue to the full scale of the entries. The table comes from CoTaskMemAlloc and
  // passes to the caller. On entry *u_pvLUT must be null or a block of that allocator, since it is
  // freed.
  HRESULT PrepareGraph(unsigned short* u_pGraph, int u_inSize, int u_inMaxValue, void** u_pvLUT) override {
    VEYRA_COM_TRY
    if (!u_pGraph || !u_pvLUT || u_inSize <= 0 || u_inMaxValue <= 0) VEYRA_THROW(CVeyraException::Unexpected);
    constexpr std::uint32_t N = kEntries<T>;
    constexpr double M = N - 1;
    T* table = static_cast<T*>(CoTaskMemAlloc(N * sizeof(T)));
    if (!table) VEYRA_THROW(CVeyraException::OutOfMemory);
    for (std::uint32_t i = 0; i < N; ++i) {
      // With 1024 points and 256 entries, entry 100 reads point 400. With 16 points, entry 255
      // comes to 15.94 and rounds to 16, one past the curve, so the index is held at 15.
      const double k = std::min(nearest(static_cast<double>(u_inSize) * i / N), u_inSize - 1.0);
      // For 8-bit entries and a maximum of 4095, a curve value of 2048 gives 127.53 and is stored
      // as 128.
      const double e = nearest(u_pGraph[static_cast<std::uint32_t>(k)] * M / u_inMaxValue);
      table[i] = static_cast<T>(std::min(e, M));
    }
    // The old table is freed only once the new one is complete, so a failed allocation leaves the
    // caller's pointer valid.
    CoTaskMemFree(*u_pvLUT);
    *u_pvLUT = table;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // A segment stream that mapSegments cannot follow to the end sets u_pboError and does not by
  // itself fail the call; the segments before that point are already mapped.
  HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, int u_inPixels, void* u_pvLUT, _EOptimizeMode u_eOptimize,
             char* u_pboError) override {
    VEYRA_COM_TRY
    auto g = guard();
    if (!u_pSrcLineData || !u_pvLUT || !u_pboError) VEYRA_THROW(CVeyraException::Unexpected);
    *u_pboError = 0;
    lineops::requireWidth(u_pSrcLineData, sizeof(T));
    // The range is checked against the line's length before either form is converted, so a bad
    // range changes nothing.
    requireRange(u_inSrcStart, u_inPixels, lineops::requireSoundToRead(u_pSrcLineData).length);
    const T* table = static_cast<const T*>(u_pvLUT);
    const auto map = [table](T v) { return lookUp(table, v); };
    if (!compressed_) {
      VEYRA_CHECK(u_pSrcLineData->Uncompress(), u_pSrcLineData);
      // The buffer is looked up after Uncompress, because the conversion can move the pixels.
      T* px = static_cast<T*>(lineops::stateOf(u_pSrcLineData).buffer) + u_inSrcStart;
      std::transform(px, px + u_inPixels, px, map);
      return S_OK;
    }
    VEYRA_CHECK(u_pSrcLineData->Compress(), u_pSrcLineData);
    // An empty range still leaves the line compressed, but returns before a work line of no pixels
    // is asked for.
    if (u_inPixels == 0) return S_OK;
    const auto n = static_cast<unsigned>(u_inPixels);
    // With the whole line in range no segment can reach outside it, so the values are mapped in
    // place and no work line is needed.
    if (u_inSrcStart == 0 && n == lineops::lengthOf(u_pSrcLineData)) {
      // The whole line: its own segments are the copy.
      const lineops::LineState s = lineops::stateOf(u_pSrcLineData);
      if (!mapSegments(static_cast<T*>(s.buffer), s.used, n, map)) *u_pboError = 1;
      if (u_eOptimize != OptimizeMode_None)
        VEYRA_CHECK(u_pSrcLineData->Optimize(u_eOptimize, 0xFFFFFFFFu, 0), u_pSrcLineData);
      return S_OK;
    }
    ILineData* work = workLine();
    VEYRA_CHECK(work->InitLine(n, 1), work);
    // Copied without optimizing, since the values are about to change. The caller's mode is
    // applied on the way back, when different pixels may have been mapped to the same value.
    VEYRA_CHECK(u_pSrcLineData->CopyPart(u_inSrcStart, work, 0, n, OptimizeMode_None), u_pSrcLineData);
    const lineops::LineState w = lineops::stateOf(work);
    // The work line holds just the range, so its segments end with it. Mapping a run in the source
    // line itself would also change those of its pixels that lie outside the range.
    if (!mapSegments(static_cast<T*>(w.buffer), w.used, n, map)) *u_pboError = 1;
    VEYRA_CHECK(work->CopyPart(0, u_pSrcLineData, u_inSrcStart, n, u_eOptimize), work);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  // Made on the first compressed call and kept: the range is mapped on it.
  ILineData* workLine() {
    if (!work_) {
      workSet_ = lineops::createLineSet(sizeof(T), 1);
      VEYRA_CHECK(workSet_.As(work_.ReleaseAndGetAddressOf()), workSet_.Get());
    }
    return work_.Get();
  }

  bool compressed_;
  ComPtr<IQueryLine> workSet_;
  ComPtr<ILineData> work_;
};

// 32-bit pixels as indices into a table of destination entries.
template <class I, class T>
class TableMapper final : public EngineImpl<I> {
 public:
  TableMapper(const EngineOwner& o, bool compressed) : EngineImpl<I>(o), compressed_(compressed) {}

  // The optimize mode is accepted for the interface's sake and has no effect, as the destination
  // is written pixel by pixel in expanded form.
  HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart, int u_inPixels,
             void* u_pvLUT, _EOptimizeMode) override {
    // Table mapping writes expanded lines only: a compressed destination is not offered.
    if (compressed_) return E_NOTIMPL;
    VEYRA_COM_TRY
    auto g = this->guard();
    if (!u_pSrcLineData || !u_pDstLineData || !u_pvLUT) VEYRA_THROW(CVeyraException::Unexpected);
    const auto [src, dst] = openMappedRanges<T>(u_pSrcLineData, u_inSrcStart, u_pDstLineData, u_inDstStart, u_inPixels);
    const T* table = static_cast<const T*>(u_pvLUT);
    // The source pixel is the index itself, so the caller's table must have an entry for every
    // value that occurs in the source range.
    for (int i = 0; i < u_inPixels; ++i) dst[i] = table[src[i]];
    return S_OK;
    VEYRA_COM_CATCH(this->errors())
  }

 private:
  bool compressed_;
};

// The range test needs the four density types to be consecutive, from PixmapType_L08Compressed to
// PixmapType_L12Expanded; a type outside them, such as a colour type, is refused.
_EPixmapType densityTypeOf(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  if (type < PixmapType_L08Compressed || type > PixmapType_L12Expanded) VEYRA_THROW(lineops::err::PixelTypeNotValid);
  return type;
}

bool compressedType(_EPixmapType t) { return t == PixmapType_L08Compressed || t == PixmapType_L12Compressed; }

template <class I>
std::unique_ptr<lineops::EngineImplBase> mapperOf(const EngineOwner& o, const unsigned char* record,
                                                  unsigned int bytes) {
  const _EPixmapType type = densityTypeOf(record, bytes);
  if (::bytesPerPixelOf(type) == 1) return std::make_unique<TableMapper<I, std::uint8_t>>(o, compressedType(type));
  // densityTypeOf has left only the 8-bit and 12-bit types, so a width other than one byte means
  // 16-bit elements.
  return std::make_unique<TableMapper<I, std::uint16_t>>(o, compressedType(type));
}

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLutApplierLUT::makeImpl(const unsigned char* record, unsigned int bytes) {
  const _EPixmapType type = densityTypeOf(record, bytes);
  if (::bytesPerPixelOf(type) == 1) return std::make_unique<LutApplier<std::uint8_t>>(owner(), compressedType(type));
  return std::make_unique<LutApplier<std::uint16_t>>(owner(), compressedType(type));
}

std::unique_ptr<lineops::EngineImplBase> CLutApplierLUTToLUT::makeImpl(const unsigned char* record,
                                                                       unsigned int bytes) {
  // This class and the next differ only in the interface they offer; the mapping code is the same
  // template.
  return mapperOf<ILutApplierLUTToLUT>(owner(), record, bytes);
}

std::unique_ptr<lineops::EngineImplBase> CLutApplierTrcToLUT::makeImpl(const unsigned char* record,
                                                                       unsigned int bytes) {
  return mapperOf<ILutApplierTrcToLUT>(owner(), record, bytes);
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLutApplierLUT;
using veyra::lineops::stepper::CLutApplierLUTToLUT;
using veyra::lineops::stepper::CLutApplierTrcToLUT;
VEYRA_REGISTER_CLASS(CLutApplierLUT, "{71002F38-3666-4622-BB55-189FA4FAD724}", "Rowsmith.LutApplierLUT.1",
                     "Rowsmith.LutApplierLUT", "")
VEYRA_REGISTER_CLASS(CLutApplierLUTToLUT, "{F87FCD13-3463-4814-91FB-F75CC6B44271}", "Rowsmith.LutApplierLUTToLUT.1",
                     "Rowsmith.LutApplierLUTToLUT", "")
VEYRA_REGISTER_CLASS(CLutApplierTrcToLUT, "{F5A3EE31-56F3-11D4-9306-0050041CE3D6}", "Rowsmith.LutApplierTrcToLUT.1",
                     "Rowsmith.LutApplierTrcToLUT", "")
