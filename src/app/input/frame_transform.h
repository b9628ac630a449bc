#pragma once
// The frame of eight handles and a rotation centre that the object handler and the vector
// object handler drag alike: the zone under the cursor, the cursor of a zone, the scaling of
// a handle drag in the frame's own (rotated) axes, the grid snap and the snap of a moved
// centre. Handles run anticlockwise from the lower left corner: 0 (x1, y1), 1 (cx, y1),
// 2 (x2, y1), 3 (x2, cy), 4 (x2, y2), 5 (cx, y2), 6 (x1, y2), 7 (x1, cy).
#include <array>

#include "app/input/affine_matrix.h"

struct IVeyraView;

namespace veyra::input {

using Handles = std::array<PointF, 8>;

// What lies under the cursor or is dragged.
enum FrameZone : int {
  Zone_None = 0,
  Zone_Left = 1,
  Zone_Right = 2,
  Zone_Top = 3,
  Zone_Bottom = 4,
  Zone_TopLeft = 5,
  Zone_BottomLeft = 6,
  Zone_TopRight = 7,
  Zone_BottomRight = 8,
  Zone_Move = 9,
  Zone_Rotate = 10,
  Zone_Pivot = 11,
  Zone_Outline = 12,
  Zone_Point = 13,
  Zone_FirstControl = 14,
  Zone_SecondControl = 15,
};

inline bool isHandleZone(int zone) { return zone >= Zone_Left && zone <= Zone_BottomRight; }

// The handle nearest to p (the first on a tie) within the tolerance box, corners only without
// edgeOnly; the centre within it wins. Zone_None when neither.
int handleZoneAt(const Handles& shown, PointF centre, PointF p, float tolerance, bool edgeOnly);
// The squared distance to the handle that handleZoneAt finds, or 3.4028234663852886e38 when
// no handle counts: a point nearer than the handle wins over it.
double handleDistance(const Handles& shown, PointF p, float tolerance, bool edgeOnly);
// Inside the handles' polygon Zone_Move; inside its bounding box widened by margin on every
// side Zone_Rotate; else Zone_None.
int frameZoneAt(const Handles& shown, PointF p, float margin);
// The cursor of a zone on the view's window: the size cursors by the frame's angle (left as
// they are on a boundary of its sectors; mirrored swaps the corners' diagonals), the move and
// rotate cursors, the four-way cursor of the centre, the cross of points, else the cursor
// settings' kind. Without a view nothing happens.
void showZoneCursor(IVeyraView* view, int zone, double angle, bool mirrored);

// The drag of handle zone from start to p, in the axes of the frame turned by angle: the
// opposite side fixed, or with fromCentre both sides outwards about the centre, as one
// matrix after accumulated. False, out unchanged, when a factor is 0 or no number (a press on
// the fixed side, a frame thinner than the pick tolerance).
bool frameScaling(int zone, const Handles& handles, PointF centre, const Matrix& accumulated, double angle,
                  PointF start, PointF p, bool fromCentre, Matrix* out);
// The handle a handle zone drags.
int draggedHandle(int zone);

// The middle of the view's grid pixel nearest to p on each axis where p lies within
// tolerance of it; a view that is not given leaves p. Throws the view's record.
PointF snapToGrid(IVeyraView* view, PointF p, double resX, double resY, float tolerance);
// p, or the handle or centre (under accumulated) nearest to it within tolerance on both axes.
PointF snapToFrame(const Handles& handles, PointF centre, const Matrix& accumulated, PointF p, float tolerance);
// The drag's turn d with Shift: the total angle in whole steps of 10 degrees.
double snappedTurn(double d, double angle);
// Into [0, 360) by adding or subtracting 360.
double reducedAngle(double a);

}  // namespace veyra::input
