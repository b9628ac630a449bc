/*
 * Keeps an outline as parallel arrays, one per axis, of file pixels and of millimetres, tied
 * together by a resolution per axis. Clipping and the scan-line crossings read the millimetre
 * arrays, while the search for a crossing of two outlines starts from the pixel arrays, so both
 * have to describe the same points. Scanning fills buffers owned by the caller, which may be
 * replaced by larger ones on the way, and the multiple calls run the single-line routines once per
 * column or row. Clipping in place uses a clone as the source while this object receives the
 * result.
 */
#pragma once
// An ordered list of points in file pixels and millimetres at the polygon's two
// resolutions, with its transforms, scan-line crossings and clipping.
#include <array>
#include <functional>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/coord.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::coordinates {

// The same stored points serve as a closed or an open outline, depending on the method: clipping,
// scanning and the inside test join the last point to the first, whereas Intersects leaves that
// edge out.
class CCoordPolygon : public ComObject<CCoordPolygon, ICoordPolygon, CQVErrorImpl> {
 public:
  HRESULT Clone(ICoordPolygon** u_ppIOther) override;
  HRESULT CopyTo(ICoordPolygon* u_ppIDest) override;
  HRESULT GetID(unsigned long* u_pulID) override;
  HRESULT IsEqualInstance(ICoordPolygon* u_pIOther, char* p_boIsEqual) override;
  // The three flags stand for resolutions, pixels and millimetres, in that order.
  // CCoordinate::compare takes resolution, millimetres and pixels, so flags cannot be carried over
  // from one to the other.
  HRESULT IsEqual(ICoordPolygon* o, char* r) override { return compare(o, r, true, true, true); }
  HRESULT IsEqualFP(ICoordPolygon* o, char* r) override { return compare(o, r, false, true, false); }
  HRESULT IsEqualMM(ICoordPolygon* o, char* r) override { return compare(o, r, false, false, true); }
  HRESULT AddPoint(ICoordPair* u_pNew) override;
  HRESULT AddPointAt(int u_Nr, ICoordPair* u_ppNew) override;
  HRESULT ChangePoint(int u_Nr, ICoordPair* u_ppNew) override;
  // On an empty polygon the index passed on is -1, which lies outside the range checkIndex
  // accepts.
  HRESULT ChangeLastPoint(ICoordPair* u_ppNew) override { return ChangePoint(count_ - 1, u_ppNew); }
  HRESULT RemovePoint(int u_Nr) override;
  HRESULT RemoveLastPoint() override;
  HRESULT RemoveAllPoints() override;
  HRESULT GetNrOfPoints(int* u_pinGetNr) override;
  HRESULT SetNrOfPoints(int u_inNrOfPoints) override;
  HRESULT GetLength(int u_StartPointNr, int u_EndPointNr, double* u_pdbLength) override;
  HRESULT GetPointAtLength(double u_Position, ICoordPair* u_pCoordpair) override;
  HRESULT GetClosestPoint(ICoordPair* u_pPoint, unsigned int* u_puiIndex) override;
  HRESULT GetResX(double* u_pdbRes) override;
  HRESULT GetResY(double* u_pdbRes) override;
  HRESULT SetRes(double u_ResX, double u_ResY) override;
  HRESULT GetNrOfPointsMax(int* u_pinPMax) override;
  HRESULT IsPointInside(ICoordPair* u_pPoint, char* u_pboInside) override;
  // The values go into the caller's buffer from u_inStartEntry on. The buffer must be null or come
  // from the COM task allocator, because it is freed and replaced when it is too small; pointer
  // and capacity change together. Values come in pairs of enter and leave, so 2, 5, 8, 9 means
  // that rows 2 to 5 and 8 to 9 of the column are covered.
  HRESULT CalcIntersectionsX(int u_inPosX, int** u_ppinIntersections, int* u_pinNrOfPossibleInters,
                             int* u_pinNrOfIntersections, int u_inStartEntry, char ClosePolygon) override;
  // The values are columns in ascending order. With ClosePolygon zero an odd number of crossings
  // stays odd; otherwise the last one found is repeated to complete the pair.
  HRESULT CalcIntersectionsY(int u_inPosY, int** u_ppinIntersections, int* u_pinNrOfPossibleInters,
                             int* u_pinNrOfIntersections, int u_inStartEntry, char ClosePolygon) override;
  // The columns share one buffer, packed without gaps. The per-row array holds the number of
  // entries of each column, so a column's first entry is the sum of the counts before it.
  HRESULT CalcMultiInterSectionsX(int u_inStartPosX, int u_inEndPosX, int** u_ppinIntersection,
                                  int* u_pinNrOfPossibleInters, int** u_ppinIntersectionsperRow,
                                  int* u_pinNrOfPossibleRow, int* u_pinNrOfRow, int* u_pinNrOfTotalIntersections,
                                  int* u_pinNrRowsWithIntersection, char ClosePolygon) override;
  HRESULT CalcMultiIntersectionsY(int u_inStartPosY, int u_inEndPosY, int** u_ppinIntersections,
                                  int* u_pinNrOfPossibleInters, int** u_ppinNrOfIntersectionsperLine,
                                  int* u_pinNrOfPossibleLines, int* u_pinNrOfLines, int* u_pinNrOfTotalIntersections,
                                  int* u_pinNrLinesWithIntersection, char ClosePolygon) override;
  HRESULT CalcBorder(ICoordPair* u_pLowerLeft, ICoordPair* u_pUpperRight, _EPolygonBorder u_eMode,
                     unsigned int u_uiFrameXFP, unsigned int u_uiFrameYFP) override;
  // The first pair carries the lower and upper X limit and the second the lower and upper Y limit,
  // not two corners: a window from (0, 5) to (10, 15) is passed as (0, 10) and (5, 15).
  HRESULT ClipWithRectangle(ICoordPair* u_ppLowerleft, ICoordPair* u_ppUpperRight) override;
  HRESULT ClipWithRectanglePolygon(ICoordPair* u_ppLowerleft, ICoordPair* u_ppUpperRight,
                                   ICoordPolygon* u_ppResult) override;
  HRESULT Rotate(double u_dbAlpha, ICoordPair* u_pRotationCenter) override;
  HRESULT RotatePolygon(double u_dbAlpha, ICoordPair* u_pRotationCenter, ICoordPolygon* u_ppResult) override;
  HRESULT RotateScaleFlip(double u_dbAlpha, double u_dbFaktorX, double u_dbFactorY, _FlipMode u_Flip) override;
  HRESULT RotateScaleFlipPolygon(ICoordPolygon* u_pResult, double u_dbAlpha, double u_dbFactorX, double u_dbFactorY,
                                 _FlipMode u_Flip) override;
  HRESULT Flip(_FlipMode u_Flip) override;
  HRESULT FlipPolygon(ICoordPolygon* u_pResult, _FlipMode u_Flip) override;
  HRESULT Scale(double u_dbFactorX, double u_dbFactorY) override;
  HRESULT ScalePolygon(ICoordPolygon* u_pResult, double u_dbFactorX, double u_dbFactorY) override;
  HRESULT Move(ICoordPair* u_pVector) override;
  HRESULT MoveToOrigin() override;
  HRESULT MoveToCenter() override;
  HRESULT GetPoint(int u_inNr, ICoordPair* u_pCoordpair) override;
  HRESULT GetPointFP(int u_inNr, int* u_pinXFP, int* u_pinYFP) override;
  HRESULT GetPointMM(int u_inNr, double* u_pdbXMM, double* u_pdbYMM) override;
  HRESULT GetPointBufferFPX(unsigned int* u_puiBufSize, int** u_ppinBuffer) override;
  HRESULT GetPointBufferFPY(unsigned int* u_puiBufSize, int** u_ppinBuffer) override;
  HRESULT GetPointBufferMMX(unsigned int* u_puiBufSize, double** u_ppdbBuffer) override;
  HRESULT GetPointBufferMMY(unsigned int* u_puiBufSize, double** u_ppdbBuffer) override;
  HRESULT SetPointBuffersFP(int* u_pinBufferFPX, int* u_pinBufferFPY, unsigned int u_uiBufSize,
                            _ERoundMode u_eRoundMode, double u_dbResX, double u_dbResY) override;
  HRESULT SetPointBuffersMM(double* u_pdbBufferMMX, double* u_pdbBufferMMY, unsigned int u_uiBufSize,
                            _ERoundMode u_eRoundMode, double u_dbResX, double u_dbResY) override;
  HRESULT SetRoundMode(_ERoundMode u_RoundMode) override;
  HRESULT GetRoundMode(_ERoundMode* u_GetRoundMode) override;
  HRESULT ExpandPolygon(int u_inPointsToAdd) override;
  HRESULT SetYMM(double u_dbPosMM, int u_inIndex) override;
  HRESULT SetXMM(double u_dbPosMM, int u_inIndex) override;
  HRESULT SetFilePixelX(int u_inPosFP, int u_inIndex) override;
  HRESULT SetFilePixelY(int u_inPosFP, int u_inIndex) override;
  HRESULT Optimize(double dTolerance, int* piNrOfNewPoints) override;
  HRESULT Add(ICoordPolygon* pOther, char bReverse) override;
  // Gives the distance along this outline to the crossing, or -1 when there is none.
  HRESULT Intersects(ICoordPolygon* pOther, double* u_pIntersection) override;
  HRESULT IntersectsEvenOutside(ICoordPolygon* pOther, double* u_pIntersection) override;
  HRESULT SetColor(int u_inColor) override;
  HRESULT GetColor(int* u_pinColor) override;

