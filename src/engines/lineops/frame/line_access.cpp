/*
 * Gathers a line's buffer, sizes, form and pixel width into one LineState and checks that they
 * agree. stateOf asks the line getter by getter, while readStateOf takes the values from
 * readLineState and falls back to stateOf where that declines. requireSound and requireSoundToRead
 * differ in which of the two they use; both end in the check on the state, which throws when
 * buffer, sizes or segments disagree.
 */
#include "line_access.h"

#include "engines/lineops/error_numbers.h"
#include "geometry/lines/line_read_state.h"
#include "geometry/lines/segment_walk.h"

namespace veyra::lineops {

LineState stateOf(ILineData* line) {
  LineState s;
  char c = 0;
  short bpp = 0;
  VEYRA_CHECK(line->GetLine(&s.buffer), line);
  VEYRA_CHECK(line->GetUsedSize(&s.used), line);
  VEYRA_CHECK(line->GetAllocSize(&s.alloc), line);
  VEYRA_CHECK(line->GetUncompressedSize(&s.length), line);
  VEYRA_CHECK(line->IsCompressed(&c), line);
  VEYRA_CHECK(line->GetBytesPerPixel(&bpp), line);
  s.compressed = c != 0;
  s.bytesPerPixel = bpp;
  return s;
}

LineState readStateOf(ILineData* line) {
  lines::LineReadState r;
  if (!lines::readLineState(line, r)) return stateOf(line);
  LineState s;
  s.buffer = const_cast<void*>(r.buffer);
  s.used = r.used;
  s.alloc = r.alloc;
  s.length = r.length;
  s.compressed = r.compressed;
  s.bytesPerPixel = r.bytesPerPixel;
  // stateOf does not set this one; when true it spares requireSound the walk over the segments.
  s.formSound = r.formSound;
  return s;
}

unsigned int lengthOf(ILineData* line) {
  unsigned int n = 0;
  VEYRA_CHECK(line->GetUncompressedSize(&n), line);
  return n;
}

bool isCompressed(ILineData* line) {
  char c = 0;
  VEYRA_CHECK(line->IsCompressed(&c), line);
  return c != 0;
}

int widthOf(ILineData* line) {
  short b = 0;
  VEYRA_CHECK(line->GetBytesPerPixel(&b), line);
  return b;
}

void requireWidth(ILineData* line, int bytesPerPixel) {
  if (widthOf(line) != bytesPerPixel) VEYRA_THROW(err::LineDoesNotFit);
}

// Checks that the segments use up the line and its pixels together. Sizes count elements of T, not
// bytes: {2, 5, 0x81, 6} with n = 3 takes off to 2 and 4 while pos goes to 2 and 3.
template <class T>
bool segmentsCover(const T* line, std::uint64_t used, std::uint64_t n) {
  using lines::LineForm;
  switch (lines::formOf(line, used)) {
    case LineForm::Empty: return n == 0;
    case LineForm::Uniform: return used == 2;
    case LineForm::WholeLiteral: return used == n + 1;
    case LineForm::Segments: break;
  }
  std::uint64_t off = 0, pos = 0;
  while (off < used && pos < n) {
    const lines::Piece<T> p = lines::pieceAt(line + off, pos);
    // An empty piece, or one longer than what is left, is refused before off moves, so off never
    // passes used and the subtraction cannot wrap.
    if (p.count == 0 || p.length() > used - off) return false;
    off += p.length();
    pos = p.end();
  }
  // Leftover elements fail as well as uncovered pixels.
  return off == used && pos == n;
}

template bool segmentsCover<std::uint8_t>(const std::uint8_t*, std::uint64_t, std::uint64_t);
template bool segmentsCover<std::uint16_t>(const std::uint16_t*, std::uint64_t, std::uint64_t);
template bool segmentsCover<std::uint32_t>(const std::uint32_t*, std::uint64_t, std::uint64_t);

LineState requireSound(ILineData* line) {
  const LineState s = stateOf(line);
  requireSound(s);
  return s;
}

LineState requireSoundToRead(ILineData* line) {
  const LineState s = readStateOf(line);
  requireSound(s);
  return s;
}

void requireSound(const LineState& s) {
  // A null buffer is accepted as long as nothing is used.
  bool sound = s.used <= s.alloc && (s.buffer || s.used == 0);
  // The line's own check holds the same and more (no empty runs, a length above 0).
  if (sound && s.compressed && s.formSound) return;
  if (sound && s.compressed) {
    switch (s.bytesPerPixel) {
      case 1: sound = segmentsCover(static_cast<const std::uint8_t*>(s.buffer), s.used, s.length); break;
      case 2: sound = segmentsCover(static_cast<const std::uint16_t*>(s.buffer), s.used, s.length); break;
      case 4: sound = segmentsCover(static_cast<const std::uint32_t*>(s.buffer), s.used, s.length); break;
      default: sound = false;
    }
  } else if (sound) {
    // An expanded line may hold more than its length, but not less.
    sound = s.used >= s.length;
  }
  if (!sound) VEYRA_THROW(CVeyraException::Unexpected);
}

}  // namespace veyra::lineops
