// The line builder. The destination must be a compressed line of the builder's width.
// Two equal neighbours already form a run; a literal call never holds
// two equal neighbours; every pixel reaches the line once, in order. A source that tells
// its read status is asked before every append, so a failed read never lands in the line
// and the build fails with the source's record.
#include "line_builder_p.h"

#include <memory>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "platform/class_table.h"
#include "platform/thread.h"

namespace veyra::rowloom {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

template <class T>
class Builder final : public EngineImpl<ILineBuilder> {
 public:
  explicit Builder(const EngineOwner& o) : EngineImpl(o), thread_(GetCurrentThreadId()) {}

  unsigned long GetApartmentsThreadID() override { return thread_; }

  HRESULT BuildLine(ILineData* u_pDstLine, unsigned int u_uiDstPixels, IBuilderCB* u_pBuilderCB) override {
    VEYRA_COM_TRY
    build(u_pDstLine, 0, u_uiDstPixels, u_pBuilderCB);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT BuildLinePart(ILineData* u_pDstLine, unsigned int u_uiDstStart, unsigned int u_uiDstPixels,
                        IBuilderCB* u_pBuilderCB) override {
    VEYRA_COM_TRY
    build(u_pDstLine, u_uiDstStart, u_uiDstPixels, u_pBuilderCB);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  void build(ILineData* dst, unsigned int start, unsigned int n, IBuilderCB* cb) {
    VEYRA_REQUIRE_IN(dst);
    VEYRA_REQUIRE_IN(cb);
    // A run hands one pixel with a count: an expanded line, or one of another width,
    // would read the count of pixels from that one.
    const lineops::LineState d = lineops::stateOf(dst);
    if (!d.compressed || d.bytesPerPixel != int(sizeof(T))) VEYRA_THROW(lineops::err::LineDoesNotFit);
    if (n == 0) return;
    ComPtr<IBuilderCBReadStatus> status;
    cb->QueryInterface(iid_of<IBuilderCBReadStatus>(), reinterpret_cast<void**>(status.ReleaseAndGetAddressOf()));
    auto checked = [&] {
      if (status && FAILED(status->GetReadStatus())) MakeException(E_FAIL, cb, VEYRA_SOURCE_FILE, __LINE__);
    };
    auto append = [&](T* px, unsigned int count, bool runs) {
      checked();
      VEYRA_CHECK(dst->AppendPixels(px, count, runs), dst);
    };
    T p = static_cast<T>(cb->GetPixelIncAt(start));
    if (n == 1) return append(&p, 1, false);
    if (capacity_ < n) {
      buffer_.reset();
      buffer_ = std::make_unique<T[]>(n);
      capacity_ = n;
    }
    T* lit = buffer_.get();
    unsigned int literals = 0, repeats = 0;
    for (unsigned int i = 1; i < n; ++i) {
      const T q = static_cast<T>(cb->GetPixelInc());
      if (q == p) {
        if (literals > 0) {
          append(lit, literals, false);
          literals = 0;
          repeats = 1;
        } else {
          ++repeats;
        }
      } else if (repeats > 0) {
        append(&p, repeats + 1, true);
        repeats = 0;
        p = q;
      } else {
        lit[literals++] = p;
        p = q;
      }
    }
    if (repeats > 0) return append(&p, repeats + 1, true);
    lit[literals] = p;
    append(lit, literals + 1, false);
  }

  unsigned long thread_;
  std::unique_ptr<T[]> buffer_;
  unsigned int capacity_ = 0;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineBuilder::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  if (lineops::recordInt(record, bytes, 1) != 0) VEYRA_THROW(lineops::err::PixelTypeNotValid);
  switch (::bytesPerPixelOf(type)) {
    case 1: return std::make_unique<Builder<std::uint8_t>>(owner());
    case 2: return std::make_unique<Builder<std::uint16_t>>(owner());
    case 4: return std::make_unique<Builder<std::uint32_t>>(owner());
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::rowloom

using veyra::rowloom::CLineBuilder;
VEYRA_REGISTER_CLASS(CLineBuilder, "{18B3BE10-A9B3-11D3-94EF-00902788D7C1}", "Rowloom.LineBuilder.1",
                     "Rowloom.LineBuilder", "")
