// The special reads' entry: the block's work, the refusals every variant shares, and the
// mapping of the drop kind.
#include <cmath>
#include <cstdint>

#include "engines/repeater/error_numbers.h"
#include "engines/repeater/repeater_engine_p.h"
#include "framework/error_numbers.h"
#include "funclib/pixel_maths/frame.h"

namespace veyra::repeater {

namespace fw = veyra::framework::err;

namespace {

void requireLinePixels(const ModelInfo& m) {
  if (bytesPerPixelOf(m.type) == 0 || bytesPerPixelOf(m.type) != m.bytesPerPixel) VEYRA_THROW(err::PixelTypeRefused);
}

// A tile of no columns or rows maps no position; one tile in buffer pixels must fit the
// line engines' positions.
void requireTile(const Repeat& r, const Block& b) {
  if (r.W == 0 || r.H == 0) VEYRA_THROW(fw::Unexpected);
  constexpr double kLongest = 2147483647.0;
  if (r.W * b.zx >= kLongest || r.H * b.zy >= kLongest) VEYRA_THROW(err::ValueOutsideKind);
}

}  // namespace

const int* RepeaterEngine::softFrameTable(std::uint32_t n) {
  if (!softFrame_ || softFrameArgument_ < n) {
    softFrame_.reset();
    softFrame_ = pixel_maths::CreateDistTableForSoftFrame(static_cast<int>(n));
    softFrameArgument_ = n;
  }
  return softFrame_.get();
}

void RepeaterEngine::readSavedBlock(const Block& b) {
  const FlushStaged flush{staged_};
  const BlockWork w = begin(b);
  if (b.width <= 0 || b.height <= 0) return;
  requireLinePixels(w.m);
  requireTile(w.r, b);
  if (w.s.kind == DropKind_Side) return readSavedSideDrop(*this, w, b);
  readSavedPlane(*this, w, b);
}

void RepeaterEngine::readSubPixels(const Block& b, double x0, double y0) {
  const FlushStaged flush{staged_};
  const BlockWork w = begin(b);
  if (b.width <= 0 || b.height <= 0) return;
  requireLinePixels(w.m);
  requireTile(w.r, b);
  // A start that is no position maps to no tile column.
  if (!std::isfinite(x0) || !std::isfinite(y0)) VEYRA_THROW(fw::Unexpected);
  if (w.s.kind == DropKind_Side) return readSubPixelsSideDrop(*this, w, b, x0, y0);
  readSubPixelsPlane(*this, w, b, x0, y0);
}

void RepeaterEngine::readFramed(const Block& b, std::uint32_t frame, bool flat) {
  const FlushStaged flush{staged_};
  // The table's side (2n + 1, n = 2 frame + 1 lines) squared must stay an int.
  const std::uint64_t n = 2 * std::uint64_t{frame} + 1, side = 2 * n + 1;
  if (side * side > 0x7FFFFFFFu) VEYRA_THROW(err::ValueOutsideKind);
  const BlockWork w = begin(b);
  if (w.background) VEYRA_THROW(err::NotAvailable);
  if (b.width <= 0 || b.height <= 0) return;
  requireLinePixels(w.m);
  requireTile(w.r, b);
  if (readFramedByLines(*this, w, b, frame, flat)) return;
  if (w.s.kind == DropKind_Side) return readFramedSideDrop(*this, w, b, frame, flat);
  readFramedPlane(*this, w, b, frame, flat);
}

}  // namespace veyra::repeater
