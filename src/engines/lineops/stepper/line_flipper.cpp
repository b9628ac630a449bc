// The line flipper. Compressed lines are mirrored segment by segment on an auxiliary
// line, without expanding either line. A range that does not fit is clipped: only the
// pixels whose source lies in the source line and whose target lies in the destination
// are written, in both forms.
#include "line_flipper_p.h"

#include <algorithm>
#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/engine_create.h"
#include "engines/lineops/frame/line_access.h"
#include "geometry/lines/segment_walk.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// Holds the form and the common checks; the two derived classes supply Do, one on pixels and one
// on segments.
template <class T>
class Flipper : public EngineImpl<ILineFlipper> {
 public:
  Flipper(const EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

  HRESULT IsCompressed(char* u_pboCompressed) override {
    VEYRA_COM_TRY
    auto g = guard();
    VEYRA_REQUIRE_OUT(u_pboCompressed);
    *u_pboCompressed = compressed_;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 protected:
  // Both lines checked for this width and converted to the instance's form.
  void prepare(ILineData* src, ILineData* dst) {
    VEYRA_REQUIRE_IN(src);
    VEYRA_REQUIRE_IN(dst);
    // The width is tested before the line is converted, so T matches the buffer later on. Source
    // and destination both change form in place and keep it after the call.
    for (ILineData* line : {src, dst}) {
      lineops::requireWidth(line, sizeof(T));
      lineops::requireSound(line);
      VEYRA_CHECK(compressed_ ? line->Compress() : line->Uncompress(), line);
    }
  }

 private:
  bool compressed_;
};

template <class T>
class ExpandedFlipper final : public Flipper<T> {
 public:
  ExpandedFlipper(const EngineOwner& o) : Flipper<T>(o, false) {}

  HRESULT Do(ILineData* u_pSrcLineData, ILineData* u_pDstLineData, int u_inDstStart, int u_inPixels,
             _EOptimizeMode) override {
    VEYRA_COM_TRY
    auto g = this->guard();
    this->prepare(u_pSrcLineData, u_pDstLineData);
    const lineops::LineState src = lineops::requireSoundToRead(u_pSrcLineData);
    const lineops::LineState dst = lineops::requireSound(u_pDstLineData);
    // Held in 64 bits so that negating the start or subtracting it from a length cannot overflow,
    // even for the smallest int.
    const std::int64_t n = u_inPixels, t = u_inDstStart;
    // Destination t + i takes source n - 1 - i, for the i where both lie inside their line.
    const std::int64_t from = std::max<std::int64_t>({0, n - src.length, -t});
    // With 4 source pixels, n = 6, t = 0 and a destination of 10, from is 2 and to is 6: targets 2
    // to 5 take sources 3 down to 0, and targets 0 and 1 stay as they were. A count of zero or
    // less gives from >= to.
    const std::int64_t to = std::min<std::int64_t>(n, std::int64_t{dst.length} - t);
    if (from >= to) return S_OK;
    const T* s = static_cast<const T*>(src.buffer);
    std::vector<T> copy;
    // Without the copy, the second half would read pixels already replaced: 1 2 3 would become 3 2
    // 3 instead of 3 2 1.
    if (src.buffer == dst.buffer) {  // mirrored in place: read from a copy
      copy.assign(s, s + src.length);
      s = copy.data();
    }
    T* d = static_cast<T*>(dst.buffer);
    for (std::int64_t i = from; i < to; ++i) d[t + i] = s[n - 1 - i];
    return S_OK;
    VEYRA_COM_CATCH(this->errors())
  }
};

// Owns two auxiliary lines of one set: b_ takes the cut-off start of a source that is not used
// whole, a_ the mirrored segments. Both are reused by every call, so Do must hold the guard while
// it works on them.
template <class T>
class CompressedFlipper final : public Flipper<T> {
  using F = lines::CompressedForm<T>;

 public:
  explicit CompressedFlipper(const EngineOwner& o) : Flipper<T>(o, true) {
    set_ = lineops::createLineSet(sizeof(T), 2);
    VEYRA_CHECK(set_.As(a_.ReleaseAndGetAddressOf()), set_.Get());
    VEYRA_CHECK(set_->QueryLine(b_.ReleaseAndGetAddressOf(), 1), set_.Get());
    VEYRA_CHECK(a_->SetCompressed(1), a_.Get());
    VEYRA_CHECK(b_->SetCompressed(1), b_.Get());
  }

  HRESULT Do(ILineData* u_pSrcLineData, ILineData* u_pDstLineData, int u_inDstStart, int u_inPixels,
             _EOptimizeMode u_eOptimize) override {
    VEYRA_COM_TRY
    auto g = this->guard();
    this->prepare(u_pSrcLineData, u_pDstLineData);
    const std::uint32_t S = lineops::lengthOf(u_pSrcLineData);
    const std::uint32_t D = lineops::lengthOf(u_pDstLineData);
    // Both lines have been compressed by now, even though no pixel is written.
    if (u_inPixels <= 0) return S_OK;
    // Pixels past the source end have no source: the mirror of the whole source then
    // lands behind them.
    const std::uint32_t k = std::min<std::uint32_t>(static_cast<std::uint32_t>(u_inPixels), S);
    // The case of ExpandedFlipper::Do again: n = 6, S = 4, t = 0 gives k = 4 and at = 2, so the
    // mirror starts at target 2.
    const std::int64_t at = std::int64_t{u_inDstStart} + (u_inPixels - std::int64_t{k});
    // Mirrored pixels that would land before the destination's first pixel: at = -3 leaves out the
    // first 3.
    const std::int64_t skip = at < 0 ? -at : 0;
    if (k == 0 || skip >= k || at >= std::int64_t{D}) return S_OK;
    ILineData* chosen = u_pSrcLineData;
    // A cut at k can fall inside a segment, so CopyPart builds a proper line of k pixels first. A
    // source used whole is read directly.
    if (k != S) {
      VEYRA_CHECK(b_->InitLine(k, 1), b_.Get());
      VEYRA_CHECK(u_pSrcLineData->CopyPart(0, b_.Get(), 0, k, OptimizeMode_None), u_pSrcLineData);
      chosen = b_.Get();
    }
    const lineops::LineState c = lineops::requireSoundToRead(chosen);
    mirrorInto(static_cast<const T*>(c.buffer), c.used, k);
    const _EOptimizeMode mode = u_eOptimize ? OptimizeMode_Joinings : OptimizeMode_None;
    VEYRA_CHECK(a_->CopyPart(static_cast<std::uint32_t>(skip), u_pDstLineData, static_cast<std::uint32_t>(at + skip),
                             static_cast<std::uint32_t>(k - skip), mode),
                a_.Get());
    return S_OK;
    VEYRA_COM_CATCH(this->errors())
  }

 private:
  // Line A becomes the segments of the n pixels at segs in reverse order.
  void mirrorInto(const T* segs, std::uint32_t used, std::uint32_t n) {
    // Mirroring changes the order of the segments but not their sizes, so line A needs exactly as
    // many elements as the source uses.
    VEYRA_CHECK(a_->SetUsedSize(used), a_.Get());
    VEYRA_CHECK(a_->Expand(used, 0, 0), a_.Get());
    VEYRA_CHECK(a_->SetUncompressedSize(n), a_.Get());
    VEYRA_CHECK(a_->SetCompressed(1), a_.Get());
    void* buf = nullptr;
    VEYRA_CHECK(a_->GetLine(&buf), a_.Get());
    // Filled from the back: out starts one past the last element and each piece first steps down
    // by its own length. A run followed by a literal of 2 pixels uses 2 + 3 elements; the run goes
    // to elements 3 and 4, the literal to 0 to 2.
    T* out = static_cast<T*>(buf) + used;
    lines::walkPieces<T>(segs, n, [&](const lines::Piece<T>& p) {
      out -= p.length();
      // A run reads the same in both directions, so header and value are copied as they are.
      if (p.run) {
        out[0] = *p.header;
        out[1] = *p.data;
      } else {
        // A literal that covers the whole line carries the bare flag without a count; a shorter
        // one has its count in the header. Its pixels are reversed behind it.
        out[0] = p.count == n ? F::literalFlag : static_cast<T>(F::literalFlag | p.count);
        std::reverse_copy(p.data, p.data + p.count, out + 1);
      }
      return true;
    });
  }

  ComPtr<IQueryLine> set_;
  ComPtr<ILineData> a_, b_;
};

template <class T>
std::unique_ptr<lineops::EngineImplBase> flipperOf(const EngineOwner& o, bool compressed) {
  if (compressed) return std::make_unique<CompressedFlipper<T>>(o);
  return std::make_unique<ExpandedFlipper<T>>(o);
}

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineFlipper::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  switch (::bytesPerPixelOf(type)) {
    // Odd type numbers are the compressed forms, so the remainder serves as the flag.
    case 1: return flipperOf<std::uint8_t>(owner(), type % 2);
    case 2: return flipperOf<std::uint16_t>(owner(), type % 2);
    case 4: return flipperOf<std::uint32_t>(owner(), type % 2);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLineFlipper;
VEYRA_REGISTER_CLASS(CLineFlipper, "{BC6A8AC2-E389-11D3-BBC6-0008C7D3BA5C}", "Rowsmith.LineFlipper.1",
                     "Rowsmith.LineFlipper", "")
