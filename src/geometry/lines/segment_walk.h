#pragma once
// Walks the segments of a compressed line as pieces: a run (one value for count pixels)
// or a literal (count pixels). The uniform and whole literal forms are one piece.
#include <cstdint>

#include "line_codec.h"

namespace veyra::lines {

template <class T>
struct Piece {
  const T* header;      // the segment's header (the first element for the two whole forms)
  const T* data;        // the run's value or the literal's first pixel
  std::uint64_t first;  // number of the piece's first pixel
  std::uint64_t count;
  bool run;
  std::uint64_t end() const { return first + count; }
  // Elements the piece occupies in the buffer.
  std::uint64_t length() const { return run ? 2 : count + 1; }
};

// No bound on elements or pixels: for lines the caller knows to be sound.
inline constexpr std::uint64_t kUnbounded = ~std::uint64_t{0};

enum class LineForm { Empty, Uniform, WholeLiteral, Segments };

template <class T>
LineForm formOf(const T* line, std::uint64_t used) {
  if (used == 0 || !line) return LineForm::Empty;
  if (line[0] == 0) return LineForm::Uniform;
  if (line[0] == CompressedForm<T>::literalFlag) return LineForm::WholeLiteral;
  return LineForm::Segments;
}

template <class T>
Piece<T> pieceAt(const T* h, std::uint64_t first) {
  using F = CompressedForm<T>;
  if (*h < F::literalFlag) return {h, h + 1, first, *h, true};
  return {h, h + 1, first, static_cast<std::uint64_t>(*h & F::countMask), false};
}

// Whether `used` elements hold exactly `width` pixels in one of the three forms: what
// every line operation asks of a line before it reads it. Headers only: a run's value and a
// literal's pixels are stepped over.
template <class T>
bool soundForm(const T* line, std::uint64_t used, std::uint64_t width) {
  using F = CompressedForm<T>;
  if (used == 0) return width == 0;
  if (!line || width == 0) return false;
  if (line[0] == 0) return used == 2;
  if (line[0] == F::literalFlag) return used == width + 1;
  std::uint64_t off = 0, pos = 0;
  bool zero = false;
  while (off < used) {
    const T h = line[off];
    const std::uint64_t count = h < F::literalFlag ? h : static_cast<std::uint64_t>(h & F::countMask);
    zero |= count == 0;
    pos += count;
    off += h < F::literalFlag ? 2 : count + 1;
  }
  return !zero && off == used && pos == width;
}

// Calls f(piece) for the pieces of a valid line until `limit` pixels are covered or f
// returns false. The line must hold at least `limit` pixels.
template <class T, class F>
void walkPieces(const T* line, std::uint64_t limit, F&& f) {
  if (limit == 0) return;
  if (line[0] == 0) {
    f(Piece<T>{line, line + 1, 0, limit, true});
    return;
  }
  if (line[0] == CompressedForm<T>::literalFlag) {
    f(Piece<T>{line, line + 1, 0, limit, false});
    return;
  }
  std::uint64_t pos = 0;
  const T* h = line;
  while (pos < limit) {
    const Piece<T> p = pieceAt(h, pos);
    if (!f(p)) return;
    pos = p.end();
    h += p.length();
  }
}

// The same walk for a line that may be damaged: `used` elements may be read, and the line
// holds `width` pixels. False, after f has seen the sound pieces before it, when a header
// lies at or past `used`, a segment ends past `used` or past `width`, a count is 0, or the
// line holds fewer than `limit` pixels; then the line is not a sound compressed line.
template <class T, class F>
bool walkPiecesWithin(const T* line, std::uint64_t used, std::uint64_t width, std::uint64_t limit, F&& f) {
  if (limit == 0) return true;
  if (!line || used == 0 || limit > width) return false;
  if (line[0] == 0) {
    if (used < 2) return false;
    f(Piece<T>{line, line + 1, 0, limit, true});
    return true;
  }
  if (line[0] == CompressedForm<T>::literalFlag) {
    if (used - 1 < limit) return false;
    f(Piece<T>{line, line + 1, 0, limit, false});
    return true;
  }
  // One rarely taken test per segment keeps the walk as fast as the trusting one: the
  // count and width tests are gathered and answered when the walk ends.
  std::uint64_t pos = 0, off = 0;
  bool zero = false;
  for (;;) {
    const Piece<T> p = pieceAt(line + off, pos);  // off < used here
    const std::uint64_t next = off + p.length();
    if (next > used) return false;
    zero |= p.count == 0;
    if (!f(p)) return !zero && p.end() <= width;
    pos = p.end();
    if (pos >= limit) return !zero && pos <= width;
    if (next == used) return false;
    off = next;
  }
}

}  // namespace veyra::lines
