#pragma once
// Folding positions into the repeat tile and splitting runs and rectangles at repeat
// boundaries. Pure arithmetic: no state, no locks, any thread.
#include "framework/interfaces/drop_kind.h"

namespace veyra::pixel_maths {

// Position (x, y) of the endless plane folded into [0, repW) x [0, repH).
// DropKind_None (and unknown kinds) return the input unchanged.
void SetInRapp(int x, int y, unsigned repW, unsigned repH, unsigned drop, _EDropKind kind, int* outX, int* outY);
// The same with a drop given in millimetres; the drop of n tiles is truncated once.
void SetInRappDb(int x, int y, unsigned repW, unsigned repH, double dropMM, double resX, double resY, _EDropKind kind,
                 int* outX, int* outY);
// The same in any one unit (millimetres).
void SetInRappMM(double x, double y, double repW, double repH, double drop, _EDropKind kind, double* outX,
                 double* outY);

// Index of the repeat that holds pos; step is the smallest position step (1 for pixels).
int GetRapport(double pos, double rep, double step);
// Position inside its repeat; the repeat index goes to outIndex.
int SetInRappAndCalcRapp(double pos, double rep, double step, int* outIndex);

// Number of drop steps after which the pattern lines up again: 1 without drop, -1 when
// none up to 20.
int CalcNrOfHDropRepeats(unsigned size, unsigned drop);

// Splits a run so that no piece crosses a boundary of either period (at most 3 pieces).
void CalcParts(int periodA, int offsetA, int periodB, int offsetB, int length, int* count, int* parts);
// Splits a run at the boundaries of one period; parts must hold 2 + length / period.
void CalcParts2(int period, int offset, int length, int* count, int* parts);

// Most pieces either split writes.
constexpr int kMaxRepBufferPieces = 4;
constexpr int kMaxRepBufferInvPieces = 5;

// Pieces of the tile that the rectangle covers (side drop only; head drop writes nothing,
// other kinds give count 0). The arrays hold kMaxRepBufferPieces entries.
void CalcPosAndSizeInRepBuffer(int x, int y, unsigned w, unsigned h, unsigned repW, unsigned repH, _EDropKind kind,
                               int drop, int* count, int* xs, int* ws, int* ys, int* hs, bool wholeTileIfLarger);
// Pieces of the tile the rectangle does not cover; arrays of kMaxRepBufferInvPieces.
void CalcPosAndSizeInRepBufferInv(int x, int y, unsigned w, unsigned h, unsigned repW, unsigned repH, _EDropKind kind,
                                  int drop, int* count, int* xs, int* ws, int* ys, int* hs);

}  // namespace veyra::pixel_maths
