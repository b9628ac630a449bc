// The line builder. The destination must be a compressed line of the builder's width; the
// pixels become segments as the segment emitter forms them. A source that tells
// its read status is asked before every append, so a failed read never lands in the line
// and the build fails with the source's record.
#include "line_builder_p.h"

#include <memory>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "engines/lineops/frame/segment_emitter.h"
#include "platform/class_table.h"
#include "platform/thread.h"

namespace veyra::lineops::builder {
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
    auto append = [&](const T* px, unsigned int count, bool runs) {
      checked();
      VEYRA_CHECK(dst->AppendPixels(const_cast<T*>(px), count, runs), dst);
    };
    if (capacity_ < n) {
      buffer_.reset();
      buffer_ = std::make_unique<T[]>(n);
      capacity_ = n;
    }
    lineops::SegmentEmitter<T, decltype(append)> segments(buffer_.get(), append);
    segments.push(static_cast<T>(cb->GetPixelIncAt(start)));
    for (unsigned int i = 1; i < n; ++i) segments.push(static_cast<T>(cb->GetPixelInc()));
    segments.finish();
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

}  // namespace veyra::lineops::builder

using veyra::lineops::builder::CLineBuilder;
VEYRA_REGISTER_CLASS(CLineBuilder, "{18B3BE10-A9B3-11D3-94EF-00902788D7C1}", "Rowloom.LineBuilder.1",
                     "Rowloom.LineBuilder", "")
