// The paint-cursor manager's parameters, its rebuilds and its getters.
#include "brushlet_mgr_p.h"

#include <cmath>
#include <limits>

#include "created_object_p.h"
#include "error_numbers.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"

namespace veyra::paintcursors {

namespace {

// Tones in percent become densities 0 to 255 (100 gives 255, 1 gives 2).
std::uint32_t densityOf(std::uint32_t tone) { return static_cast<std::uint32_t>(std::uint64_t{tone} * 255 / 100); }

}  // namespace

// The division drops the fraction, so diameter 15 at roundness 50 gives 7, and diameter 1 at
// roundness 50 gives 0. The product of two 32-bit factors fits 64 bits, which lets buildArea
// compare the true height with the 32-bit limit. Roundness has no upper bound here: above 100 the
// cursor is taller than it is wide.
std::uint64_t cursorHeight(const BrushParameters& p) { return std::uint64_t{p.diameter} * p.roundness / 100; }

// Makes the helpers that later rebuilds rely on and a starting polygon and area, so that the
// getters have objects to hand out before the first setter runs. A creation that yields no object
// without a failing code is turned into E_NOINTERFACE, since returning S_OK would leave a null
// member behind.
HRESULT CBrushletMgr::finalConstruct() {
  HRESULT hr = S_OK;
  polygon_ = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
  if (!polygon_) return FAILED(hr) ? hr : E_NOINTERFACE;
  pair_ = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  if (!pair_) return FAILED(hr) ? hr : E_NOINTERFACE;
  creator_ = createInstance<ICursorCreator>(CLSID_CursorCreator, &hr);
  if (!creator_) return FAILED(hr) ? hr : E_NOINTERFACE;
  try {
    // A one by one area of one byte per pixel stands in until the first rebuild. The parameters
    // still hold diameter 0 then, so GetWidth and GetHeight report 0 while GetCursorArea already
    // gives this area.
    area_ = createWithRecord<IArea>(CLSID_Area, _AreaCreateInfo{1, 1, 1});
  } catch (const CVeyraException& e) {
    AddErrorFromException(e);
    return E_NOINTERFACE;
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// Draws the brush into a new area and leaves area_ alone, so a throw at any step costs nothing but
// the unfinished area. It runs under lock_, called from change. The angle is not passed on: the
// image is unrotated, and only the outline turns.
ComPtr<IArea> CBrushletMgr::buildArea(const BrushParameters& p) {
  const std::uint64_t height = cursorHeight(p);
  // Checked before the narrowing cast, which would otherwise wrap. Diameter 4294967295 at
  // roundness 200 gives 8589934590, too large for the area's 32-bit height.
  if (height > std::numeric_limits<std::uint32_t>::max()) VEYRA_THROW(CVeyraException::OutOfMemory);
  const auto h = static_cast<std::uint32_t>(height);
  ComPtr<IArea> area = createWithRecord<IArea>(CLSID_Area, _AreaCreateInfo{p.diameter, h, 1});
  VEYRA_CHECK(area->Init(p.diameter, h, 0), area.Get());
  // The creator refuses an area that is smaller than the cursor or not of the given bytes per
  // pixel, so the size and the 1 here must agree with the creation record above. Tones turn into
  // densities only at this point; the parameters keep percent.
  VEYRA_CHECK(creator_->FillCursorArea(p.diameter, h, p.centreSize, densityOf(p.centreTone), densityOf(p.borderTone),
                                       p.soft, p.body, 1, area.Get()),
              creator_.Get());
  return area;
}

// The single path by which the setters alter the brush. It compares a modified copy with the held
// values, builds what is needed, swaps, and then informs. The line comes from the calling setter,
// so an error record points there and not into this template.
template <class Modify>
HRESULT CBrushletMgr::change(int line, Rebuild what, Modify&& modify, int recordAs) {
  try {
    {
      // The lock covers the build as well as the swap, because pair_ is one shared scratch object
      // and because two changes at once could each start from the same old values and lose one of
      // them. The inner block ends before observers are told: std::mutex is not recursive, so an
      // observer calling a getter on this thread would hang.
      std::lock_guard g(lock_);
      BrushParameters next = p_;
      modify(next);
      // Setting the values already held costs no rebuild and sends no event.
      if (next == p_) return S_OK;
      // A part that is not rebuilt is carried over as the same object, so the swap below can
      // assign both without cases.
      ComPtr<IArea> area = (what & kArea) ? buildArea(next) : area_;
      ComPtr<ICoordPolygon> polygon = (what & kOutline) ? buildOutline(next, pair_.Get()) : polygon_;
      // Both builds are done by now, so nothing that can fail in building stands between these
      // three assignments, and parameters, area and outline stay in step.
      p_ = next;
      area_ = std::move(area);
      polygon_ = std::move(polygon);
    }
    InformObservers(ObserverEvent_CursorChanged, nullptr, 0);
    return S_OK;
  } catch (...) {
    // Without a replacement number the caught exception decides both the record and the result.
    // With one, the caller gets E_FAIL whatever went wrong.
    if (recordAs == 0) return recordCaughtException(*this, VEYRA_SOURCE_FILE, line);
    AddError(recordAs, line, VEYRA_SOURCE_FILE);
    return E_FAIL;
  }
}

// Sets eleven values in one change, so there is one rebuild and at most one event, and no reader
// sees a mixture of old and new. The resolutions are not among them and keep what SetRes gave.
HRESULT CBrushletMgr::SetParameter(_EBodyType u_eCursorType, _ESoftType u_eSoftType, unsigned int u_uiDiameter,
                                   unsigned int u_uiRoundness, double u_dbAngle, unsigned int u_uiCenterSize,
                                   unsigned int u_uiCenterTone, unsigned int u_uiBorderTone, unsigned int u_uiWidthF,
                                   unsigned int u_uiPressF, unsigned int u_uiRandomF) {
  if (!std::isfinite(u_dbAngle)) return E_INVALIDARG;
  return change(
      __LINE__, kBoth,
      [&](BrushParameters& p) {
        p.body = u_eCursorType;
        p.soft = u_eSoftType;
        p.diameter = u_uiDiameter;
        p.roundness = u_uiRoundness;
        p.angle = u_dbAngle;
        p.centreSize = u_uiCenterSize;
        p.centreTone = u_uiCenterTone;
        p.borderTone = u_uiBorderTone;
        p.widthFactor = u_uiWidthF;
        p.pressureFactor = u_uiPressF;
        p.randomFactor = u_uiRandomF;
      },
      CVeyraException::Unexpected);
}

// Both values go in together; setting them one after the other would build and announce a brush of
// the new diameter with the old roundness.
HRESULT CBrushletMgr::SetSize(unsigned int u_uiDiameter, unsigned int u_uiRoundness) {
  return change(__LINE__, kBoth, [&](BrushParameters& p) {
    p.diameter = u_uiDiameter;
    p.roundness = u_uiRoundness;
  });
}

HRESULT CBrushletMgr::SetAngle(double u_dbAngle) {
  // NaN never equals the angle held and would put NaN points into the outline.
  if (!std::isfinite(u_dbAngle)) return E_INVALIDARG;
  return change(__LINE__, kBoth, [&](BrushParameters& p) { p.angle = u_dbAngle; });
}

HRESULT CBrushletMgr::SetCursorType(_EBodyType u_eCursorType) {
  return change(__LINE__, kBoth, [&](BrushParameters& p) { p.body = u_eCursorType; });
}
// Names kArea only, so the outline object stays. A field that buildOutline reads must name
// kOutline too, or GetCursorPolygon would go on giving the old shape.
HRESULT CBrushletMgr::SetSoftType(_ESoftType u_eSoftType) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.soft = u_eSoftType; });
}
// This factor is not among the values buildArea gives the creator: a new value yields a new area
// object with the same pixels, and observers hear of the change.
HRESULT CBrushletMgr::SetWidthF(unsigned int u_uiWidthF) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.widthFactor = u_uiWidthF; });
}
HRESULT CBrushletMgr::SetPressF(unsigned int u_uiPressF) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.pressureFactor = u_uiPressF; });
}
// The tone is held in percent and GetCenterTone returns it unchanged; a tone of 50 reaches the
// creator as density 127.
HRESULT CBrushletMgr::SetCenterTone(unsigned int u_uiCenterTone) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.centreTone = u_uiCenterTone; });
}
HRESULT CBrushletMgr::SetBorderTone(unsigned int u_uiBorderTone) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.borderTone = u_uiBorderTone; });
}
HRESULT CBrushletMgr::SetCenterSize(unsigned int u_uiCenterSize) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.centreSize = u_uiCenterSize; });
}
HRESULT CBrushletMgr::SetRandomF(unsigned int u_uiRandomF) {
  return change(__LINE__, kArea, [&](BrushParameters& p) { p.randomFactor = u_uiRandomF; });
}

