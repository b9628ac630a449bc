#include "coord_pair_p.h"

#include <cmath>

#include "geometry_routines.h"
#include "platform/class_table.h"

namespace veyra::coordinates {

namespace {
ComPtr<ICoordinate> newCoordinate() {
  HRESULT hr = S_OK;
  ComPtr<ICoordinate> c = createInstance<ICoordinate>(CLSID_Coordinate, &hr);
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return c;
}
}  // namespace

CCoordPair::CCoordPair() : x_(newCoordinate()), y_(newCoordinate()) {}

HRESULT CCoordPair::hand(const ComPtr<ICoordinate>& c, ICoordinate** out) {
  if (!out) return S_OK;
  return c.CopyTo(out);
}

HRESULT CCoordPair::copyInto(ICoordinate* from, const ComPtr<ICoordinate>& to) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(from);
  VEYRA_CHECK(from->CopyTo(to.Get()), from);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::Set(ICoordinate* cx, ICoordinate* cy) {
  const HRESULT hr = SetX(cx);
  return FAILED(hr) ? hr : SetY(cy);
}

HRESULT CCoordPair::withPair(ICoordPair* other, HRESULT (ICoordinate::*f)(ICoordinate*)) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  ComPtr<ICoordinate> ox, oy;
  VEYRA_CHECK(other->GetX(&ox), other);
  VEYRA_CHECK(other->GetY(&oy), other);
  VEYRA_CHECK((x_.Get()->*f)(ox.Get()), x_.Get());
  VEYRA_CHECK((y_.Get()->*f)(oy.Get()), y_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::withCoord(ICoordinate* c, HRESULT (ICoordinate::*f)(ICoordinate*)) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(c);
  _EDirection d{};
  VEYRA_CHECK(c->GetDirection(&d), c);
  if (d == Direction_X) VEYRA_CHECK((x_.Get()->*f)(c), x_.Get());
  if (d == Direction_Y) VEYRA_CHECK((y_.Get()->*f)(c), y_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::ChangeSign(_EDirection d) {
  if (d == Direction_X) return on(x_, &ICoordinate::ChangeSign);
  if (d == Direction_Y) return on(y_, &ICoordinate::ChangeSign);
  return S_OK;
}

HRESULT CCoordPair::compare(ICoordPair* other, char* result, HRESULT (ICoordinate::*f)(ICoordinate*, char*)) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  VEYRA_REQUIRE_OUT(result);
  ComPtr<ICoordinate> ox, oy;
  VEYRA_CHECK(other->GetX(&ox), other);
  VEYRA_CHECK(other->GetY(&oy), other);
  VEYRA_CHECK((x_.Get()->*f)(ox.Get(), result), x_.Get());
  if (*result) VEYRA_CHECK((y_.Get()->*f)(oy.Get(), result), y_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CCoordPair::rotated(double alpha, ICoordPair* centre, double* rx, double* ry) {
  const double a = degreesToRadians(alpha), s = std::sin(a), c = std::cos(a);
  double cx = 0, cy = 0, x = 0, y = 0;
  if (centre) {
    VEYRA_CHECK(centre->GetXMM(&cx), centre);
    VEYRA_CHECK(centre->GetYMM(&cy), centre);
  }
  VEYRA_CHECK(x_->GetMM(&x), x_.Get());
  VEYRA_CHECK(y_->GetMM(&y), y_.Get());
  const double dx = x - cx, dy = y - cy;
  *rx = dx * c - dy * s + cx;
  *ry = dy * c + dx * s + cy;
}

HRESULT CCoordPair::Rotate(double u_dbAlpha, ICoordPair* u_pRotationCenter) {
  VEYRA_COM_TRY
  double x = 0, y = 0;
  rotated(u_dbAlpha, u_pRotationCenter, &x, &y);
  VEYRA_CHECK(x_->SetMM(x), x_.Get());
  VEYRA_CHECK(y_->SetMM(y), y_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::RotatePoint(double u_dbAlpha, ICoordPair* u_pRotationCenter, ICoordPair* u_pResultPoint) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pRotationCenter);
  VEYRA_REQUIRE_IN(u_pResultPoint);
  double x = 0, y = 0;
  rotated(u_dbAlpha, u_pRotationCenter, &x, &y);
  VEYRA_CHECK(u_pResultPoint->SetMM(x, y), u_pResultPoint);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::GetDistance(ICoordPair* u_pIOther, double* u_pDistance) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIOther);
  VEYRA_REQUIRE_OUT(u_pDistance);
  double x = 0, y = 0, ox = 0, oy = 0;
  VEYRA_CHECK(GetMM(&x, &y), static_cast<ICoordPair*>(this));
  VEYRA_CHECK(u_pIOther->GetXMM(&ox), u_pIOther);
  VEYRA_CHECK(u_pIOther->GetYMM(&oy), u_pIOther);
  *u_pDistance = std::sqrt((x - ox) * (x - ox) + (y - oy) * (y - oy));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::CopyTo(ICoordPair* dest) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(dest);
  ComPtr<ICoordinate> dx, dy;
  VEYRA_CHECK(dest->GetX(&dx), dest);
  VEYRA_CHECK(dest->GetY(&dy), dest);
  VEYRA_CHECK(x_->CopyTo(dx.Get()), x_.Get());
  VEYRA_CHECK(y_->CopyTo(dy.Get()), y_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPair::Clone(ICoordPair** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  HRESULT hr = S_OK;
  ComPtr<ICoordPair> p = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  VEYRA_CHECK(hr, nullptr);
  hr = CopyTo(p.Get());
  if (FAILED(hr)) return hr;
  *out = p.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::coordinates

using veyra::coordinates::CCoordPair;
VEYRA_REGISTER_CLASS(CCoordPair, "{0A9EF861-66F8-11D4-8BFB-0080C7D809BA}", "Coordinate.CoordPair.1",
                     "Coordinate.CoordPair", "")
