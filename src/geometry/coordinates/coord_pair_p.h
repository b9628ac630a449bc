#pragma once
// A point of the design: an x and a y coordinate, each with its own resolution. Every
// operation forwards to the coordinate of its axis, x before y.
#include "framework/interfaces/coord.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::coordinates {

class CCoordPair : public ComObject<CCoordPair, ICoordPair, CQVErrorImpl> {
 public:
  CCoordPair();

  HRESULT Clone(ICoordPair** u_ppIOther) override;
  HRESULT CopyTo(ICoordPair* u_ppIDest) override;
  HRESULT IsEqual(ICoordPair* o, char* r) override { return compare(o, r, &ICoordinate::IsEqual); }
  HRESULT IsEqualFP(ICoordPair* o, char* r) override { return compare(o, r, &ICoordinate::IsEqualFP); }
  HRESULT IsEqualMM(ICoordPair* o, char* r) override { return compare(o, r, &ICoordinate::IsEqualMM); }
  HRESULT IncXFP() override { return on(x_, &ICoordinate::IncFP); }
  HRESULT IncYFP() override { return on(y_, &ICoordinate::IncFP); }
  HRESULT DecXFP() override { return on(x_, &ICoordinate::DecFP); }
  HRESULT DecYFP() override { return on(y_, &ICoordinate::DecFP); }
  HRESULT AddXFP(int n) override { return on(x_, &ICoordinate::AddFP, n); }
  HRESULT AddYFP(int n) override { return on(y_, &ICoordinate::AddFP, n); }
  HRESULT SubXFP(int n) override { return on(x_, &ICoordinate::SubFP, n); }
  HRESULT SubYFP(int n) override { return on(y_, &ICoordinate::SubFP, n); }
  HRESULT AddPair(ICoordPair* o) override { return withPair(o, &ICoordinate::Add); }
  HRESULT AddCoord(ICoordinate* c) override { return withCoord(c, &ICoordinate::Add); }
  HRESULT SubPair(ICoordPair* o) override { return withPair(o, &ICoordinate::Sub); }
  HRESULT SubCoord(ICoordinate* c) override { return withCoord(c, &ICoordinate::Sub); }
  HRESULT ChangeSign(_EDirection d) override;
  HRESULT Rotate(double u_dbAlpha, ICoordPair* u_pRotationCenter) override;
  HRESULT RotatePoint(double u_dbAlpha, ICoordPair* u_pRotationCenter, ICoordPair* u_pResultPoint) override;
  HRESULT GetX(ICoordinate** c) override { return hand(x_, c); }
  HRESULT GetY(ICoordinate** c) override { return hand(y_, c); }
  HRESULT GetXMM(double* v) override { return on(x_, &ICoordinate::GetMM, v); }
  HRESULT GetYMM(double* v) override { return on(y_, &ICoordinate::GetMM, v); }
  HRESULT GetMM(double* x, double* y) override { return both(&ICoordinate::GetMM, x, y); }
  HRESULT GetXIN(double* v) override { return on(x_, &ICoordinate::GetIN, v); }
  HRESULT GetYIN(double* v) override { return on(y_, &ICoordinate::GetIN, v); }
  HRESULT GetIN(double* x, double* y) override { return both(&ICoordinate::GetIN, x, y); }
  HRESULT GetXFP(int* v) override { return on(x_, &ICoordinate::GetFP, v); }
  HRESULT GetYFP(int* v) override { return on(y_, &ICoordinate::GetFP, v); }
  HRESULT GetFP(int* x, int* y) override { return both(&ICoordinate::GetFP, x, y); }
  HRESULT GetResX(double* v) override { return on(x_, &ICoordinate::GetRes, v); }
  HRESULT GetResY(double* v) override { return on(y_, &ICoordinate::GetRes, v); }
  HRESULT GetRes(double* x, double* y) override { return both(&ICoordinate::GetRes, x, y); }
  HRESULT GetResXDPI(double* v) override { return on(x_, &ICoordinate::GetResDPI, v); }
  HRESULT GetResYDPI(double* v) override { return on(y_, &ICoordinate::GetResDPI, v); }
  HRESULT GetResDPI(double* x, double* y) override { return both(&ICoordinate::GetResDPI, x, y); }
  HRESULT Set(ICoordinate* cx, ICoordinate* cy) override;
  HRESULT SetX(ICoordinate* c) override { return copyInto(c, x_); }
  HRESULT SetY(ICoordinate* c) override { return copyInto(c, y_); }
  HRESULT SetXMM(double v) override { return on(x_, &ICoordinate::SetMM, v); }
  HRESULT SetYMM(double v) override { return on(y_, &ICoordinate::SetMM, v); }
  HRESULT SetMM(double x, double y) override { return both(&ICoordinate::SetMM, x, y); }
  HRESULT SetXIN(double v) override { return on(x_, &ICoordinate::SetIN, v); }
  HRESULT SetYIN(double v) override { return on(y_, &ICoordinate::SetIN, v); }
  HRESULT SetIN(double x, double y) override { return both(&ICoordinate::SetIN, x, y); }
  HRESULT SetXFP(int v) override { return on(x_, &ICoordinate::SetFP, v); }
  HRESULT SetYFP(int v) override { return on(y_, &ICoordinate::SetFP, v); }
  HRESULT SetFP(int x, int y) override { return both(&ICoordinate::SetFP, x, y); }
  HRESULT SetResX(double v) override { return on(x_, &ICoordinate::SetRes, v); }
  HRESULT SetResY(double v) override { return on(y_, &ICoordinate::SetRes, v); }
  HRESULT SetRes(double x, double y) override { return both(&ICoordinate::SetRes, x, y); }
  HRESULT SetResXDPI(double v) override { return on(x_, &ICoordinate::SetResDPI, v); }
  HRESULT SetResYDPI(double v) override { return on(y_, &ICoordinate::SetResDPI, v); }
  HRESULT SetResDPI(double x, double y) override { return both(&ICoordinate::SetResDPI, x, y); }
  HRESULT SetRoundMode(_ERoundMode m) override { return both(&ICoordinate::SetRoundMode, m, m); }
  HRESULT GetDistance(ICoordPair* u_pIOther, double* u_pDistance) override;

 private:
  // One call on one coordinate under the error convention.
  template <class... P, class... A>
  HRESULT on(const ComPtr<ICoordinate>& c, HRESULT (ICoordinate::*f)(P...), A... a) {
    VEYRA_COM_TRY
    VEYRA_CHECK((c.Get()->*f)(a...), c.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  // The same call on x, then on y; a failure on x leaves y alone.
  template <class P, class A>
  HRESULT both(HRESULT (ICoordinate::*f)(P), A x, A y) {
    VEYRA_COM_TRY
    VEYRA_CHECK((x_.Get()->*f)(x), x_.Get());
    VEYRA_CHECK((y_.Get()->*f)(y), y_.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT hand(const ComPtr<ICoordinate>& c, ICoordinate** out);
  HRESULT copyInto(ICoordinate* from, const ComPtr<ICoordinate>& to);
  HRESULT withPair(ICoordPair* other, HRESULT (ICoordinate::*f)(ICoordinate*));
  HRESULT withCoord(ICoordinate* c, HRESULT (ICoordinate::*f)(ICoordinate*));
  HRESULT compare(ICoordPair* other, char* result, HRESULT (ICoordinate::*f)(ICoordinate*, char*));
  // The rotated millimetres of this point.
  void rotated(double alpha, ICoordPair* centre, double* x, double* y);

  ComPtr<ICoordinate> x_, y_;
};

}  // namespace veyra::coordinates
