/*
 * Declares the geometry the design works with, built up in layers: a coordinate on one axis, a
 * pair of them, and a polygon of many points. Positions can be read and set both as millimetres
 * and as file pixels, with the resolution linking the two and the round mode deciding how they
 * follow each other. Resolution and round mode therefore belong to a position as much as its
 * number does, and should be settled before values in the two units are compared. Pairs also serve
 * as plain arguments, for points, vectors, rotation centres and ranges, and the pool supplies
 * them.
 */
#pragma once
// Positions of the design: coordinates (one axis, in millimetres and file pixels at a
// resolution in pixels per millimetre), coordinate pairs, polygons and the pool that
// hands out pairs.
#include "platform/unknown.h"

// The axis a single coordinate belongs to. It matters when a coordinate is handed to a pair, see
// ICoordPair::AddCoord.
enum _EDirection : int {
  Direction_X = 0,
  Direction_Y = 1,
};

// How the millimetre value follows the pixel value.
enum _ERoundMode : int {
  // The two values may disagree in this mode, so a change of one must not be expected to show in
  // the other.
  RoundMode_None = 0,      // both kept independently
  // At 10 pixels per millimetre, pixel 25 lies at 25 / 10 = 2.5 mm.
  RoundMode_FP = 1,        // the left edge of the pixel
  // At 10 pixels per millimetre, pixel 25 lies at 25.5 / 10 = 2.55 mm, half a pixel further than
  // with RoundMode_FP.
  RoundMode_CenterFP = 2,  // the centre of the pixel
};

// Modes for ICoordPolygon::CalcBorder. They are plain alternatives, not bits: 3 is a mode of its
// own and not ExtendX combined with ExtendY.
enum _EPolygonBorder : int {
  PolygonBorder_Surround = 0,
  PolygonBorder_ExtendX = 1,
  PolygonBorder_ExtendY = 2,
  PolygonBorder_SurroundWithFrame = 3,
};

// Here the values do combine as bits: vertical 1 | horizontal 2 = 3, which is SFlipBoth.
enum _FlipMode : int {
  SFlipNone = 0,
  SFlipVertical = 1,
  SFlipHorizontal = 2,
  SFlipBoth = 3,
};

