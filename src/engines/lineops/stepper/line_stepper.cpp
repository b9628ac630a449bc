// The line stepper. The compressed reader walks the segments in place: a step touches
// only the current segment, and a forward jump searches on from it. Every line is checked
// once when it is set, so no walk can leave the used elements; positions outside the
// line fail with error 3.
#include "line_stepper_p.h"

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "geometry/lines/line_codec.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;
constexpr int Unexpected = CVeyraException::Unexpected;

// The cursor is kept twice, as a position in the line and as a place in the current segment. Each
// reader must move both together, since the next call reads the pixel from the segment state
// alone.
template <class T>
class CompressedStepper final : public EngineImpl<ILineStepper> {
  using F = lines::CompressedForm<T>;

 public:
  using EngineImpl::EngineImpl;

  // The checks come before the members are set, so a refused line leaves the earlier one in use.
  // An empty line is refused at every position, so n_ is at least 1 whenever buf_ is set.
  HRESULT SetLine(ILineData* u_pLine, unsigned int u_uiPixelPos) override {
    VEYRA_COM_TRY
    if (!u_pLine) VEYRA_THROW(lineops::err::NullLineTarget);
    const lineops::LineState s = lineops::stateOf(u_pLine);
    if (!s.compressed || s.bytesPerPixel != int(sizeof(T))) VEYRA_THROW(lineops::err::LineDoesNotFit);
    lineops::requireSound(s);
    if (u_uiPixelPos >= s.length) VEYRA_THROW(Unexpected);
    // The reference keeps the line object alive while buf_ points into it. Buffer, used count and
    // length are taken once here, so the line must keep them unchanged until ReleaseLine or the
    // next SetLine.
    line_ = u_pLine;
    buf_ = static_cast<T*>(s.buffer);
    used_ = s.used;
    n_ = s.length;
    seekFromStart(u_uiPixelPos);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // A null buf_ is the mark for no line, which the readers test before they touch the segment
  // state.
  HRESULT ReleaseLine() override {
    line_.Reset();
    buf_ = seg_ = nullptr;
    return S_OK;
  }

  HRESULT GetPixel(unsigned int u_uiPixelPos, unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_ || u_uiPixelPos >= n_) VEYRA_THROW(Unexpected);
    if (u_uiPixelPos > cursor_) {
      // b is the line position of the current segment's first pixel. With cursor_ 12 and idx_ 2
      // the segment starts at 10, so a jump to 17 has rel 7: offset 8 in a literal, still offset 1
      // in a run.
      const std::uint32_t b = cursor_ - idx_;
      const std::uint32_t rel = u_uiPixelPos - b;
      if (rel < count_) {
        idx_ = rel;
        off_ = run_ ? 1 : 1 + rel;
      } else {
        T* seg = nullptr;
        unsigned int first = 0, off = 0;
        // The search treats the rest of the line as a line of its own that starts at seg_ with n_
        // - b pixels. The first pixel it gives back is therefore counted from b, and rel - first
        // is the index in the found segment.
        GetCompressionSegmentOffsets<T>(seg_, n_ - b, rel, &seg, &first, &off);
        take(seg, rel - first, off);
      }
      cursor_ = u_uiPixelPos;
    } else if (u_uiPixelPos < cursor_) {
      // Headers stand in front of their values and can only be followed forward, so a backward
      // jump starts again at the first segment.
      seekFromStart(u_uiPixelPos);
    }
    *u_puiPixel = seg_[off_];
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT GetPixelInc(unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_) VEYRA_THROW(Unexpected);
    *u_puiPixel = seg_[off_];
    ++cursor_;
    // Both tests ask whether this was the segment's last pixel. In a run off_ stays 1 and idx_
    // counts; in a literal off_ goes from 1 to count_.
    if (run_ ? idx_ + 1 == count_ : off_ == count_) {
      if (advance()) cursor_ = 0;  // wrapped: the reader serves the cyclic line
    } else {
      ++idx_;
      if (!run_) ++off_;
    }
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // Counts how many pixels from the cursor on have the same value, and leaves the cursor after
  // them. The count goes on across segment borders, so a run of 3 followed by a literal that
  // begins with the same value gives 4.
  HRESULT GetPixelIncEx(unsigned int* u_uiRepeat, unsigned int u_uiMax, unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_uiRepeat);
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_) VEYRA_THROW(Unexpected);
    // u_uiMax is a line position to stop before, not a number of pixels; 0 or a position past the
    // end means the line end.
    const std::uint32_t max = u_uiMax == 0 || u_uiMax > n_ ? n_ : u_uiMax;
    const std::uint32_t start = cursor_;
    const T v = seg_[off_];
    while (cursor_ < max && seg_[off_] == v) {
      if (!run_) {
        ++cursor_;
        ++off_;
        if (++idx_ == count_) advance();
        continue;
      }
      // The rest of a run is taken in one step. In a run over pixels 0 to 9 with the cursor at 4,
      // end is 10; a max of 7 stops inside the run with idx_ and cursor_ both 7.
      const std::uint32_t end = cursor_ + (count_ - idx_);
      if (end > max) {
        idx_ += max - cursor_;
        cursor_ = max;
      } else {
        cursor_ = end;
        advance();
      }
    }
    *u_uiRepeat = cursor_ - start;
    *u_puiPixel = v;
    // At the line end the segment state has gone round to the first pixel.
    if (cursor_ == n_) cursor_ = 0;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT GetPixelDec(unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_ || cursor_ == 0) VEYRA_THROW(Unexpected);
    // The pixel under the cursor is read before the step back, so the call returns the current
    // pixel and not the one before it.
    const T v = seg_[off_];
    --cursor_;
    if (idx_ > 0) {
      --idx_;
      if (!run_) --off_;
    } else {
      // The cursor was on a segment's first pixel, and the segment before it can only be found by
      // a walk from the line start.
      seekFromStart(cursor_);
    }
    *u_puiPixel = v;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT IsCompressed(char* u_pboCompressed) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pboCompressed);
    *u_pboCompressed = 1;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  void seekFromStart(std::uint32_t p) {
    T* seg = nullptr;
    unsigned int first = 0, off = 0;
    GetCompressionSegmentOffsets<T>(buf_, n_, p, &seg, &first, &off);
    take(seg, p - first, off);
    cursor_ = p;
  }
  void take(T* seg, std::uint32_t idx, std::uint32_t off) {
    seg_ = seg;
    idx_ = idx;
    off_ = off;
    readHeader();
  }
  // A header below literalFlag is a run, any other a literal. A count of 0 means that the one
  // segment covers the whole line, so n_ must be set before a header is read.
  void readHeader() {
    run_ = *seg_ < F::literalFlag;
    const std::uint32_t c = static_cast<std::uint32_t>(*seg_ & F::countMask);
    count_ = c ? c : n_;
  }
  // To the next segment; at the end of the used elements back to the first. True then.
  bool advance() {
    // A run takes two elements, a literal its header and count_ values, so a literal of 5 moves on
    // by 6. The sum is made in 64 bits so that it cannot wrap.
    seg_ += run_ ? 2 : std::uint64_t{count_} + 1;
    // The test for equality needs the last segment to end exactly at used_, which is why SetLine
    // accepts only a line that passed requireSound.
    const bool wrapped = seg_ == buf_ + used_;
    if (wrapped) seg_ = buf_;
    idx_ = 0;
    off_ = 1;
    readHeader();
    return wrapped;
  }

  ComPtr<ILineData> line_;
  T* buf_ = nullptr;
  T* seg_ = nullptr;
  std::uint32_t used_ = 0, n_ = 0;
  // cursor_ is the line position, idx_ the pixel's index in the segment, off_ its value's distance
  // from the header. In a run off_ is 1, in a literal idx_ + 1; cursor_ - idx_ is the segment's
  // first pixel.
  std::uint32_t cursor_ = 0, idx_ = 0, off_ = 1, count_ = 0;
  bool run_ = true;
};

