// The builder callbacks. A pixel read cannot return a failure, so a failed read is
// recorded, answered with E_FAIL in place of the pixel, and kept in the read status that
// the builder asks before it appends. Reads past the table or past the lines set fail
// with error 3 instead of reading what lies behind them.
#include "builder_cb_p.h"

#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/line_stepper.h"
#include "platform/class_table.h"
#include "platform/thread.h"

namespace veyra::lineops::builder {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;
// Table entry for a position with no source pixel: ScaleSource answers it with 0 and leaves the
// stepper alone.
constexpr unsigned int NoSource = 0xFFFFFFFFu;
// Returned by a failed read. A four-byte pixel can hold the same value, 0x80004005, so failed_ and
// not the pixel tells the two apart.
constexpr unsigned int FailedPixel = static_cast<unsigned int>(E_FAIL);
// Taken once: a read runs for every pixel of a built line.
const char* const ThisFile = VEYRA_SOURCE_FILE;

// Holds the failure state that both sources share. failed_ is set in read and cleared in
// GetPixelIncAt, so it covers one build: a failure at the third pixel is still reported after good
// reads of the fourth and fifth.
template <class Mode>
class Source : public EngineImpl<Mode, IBuilderCBReadStatus> {
 public:
  explicit Source(const EngineOwner& o) : EngineImpl<Mode, IBuilderCBReadStatus>(o), thread_(GetCurrentThreadId()) {}

  unsigned long GetApartmentsThreadID() override { return thread_; }
  HRESULT GetReadStatus() override { return failed_ ? E_FAIL : S_OK; }

 protected:
  // Runs one read; a failure is recorded and marks the status.
  template <class Read>
  unsigned int read(Read&& r) {
    unsigned int v = FailedPixel;
    const HRESULT hr = comGuard(this->errors(), ThisFile, __LINE__, [&] { v = r(); });
    if (FAILED(hr)) {
      failed_ = true;
      return FailedPixel;
    }
    return v;
  }
  static unsigned int pixelOf(ILineStepper* s, unsigned int pos) {
    unsigned int v = 0;
    VEYRA_CHECK(s->GetPixel(pos, &v), s);
    return v;
  }
  static unsigned int nextOf(ILineStepper* s) {
    unsigned int v = 0;
    VEYRA_CHECK(s->GetPixelInc(&v), s);
    return v;
  }

  bool failed_ = false;

 private:
  unsigned long thread_;
};

// Maps destination positions to line pixels: with the line {10, 11, 12} and the table {2,
// NoSource, 0} the reads give 12, 0, 10.
class ScaleSource final : public Source<IBuilderCBScale> {
 public:
  ScaleSource(const EngineOwner& o, int type) : Source(o) {
    stepper_ = lineops::createEngine<ILineStepper>(CLSID_LineStepper, {type});
  }

  unsigned int GetPixelIncAt(unsigned int u_uiPos) override {
    failed_ = false;
    index_ = u_uiPos;
    return GetPixelInc();
  }
  unsigned int GetPixelInc() override {
    return read([&] {
      if (index_ >= size_) VEYRA_THROW(CVeyraException::Unexpected);
      // index_ moves before the stepper is asked, so a refused entry is passed over and the next
      // read takes the one after it.
      const unsigned int t = table_[index_++];
      return t == NoSource ? 0u : pixelOf(stepper_.Get(), t);
    });
  }

