// Moves, scales, rotations and flips, in place or into another polygon. All work on the
// millimetres and store x then y, so the pixels follow the round mode.
#include <cmath>

#include "coord_polygon_p.h"
#include "geometry_routines.h"
#include "platform/class_table.h"

namespace veyra::coordinates {

namespace {
// Operations here build a mapping from one point to another and hand it to a shared loop:
// transformInPlace overwrites this polygon, while transformInto first gives the result the same
// resolution and point count. Angles are in degrees, and Turn takes their sine and cosine once,
// before the loop. Scales, and rotations without a centre, are about (0, 0). Flip and the moves to
// the origin and centre depend on the border, so they measure it first, return S_OK at once when
// there are no points, and shift through Move.
struct Turn {
  double s, c;
  explicit Turn(double degrees) : s(std::sin(degreesToRadians(degrees))), c(std::cos(degreesToRadians(degrees))) {}
};
// Folds the flip into the caller's scale factors, so one multiplication does both: fx = 2 with
// SFlipHorizontal becomes -2.
void flipFactors(_FlipMode flip, double* fx, double* fy) {
  if (flip == SFlipVertical || flip == SFlipBoth) *fy = -*fy;
  if (flip == SFlipHorizontal || flip == SFlipBoth) *fx = -*fx;
}
// A null centre means the point (0, 0).
void centreOf(ICoordPair* centre, double* cx, double* cy) {
  *cx = *cy = 0;
  if (centre) VEYRA_CHECK(centre->GetMM(cx, cy), centre);
}
}  // namespace

void CCoordPolygon::transformInPlace(const PointMap& f) {
  for (int i = 0; i < count_; ++i) {
    double x = 0, y = 0;
    // Both new values are worked out before either is stored, since a rotation needs the old x for
    // the new y.
    f(mm_[X][i], mm_[Y][i], &x, &y);
    setMillimetres(X, i, x);
    setMillimetres(Y, i, y);
  }
}

void CCoordPolygon::transformInto(ICoordPolygon* result, const PointMap& f) {
  VEYRA_REQUIRE_IN(result);
  VEYRA_CHECK(result->RemoveAllPoints(), result);
  // The resolution is set before the points, so that they are stored under this polygon's
  // resolution and not the one result had.
  VEYRA_CHECK(result->SetRes(res_[X], res_[Y]), result);
  int capacity = 0;
  VEYRA_CHECK(result->GetNrOfPointsMax(&capacity), result);
  // ExpandPolygon is given the shortfall, not the total: with room for 4 points and count_ = 10 it
  // gets 6.
  if (capacity < count_) VEYRA_CHECK(result->ExpandPolygon(count_ - capacity), result);
  VEYRA_CHECK(result->SetNrOfPoints(count_), result);
  for (int i = 0; i < count_; ++i) {
    double x = 0, y = 0;
    f(mm_[X][i], mm_[Y][i], &x, &y);
    VEYRA_CHECK(result->SetXMM(x, i), result);
    VEYRA_CHECK(result->SetYMM(y, i), result);
  }
}

ComPtr<ICoordPair> CCoordPolygon::gridPair() const {
  HRESULT hr = S_OK;
  ComPtr<ICoordPair> p = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  VEYRA_CHECK(hr, nullptr);
  VEYRA_CHECK(p->SetRoundMode(RoundMode_FP), p.Get());
  VEYRA_CHECK(p->SetRes(res_[X], res_[Y]), p.Get());
  return p;
}

void CCoordPolygon::moveBy(double dx, double dy) {
  transformInPlace([&](double x, double y, double* ox, double* oy) { *ox = x + dx, *oy = y + dy; });
}

// The vector is read in millimetres, so its own resolution need not match the polygon's.
HRESULT CCoordPolygon::Move(ICoordPair* v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(v);
  double dx = 0, dy = 0;
  VEYRA_CHECK(v->GetXMM(&dx), v);
  VEYRA_CHECK(v->GetYMM(&dy), v);
  moveBy(dx, dy);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::Scale(double fx, double fy) {
  VEYRA_COM_TRY
  transformInPlace([&](double x, double y, double* ox, double* oy) { *ox = fx * x, *oy = fy * y; });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Turns the offset from the centre, then adds the centre back. With alpha = 90 and centre (1, 1),
// the point (3, 1) has the offset (2, 0), which turns to (0, 2) and gives (1, 3).
HRESULT CCoordPolygon::Rotate(double alpha, ICoordPair* centre) {
  VEYRA_COM_TRY
  const Turn t(alpha);
  double cx, cy;
  centreOf(centre, &cx, &cy);
  transformInPlace([&](double x, double y, double* ox, double* oy) {
    const double dx = x - cx, dy = y - cy;
    *ox = cx + dx * t.c - dy * t.s, *oy = cy + dy * t.c + dx * t.s;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::RotatePolygon(double alpha, ICoordPair* centre, ICoordPolygon* result) {
  VEYRA_COM_TRY
  const Turn t(alpha);
  double cx, cy;
  centreOf(centre, &cx, &cy);
  transformInto(result, [&](double x, double y, double* ox, double* oy) {
    const double dx = x - cx, dy = y - cy;
    *ox = cx + dx * t.c - dy * t.s, *oy = cy + dy * t.c + dx * t.s;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Scale and flip come before the turn, which matters when fx and fy differ: with fx = 2, fy = 1
// and 90 degrees, (1, 0) becomes (2, 0) and then (0, 2); turning first would give (0, 1).
HRESULT CCoordPolygon::RotateScaleFlip(double alpha, double fx, double fy, _FlipMode flip) {
  VEYRA_COM_TRY
  const Turn t(alpha);
  flipFactors(flip, &fx, &fy);
  transformInPlace([&](double x, double y, double* ox, double* oy) {
    const double sx = fx * x, sy = fy * y;
    *ox = sx * t.c - sy * t.s, *oy = sy * t.c + sx * t.s;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::RotateScaleFlipPolygon(ICoordPolygon* result, double alpha, double fx, double fy,
                                              _FlipMode flip) {
  VEYRA_COM_TRY
  const Turn t(alpha);
  flipFactors(flip, &fx, &fy);
  transformInto(result, [&](double x, double y, double* ox, double* oy) {
    const double sx = fx * x, sy = fy * y;
    *ox = sx * t.c - sy * t.s, *oy = sy * t.c + sx * t.s;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Mirrors about the axes through (0, 0), so x = 10 with SFlipHorizontal becomes -10; Flip instead
// brings the polygon back to its old place.
HRESULT CCoordPolygon::FlipPolygon(ICoordPolygon* result, _FlipMode flip) {
  VEYRA_COM_TRY
  double fx = 1, fy = 1;
  flipFactors(flip, &fx, &fy);
  transformInto(result, [&](double x, double y, double* ox, double* oy) { *ox = fx * x, *oy = fy * y; });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A negative fy stands for "same as fx": fx = 2 with fy = -1 scales both by 2. Scale has no such
// rule and mirrors instead.
HRESULT CCoordPolygon::ScalePolygon(ICoordPolygon* result, double fx, double fy) {
  VEYRA_COM_TRY
  if (fy < 0) fy = fx;
  transformInto(result, [&](double x, double y, double* ox, double* oy) { *ox = fx * x, *oy = fy * y; });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::MoveToOrigin() {
  VEYRA_COM_TRY
  if (count_ == 0) return S_OK;
  double x0, y0, x1, y1;
  border(&x0, &y0, &x1, &y1);
  // The move vector snaps to the pixel grid before it is applied.
  ComPtr<ICoordPair> v = gridPair();
  VEYRA_CHECK(v->SetMM(-x0, -y0), v.Get());
  VEYRA_CHECK(Move(v.Get()), static_cast<ICoordPolygon*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::MoveToCenter() {
  VEYRA_COM_TRY
  if (count_ == 0) return S_OK;
  double x0, y0, x1, y1;
  border(&x0, &y0, &x1, &y1);
  ComPtr<ICoordPair> v = gridPair();
  VEYRA_CHECK(v->SetMM(x0 - (x1 - x0) * 0.5, y0 - (y1 - y0) * 0.5), v.Get());
  VEYRA_CHECK(Move(v.Get()), static_cast<ICoordPolygon*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::Flip(_FlipMode flip) {
  VEYRA_COM_TRY
  if (count_ == 0) return S_OK;
  double x0, y0, x1, y1;
  border(&x0, &y0, &x1, &y1);
  ComPtr<ICoordPair> back = gridPair();
  // The corner is kept before the mirroring changes the border; it is the vector for the way back.
  VEYRA_CHECK(back->SetMM(x0, y0), back.Get());
  double fx = 1, fy = 1;
  flipFactors(flip, &fx, &fy);
  // Writes the millimetres directly, because the two moves below store each point again through
  // setMillimetres.
  for (int i = 0; i < count_; ++i) mm_[X][i] *= fx, mm_[Y][i] *= fy;
  // When nothing rounds, x from 10 to 30 mirrors to -30 to -10, moves to 0 to 20 and returns to 10
  // to 30 with its sides exchanged.
  VEYRA_CHECK(MoveToOrigin(), static_cast<ICoordPolygon*>(this));
  VEYRA_CHECK(Move(back.Get()), static_cast<ICoordPolygon*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::coordinates
