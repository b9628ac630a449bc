#pragma once
// What the engines read of a line through ILineData, and the checks that come before an
// engine walks its buffer: the pixel width the instance works in, and a segment stream
// or pixel array that covers the whole line inside the used elements.
#include <cstdint>

#include "framework/interfaces/line_data.h"
#include "framework/veyra_exception.h"

namespace veyra::lineops {

struct LineState {
  void* buffer = nullptr;
  unsigned int used = 0;
  unsigned int alloc = 0;
  unsigned int length = 0;
  bool compressed = false;
  int bytesPerPixel = 0;
  // The line itself found its compressed form sound (see readStateOf).
  bool formSound = false;
};

// The state of a line the engine may write into: the buffer is handed out for writing, so
// the line checks its form again before its next operation.
LineState stateOf(ILineData* line);
// The state of a line the engine only reads: the buffer must not be written through. The
// line keeps (or makes) its own check of its form, so requireSound need not walk it again.
LineState readStateOf(ILineData* line);
unsigned int lengthOf(ILineData* line);
bool isCompressed(ILineData* line);
int widthOf(ILineData* line);

// Error 4245 when the line's pixel width is not bytesPerPixel.
void requireWidth(ILineData* line, int bytesPerPixel);

// Error 3 when the buffer does not hold the whole line: a compressed line whose segments
// do not add up to its length within the used elements, or an expanded line with fewer
// elements than pixels. Returns the state it checked (read as stateOf does).
LineState requireSound(ILineData* line);
// The same for a line the engine reads, or changes only through its operations: its state
// read as readStateOf does.
LineState requireSoundToRead(ILineData* line);
void requireSound(const LineState& state);

// True when the used elements are one of the compressed forms of exactly n pixels.
template <class T>
bool segmentsCover(const T* line, std::uint64_t used, std::uint64_t n);

// A position wrapped cyclically into a line of n pixels (0 when n is 0).
inline std::uint32_t wrapInto(std::int64_t pos, std::uint32_t n) {
  if (n == 0) return 0;
  const std::int64_t r = pos % n;
  return static_cast<std::uint32_t>(r < 0 ? r + n : r);
}

}  // namespace veyra::lineops