  HRESULT SetLine(ILineData* u_pLine, unsigned int* u_puiTable, unsigned int u_uiSize) override {
    // Dropped first, so that a failure further down leaves an empty table and reads fail instead
    // of using the former one.
    table_ = nullptr;
    size_ = 0;
    VEYRA_COM_TRY
    if (u_uiSize) VEYRA_REQUIRE_IN(u_puiTable);
    // The stepper starts at the first entry. NoSource is no position in the line, so 0 takes its
    // place, as it does for an empty table.
    const unsigned int first = u_uiSize && u_puiTable[0] != NoSource ? u_puiTable[0] : 0;
    VEYRA_CHECK(stepper_->SetLine(u_pLine, first), stepper_.Get());
    // Kept as a pointer, not copied: the caller's array must outlive the reads, up to ReleaseLine
    // or the next SetLine.
    table_ = u_puiTable;
    size_ = u_uiSize;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT ReleaseLine() override {
    VEYRA_COM_TRY
    VEYRA_CHECK(stepper_->ReleaseLine(), stepper_.Get());
    table_ = nullptr;
    size_ = 0;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  ComPtr<ILineStepper> stepper_;
  const unsigned int* table_ = nullptr;
  unsigned int size_ = 0;
  unsigned int index_ = 0;
};

// Reads one pixel from each line in turn. The steppers keep their place between builds, so
// consecutive builds give consecutive columns without a new SetLines.
class RotateSource final : public Source<IBuilderCBRotate> {
 public:
  RotateSource(const EngineOwner& o, int type, bool reverse) : Source(o), type_(type), reverse_(reverse) {}

  unsigned int GetPixelIncAt(unsigned int) override {
    failed_ = false;
    // The position argument is ignored: a restart goes back to the first line, not to a pixel.
    // With 4 lines a reverse read starts at 3; with none it starts at -1, which GetPixelInc
    // refuses.
    index_ = reverse_ ? std::int64_t{lines_} - 1 : 0;
    return GetPixelInc();
  }
  unsigned int GetPixelInc() override {
    return read([&] {
      // Only the lines of the latest SetLines are read; the steppers behind them hold none.
      if (index_ < 0 || index_ >= lines_) VEYRA_THROW(CVeyraException::Unexpected);
      ILineStepper* s = steppers_[static_cast<std::size_t>(index_)].Get();
      index_ += reverse_ ? -1 : 1;
      return nextOf(s);
    });
  }

  HRESULT SetLines(ILineData** u_ppLines, unsigned int u_uiLines, unsigned int u_uiOffset) override {
    VEYRA_COM_TRY
    if (u_uiLines) VEYRA_REQUIRE_IN(u_ppLines);
    // Stays 0 until the last stepper has its line, so a failure midway leaves nothing readable.
    lines_ = 0;
    while (steppers_.size() < u_uiLines)
      steppers_.push_back(lineops::createEngine<ILineStepper>(CLSID_LineStepper, {type_}));
    // The pool never shrinks. Going from 4 lines to 2 releases steppers 2 and 3, which would
    // otherwise keep their former lines.
    for (std::size_t i = u_uiLines; i < steppers_.size(); ++i) steppers_[i]->ReleaseLine();
    for (unsigned int i = 0; i < u_uiLines; ++i)
      VEYRA_CHECK(steppers_[i]->SetLine(u_ppLines[i], 0), steppers_[i].Get());
    lines_ = u_uiLines;
    offset_ = u_uiOffset;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT ReleaseLines() override {
    VEYRA_COM_TRY
    lines_ = 0;
    for (const ComPtr<ILineStepper>& s : steppers_) VEYRA_CHECK(s->ReleaseLine(), s.Get());
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  int type_;
  bool reverse_;
  std::vector<ComPtr<ILineStepper>> steppers_;
  std::int64_t lines_ = 0;
  // Signed and 64 bits wide: a reverse read ends at -1, and the whole unsigned range of line
  // counts still fits.
  std::int64_t index_ = 0;
  unsigned int offset_ = 0;  // kept for the callers; no read uses it
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CBuilderCB::makeImpl(const unsigned char* record, unsigned int bytes) {
  const std::int32_t type = lineops::recordInt(record, bytes, 0);
  const std::int32_t mode = lineops::recordInt(record, bytes, 1);
  if (type < PixmapType_L08Compressed || type > PixmapType_TrCExpanded) VEYRA_THROW(lineops::err::PixelTypeNotValid);
  switch (mode) {
    case BuilderCBMode_Scale: return std::make_unique<ScaleSource>(owner(), type);
    case BuilderCBMode_RotateForward: return std::make_unique<RotateSource>(owner(), type, false);
    case BuilderCBMode_RotateReverse: return std::make_unique<RotateSource>(owner(), type, true);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::builder

using veyra::lineops::builder::CBuilderCB;
VEYRA_REGISTER_CLASS(CBuilderCB, "{18B3BE12-A9B3-11D3-94EF-00902788D7C1}", "Rowloom.BuilderCBScale.1",
                     "Rowloom.BuilderCBScale", "")
