/*
 * Writes framed quick mask lines out of a shared buffer that holds each band twice, as read and as
 * framed. Start sizes the buffer and must come before the first line. After that SoftFrameLine
 * enters the block through the turns, which call produce when a new block is due, then finds or
 * frames its band and copies one row out. A band's atomic state decides who frames it, and its
 * event wakes those who wait. Each line that entered is counted off, because the next block
 * overwrites the same buffer.
 */
#include "block_jobs_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "error_numbers.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/repeater.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/frame.h"
#include "plugins/base/filter/error_numbers.h"
#include "plugins/base/filter/filter_shared_state.h"

namespace veyra::colorinfo {
namespace {

// Both copies of the bands together stay below this.
constexpr std::size_t kBufferBudget = 0x8000000;
// Centre rows framed between two looks at the abort flag.
constexpr std::size_t kFrameRows = 64;

std::size_t roundUp(std::size_t v, std::size_t n) { return (v + n - 1) / n * n; }

}  // namespace

void BlockPass::Start(const SoftFrame& job, unsigned int W, unsigned int L, unsigned int n, unsigned int blockLines) {
  if (W == 0 || L == 0)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The design has no lines to frame the quick mask in."));
  job_ = job;
  W_ = W;
  L_ = L;
  n_ = std::max(n, 1u);
  // Widened first, since the absolute value of the smallest int does not fit an int.
  d_ = static_cast<unsigned int>(std::abs(static_cast<long long>(job.signedDistance)));
  // Each line carries 2d extra pixels at either end, and each band 2d extra lines at either side.
  bandLineLength_ = std::size_t{L_} + 4ull * d_;
  const std::size_t margins = 4ull * d_ * n_;
  // Lines that one of the two copies may hold, the margins of all bands included.
  const std::size_t room = kBufferBudget / (2 * bandLineLength_);
  if (room < margins + n_) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::size_t lines = std::min<std::size_t>(blockLines ? blockLines : W_, W_);
  // A multiple of n_ splits evenly: 100 lines for 8 sub-threads become 104, 13 a band. Produce
  // relies on this, as its rounded-up share must fit into bandLines_.
  lines = roundUp(std::min(lines, room - margins), n_);
  for (;;) {
    bandLines_ = lines / n_ + 4ull * d_;
    buffer_.reset(new (std::nothrow) unsigned char[2 * n_ * bandLines_ * bandLineLength_]);
    if (buffer_) break;
    if (lines <= n_) VEYRA_THROW(CVeyraException::OutOfMemory);
    // Without memory the block is halved and tried again, down to one line a band.
    lines = roundUp(lines / 2, n_);
  }
  R_ = static_cast<unsigned int>(lines);
  table_ = pixel_maths::CreateDistTableForSoftFrame(static_cast<int>(d_));
  bands_.clear();
  for (unsigned int b = 0; b < n_; ++b) {
    // Held by pointer because a Band contains an atomic and cannot be moved when the vector grows.
    bands_.push_back(std::make_unique<Band>());
    bands_.back()->framed = std::make_unique<Event>(Event::Reset::Manual, true);
  }
  turns_.Start(W_, R_);
}

// No line may still be in work here, and Start has to run again before the next one.
void BlockPass::Release() {
  buffer_.reset();
  table_.reset();
  bands_.clear();
}

unsigned char* BlockPass::band(std::size_t b, bool framed) {
  // All source bands come first, then the framed ones: with 4 bands, band 1 is in slot 1 and its
  // framed copy in slot 5.
  return buffer_.get() + ((framed ? n_ : 0) + b) * bandLines_ * bandLineLength_;
}

// Under the lock, once every line of the previous block has been written.
void BlockPass::produce(IPattern* design, int first, int count) {
  // Rounded up: 5 lines in 4 bands give 2 each, so the bands get 2, 2, 1 and no lines.
  const int perBand = (count + static_cast<int>(n_) - 1) / static_cast<int>(n_);
  const int d = static_cast<int>(d_);
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), design);
  if (!repeater) VEYRA_THROW(CVeyraException::NullPointer);
  for (std::size_t b = 0; b < n_; ++b) {
    Band& band = *bands_[b];
    band.first = first + static_cast<int>(b) * perBand;
    band.last = std::min(band.first + perBand, first + count) - 1;
    if (band.first > band.last) {  // no line of the block: nothing waits for it
      band.state.store(2);
      band.framed->set();
      continue;
    }
    const int run = band.last - band.first + 1;
    VEYRA_CHECK(
        repeater->CopyBlockToBuffer(0, job_.copy, band.first - 2 * d, -2 * d, this->band(b, false),
                                    static_cast<int>(bandLines_), static_cast<int>(bandLineLength_), 0, 0, run + 4 * d,
                                    static_cast<int>(bandLineLength_), 1.0, 1.0, BufferMode_VertLines_OrgLB),
        repeater.Get());
    // Enter publishes the block only after produce returns, so no sub-thread looks at the bands
    // while they change.
    band.framed->reset();
    band.state.store(0);
  }
}