struct ICoordinate : IUnknown {
  VEYRA_INTERFACE(ICoordinate, IUnknown, "{A1C5BFA1-61FD-11D4-8287-00508B03223A}")
  virtual HRESULT Clone(ICoordinate** u_ppCoordinate) = 0;
  // The argument is the destination; this object is the source.
  virtual HRESULT CopyTo(ICoordinate* u_pCoordinate) = 0;
  virtual HRESULT IsEqual(ICoordinate* u_pIOther, char* p_boIsEqual) = 0;
  // Equality in pixels is coarser than in millimetres. With independent values, 2.51 mm and 2.52
  // mm may both carry pixel 25: equal here, different for IsEqualMM.
  virtual HRESULT IsEqualFP(ICoordinate* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IsEqualMM(ICoordinate* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IncFP() = 0;
  virtual HRESULT DecFP() = 0;
  virtual HRESULT AddFP(int u_inFP) = 0;
  virtual HRESULT SubFP(int u_inFP) = 0;
  // Pixel values only add up meaningfully at one resolution: 10 pixels are 1 mm at 10 pixels per
  // millimetre but 0.5 mm at 20.
  virtual HRESULT Add(ICoordinate* u_pIOther) = 0;
  virtual HRESULT Sub(ICoordinate* u_pIOther) = 0;
  virtual HRESULT ChangeSign() = 0;
  virtual HRESULT GetMM(double* u_pdbPosMM) = 0;
  virtual HRESULT GetIN(double* u_pdbPosIN) = 0;
  virtual HRESULT GetFP(int* u_pinPosFP) = 0;
  virtual HRESULT GetRes(double* u_pdbRes) = 0;
  // Dots per inch are pixels per millimetre times 25.4, so 10 pixels per millimetre read as 254
  // here.
  virtual HRESULT GetResDPI(double* u_pdbRes) = 0;
  virtual HRESULT GetDirection(_EDirection* u_peDirection) = 0;
  virtual HRESULT SetDirection(_EDirection u_eDirection) = 0;
  virtual HRESULT SetMM(double u_dbPosMM) = 0;
  virtual HRESULT SetIN(double u_dbPosIN) = 0;
  virtual HRESULT SetFP(int u_inPosFP) = 0;
  // Pixels per millimetre. Passing 300 where 300 dots per inch are meant asks for 300 * 25.4 =
  // 7620 dots per inch; SetResDPI takes that unit.
  virtual HRESULT SetRes(double u_dbRes) = 0;
  virtual HRESULT SetResDPI(double u_dbRes) = 0;
  virtual HRESULT SetRoundMode(_ERoundMode u_eRoundMode) = 0;
  virtual HRESULT GetRoundMode(_ERoundMode* u_peRoundMode) = 0;
};

// Each axis has its own resolution, so equal pixel steps in X and Y need not be equal distances.
struct ICoordPair : IUnknown {
  VEYRA_INTERFACE(ICoordPair, IUnknown, "{D7557AC1-62F5-11D4-8BFB-0080C7D809BA}")
  virtual HRESULT Clone(ICoordPair** u_ppIOther) = 0;
  virtual HRESULT CopyTo(ICoordPair* u_ppIDest) = 0;
  virtual HRESULT IsEqual(ICoordPair* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IsEqualFP(ICoordPair* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IsEqualMM(ICoordPair* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IncXFP() = 0;
  virtual HRESULT IncYFP() = 0;
  virtual HRESULT DecXFP() = 0;
  virtual HRESULT DecYFP() = 0;
  virtual HRESULT AddXFP(int u_inFP) = 0;
  virtual HRESULT AddYFP(int u_inFP) = 0;
  virtual HRESULT SubXFP(int u_inFP) = 0;
  virtual HRESULT SubYFP(int u_inFP) = 0;
  virtual HRESULT AddPair(ICoordPair* u_pIOther) = 0;
  // There is no axis argument, so only the coordinate's own direction can say whether X or Y is
  // meant. Set it before the call.
  virtual HRESULT AddCoord(ICoordinate* u_pOther) = 0;
  virtual HRESULT SubPair(ICoordPair* u_pOEDirectionther) = 0;
  virtual HRESULT SubCoord(ICoordinate* u_pOther) = 0;
  virtual HRESULT ChangeSign(_EDirection u_Direction) = 0;
  // Degrees, counter-clockwise; a null centre means the origin.
  virtual HRESULT Rotate(double u_dbAlpha, ICoordPair* u_pRotationCenter) = 0;
  // Leaves the turned point in u_pResultPoint, where Rotate changes the pair itself. With y
  // pointing up, 90 degrees about the origin takes (1, 0) to (0, 1).
  virtual HRESULT RotatePoint(double u_dbAlpha, ICoordPair* u_pRotationCenter, ICoordPair* u_pResultPoint) = 0;
  virtual HRESULT GetX(ICoordinate** u_ppCoordinate) = 0;
  virtual HRESULT GetY(ICoordinate** u_ppCoordinate) = 0;
  virtual HRESULT GetXMM(double* u_pdbMM) = 0;
  virtual HRESULT GetYMM(double* u_pdbMM) = 0;
  virtual HRESULT GetMM(double* u_pdbXMM, double* u_pdbYMM) = 0;
  virtual HRESULT GetXIN(double* u_pdbIN) = 0;
  virtual HRESULT GetYIN(double* u_pdbIN) = 0;
  virtual HRESULT GetIN(double* u_pdbXIN, double* u_pdbYIN) = 0;
  virtual HRESULT GetXFP(int* u_pinFP) = 0;
  virtual HRESULT GetYFP(int* u_pinFP) = 0;
  virtual HRESULT GetFP(int* u_pinXFP, int* u_pinYFP) = 0;
  virtual HRESULT GetResX(double* u_pdbRes) = 0;
  virtual HRESULT GetResY(double* u_pdbRes) = 0;
  virtual HRESULT GetRes(double* u_pdbResX, double* u_pdbResY) = 0;
  virtual HRESULT GetResXDPI(double* u_pdbRes) = 0;
  virtual HRESULT GetResYDPI(double* u_pdbRes) = 0;
  virtual HRESULT GetResDPI(double* u_pdbResXDPI, double* u_pdbResYDPI) = 0;
  virtual HRESULT Set(ICoordinate* u_pICoordX, ICoordinate* u_pIoCoordY) = 0;
  virtual HRESULT SetX(ICoordinate* u_pICoord) = 0;
  virtual HRESULT SetY(ICoordinate* u_pICoord) = 0;
  virtual HRESULT SetXMM(double u_dbMM) = 0;
  virtual HRESULT SetYMM(double u_dbMM) = 0;
  virtual HRESULT SetMM(double u_dbPosXMM, double u_dbPosYMM) = 0;
  virtual HRESULT SetXIN(double u_dbIN) = 0;
  virtual HRESULT SetYIN(double u_dbIN) = 0;
  virtual HRESULT SetIN(double u_dbPosXIN, double u_dbPosYIN) = 0;
  virtual HRESULT SetXFP(int u_inFP) = 0;
  virtual HRESULT SetYFP(int u_inFP) = 0;
  virtual HRESULT SetFP(int u_inPosXFP, int u_inPosYFP) = 0;
  virtual HRESULT SetResX(double u_dbRes) = 0;
  virtual HRESULT SetResY(double u_dbRes) = 0;
  // Horizontal and vertical resolution in pixels per millimetre.
  virtual HRESULT SetRes(double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT SetResXDPI(double u_dbRes) = 0;
  virtual HRESULT SetResYDPI(double u_dbRes) = 0;
  virtual HRESULT SetResDPI(double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT SetRoundMode(_ERoundMode u_RoundMode) = 0;
  virtual HRESULT GetDistance(ICoordPair* u_pIOther, double* u_pDistance) = 0;
};

struct ICoordPolygon : IUnknown {
  VEYRA_INTERFACE(ICoordPolygon, IUnknown, "{D7557AC2-62F5-11D4-8BFB-0080C7D809BA}")
  virtual HRESULT Clone(ICoordPolygon** u_ppIOther) = 0;
  virtual HRESULT CopyTo(ICoordPolygon* u_ppIDest) = 0;
  // The object's address: unique while the polygon lives.
  virtual HRESULT GetID(unsigned long* u_pulID) = 0;
  // Asks whether both are the same object, not whether they have the same points: a polygon and
  // its clone are different instances even while IsEqual holds.
  virtual HRESULT IsEqualInstance(ICoordPolygon* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IsEqual(ICoordPolygon* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IsEqualFP(ICoordPolygon* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT IsEqualMM(ICoordPolygon* u_pIOther, char* p_boIsEqual) = 0;
  virtual HRESULT AddPoint(ICoordPair* u_pNew) = 0;
  virtual HRESULT AddPointAt(int u_Nr, ICoordPair* u_ppNew) = 0;
  virtual HRESULT ChangePoint(int u_Nr, ICoordPair* u_ppNew) = 0;
  virtual HRESULT ChangeLastPoint(ICoordPair* u_ppNew) = 0;
  virtual HRESULT RemovePoint(int u_Nr) = 0;
  virtual HRESULT RemoveLastPoint() = 0;
  virtual HRESULT RemoveAllPoints() = 0;
  virtual HRESULT GetNrOfPoints(int* u_pinGetNr) = 0;
  virtual HRESULT SetNrOfPoints(int u_inNrOfPoints) = 0;
  virtual HRESULT GetLength(int u_StartPointNr, int u_EndPointNr, double* u_pdbLength) = 0;
  virtual HRESULT GetPointAtLength(double u_Position, ICoordPair* u_pCoordpair) = 0;
  // Answers with the index of a stored point, not with a position on the edge between two points.
  // The index is unsigned here but a signed int in GetPoint.
  virtual HRESULT GetClosestPoint(ICoordPair* u_pPoint, unsigned int* u_puiIndex) = 0;
  virtual HRESULT GetResX(double* u_pdbRes) = 0;
  virtual HRESULT GetResY(double* u_pdbRes) = 0;
  virtual HRESULT SetRes(double u_ResX, double u_ResY) = 0;
  virtual HRESULT GetNrOfPointsMax(int* u_pinPMax) = 0;
  virtual HRESULT IsPointInside(ICoordPair* u_pPoint, char* u_pboInside) = 0;
  // Crossings with one pixel column (row); the buffer comes from the task allocator and
  // is grown by the callee, the caller frees it.
  virtual HRESULT CalcIntersectionsX(int u_inPosX, int** u_ppinIntersections, int* u_pinNrOfPossibleInters,
                                     int* u_pinNrOfIntersections, int u_inStartEntry, char ClosePolygon) = 0;
  // Buffer and capacity go in as well as out. Since the callee may grow the buffer, a block passed
  // in must come from the task allocator, never from the stack or new[], and the pointer must be
  // read again after the call because growing can move it.
  virtual HRESULT CalcIntersectionsY(int u_inPosY, int** u_ppinIntersections, int* u_pinNrOfPossibleInters,
                                     int* u_pinNrOfIntersections, int u_inStartEntry, char ClosePolygon) = 0;
  virtual HRESULT CalcMultiInterSectionsX(int u_inStartPosX, int u_inEndPosX, int** u_ppinIntersection,
                                          int* u_pinNrOfPossibleInters, int** u_ppinIntersectionsperRow,
                                          int* u_pinNrOfPossibleRow, int* u_pinNrOfRow,
                                          int* u_pinNrOfTotalIntersections, int* u_pinNrRowsWithIntersection,
                                          char ClosePolygon) = 0;
  // One flat list holds the crossings of all lines, beside a count for each line. With counts 2,
  // 0, 4 the total is 6, two lines have crossings, and those of the third line start at index 2 +
  // 0 = 2; keep a running sum to find them. Both buffers can be replaced by the callee.
  virtual HRESULT CalcMultiIntersectionsY(int u_inStartPosY, int u_inEndPosY, int** u_ppinIntersections,
                                          int* u_pinNrOfPossibleInters, int** u_ppinNrOfIntersectionsperLine,
                                          int* u_pinNrOfPossibleLines, int* u_pinNrOfLines,
                                          int* u_pinNrOfTotalIntersections, int* u_pinNrLinesWithIntersection,
                                          char ClosePolygon) = 0;
  // The two pairs receive the corners. The frame sizes are unsigned file pixels, so they cannot
  // express a border that shrinks.
  virtual HRESULT CalcBorder(ICoordPair* u_pLowerLeft, ICoordPair* u_pUpperRight, _EPolygonBorder u_eMode,
                             unsigned int u_uiFrameXFP, unsigned int u_uiFrameYFP) = 0;
  // The first pair carries the window's x range, the second its y range.
  virtual HRESULT ClipWithRectangle(ICoordPair* u_ppLowerleft, ICoordPair* u_ppUpperRight) = 0;
  // Puts the outcome into a separate polygon. The window is given as ranges, as for
  // ClipWithRectangle: x from 0 to 10 and y from 0 to 5 go in as (0, 10) and (0, 5), not as the
  // corners (0, 0) and (10, 5).
  virtual HRESULT ClipWithRectanglePolygon(ICoordPair* u_ppLowerleft, ICoordPair* u_ppUpperRight,
                                           ICoordPolygon* u_ppResult) = 0;
  virtual HRESULT Rotate(double u_dbAlpha, ICoordPair* u_pRotationCenter) = 0;
  virtual HRESULT RotatePolygon(double u_dbAlpha, ICoordPair* u_pRotationCenter, ICoordPolygon* u_ppResult) = 0;
  // The order of the steps matters once the factors differ. Turning (1, 0) by 90 degrees and then
  // doubling x gives (0, 1); doubling x first and then turning gives (0, 2). Replacing this call
  // by single ones therefore needs the same order.
  virtual HRESULT RotateScaleFlip(double u_dbAlpha, double u_dbFaktorX, double u_dbFactorY, _FlipMode u_Flip) = 0;
  // The result polygon is the first argument here and in FlipPolygon and ScalePolygon, but the
  // last in RotatePolygon and ClipWithRectanglePolygon.
  virtual HRESULT RotateScaleFlipPolygon(ICoordPolygon* u_pResult, double u_dbAlpha, double u_dbFactorX,
                                         double u_dbFactorY, _FlipMode u_Flip) = 0;
  virtual HRESULT Flip(_FlipMode u_Flip) = 0;
  virtual HRESULT FlipPolygon(ICoordPolygon* u_pResult, _FlipMode u_Flip) = 0;
  virtual HRESULT Scale(double u_dbFactorX, double u_dbFactorY) = 0;
  virtual HRESULT ScalePolygon(ICoordPolygon* u_pResult, double u_dbFactorX, double u_dbFactorY) = 0;
  virtual HRESULT Move(ICoordPair* u_pVector) = 0;
  virtual HRESULT MoveToOrigin() = 0;
  virtual HRESULT MoveToCenter() = 0;
  virtual HRESULT GetPoint(int u_inNr, ICoordPair* u_pCoordpair) = 0;
  virtual HRESULT GetPointFP(int u_inNr, int* u_pinXFP, int* u_pinYFP) = 0;
  virtual HRESULT GetPointMM(int u_inNr, double* u_pdbXMM, double* u_pdbYMM) = 0;
  // Copies from the task allocator; the caller frees them.
  virtual HRESULT GetPointBufferFPX(unsigned int* u_puiBufSize, int** u_ppinBuffer) = 0;
  // Runs parallel to the X buffer: entry i of both belongs to point i. They are two allocations,
  // each to be freed with CoTaskMemFree.
  virtual HRESULT GetPointBufferFPY(unsigned int* u_puiBufSize, int** u_ppinBuffer) = 0;
  virtual HRESULT GetPointBufferMMX(unsigned int* u_puiBufSize, double** u_ppdbBuffer) = 0;
  virtual HRESULT GetPointBufferMMY(unsigned int* u_puiBufSize, double** u_ppdbBuffer) = 0;
  // Both arrays must hold u_uiBufSize entries, one per point. Round mode and resolution come along
  // because pixel numbers alone do not fix the millimetre positions.
  virtual HRESULT SetPointBuffersFP(int* u_pinBufferFPX, int* u_pinBufferFPY, unsigned int u_uiBufSize,
                                    _ERoundMode u_eRoundMode, double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT SetPointBuffersMM(double* u_pdbBufferMMX, double* u_pdbBufferMMY, unsigned int u_uiBufSize,
                                    _ERoundMode u_eRoundMode, double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT SetRoundMode(_ERoundMode u_RoundMode) = 0;
  virtual HRESULT GetRoundMode(_ERoundMode* u_GetRoundMode) = 0;
  virtual HRESULT ExpandPolygon(int u_inPointsToAdd) = 0;
  virtual HRESULT SetYMM(double u_dbPosMM, int u_inIndex) = 0;
  virtual HRESULT SetXMM(double u_dbPosMM, int u_inIndex) = 0;
  // The value comes first and the index second, the reverse of GetPoint. Both are int, so swapped
  // arguments still compile: SetFilePixelX(7, 2) addresses point 2 with pixel 7.
  virtual HRESULT SetFilePixelX(int u_inPosFP, int u_inIndex) = 0;
  virtual HRESULT SetFilePixelY(int u_inPosFP, int u_inIndex) = 0;
  // The number of points can change, so read it from *piNrOfNewPoints and drop indices kept from
  // before.
  virtual HRESULT Optimize(double dTolerance, int* piNrOfNewPoints) = 0;
  // The reverse flag concerns the order of the other polygon's points: Q1, Q2, Q3 are then taken
  // as Q3, Q2, Q1, which matters where two outlines are to join end to end.
  virtual HRESULT Add(ICoordPolygon* pOther, char bReverse) = 0;
  virtual HRESULT Intersects(ICoordPolygon* pOther, double* u_pIntersection) = 0;
  virtual HRESULT IntersectsEvenOutside(ICoordPolygon* pOther, double* u_pIntersection) = 0;
  virtual HRESULT SetColor(int u_inColor) = 0;
  virtual HRESULT GetColor(int* u_pinColor) = 0;
};

struct ICoordPool : IUnknown {
  VEYRA_INTERFACE(ICoordPool, IUnknown, "{8750F1C1-6D2E-11D4-828C-00508B03223A}")
  // Hands out a pair nobody else holds; the lock name is not used.
  virtual HRESULT GetCoordPair(const char* u_szLockName, ICoordPair** u_ppCoordPair) = 0;
};

// Class ids for creating objects, distinct from the interface ids above; the two kinds are not
// interchangeable although both are GUIDs.
constexpr CLSID CLSID_Coordinate = GUID::parse("{5426D4F0-63D2-11D4-8BFB-0080C7D809BA}");
constexpr CLSID CLSID_CoordPair = GUID::parse("{0A9EF861-66F8-11D4-8BFB-0080C7D809BA}");
constexpr CLSID CLSID_CoordPolygon = GUID::parse("{0A9EF863-66F8-11D4-8BFB-0080C7D809BA}");
// Differs from the id of ICoordPool only in the last digit of the first group, 2 instead of 1, so
// the two are easily confused when copied.
constexpr CLSID CLSID_CoordPool = GUID::parse("{8750F1C2-6D2E-11D4-828C-00508B03223A}");
