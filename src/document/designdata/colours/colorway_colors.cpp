// The colour records of a colorway as IColorwayColor reaches them: their base colours,
// positions and per-package states.
#include <algorithm>

#include "document/designdata/colours/colorway_header.h"
#include "document/designdata/error_numbers.h"
#include "framework/error_numbers.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// The found flag is optional: a caller that does not need it passes null.
void setFound(char* found, bool value) {
  if (found) *found = value ? 1 : 0;
}

}  // namespace

// The caller gets the record's own colour object with a reference added for it, and must release
// it. The record has to hold a colour here, which SetColor preserves by refusing null.
HRESULT CColorwayHeader::GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppColor);
  *u_ppColor = record(u_usScreen).baseColor();
  (*u_ppColor)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetColor(unsigned short u_usScreen, IBaseColor* u_pColor) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  VEYRA_REQUIRE_IN(u_pColor);
  // The record now shares the caller's object, so later changes to that object show in the
  // colorway. CopyColorFrom is the way to take over the values only.
  record(u_usScreen).setBaseColor(u_pColor);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::CopyColorFrom(unsigned short u_usScreen, IBaseColor* u_pColor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pColor);
  // The record keeps its object and only the contents change, so pointers handed out earlier by
  // GetColor still refer to the colour in use.
  IBaseColor* own = record(u_usScreen).baseColor();
  VEYRA_CHECK(own->CopyFrom(u_pColor), own);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::CopyColorTo(unsigned short u_usScreen, IBaseColor* u_pColor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pColor);
  VEYRA_CHECK(u_pColor->CopyFrom(record(u_usScreen).baseColor()), u_pColor);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetSequenceNr(unsigned short u_usScreen, unsigned short* u_pusPosition) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusPosition);
  *u_pusPosition = record(u_usScreen).position;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Positions run from 0 to 65, bounded by the capacity kMaxRecords and not by the present count_.