// In runs of rows, so that a stopped run ends soon: the frame of a run of centre rows reads
// one row and writes d rows beyond it, and the frame's maximum (or clearing) does not depend
// on the order of the runs.
void BlockPass::frame(std::size_t b, const CFilterSharedState* aborted) {
  const Band& band = *bands_[b];
  const std::size_t rows = std::size_t(band.last - band.first + 1) + 4ull * d_;
  unsigned char* src = this->band(b, false);
  unsigned char* dst = this->band(b, true);
  std::memcpy(dst, src, rows * bandLineLength_);
  const int d = static_cast<int>(d_);
  // At least one row, as framing reads a neighbouring row even at distance 0.
  const std::size_t margin = std::max<std::size_t>(d_, 1);
  // With d = 2 and 100 lines there are 108 rows: the first run has centres 2 to 65, the second 66
  // to 105.
  for (std::size_t first = margin; first + margin < rows; first += kFrameRows) {
    BlockTurns::ThrowIfAborted(aborted);
    const std::size_t centres = std::min(kFrameRows, rows - margin - first);
    const std::size_t at = (first - margin) * bandLineLength_;
    const auto height = static_cast<unsigned>(centres + 2 * margin);
    if (job_.signedDistance > 0)
      pixel_maths::HardFrameL08toL08(src + at, dst + at, static_cast<unsigned>(bandLineLength_), height, table_.get(),
                                     d, d, false);
    else
      pixel_maths::HardFrameDownL08toL08(src + at, dst + at, static_cast<unsigned>(bandLineLength_), height,
                                         table_.get(), d, d);
  }
}

// The band that holds line x, framed: by this sub-thread when no other has begun it.
std::size_t BlockPass::bandOf(int x, const CFilterSharedState* aborted) {
  for (std::size_t b = 0; b < n_; ++b) {
    Band& band = *bands_[b];
    if (x < band.first || x > band.last) continue;
    int unframed = 0;
    if (band.state.compare_exchange_strong(unframed, 1)) {
      try {
        frame(b, aborted);
      } catch (...) {
        // The band can be claimed again, and frame starts over from the untouched source.
        // Sub-threads already waiting go on until someone finishes the band or the run is aborted.
        band.state.store(0);
        throw;
      }
      band.state.store(2);
      band.framed->set();
    } else if (band.state.load() != 2) {
      // The event stays set until the next produce, so a band finished just before this wait does
      // not hold it up.
      BlockTurns::Wait(*band.framed, aborted);
    }
    return b;
  }
  // Enter compares x with the block's last line only; a line before the block ends here.
  VEYRA_THROW(CVeyraException::Unexpected);
}

void BlockPass::SoftFrameLine(IPattern* design, std::recursive_mutex& lock, int x, ILineData* line,
                              const CFilterSharedState* aborted) {
  if (x < 0 || static_cast<unsigned int>(x) >= W_) VEYRA_THROW(CVeyraException::Unexpected);
  // Outside the try: a line that failed to enter must not be counted off.
  turns_.Enter(x, lock, aborted, [&](int first, int count) { produce(design, first, count); });
  try {
    const std::size_t b = bandOf(x, aborted);
    const std::size_t row = std::size_t(x - bands_[b]->first) + 2ull * d_;
    const unsigned char* framed = band(b, true) + row * bandLineLength_ + 2ull * d_;
    VEYRA_CHECK(line->Uncompress(), line);
    void* data = nullptr;
    VEYRA_CHECK(line->GetLine(&data), line);
    if (!data) VEYRA_THROW(CVeyraException::NullPointer);
    std::memcpy(data, framed, L_);
  } catch (...) {
    // A failed line counts too, otherwise the next block would wait for it.
    turns_.CountOff();
    throw;
  }
  turns_.CountOff();
}

}  // namespace veyra::colorinfo
