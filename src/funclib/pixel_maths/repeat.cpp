/*
 * Folds positions into one tile of a dropped repeat and cuts lengths and rectangles at tile edges.
 * A side drop shifts y for each tile crossed in x; a head drop uses the same folding with the axes
 * swapped. The axis that counts the tiles must be folded first, because its tile count determines
 * the shift of the other. The rectangle functions build on SetInRapp and describe either the
 * covered pieces of the tile or the uncovered rest.
 */
#include "funclib/pixel_maths/repeat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "funclib/pixel_maths/repeat_math_p.h"

namespace veyra::pixel_maths {

namespace {

// The tile arithmetic wraps in 32 bits like the integer registers it was made for;
// unsigned arithmetic keeps that wrap well defined.
using u32 = std::uint32_t;

// Meant for negative v; the unsigned subtraction also handles the smallest int, whose negation
// would overflow.
u32 magnitude(int v) { return 0u - static_cast<u32>(v); }

// Folds the axis that carries the drop (a) and then the other axis (b). dropOf(n) gives
// the drop of n tiles.
template <typename DropOf>
void foldWithDrop(int& a, int& b, u32 repA, u32 repB, DropOf dropOf) {
  u32 ua = static_cast<u32>(a);
  u32 ub = static_cast<u32>(b);
  // An exact negative multiple is lifted one tile too far and the next step takes it back together
  // with its drop: a = -100 with repA = 100 goes to 100 by n = 2, then to 0 by n = 1, a net shift
  // of one drop.
  if (a < 0) {
    const u32 n = magnitude(a) / repA + 1;
    ub += dropOf(n);
    ua += n * repA;
  }
  if (static_cast<int>(ua) > 0) {
    const u32 n = ua / repA;
    ub -= dropOf(n);
    ua -= n * repA;
  }
  if (static_cast<int>(ub) < 0) ub += repB * (magnitude(static_cast<int>(ub)) / repB + 1);
  if (static_cast<int>(ub) > 0) ub -= repB * (ub / repB);
  a = static_cast<int>(ua);
  b = static_cast<int>(ub);
}

void foldMM(double& a, double& b, double repA, double repB, double drop) {
  if (a < 0) {
    const double n = 1 - std::trunc(a / repA);
    b += n * drop;
    a += n * repA;
  }
  if (a > 0) {
    const double n = std::trunc(a / repA);
    b -= n * drop;
    a -= n * repA;
  }
  if (b < 0) b += repB * (1 - std::trunc(b / repB));
  if (b > 0) b -= repB * std::trunc(b / repB);
}

// The drop reduced into [0, repH): a drop of whole tiles changes nothing.
int tileDrop(int drop, unsigned repH) { return posmod(drop, static_cast<int>(repH)); }

// Appends to four parallel arrays owned by the caller, without a bounds check.
// CalcPosAndSizeInRepBuffer adds at most 4 pieces and its Inv counterpart at most 5, so the arrays
// need that room.
struct PieceWriter {
  int* count;
  int* xs;
  int* ws;
  int* ys;
  int* hs;
  void add(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    const int i = (*count)++;
    xs[i] = static_cast<int>(x);
    ys[i] = static_cast<int>(y);
    ws[i] = static_cast<int>(w);
    hs[i] = static_cast<int>(h);
  }
};

}  // namespace

void SetInRapp(int x, int y, unsigned repW, unsigned repH, unsigned drop, _EDropKind kind, int* outX, int* outY) {
  const auto dropOf = [drop](u32 n) { return n * drop; };
  if (kind == DropKind_Side) foldWithDrop(x, y, repW, repH, dropOf);
  if (kind == DropKind_Head) foldWithDrop(y, x, repH, repW, dropOf);
  *outX = x;
  *outY = y;
}

void SetInRappDb(int x, int y, unsigned repW, unsigned repH, double dropMM, double resX, double resY, _EDropKind kind,
                 int* outX, int* outY) {
  if (kind == DropKind_Side) {
    // Truncates the drop of all n tiles at once, so fractions are not lost per tile: 10.4 pixels
    // over 3 tiles give 31.
    foldWithDrop(x, y, repW, repH, [&](u32 n) { return static_cast<u32>(trunc32(dropMM * resY * n)); });
  } else if (kind == DropKind_Head) {
    foldWithDrop(y, x, repH, repW, [&](u32 n) { return static_cast<u32>(trunc32(dropMM * resX * n)); });
  }
  *outX = x;
  *outY = y;
}

void SetInRappMM(double x, double y, double repW, double repH, double drop, _EDropKind kind, double* outX,
                 double* outY) {
  if (kind == DropKind_Side) foldMM(x, y, repW, repH, drop);
  if (kind == DropKind_Head) foldMM(y, x, repH, repW, drop);
  *outX = x;
  *outY = y;
}

int SetInRappAndCalcRapp(double pos, double rep, double step, int* outIndex) {
  const int irep = trunc32(rep);
  int index = 0;
  double inner = pos;
  if (irep == 0) {
    // No repeat: everything lies in repeat 0.
  } else if (pos >= 0) {
    index = trunc32(pos) / irep;
    inner = pos - index * rep;
  } else {
    // Makes the left edge belong to its own repeat: with rep = 100 and step = 1, pos = -100 gives
    // k = 99, index -1 and offset 0, while -101 gives k = 100, index -2 and offset 99.
    const int k = step < 1 ? trunc32(-pos - step) : -trunc32(pos) - 1;
    const int q = k / irep;
    index = -1 - q;
    inner = pos + rep * (q + 1);
  }
  *outIndex = index;
  return inner == rep ? 0 : trunc32(inner);
}

int GetRapport(double pos, double rep, double step) {
  int index = 0;
  SetInRappAndCalcRapp(pos, rep, step, &index);
  return index;
}

int CalcNrOfHDropRepeats(unsigned size, unsigned drop) {
  if (drop == 0) return 1;
  // A drop above half the size counts as its complement: size 600 with drop 400 gives d = 200 and
  // the answer 3. The tolerance of n allows each step to be a pixel off, so size 100 with drop 33
  // also gives 3.
  const std::int64_t d = drop <= size / 2 ? drop : std::int64_t(size) - drop;
  for (std::int64_t n = 2; n <= 20; ++n) {
    if (std::llabs(n * d - std::int64_t(size)) <= n) return static_cast<int>(n);
  }
  return -1;
}

void CalcParts(int periodA, int offsetA, int periodB, int offsetB, int length, int* count, int* parts) {
  const int a = periodA == 0 ? 0 : posmod(offsetA, periodA);
  const int b = periodB == 0 ? 0 : posmod(offsetB, periodB);
  auto set = [&](std::initializer_list<int> pieces) {
    *count = static_cast<int>(pieces.size());
    std::copy(pieces.begin(), pieces.end(), parts);
  };
  // Assumes at most one edge of each period within length, so parts needs room for 3. Periods 100
  // and 50 with offsets 90 and 30 cut length 30 into 10, 10, 10; edges that coincide leave a
  // middle piece of 0.
  if (a + length > periodA) {
    const int first = periodA - a;
    if (first + b > periodB) {
      set({periodB - b, first - (periodB - b), length - first});
    } else if (b + length > periodB) {
      set({first, (periodB - b) - first, b + length - periodB});
    } else {
      set({first, length - first});
    }
  } else if (b + length > periodB) {
    set({periodB - b, b + length - periodB});
  } else {
    set({length});
  }
}

void CalcParts2(int period, int offset, int length, int* count, int* parts) {
  if (period == 0) {
    *count = 0;
    parts[0] = length;
    return;
  }
  const int a = posmod(offset, period);
  if (a + length <= period) {
    *count = 1;
    parts[0] = length;
    return;
  }
  const int first = period - a;
  const int rest = length - first;
  parts[0] = first;
  if (rest <= period) {
    parts[1] = rest;
    *count = 2;
    return;
  }
  // Period 100, offset 90 and length 250 give 10, 100, 100, 40. If rest is a multiple of the
  // period, the last piece is 0 but still counted.
  const int whole = rest / period;
  for (int i = 0; i < whole; ++i) parts[1 + i] = period;
  parts[1 + whole] = rest % period;
  *count = 2 + whole;
}

void CalcPosAndSizeInRepBuffer(int x, int y, unsigned w, unsigned h, unsigned repW, unsigned repH, _EDropKind kind,
                               int drop, int* count, int* xs, int* ws, int* ys, int* hs, bool wholeTileIfLarger) {
  if (kind == DropKind_Head) return;
  *count = 0;
  if (kind != DropKind_Side) return;
  drop = tileDrop(drop, repH);
  int x0 = 0;
  int y0 = 0;
  SetInRapp(x, y, repW, repH, static_cast<unsigned>(drop), DropKind_Side, &x0, &y0);
  PieceWriter out{count, xs, ws, ys, hs};
  const std::int64_t W = w, H = h, RW = repW, RH = repH;
  if (x0 + W <= RW && y0 + H <= RH) {
    out.add(x0, y0, W, H);
    return;
  }
  // A rectangle as large as the tile in either direction would split into pieces wider
  // or taller than the tile; it is answered by the whole tile in any case.
  if (W >= RW || H >= RH) {
    (void)wholeTileIfLarger;
    out.add(0, 0, RW, RH);
    return;
  }
  const std::int64_t sw = x0 + W - RW;
  // The part past the right edge continues in the next column, shifted up by the drop. In a 100 x
  // 100 tile with drop 30, a 40 x 30 rectangle at (80, 10) has sw = 20 and dy = -20: 10 rows land
  // at the top, 20 at row 80, and the last piece is 20 x 30 at (80, 10).
  const std::int64_t dy = std::int64_t(y0) - drop;
  if (sw > 0 && dy + H > 0) {
    if (dy < 0)
      out.add(0, 0, sw, H + dy);
    else
      out.add(0, dy, sw, std::min(H, RH - dy));
  }
  if (sw > 0 && dy < 0) out.add(0, RH + dy, sw, std::min(H, -dy));
  if (sw > 0 && dy + H > RH) out.add(0, std::max<std::int64_t>(dy - RH, 0), sw, std::min(H, dy - RH + H));
  if (y0 + H > RH) out.add(x0, 0, std::min(W, RW - x0), std::max<std::int64_t>(0, y0 + H - RH));
  out.add(x0, y0, std::min(W, RW - x0), std::min(H, RH - y0));
}

void CalcPosAndSizeInRepBufferInv(int x, int y, unsigned w, unsigned h, unsigned repW, unsigned repH, _EDropKind kind,
                                  int drop, int* count, int* xs, int* ws, int* ys, int* hs) {
  if (kind == DropKind_Head) return;
  *count = 0;
  if (kind != DropKind_Side) return;
  const unsigned d = static_cast<unsigned>(tileDrop(drop, repH));
  int x0 = 0;
  int y0 = 0;
  SetInRapp(x, y, repW, repH, d, DropKind_Side, &x0, &y0);
  PieceWriter out{count, xs, ws, ys, hs};
  const std::int64_t W = w, H = h, RW = repW, RH = repH;
  if (x0 + W <= RW && y0 + H <= RH) {
    if (x0 > 0) out.add(0, 0, x0, RH);
    if (x0 + W < RW) out.add(x0 + W, 0, RW - x0 - W, RH);
    if (y0 > 0) out.add(x0, 0, W, y0);
    if (y0 + H < RH) out.add(x0, y0 + H, W, RH - y0 - H);
    return;
  }
  // A rectangle this large counts as covering the tile, so nothing is left over and count stays 0.
  if (W >= RW || H >= RH) return;
  int xA, yA, xB, yB, xC, yC;
  SetInRapp(x + int(w), y, repW, repH, d, DropKind_Side, &xA, &yA);
  SetInRapp(x + int(w), y + int(h), repW, repH, d, DropKind_Side, &xB, &yB);
  SetInRapp(x, y + int(h), repW, repH, d, DropKind_Side, &xC, &yC);
  // The right edge stays within the tile here, so the rectangle wraps only at the bottom and
  // leaves the rows from yC to y0 free.
  if (x0 < xA) {
    out.add(0, 0, x0, RH);
    out.add(x0 + W, 0, RW - x0 - W, RH);
    out.add(x0, yC, W, y0 - yC);
    return;
  }
  // The columns between xA and x0 are free over the full height; the strips on either side each
  // leave one gap if they wrap vertically, otherwise two. Pieces may have zero width, as when the
  // rectangle ends exactly at the right edge and xA is 0.
  out.add(xA, 0, x0 - xA, RH);
  if (y0 > yC) {
    out.add(x0, yC, RW - x0, y0 - yC);
  } else {
    out.add(x0, 0, RW - x0, y0);
    out.add(x0, yC, RW - x0, RH - yC);
  }
  if (yA > yB) {
    out.add(0, yB, xA, yA - yB);
  } else {
    out.add(0, 0, xA, yA);
    out.add(0, yB, xA, RH - yB);
  }
}

}  // namespace veyra::pixel_maths
