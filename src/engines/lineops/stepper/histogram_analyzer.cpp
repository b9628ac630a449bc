// The density histogram analyzer. A compressed line is counted from its segments: one
// addition per run, one per literal pixel. Every line is checked before it is walked, and a
// 12-bit value above 4095 (which has no bin) fails with error 3 rather than count past the
// bins; what was added before it stays added.
#include "histogram_analyzer_p.h"

#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "geometry/lines/segment_walk.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// Lower position reported for a line without a nonzero pixel. The upper position is 0 then, so
// lower > upper marks the empty result.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// T is the pixel width and compressed_ the form, both fixed at creation. Do and
// ScanForFilledRegion convert the caller's line to that form in place, so the line may come back
// in another form than it went in.
template <class T>
class Analyzer final : public EngineImpl<IHistogramAnalyzer> {
 public:
  Analyzer(const EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

  // Counts are added to what the array holds and nothing is cleared here, so several lines can be
  // summed; the caller zeroes the bins before the first. The array needs kBins entries: 256 for
  // 8-bit pixels, 4096 for 12-bit.
  HRESULT Do(ILineData* u_pSrcLine, std::uint64_t* u_pui64Histogram) override {
    VEYRA_COM_TRY
    auto g = guard();
    VEYRA_REQUIRE_IN(u_pSrcLine);
    VEYRA_REQUIRE_IN(u_pui64Histogram);
    const lineops::LineState s = prepare(u_pSrcLine);
    const T* px = static_cast<const T*>(s.buffer);
    std::uint64_t* bins = u_pui64Histogram;
    if (!s.compressed) {
      for (std::uint32_t i = 0; i < s.length; ++i) ++bins[bin(px[i])];
      return S_OK;
    }
    // Five pixels of 7 as a run, then the literal pixels 1 and 2, cost one addition of 5 to
    // bins[7] and one increment each for bins[1] and bins[2].
    lines::walkPieces(px, s.length, [&](const lines::Piece<T>& p) {
      if (p.run) {
        bins[bin(*p.data)] += p.count;
      } else {
        for (std::uint64_t k = 0; k < p.count; ++k) ++bins[bin(p.data[k])];
      }
      return true;
    });
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT IsCompressed(char* u_pboCompressed) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pboCompressed);
    *u_pboCompressed = compressed_ ? 1 : 0;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // Finds the first and last nonzero pixel, both inclusive: 0 0 5 0 3 0 gives 2 and 4. Zeros
  // between them do not split the region.
  HRESULT ScanForFilledRegion(ILineData* u_pSrcLine, unsigned int* u_uiLowerPos, unsigned int* u_uiUpperPos) override {
    VEYRA_COM_TRY
    auto g = guard();
    VEYRA_REQUIRE_IN(u_pSrcLine);
    VEYRA_REQUIRE_OUT(u_uiLowerPos);
    VEYRA_REQUIRE_OUT(u_uiUpperPos);
    const lineops::LineState s = prepare(u_pSrcLine);
    const T* px = static_cast<const T*>(s.buffer);
    std::uint32_t lower = kNone, upper = 0;
    if (!s.compressed) {
      scan(px, s.length, lower, upper);
    } else {
      // The form decides the work: a uniform line is answered from its single value, a whole
      // literal is scanned in place behind its header, and mixed segments are decoded first.
      switch (lines::formOf(px, s.used)) {
        case lines::LineForm::Empty: break;
        case lines::LineForm::Uniform:
          if (px[1] != 0) lower = 0, upper = s.length - 1;
          break;
        case lines::LineForm::WholeLiteral: scan(px + 1, s.length, lower, upper); break;
        case lines::LineForm::Segments: {
          // Decoded into a copy, so the line itself keeps its segments.
          std::vector<T> pixels(s.length);
          VEYRA_CHECK(u_pSrcLine->GetUncompressedPart(0, pixels.data(), 0, s.length), u_pSrcLine);
          scan(pixels.data(), s.length, lower, upper);
        }
      }
    }
    *u_uiLowerPos = lower;
    *u_uiUpperPos = upper;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  static constexpr std::uint32_t kBins = sizeof(T) == 1 ? 256 : 4096;

  // For 8-bit pixels the test cannot fail, as 255 is below 256. For 16-bit storage it keeps 4096
  // and above from indexing past the bins.
  static std::uint32_t bin(T v) {
    if (v >= kBins) VEYRA_THROW(CVeyraException::Unexpected);
    return v;
  }

  static void scan(const T* px, std::uint32_t n, std::uint32_t& lower, std::uint32_t& upper) {
    std::uint32_t i = 0;
    while (i < n && px[i] == 0) ++i;
    if (i == n) return;
    lower = i;
    // Here i < n, so n is at least 1 and n - 1 does not wrap. The backward loop needs no bound
    // because it stops at px[lower] at the latest.
    std::uint32_t j = n - 1;
    while (px[j] == 0) --j;
    upper = j;
  }

  // The line in the instance's form and width, its segments checked to cover it exactly.
  lineops::LineState prepare(ILineData* line) const {
    // The width is checked before the conversion, so a line of another width is refused unchanged;
    // the casts to T in the callers rely on it.
    lineops::requireWidth(line, sizeof(T));
    VEYRA_CHECK(compressed_ ? line->Compress() : line->Uncompress(), line);
    return lineops::requireSoundToRead(line);
  }

  bool compressed_;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CHistogramAnalyzer::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  const bool compressed = type == PixmapType_L08Compressed || type == PixmapType_L12Compressed;
  switch (type) {
    case PixmapType_L08Compressed:
    case PixmapType_L08Expanded: return std::make_unique<Analyzer<std::uint8_t>>(owner(), compressed);
    case PixmapType_L12Compressed:
    case PixmapType_L12Expanded: return std::make_unique<Analyzer<std::uint16_t>>(owner(), compressed);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

HRESULT CTRCHistogramAnalyzer::Do(ILineData* u_pSrcLine, unsigned int* u_puiHistogram) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  VEYRA_REQUIRE_IN(u_pSrcLine);
  VEYRA_REQUIRE_IN(u_puiHistogram);
  lineops::requireWidth(u_pSrcLine, 4);
  VEYRA_CHECK(u_pSrcLine->Uncompress(), u_pSrcLine);
  const lineops::LineState s = lineops::requireSoundToRead(u_pSrcLine);
  const auto* px = static_cast<const std::uint32_t*>(s.buffer);
  // The top byte is masked off, so 0xFF000005 counts in bin 5. The caller's array needs 0x1000000
  // entries, and counts add up across calls as in the density analyzer.
  for (std::uint32_t i = 0; i < s.length; ++i) ++u_puiHistogram[px[i] & 0xFFFFFFu];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CHistogramAnalyzer;
using veyra::lineops::stepper::CTRCHistogramAnalyzer;
VEYRA_REGISTER_CLASS(CHistogramAnalyzer, "{44C9DAD3-3ED3-4D99-9447-E0E648A348FC}", "Rowsmith.HistogramAnalyzer.1",
                     "Rowsmith.HistogramAnalyzer", "")
VEYRA_REGISTER_CLASS(CTRCHistogramAnalyzer, "{F5E6F4E4-6353-488B-A369-93EB001411BC}", "Rowsmith.TRCHistogramAnalyzer.1",
                     "Rowsmith.TRCHistogramAnalyzer", "")