 private:
  // Unscoped, so that X and Y serve directly as indices into res_, fp_ and mm_.
  enum Axis { X = 0, Y = 1 };
  using PointMap = std::function<void(double x, double y, double* ox, double* oy)>;

  void need(bool ok) const;
  // With no points the condition holds for no index, 0 included.
  void checkIndex(int i) const { need(i >= 0 && i < count_); }
  void setPixel(Axis a, int i, int fp);
  void setMillimetres(Axis a, int i, double mm);
  struct PairValues {
    double mm[2], res[2];
    int fp[2];
  };
  static PairValues readPair(ICoordPair* pair);
  void assignPoint(int i, const PairValues& v);
  void changePoint(int i, ICoordPair* pair);
  void grow(int minimumStep);  // geometric: at least minimumStep, at least doubling
  void reallocate(int capacity);
  void removeAt(int i);
  void movePoint(int from, int to);
  bool removableMiddle(int b, int m, int e, double tolerance) const;
  bool thinOnce(double tolerance);  // one sweep of Optimize; true when a point went
  double segmentLength(int i, int j) const;
  void border(double* minX, double* minY, double* maxX, double* maxY) const;
  void transformInPlace(const PointMap& f);
  void transformInto(ICoordPolygon* result, const PointMap& f);
  void moveBy(double dx, double dy);
  ComPtr<ICoordPair> gridPair() const;  // a new pair in RoundMode_FP at this resolution
  HRESULT compare(ICoordPolygon* other, char* result, bool resolutions, bool pixels, bool millimetres);
  // An edge in pixels, left end first, with its ends' columns.
  struct ScanEdge {
    // x1 <= x2 and therefore r1 <= r2, since rounding keeps the order. The y values follow their x
    // and can run either way.
    double x1, y1, x2, y2;
    int r1, r2;
  };
  std::vector<ScanEdge> edgesX() const;
  // Returns the number of entries written from startEntry on; 0 leaves buffer and capacity as they
  // were.
  int intersectionsX(int posX, int** buffer, int* capacity, int startEntry);
  int intersectionsX(int posX, const std::vector<ScanEdge>& edges, int** buffer, int* capacity, int startEntry);
  int intersectionsY(int posY, int** buffer, int* capacity, int startEntry, bool close);
  HRESULT intersects(ICoordPolygon* other, double* position);

  // Pixels per millimetre, by axis.
  std::array<double, 2> res_{1.0, 1.0};
  // Only the first count_ entries are points. The vectors may be longer, so loops must stop at
  // count_ and not at size().
  std::array<std::vector<int>, 2> fp_;
  std::array<std::vector<double>, 2> mm_;
  int count_ = 0;
  int capacity_ = 0;
  _ERoundMode mode_ = RoundMode_FP;
  int colour_ = 0;
  bool colourSet_ = false;
};

// Replaces a caller's intersection buffer by one from the task allocator with
// basis * 3 / 2 + 5 entries, the old capacity's entries kept.
void growIntersectionBuffer(int** buffer, int* capacity, int basis);

}  // namespace veyra::coordinates
