// The line setter. A compressed line is set without expanding it: a run of the colour is
// built on an auxiliary line and copied into place, one copy per side of the line end.
#include "line_setter_p.h"

#include <algorithm>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/engine_create.h"
#include "engines/lineops/frame/line_access.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// The range start .. end (inclusive) of a line of n pixels: first position and count.
struct Range {
  // p lies inside the line, but c is raw: it can be zero, negative or larger than the line, and
  // both Do methods deal with that before they write.
  std::uint32_t p = 0;
  std::int64_t c = 0;
};
// On 100 pixels, 95 to 104 and -5 to 4 both give p = 95 and c = 10. An end before the start gives
// a count of zero or less and is not read as a range across the line end. The 64-bit difference
// cannot overflow.
Range rangeOf(int start, int end, std::uint32_t n) {
  Range r{lineops::wrapInto(start, n), std::int64_t{end} - start + 1};
  return r;
}

// Keeps the type from the creation record to answer both queries; odd type numbers are the
// compressed forms.
template <class T>
class Setter : public EngineImpl<ILineSetter> {
 public:
  Setter(const EngineOwner& o, _EPixmapType type) : EngineImpl(o), type_(type) {}

  HRESULT IsCompressed(char* u_pboCompressed) override {
    VEYRA_COM_TRY
    auto g = guard();
    VEYRA_REQUIRE_OUT(u_pboCompressed);
    *u_pboCompressed = type_ % 2;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }
  HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) override {
    VEYRA_COM_TRY
    auto g = guard();
    VEYRA_REQUIRE_OUT(u_pePixmapType);
    *u_pePixmapType = type_;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  _EPixmapType type_;
};

template <class T>
class ExpandedSetter final : public Setter<T> {
 public:
  using Setter<T>::Setter;

  // The last parameter asks for joined segments, which expanded pixels do not have, so it is left
  // unnamed.
  HRESULT Do(ILineData* u_pLineData, int u_inStart, int u_inEnd, unsigned int u_uiColor, char) override {
    VEYRA_COM_TRY
    auto g = this->guard();
    if (!u_pLineData) VEYRA_THROW(lineops::err::NullLineTarget);
    lineops::requireWidth(u_pLineData, sizeof(T));
    lineops::requireSound(u_pLineData);
    VEYRA_CHECK(u_pLineData->Uncompress(), u_pLineData);
    const lineops::LineState s = lineops::requireSound(u_pLineData);
    const std::uint32_t n = s.length;
    Range r = rangeOf(u_inStart, u_inEnd, n);
    if (r.c <= 0) return S_OK;
    // A range longer than the line would pass over pixels twice, so it becomes the whole line from
    // position 0.
    if (r.c >= n) r = {0, n};
    T* px = static_cast<T*>(s.buffer);
    // Higher colour bits are dropped: 0x1FF on an 8-bit line sets 0xFF.
    const T v = static_cast<T>(u_uiColor);
    // For p = 95 and c = 10 on 100 pixels, over is 5: pixels 0 to 4 are filled first, then c falls
    // to 5 and pixels 95 to 99 follow.
    const std::int64_t over = r.p + r.c - std::int64_t{n};
    if (over > 0) {
      std::fill_n(px, over, v);
      r.c -= over;
    }
    std::fill_n(px + r.p, r.c, v);
    return S_OK;
    VEYRA_COM_CATCH(this->errors())
  }
};

template <class T>
class CompressedSetter final : public Setter<T> {
 public:
  using Setter<T>::Setter;

  HRESULT Do(ILineData* u_pLineData, int u_inStart, int u_inEnd, unsigned int u_uiColor, char u_bOptimize) override {
    VEYRA_COM_TRY
    auto g = this->guard();
    if (!u_pLineData) VEYRA_THROW(CVeyraException::Unexpected);
    lineops::requireWidth(u_pLineData, sizeof(T));
    lineops::requireSound(u_pLineData);
    const std::uint32_t n = lineops::lengthOf(u_pLineData);
    Range r = rangeOf(u_inStart, u_inEnd, n);
    // Comes before the test for an empty range, so the line ends compressed even when no pixel is
    // set.
    VEYRA_CHECK(u_pLineData->Compress(), u_pLineData);
    if (r.c <= 0) return S_OK;
    // Filling the whole line needs no auxiliary line. Past this branch c is below n, so neither of
    // the two copies covers the whole line.
    if (r.c >= n) {
      VEYRA_CHECK(u_pLineData->FillLine(u_uiColor), u_pLineData);
      return S_OK;
    }
    // Made on the first call that needs it and kept for later ones; the guard keeps two calls from
    // building runs on it at once.
    if (!aux_) {
      auxSet_ = lineops::createLineSet(sizeof(T), 1);
      VEYRA_CHECK(auxSet_.As(aux_.ReleaseAndGetAddressOf()), auxSet_.Get());
    }
    VEYRA_CHECK(aux_->SetCompressed(1), aux_.Get());
    const _EOptimizeMode mode = u_bOptimize ? OptimizeMode_Joinings : OptimizeMode_None;
    const std::int64_t over = r.p + r.c - std::int64_t{n};
    // Same split as in the expanded setter. What remains for the second copy is n - p, at least 1,
    // because p lies inside the line.
    if (over > 0) {
      put(u_pLineData, 0, static_cast<std::uint32_t>(over), u_uiColor, mode);
      r.c -= over;
    }
    put(u_pLineData, r.p, static_cast<std::uint32_t>(r.c), u_uiColor, mode);
    return S_OK;
    VEYRA_COM_CATCH(this->errors())
  }

 private:
  // One run of the colour on the auxiliary line, copied into the line at p.
  void put(ILineData* line, std::uint32_t p, std::uint32_t count, unsigned int colour, _EOptimizeMode mode) {
    // Both sizes go back to zero before the append; otherwise the new run would be added behind
    // the one from the previous put, and the copy from position 0 would take the old colour.
    VEYRA_CHECK(aux_->SetUsedSize(0), aux_.Get());
    VEYRA_CHECK(aux_->SetUncompressedSize(0), aux_.Get());
    T v = static_cast<T>(colour);
    VEYRA_CHECK(aux_->AppendPixels(&v, count, 1), aux_.Get());
    // The mode is passed through to this copy, the step that places the run among the line's own
    // segments.
    VEYRA_CHECK(aux_->CopyPart(0, line, p, count, mode), aux_.Get());
  }

  ComPtr<IQueryLine> auxSet_;
  ComPtr<ILineData> aux_;
};

template <class T>
std::unique_ptr<lineops::EngineImplBase> setterOf(const EngineOwner& o, _EPixmapType type) {
  // The full type is handed on along with the choice of class, because GetPixmapType has to report
  // it later.
  if (type % 2) return std::make_unique<CompressedSetter<T>>(o, type);
  return std::make_unique<ExpandedSetter<T>>(o, type);
}

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineSetter::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  // The width picks T, and a type whose width is not 1, 2 or 4 bytes is refused here, before any
  // setter exists.
  switch (::bytesPerPixelOf(type)) {
    case 1: return setterOf<std::uint8_t>(owner(), type);
    case 2: return setterOf<std::uint16_t>(owner(), type);
    case 4: return setterOf<std::uint32_t>(owner(), type);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLineSetter;
VEYRA_REGISTER_CLASS(CLineSetter, "{0B522292-A969-11D3-BBB0-0008C7D3BA5C}", "Rowsmith.LineSetter.1",
                     "Rowsmith.LineSetter", "")