HRESULT CBrushletMgr::SetRes(double u_dbResX, double u_dbResY) {
  // The outline divides by the resolutions.
  if (!(std::isfinite(u_dbResX) && std::isfinite(u_dbResY) && u_dbResX > 0 && u_dbResY > 0)) return E_INVALIDARG;
  // The area is measured in pixels and does not depend on the resolution, so holders of the area
  // and later callers of GetCursorArea share the same object across this change.
  return change(__LINE__, kOutline, [&](BrushParameters& p) {
    p.resX = u_dbResX;
    p.resY = u_dbResY;
  });
}

// Copies the outline into the caller's polygon, so the caller may alter it freely. The lock is
// held just long enough to take a reference; a change that swaps polygon_ meanwhile does not
// disturb the copy.
HRESULT CBrushletMgr::GetCursorPolygon(ICoordPolygon* u_pPolygon) {
  if (!u_pPolygon) return E_POINTER;
  VEYRA_COM_TRY
  ComPtr<ICoordPolygon> polygon;
  {
    std::lock_guard g(lock_);
    polygon = polygon_;  // never changed once swapped in
  }
  VEYRA_CHECK(polygon->CopyTo(u_pPolygon), polygon.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Shared body of the single-value getters; the member pointer picks the field. The lock keeps the
// value from being read while change assigns p_. A getter for several values must not chain calls
// to this, since a change could fall between them.
template <class T>
HRESULT CBrushletMgr::read(T* out, T BrushParameters::*field) {
  if (!out) return E_POINTER;
  std::lock_guard g(lock_);
  *out = p_.*field;
  return S_OK;
}

// Both pointers are tested before either is written, and one lock covers both reads, so the pair
// belongs to one and the same brush.
HRESULT CBrushletMgr::GetSize(unsigned int* u_puiDiameter, unsigned int* u_puiRoundness) {
  if (!u_puiDiameter || !u_puiRoundness) return E_POINTER;
  std::lock_guard g(lock_);
  *u_puiDiameter = p_.diameter;
  *u_puiRoundness = p_.roundness;
  return S_OK;
}

HRESULT CBrushletMgr::GetAngle(double* u_pdbAngle) { return read(u_pdbAngle, &BrushParameters::angle); }
HRESULT CBrushletMgr::GetCursorType(_EBodyType* u_peCursorType) { return read(u_peCursorType, &BrushParameters::body); }
HRESULT CBrushletMgr::GetSoftType(_ESoftType* u_peSoftType) { return read(u_peSoftType, &BrushParameters::soft); }
HRESULT CBrushletMgr::GetWidthF(unsigned int* u_puiWidthF) { return read(u_puiWidthF, &BrushParameters::widthFactor); }
HRESULT CBrushletMgr::GetPressF(unsigned int* u_puiPressF) {
  return read(u_puiPressF, &BrushParameters::pressureFactor);
}
HRESULT CBrushletMgr::GetCenterTone(unsigned int* u_puiCenterTone) {
  return read(u_puiCenterTone, &BrushParameters::centreTone);
}
HRESULT CBrushletMgr::GetBorderTone(unsigned int* u_puiBorderTone) {
  return read(u_puiBorderTone, &BrushParameters::borderTone);
}
HRESULT CBrushletMgr::GetCenterSize(unsigned int* u_puiCenterSize) {
  return read(u_puiCenterSize, &BrushParameters::centreSize);
}
HRESULT CBrushletMgr::GetRandomF(unsigned int* u_puiRandomF) {
  return read(u_puiRandomF, &BrushParameters::randomFactor);
}
// The width is the diameter itself; roundness acts on the height alone.
HRESULT CBrushletMgr::GetWidth(unsigned int* u_puiWidth) { return read(u_puiWidth, &BrushParameters::diameter); }

HRESULT CBrushletMgr::GetHeight(unsigned int* u_puiHeight) {
  if (!u_puiHeight) return E_POINTER;
  std::lock_guard g(lock_);
  *u_puiHeight = static_cast<unsigned int>(cursorHeight(p_));  // a held height always fits: its area was built
  return S_OK;
}

// The reading side of SetParameter, again without the resolutions. One null pointer among the
// eleven rejects the call with nothing written.
HRESULT CBrushletMgr::GetParameter(_EBodyType* u_peCursorType, _ESoftType* u_peSoftType, unsigned int* u_puiDiameter,
                                   unsigned int* u_puiRoundness, double* u_pdbAngle, unsigned int* u_puiCenterSize,
                                   unsigned int* u_puiCenterTone, unsigned int* u_puiBorderTone,
                                   unsigned int* u_puiWidthF, unsigned int* u_puiPressF, unsigned int* u_puiRandomF) {
  if (!u_peCursorType || !u_peSoftType || !u_puiDiameter || !u_puiRoundness || !u_pdbAngle || !u_puiCenterSize ||
      !u_puiCenterTone || !u_puiBorderTone || !u_puiWidthF || !u_puiPressF || !u_puiRandomF)
    return E_POINTER;
  std::lock_guard g(lock_);
  *u_peCursorType = p_.body;
  *u_peSoftType = p_.soft;
  *u_puiDiameter = p_.diameter;
  *u_puiRoundness = p_.roundness;
  *u_pdbAngle = p_.angle;
  *u_puiCenterSize = p_.centreSize;
  *u_puiCenterTone = p_.centreTone;
  *u_puiBorderTone = p_.borderTone;
  *u_puiWidthF = p_.widthFactor;
  *u_puiPressF = p_.pressureFactor;
  *u_puiRandomF = p_.randomFactor;
  return S_OK;
}

// Hands out a counted reference to the held area, not a copy. Callers must treat it as read-only:
// the same object goes to other callers and stays in use until a change rebuilds it. Both 8-bit
// types get this one object.
HRESULT CBrushletMgr::GetCursorArea(_EPixmapType u_ePixmapType, IArea** u_ppArea) {
  switch (u_ePixmapType) {
    case PixmapType_L08Compressed:
    case PixmapType_L08Expanded: {
      if (!u_ppArea) return E_POINTER;
      std::lock_guard g(lock_);
      return area_.CopyTo(u_ppArea);
    }
    // The cursor is kept as an 8-bit footprint; no 12-bit or colour form of it is made.
    case PixmapType_L12Compressed:
    case PixmapType_L12Expanded:
    case PixmapType_TrCCompressed:
    case PixmapType_TrCExpanded:
      // The pointer is optional on the refusing paths and is cleared when given, so no stale area
      // is left with the caller. The known but unsupported types return E_NOTIMPL without an error
      // record; an unknown type leaves one.
      if (u_ppArea) *u_ppArea = nullptr;
      return E_NOTIMPL;
    default:
      if (u_ppArea) *u_ppArea = nullptr;
      AddError(err::PixelTypeNotValid, __LINE__, VEYRA_SOURCE_FILE);
      return E_FAIL;
  }
}

}  // namespace veyra::paintcursors

using veyra::paintcursors::CBrushletMgr;
VEYRA_REGISTER_CLASS(CBrushletMgr, "{C732EEFF-3C32-11D4-9547-00902788D7C1}", "Brushlet.BrushletMgr.1",
                     "Brushlet.BrushletMgr", "")
