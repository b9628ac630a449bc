/*
 * Holds a position as a pixel number and a millimetre value side by side and keeps them in step
 * under the chosen round mode. Pixel steps, sums, sign changes and the position setters end in
 * store, which updates both values together. The getters only read, deriving inches and dots per
 * inch with the factor 25.4.
 */
#pragma once
// One position along one axis, in millimetres and file pixels at a resolution.
#include "framework/interfaces/coord.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::coordinates {

class CCoordinate : public ComObject<CCoordinate, ICoordinate, CQVErrorImpl> {
 public:
  HRESULT Clone(ICoordinate** u_ppCoordinate) override;
  HRESULT CopyTo(ICoordinate* u_pCoordinate) override;
  HRESULT IsEqual(ICoordinate* u_pIOther, char* p_boIsEqual) override;
  HRESULT IsEqualFP(ICoordinate* u_pIOther, char* p_boIsEqual) override;
  HRESULT IsEqualMM(ICoordinate* u_pIOther, char* p_boIsEqual) override;
  // Pixel steps derive the millimetres afresh from the new pixel, so in RoundMode_None a finer
  // value is dropped: at 10 pixels per millimetre, pixel 13 with 1.26 mm becomes pixel 14 with 1.4
  // mm.
  HRESULT IncFP() override { return storeFP(fp_ + 1); }
  HRESULT DecFP() override { return storeFP(fp_ - 1); }
  HRESULT AddFP(int n) override { return storeFP(fp_ + n); }
  HRESULT SubFP(int n) override { return storeFP(fp_ - n); }
  HRESULT Add(ICoordinate* u_pIOther) override { return combine(u_pIOther, 1); }
  HRESULT Sub(ICoordinate* u_pIOther) override { return combine(u_pIOther, -1); }
  HRESULT ChangeSign() override {
    store(-fp_, -mm_);
    return S_OK;
  }
  HRESULT GetMM(double* v) override { return out(v, mm_); }
  HRESULT GetIN(double* v) override { return out(v, mm_ / 25.4); }
  HRESULT GetFP(int* v) override { return out(v, fp_); }
  HRESULT GetRes(double* v) override { return out(v, res_); }
  HRESULT GetResDPI(double* v) override { return out(v, res_ * 25.4); }
  HRESULT GetDirection(_EDirection* v) override { return out(v, direction_); }
  HRESULT SetDirection(_EDirection d) override {
    direction_ = d;
    return S_OK;
  }
  HRESULT SetMM(double mm) override;
  HRESULT SetIN(double in) override;
  HRESULT SetFP(int fp) override { return storeFP(fp); }
  HRESULT SetRes(double r) override;
  HRESULT SetResDPI(double d) override;
  HRESULT SetRoundMode(_ERoundMode m) override;
  HRESULT GetRoundMode(_ERoundMode* v) override { return out(v, mode_); }

 private:
  template <class V>
  static HRESULT out(V* p, V v) {
    *p = v;
    return S_OK;
  }
  // The one routine through which every position change passes.
  void store(int fp, double mm);
  HRESULT storeFP(int fp) {
    // The quotient matters only in RoundMode_None, since the snapping modes compute their own
    // millimetres.
    store(fp, fp / res_);
    return S_OK;
  }
  HRESULT combine(ICoordinate* other, int sign);
  HRESULT compare(ICoordinate* other, char* result, bool res, bool mm, bool fp);

  _EDirection direction_ = Direction_X;
  double mm_ = 0.0;
  int fp_ = 0;
  // Pixels per millimetre; positions are divided by it, so it has to be nonzero.
  double res_ = 1.0;
  _ERoundMode mode_ = RoundMode_FP;
};

}  // namespace veyra::coordinates