// With 3 records, position 10 is still accepted.
HRESULT CColorwayHeader::SetSequenceNr(unsigned short u_usScreen, unsigned short u_usPosition) {
  VEYRA_COM_TRY
  if (u_usPosition >= kMaxRecords) VEYRA_THROW(err::ModelNotRemovable);
  record(u_usScreen).position = u_usPosition;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetXYZColor(unsigned short u_usScreen, float* u_pflX, float* u_pflY, float* u_pflZ) {
  VEYRA_COM_TRY
  IBaseColor* c = record(u_usScreen).baseColor();
  VEYRA_CHECK(c->GetXYZ(u_pflX, u_pflY, u_pflZ), c);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetColorKey(unsigned short u_usScreen, _ColorKey* u_pKey) {
  VEYRA_COM_TRY
  IBaseColor* c = record(u_usScreen).baseColor();
  VEYRA_CHECK(c->GetColorKey(u_pKey), c);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetColorKey(unsigned short u_usScreen, _ColorKey u_Key) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  // The key is changed inside the shared colour object, so a holder of a pointer from GetColor
  // sees the new key too.
  IBaseColor* c = record(u_usScreen).baseColor();
  VEYRA_CHECK(c->SetColorKey(std::move(u_Key)), c);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::AddScreenToPackage(unsigned short u_usScreen, unsigned short u_usPackage) {
  VEYRA_COM_TRY
  CColorwayColor& r = record(u_usScreen);
  // A package may have one entry per screen, so adding it a second time fails and leaves the list
  // as it was.
  if (r.entryOf(u_usPackage)) VEYRA_THROW(err::PackageOutOfRange);
  r.entries.push_back({u_usPackage, SelectStatus_On, SelectStatus_On});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::RemoveScreenFromPackage(unsigned short u_usScreen, unsigned short u_usPackage) {
  VEYRA_COM_TRY
  auto& list = record(u_usScreen).entries;
  // remove_if moves the kept entries forward in their old order and erase cuts off the rest. A
  // package that is not in the list is no error.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const _UIModelProperties& e) { return e.usPackageNr == u_usPackage; }),
             list.end());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The caller owns the returned array and frees it with CoTaskMemFree. A screen without entries
// gives S_OK with count 0 and a null pointer, so the count must be looked at before the array.
HRESULT CColorwayHeader::GetScreenProperties(unsigned short u_usScreen, unsigned short* u_pusCount,
                                             _UIModelProperties** u_ppProperties) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_ppProperties);
  const auto& list = record(u_usScreen).entries;
  *u_ppProperties = nullptr;
  *u_pusCount = static_cast<unsigned short>(list.size());
  if (list.empty()) return S_OK;
  auto* p = static_cast<_UIModelProperties*>(CoTaskMemAlloc(list.size() * sizeof(_UIModelProperties)));
  if (!p) VEYRA_THROW(framework::err::OutOfMemory);
  std::copy(list.begin(), list.end(), p);
  *u_ppProperties = p;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetScreenProperties(unsigned short u_usScreen, unsigned short u_usCount,
                                             _UIModelProperties* u_pProperties) {
  VEYRA_COM_TRY
  if (u_usCount) VEYRA_REQUIRE_IN(u_pProperties);
  // The whole list is replaced, not merged. A count of 0 empties it, and then the pointer may be
  // null.
  record(u_usScreen).entries.assign(u_pProperties, u_pProperties + u_usCount);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The mode is a set of bits and is asked for anew on each call, so a change in the colour info
// takes effect at once.
unsigned int CColorwayHeader::colorInfoMode() {
  unsigned int mode = 0;
  VEYRA_CHECK(colorInfo_->GetColorInfoMode(&mode), colorInfo_.Get());
  return mode;
}

bool CColorwayHeader::screenVirtual(unsigned short package, unsigned short screen) {
  char isVirtual = 0;
  VEYRA_CHECK(design().IsScreenVirtual(package, screen, &isVirtual), &design());
  return isVirtual != 0;
}

// Stores whether a screen is switched on in a package, tells the pattern and then brings the
// selected state into line through the design. A locked colorway answers S_OK and changes nothing,
// unlike the setters that fail with ColorwayLocked.
HRESULT CColorwayHeader::SetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                                  _ESelectStatus u_eStatus, char u_boUpdate, char* u_pboFound) {
  VEYRA_COM_TRY
  _UIModelProperties* e = record(u_usScreen).entryOf(u_usPackage);
  // Reported before the early return below, so the caller learns whether the entry exists even
  // when nothing changes.
  setFound(u_pboFound, e != nullptr);
  // A missing entry counts as Off, so switching off a screen in a package it does not belong to
  // ends here as no change.
  const _ESelectStatus old = e ? e->eToggleStatus : SelectStatus_Off;
  if (old == u_eStatus || locked_) return S_OK;
  // Setting screen 0 to Ignore is the one change that does not mark the design as modified.
  if (!(u_usScreen == 0 && u_eStatus == SelectStatus_Ignore)) setModified();
  // Must come before the write below, so that observers of this event still find the old status.
  if (u_boUpdate) informPattern(ObserverEvent_BeforeDocChanged);
  if (e) e->eToggleStatus = u_eStatus;
  if (u_boUpdate) {
    // Package, screen and colorway number in this order, 6 bytes in total: package 2, screen 5 in
    // colorway 1 gives {2, 5, 1}. The array is local, so an observer must copy what it wants to
    // keep.
    unsigned short data[3] = {u_usPackage, u_usScreen, colorwayNr_};
    informPattern(ObserverEvent_ToggleScreen, reinterpret_cast<unsigned char*>(data), sizeof data);
    VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  }
  const unsigned int mode = colorInfoMode();
  const _ESelectStatus selected = e ? e->eSelectedStatus : SelectStatus_Off;
  IPattern* design = &this->design();
  // In the edit modes the selection is parked and brought back: switching off turns a selected On
  // into Ignore, and switching on again turns that Ignore into On. A selection that is Off stays
  // Off.
  if (mode & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge)) {
    if (u_eStatus == SelectStatus_On && selected == SelectStatus_Ignore)
      VEYRA_CHECK(design->SelectScreen(u_usPackage, u_usScreen, SelectStatus_On, 1), design);
    else if (u_eStatus == SelectStatus_Off && selected == SelectStatus_On)
      VEYRA_CHECK(design->SelectScreen(u_usPackage, u_usScreen, SelectStatus_Ignore, 1), design);
  }
  // Runs after the edit step and so has the last word: with both modes set, switching off a
  // selected screen first gives Ignore and then Off.
  if (mode & ColorInfoMode_SameBrushAndEyeState)
    VEYRA_CHECK(design->SelectScreen(u_usPackage, u_usScreen, u_eStatus, 1), design);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                                  _ESelectStatus* u_peStatus, char* u_pboFound) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peStatus);
  // Off can mean switched off or no entry for the package; the found flag tells the two apart.
  const _UIModelProperties* e = record(u_usScreen).entryOf(u_usPackage);
  setFound(u_pboFound, e != nullptr);
  *u_peStatus = e ? e->eToggleStatus : SelectStatus_Off;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                                    _ESelectStatus u_eStatus, char* u_pboFound) {
  VEYRA_COM_TRY
  setFound(u_pboFound, true);
  _UIModelProperties* e = record(u_usScreen).entryOf(u_usPackage);
  const unsigned int mode = colorInfoMode();
  // In this mode a virtual screen accepts only Ignore; other requests return S_OK and store
  // nothing. The design is asked last, because screenVirtual throws when there is no pattern.
  if ((mode & ColorInfoMode_DeactivateVectorScreens) && u_eStatus != SelectStatus_Ignore &&
      screenVirtual(u_usPackage, u_usScreen))
    return S_OK;
  _ESelectStatus status = u_eStatus;
  // A lock does not refuse the call but ties the selection to the toggle status. In an edit mode,
  // a request for On is stored as Off while the screen is toggled off; with the same-state mode
  // the toggle status is taken whatever was asked.
  if (locked_ && e) {
    if ((mode & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge)) && e->eToggleStatus == SelectStatus_Off)
      status = SelectStatus_Off;
    if (mode & ColorInfoMode_SameBrushAndEyeState) status = e->eToggleStatus;
  }
  if (e) e->eSelectedStatus = status;
  setFound(u_pboFound, e != nullptr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                                    _ESelectStatus* u_peStatus, char* u_pboFound) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peStatus);
  const _UIModelProperties* e = record(u_usScreen).entryOf(u_usPackage);
  setFound(u_pboFound, e != nullptr);
  *u_peStatus = e ? e->eSelectedStatus : SelectStatus_Off;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Only the number of the entry changes, so its toggle and selected states move to the new package.
// A missing old package is no error.
HRESULT CColorwayHeader::ReplacePackageNr(unsigned short u_usScreen, unsigned short u_usOldPackage,
                                          unsigned short u_usNewPackage) {
  VEYRA_COM_TRY
  if (_UIModelProperties* e = record(u_usScreen).entryOf(u_usOldPackage)) e->usPackageNr = u_usNewPackage;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
