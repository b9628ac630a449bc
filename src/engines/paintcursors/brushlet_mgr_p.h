#pragma once
// The paint-cursor manager. One mutex guards the parameters, the area and the outline:
// the cursor appliers on command workers and the UI call it at once. A change builds a new
// area and outline aside and swaps them in with the new values only when both are built,
// so a failed change leaves the brush as it was and a holder of the earlier area keeps a
// stable brush. The event goes out after the mutex is released: observers call back.
#include <cstdint>
#include <mutex>

#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/cursor_creator.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::paintcursors {

struct BrushParameters {
  _EBodyType body = BodyType_Ellipse;
  _ESoftType soft = SoftType_Linear;
  std::uint32_t diameter = 0;
  std::uint32_t roundness = 0;
  double angle = 0.0;
  std::uint32_t centreSize = 0;
  std::uint32_t centreTone = 100;
  std::uint32_t borderTone = 1;
  std::uint32_t widthFactor = 0;
  std::uint32_t pressureFactor = 0;
  std::uint32_t randomFactor = 0;
  double resX = 1.0, resY = 1.0;

  bool operator==(const BrushParameters&) const = default;
};

// Diameter × roundness / 100 in 64 bits.
std::uint64_t cursorHeight(const BrushParameters& p);

// The outline in millimetres about the centre, rotated by the angle (cursor_outline.cpp).
ComPtr<ICoordPolygon> buildOutline(const BrushParameters& p, ICoordPair* scratch);

class CBrushletMgr : public ComObject<CBrushletMgr, IBrushletMgr, CQVErrorImpl, CObserverImpl<CBrushletMgr>> {
 public:
  CBrushletMgr() : ComObject(true) {}
  HRESULT finalConstruct();

  HRESULT SetParameter(_EBodyType u_eCursorType, _ESoftType u_eSoftType, unsigned int u_uiDiameter,
                       unsigned int u_uiRoundness, double u_dbAngle, unsigned int u_uiCenterSize,
                       unsigned int u_uiCenterTone, unsigned int u_uiBorderTone, unsigned int u_uiWidthF,
                       unsigned int u_uiPressF, unsigned int u_uiRandomF) override;
  HRESULT SetSize(unsigned int u_uiDiameter, unsigned int u_uiRoundness) override;
  HRESULT SetAngle(double u_dbAngle) override;
  HRESULT SetCursorType(_EBodyType u_eCursorType) override;
  HRESULT SetSoftType(_ESoftType u_eSoftType) override;
  HRESULT SetWidthF(unsigned int u_uiWidthF) override;
  HRESULT SetPressF(unsigned int u_uiPressF) override;
  HRESULT SetCenterTone(unsigned int u_uiCenterTone) override;
  HRESULT SetBorderTone(unsigned int u_uiBorderTone) override;
  HRESULT SetCenterSize(unsigned int u_uiCenterSize) override;
  HRESULT SetRandomF(unsigned int u_uiRandomF) override;
  HRESULT SetRes(double u_dbResX, double u_dbResY) override;
  HRESULT GetCursorPolygon(ICoordPolygon* u_pPolygon) override;
  HRESULT GetSize(unsigned int* u_puiDiameter, unsigned int* u_puiRoundness) override;
  HRESULT GetAngle(double* u_pdbAngle) override;
  HRESULT GetCursorType(_EBodyType* u_peCursorType) override;
  HRESULT GetSoftType(_ESoftType* u_peSoftType) override;
  HRESULT GetWidthF(unsigned int* u_puiWidthF) override;
  HRESULT GetPressF(unsigned int* u_puiPressF) override;
  HRESULT GetCenterTone(unsigned int* u_puiCenterTone) override;
  HRESULT GetBorderTone(unsigned int* u_puiBorderTone) override;
  HRESULT GetCenterSize(unsigned int* u_puiCenterSize) override;
  HRESULT GetRandomF(unsigned int* u_puiRandomF) override;
  HRESULT GetParameter(_EBodyType* u_peCursorType, _ESoftType* u_peSoftType, unsigned int* u_puiDiameter,
                       unsigned int* u_puiRoundness, double* u_pdbAngle, unsigned int* u_puiCenterSize,
                       unsigned int* u_puiCenterTone, unsigned int* u_puiBorderTone, unsigned int* u_puiWidthF,
                       unsigned int* u_puiPressF, unsigned int* u_puiRandomF) override;
  HRESULT GetCursorArea(_EPixmapType u_ePixmapType, IArea** u_ppArea) override;
  HRESULT GetWidth(unsigned int* u_puiWidth) override;
  HRESULT GetHeight(unsigned int* u_puiHeight) override;

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  enum Rebuild : unsigned { kArea = 1, kOutline = 2, kBoth = 3 };

  // Applies modify to a copy of the parameters; when anything changed, rebuilds what
  // `what` names, swaps it in and informs the observers. recordAs replaces the number of
  // a failure's record when it is not 0.
  template <class Modify>
  HRESULT change(int line, Rebuild what, Modify&& modify, int recordAs = 0);
  template <class T>
  HRESULT read(T* out, T BrushParameters::*field);
  ComPtr<IArea> buildArea(const BrushParameters& p);

  std::mutex lock_;
  BrushParameters p_;
  ComPtr<ICoordPolygon> polygon_;
  ComPtr<ICoordPair> pair_;  // scratch point of the outline
  ComPtr<ICursorCreator> creator_;
  ComPtr<IArea> area_;
};

}  // namespace veyra::paintcursors
