#pragma once
// Conversion between view positions (screen pixels at a zoom), file positions (design
// pixels, endless or folded into the tile), screen positions and millimetres.
#include "framework/interfaces/drop_kind.h"

namespace veyra::pixel_maths {

// How a design is shown in repeat: one without drop kind as a side drop of 0 (the conversions
// below write nothing for it, which would pin every position to the origin).
struct ShownDrop {
  _EDropKind kind;
  double drop;  // in the caller's unit
};
inline ShownDrop shownDrop(_EDropKind kind, double drop) {
  if (kind == DropKind_Side || kind == DropKind_Head) return {kind, drop};
  return {DropKind_Side, 0};
}

void VPToFP(int vx, int vy, int* fx, int* fy, unsigned repW, unsigned repH, unsigned drop, _EDropKind kind,
            double zoomX, double zoomY, bool wrap);
void VPToFPDb(int vx, int vy, int* fx, int* fy, unsigned repW, unsigned repH, double dropMM, double resX, double resY,
              _EDropKind kind, double zoomX, double zoomY, bool wrap);
void FPToVP(int fx, int fy, int* vx, int* vy, unsigned repW, unsigned repH, unsigned drop, _EDropKind kind,
            double zoomX, double zoomY, bool wrap);

// Screen positions: the drop kind only decides whether anything is written (side and head
// compute the same; other kinds write nothing).
void FPToSnappedSP(int fx, int fy, int* sx, int* sy, int scrollX, int scrollY, unsigned viewHeight, unsigned repW,
                   unsigned repH, unsigned unused, _EDropKind kind, double zoomX, double zoomY, unsigned char centre,
                   bool flipY);
void FPToSnappedSP(int* fxs, int* fys, int n, int** sxs, int** sys, int scrollX, int scrollY, unsigned viewHeight,
                   unsigned repW, unsigned repH, unsigned unused, _EDropKind kind, double zoomX, double zoomY,
                   unsigned char centre, bool flipY);
void MMToSnappedSP(double mmX, double mmY, int* sx, int* sy, int scrollX, int scrollY, unsigned viewHeight,
                   unsigned repW, unsigned repH, unsigned unused, _EDropKind kind, double resX, double resY,
                   double zoomX, double zoomY, unsigned char centre, bool flipY);
void MMToSnappedSP(double* mmXs, double* mmYs, int n, int** sxs, int** sys, int scrollX, int scrollY,
                   unsigned viewHeight, unsigned repW, unsigned repH, unsigned unused, _EDropKind kind, double resX,
                   double resY, double zoomX, double zoomY, unsigned char centre, bool flipY);

// The largest size of the design's physical aspect that fits the view.
void AdaptFileSizeToViewSizeForViewSize(unsigned fileW, unsigned fileH, unsigned viewW, unsigned viewH, double resX,
                                        double resY, unsigned* outW, unsigned* outH);
// The file size grown in one direction to the view's aspect.
void AdaptFileSizeToFileSizeForViewSize(unsigned fileW, unsigned fileH, unsigned viewW, unsigned viewH, double resX,
                                        double resY, unsigned* outW, unsigned* outH);

}  // namespace veyra::pixel_maths
