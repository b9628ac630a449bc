/*
 * Converts one position between millimetres, inches and pixels and lets the round mode decide
 * which value is exact. The position setters and the arithmetic work out a pixel and a millimetre
 * value and pass both to store, which keeps or recomputes the millimetres. Comparing and copying
 * go through the other object's interface and need no access to its fields.
 */
#include "coordinate_p.h"

#include "geometry_routines.h"
#include "platform/class_table.h"

namespace veyra::coordinates {

// At 10 pixels per millimetre SetMM(1.26) ends as pixel 13 with 1.26 mm in RoundMode_None, pixel
// 13 with 1.3 mm in RoundMode_FP, and pixel 12 with 1.25 mm in RoundMode_CenterFP. Another mode
// leaves both values unchanged.
void CCoordinate::store(int fp, double mm) {
  switch (mode_) {
    case RoundMode_None: mm_ = mm; break;
    case RoundMode_FP: mm_ = fp / res_; break;
    case RoundMode_CenterFP: mm_ = fp / res_ + 0.5 / res_; break;
    default: return;
  }
  fp_ = fp;
}

HRESULT CCoordinate::SetMM(double mm) {
  double a = mm * res_;
  // Pixel n has its centre at n + 0.5, so the shift picks the pixel whose centre lies nearest.
  if (mode_ == RoundMode_CenterFP) a -= 0.5;
  store(roundHalfAway(a), mm);
  return S_OK;
}

HRESULT CCoordinate::SetIN(double in) {
  double a = res_ * 25.4 * in;
  if (mode_ == RoundMode_CenterFP) a -= 0.5;
  store(roundHalfAway(a), in * 25.4);
  return S_OK;
}

HRESULT CCoordinate::SetRes(double r) {
  res_ = r;
  store(roundHalfAway(r * mm_), mm_);
  return S_OK;
}

HRESULT CCoordinate::SetResDPI(double d) {
  res_ = d / 25.4;
  store(roundHalfAway(mm_ * res_), mm_);
  return S_OK;
}

HRESULT CCoordinate::SetRoundMode(_ERoundMode m) {
  if (m == mode_) return S_OK;
  mode_ = m;
  // The pixel stays and the millimetres follow: pixel 12 at 10 pixels per millimetre goes from 1.2
  // to 1.25 mm on a change from RoundMode_FP to RoundMode_CenterFP.
  store(fp_, mm_);
  return S_OK;
}

HRESULT CCoordinate::combine(ICoordinate* other, int sign) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  double res = 0, mm = 0;
  int fp = 0;
  VEYRA_CHECK(other->GetRes(&res), other);
  VEYRA_CHECK(other->GetMM(&mm), other);
  if (res != res_) {
    const double sum = mm_ + sign * mm;
    store(roundHalfAway(sum * res_), sum);
  } else {
    VEYRA_CHECK(other->GetFP(&fp), other);
    // With equal resolutions the pixels add up exactly, without another rounding.
    store(fp_ + sign * fp, mm_ + sign * mm);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The direction counts whatever the flags say, and the doubles must match exactly.
HRESULT CCoordinate::compare(ICoordinate* other, char* result, bool res, bool mm, bool fp) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  VEYRA_REQUIRE_OUT(result);
  _EDirection d{};
  double r = 0, m = 0;
  int f = 0;
  VEYRA_CHECK(other->GetDirection(&d), other);
  VEYRA_CHECK(other->GetRes(&r), other);
  VEYRA_CHECK(other->GetMM(&m), other);
  VEYRA_CHECK(other->GetFP(&f), other);
  *result = d == direction_ && (!res || r == res_) && (!mm || m == mm_) && (!fp || f == fp_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordinate::IsEqual(ICoordinate* o, char* r) { return compare(o, r, true, true, true); }
HRESULT CCoordinate::IsEqualFP(ICoordinate* o, char* r) { return compare(o, r, false, false, true); }
HRESULT CCoordinate::IsEqualMM(ICoordinate* o, char* r) { return compare(o, r, false, true, false); }

HRESULT CCoordinate::CopyTo(ICoordinate* dest) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(dest);
  // Resolution and mode go first because the millimetres set last are converted with both.
  VEYRA_CHECK(dest->SetRes(res_), dest);
  VEYRA_CHECK(dest->SetDirection(direction_), dest);
  VEYRA_CHECK(dest->SetRoundMode(mode_), dest);
  VEYRA_CHECK(dest->SetMM(mm_), dest);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordinate::Clone(ICoordinate** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  HRESULT hr = S_OK;
  ComPtr<ICoordinate> c = createInstance<ICoordinate>(CLSID_Coordinate, &hr);
  VEYRA_CHECK(hr, nullptr);
  VEYRA_CHECK(CopyTo(c.Get()), static_cast<ICoordinate*>(this));
  *out = c.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::coordinates

using veyra::coordinates::CCoordinate;
VEYRA_REGISTER_CLASS(CCoordinate, "{5426D4F0-63D2-11D4-8BFB-0080C7D809BA}", "Coordinate.Coordinate.1",
                     "Coordinate.Coordinate", "")