// The same cursor over plain pixels, where the position alone is the whole state. Without a line
// the single-pixel readers give 0 and S_OK, unlike the compressed reader, while GetPixelIncEx
// fails.
template <class T>
class ExpandedStepper final : public EngineImpl<ILineStepper> {
 public:
  using EngineImpl::EngineImpl;

  HRESULT SetLine(ILineData* u_pLine, unsigned int u_uiPixelPos) override {
    VEYRA_COM_TRY
    if (!u_pLine) VEYRA_THROW(lineops::err::NullLineTarget);
    const lineops::LineState s = lineops::stateOf(u_pLine);
    if (s.compressed || s.bytesPerPixel != int(sizeof(T))) VEYRA_THROW(lineops::err::LineDoesNotFit);
    lineops::requireSound(s);
    if (u_uiPixelPos >= s.length) VEYRA_THROW(Unexpected);
    line_ = u_pLine;
    buf_ = static_cast<const T*>(s.buffer);
    n_ = s.length;
    cursor_ = u_uiPixelPos;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT ReleaseLine() override {
    line_.Reset();
    buf_ = nullptr;
    cursor_ = 0;
    return S_OK;
  }

  HRESULT GetPixel(unsigned int u_uiPixelPos, unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_) return *u_puiPixel = 0, cursor_ = 0, S_OK;
    if (u_uiPixelPos >= n_) VEYRA_THROW(Unexpected);
    cursor_ = u_uiPixelPos;
    *u_puiPixel = buf_[cursor_];
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT GetPixelInc(unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_) return *u_puiPixel = 0, S_OK;
    *u_puiPixel = buf_[cursor_];
    cursor_ = cursor_ + 1 == n_ ? 0 : cursor_ + 1;  // cyclic, as the compressed reader
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT GetPixelIncEx(unsigned int* u_uiRepeat, unsigned int u_uiMax, unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_uiRepeat);
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_) VEYRA_THROW(Unexpected);
    const std::uint32_t max = u_uiMax == 0 || u_uiMax > n_ ? n_ : u_uiMax;
    const std::uint32_t start = cursor_;
    // The pixel under the cursor is taken without a comparison, so the loop starts with the one
    // after it.
    const T v = buf_[cursor_++];
    while (cursor_ < max && buf_[cursor_] == v) ++cursor_;
    *u_uiRepeat = cursor_ - start;
    *u_puiPixel = v;
    if (cursor_ == n_) cursor_ = 0;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT GetPixelDec(unsigned int* u_puiPixel) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiPixel);
    if (!buf_) return *u_puiPixel = 0, S_OK;
    if (cursor_ == 0) VEYRA_THROW(Unexpected);
    *u_puiPixel = buf_[cursor_--];
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT IsCompressed(char* u_pboCompressed) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pboCompressed);
    *u_pboCompressed = 0;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  ComPtr<ILineData> line_;
  const T* buf_ = nullptr;
  std::uint32_t n_ = 0, cursor_ = 0;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineStepper::makeImpl(const unsigned char* record, unsigned int bytes) {
  const EngineOwner o = owner();
  // The record's first integer chooses both the form and the element width: L08 types use 8-bit
  // elements, L12 types 16-bit and TrC types 32-bit.
  switch (lineops::recordInt(record, bytes, 0)) {
    case PixmapType_L08Compressed: return std::make_unique<CompressedStepper<std::uint8_t>>(o);
    case PixmapType_L08Expanded: return std::make_unique<ExpandedStepper<std::uint8_t>>(o);
    case PixmapType_L12Compressed: return std::make_unique<CompressedStepper<std::uint16_t>>(o);
    case PixmapType_L12Expanded: return std::make_unique<ExpandedStepper<std::uint16_t>>(o);
    case PixmapType_TrCCompressed: return std::make_unique<CompressedStepper<std::uint32_t>>(o);
    case PixmapType_TrCExpanded: return std::make_unique<ExpandedStepper<std::uint32_t>>(o);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLineStepper;
VEYRA_REGISTER_CLASS(CLineStepper, "{D8059B9D-A8CD-11D3-94EE-00902788D7C1}", "Rowsmith.LineStepper.1",
                     "Rowsmith.LineStepper", "")
