// The picture list of the colour information and the colour-info mode, whose changes reset
// the visibility and selection states of every package by fixed rules.
#include <algorithm>
#include <cstring>

#include "document/designdata/colorinfo/color_info.h"
#include "document/designdata/error_numbers.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// Keeps picture entries by package number, each with a selection and a toggle state, and brings
// them and the screen states held by the colorways to what a new mode demands. The two picture
// setters call each other where the mode couples the states; the recursion ends because the toggle
// setter returns at once on an unchanged value. A mode change runs in a fixed order: save, switch
// the mode, restore, apply the rules package by package, then notify. The rules read screen states
// from the current colorway, and a saved list is emptied once it has been restored.
constexpr int kKindScreen = 0;
constexpr int kKindPicture = 2;

// The mode word carries a base mode in the masked bits and independent flags beside it, so base
// modes are compared only after masking.
unsigned int base(unsigned int mode) { return mode & kColorInfoBaseModeMask; }
bool editing(unsigned int mode) { return mode & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge); }

}  // namespace

// Linear search by package number; null means the package has no picture entry. The pointer leads
// into the vector, so adding or erasing entries makes it invalid.
_UIModelProperties* CColorInfo::picture(unsigned short package) {
  for (auto& e : pictures_)
    if (e.usPackageNr == package) return &e;
  return nullptr;
}

// Looks across the pictures of all packages. An entry in the Ignore state does not count as
// selected.
bool CColorInfo::anyPictureSelected() const {
  return std::any_of(pictures_.begin(), pictures_.end(),
                     [](const _UIModelProperties& e) { return e.eSelectedStatus == SelectStatus_On; });
}

// A second picture for the same package is refused, which keeps the lookup by package number
// unambiguous.
HRESULT CColorInfo::AddPictureProperties(_UIModelProperties u_Properties) {
  VEYRA_COM_TRY
  if (picture(u_Properties.usPackageNr)) VEYRA_THROW(err::PackageOutOfRange);
  // The entry has to be in the list before the calls below, because SetSelectedStatusForPicture
  // finds it by package number and would otherwise do nothing.
  pictures_.push_back(u_Properties);
  char found = 0;
  // A picture added while the mode excludes pictures starts as Ignore, whatever state the caller
  // passed in.
  if (mode_ & (ColorInfoMode_PluginDst | ColorInfoMode_PluginNoPicture))
    VEYRA_CHECK(SetSelectedStatusForPicture(u_Properties.usPackageNr, SelectStatus_Ignore, 1, &found),
                static_cast<IColorInfo*>(this));
  // In the edit modes a new picture starts deselected, so it does not take the selection away from
  // the screens of its package.
  if (editing(mode_))
    VEYRA_CHECK(SetSelectedStatusForPicture(u_Properties.usPackageNr, SelectStatus_Off, 1, &found),
                static_cast<IColorInfo*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Removing a picture that does not exist is no error; the renumbering below still takes place if
// it was asked for.
HRESULT CColorInfo::RemovePicture(unsigned short u_usPackageNr, char u_boAndPackage) {
  VEYRA_COM_TRY
  std::erase_if(pictures_, [&](const _UIModelProperties& e) { return e.usPackageNr == u_usPackageNr; });
  // Later packages move down by one to close the gap: with entries for packages 0, 2 and 3,
  // removing package 2 leaves entries for 0 and 2.
  if (u_boAndPackage)
    for (auto& e : pictures_)
      if (e.usPackageNr > u_usPackageNr) --e.usPackageNr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Hands out a copy of the list allocated with CoTaskMemAlloc, which the caller has to release with
// CoTaskMemFree. An empty list gives count 0 and a null pointer.
HRESULT CColorInfo::GetPictureProperties(unsigned short* u_pusCount, _UIModelProperties** u_ppProperties) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_ppProperties);
  *u_pusCount = static_cast<unsigned short>(pictures_.size());
  *u_ppProperties = nullptr;
  if (pictures_.empty()) return S_OK;
  auto* p = static_cast<_UIModelProperties*>(CoTaskMemAlloc(pictures_.size() * sizeof(_UIModelProperties)));
  if (!p) throw std::bad_alloc();
  std::copy(pictures_.begin(), pictures_.end(), p);
  *u_ppProperties = p;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SetPictureProperties(unsigned short u_usNrOfPackages, _UIModelProperties* u_pProperties) {
  VEYRA_COM_TRY
  if (u_usNrOfPackages == pictures_.size()) return S_OK;
  // The array may be null only for a count of zero, in which case the assignment below empties the
  // list.
  if (u_usNrOfPackages > 0) VEYRA_REQUIRE_IN(u_pProperties);
  pictures_.assign(u_pProperties, u_pProperties + u_usNrOfPackages);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A package without a picture is reported as Off with found set to 0 and still S_OK, so a caller
// must read the found flag to tell it from a picture that is really Off.
HRESULT CColorInfo::GetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                              char* u_pboFound) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peStatus);
  VEYRA_REQUIRE_OUT(u_pboFound);
  const _UIModelProperties* e = picture(u_usPackageNr);
  *u_peStatus = e ? e->eToggleStatus : SelectStatus_Off;
  *u_pboFound = e ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::GetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                                char* u_pboFound) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peStatus);
  VEYRA_REQUIRE_OUT(u_pboFound);
  const _UIModelProperties* e = picture(u_usPackageNr);
  *u_peStatus = e ? e->eSelectedStatus : SelectStatus_Off;
  *u_pboFound = e ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Changes the eye state and then lets the selection follow where the mode asks for it. Found is
// set to 0 and nothing else happens when the package has no picture.
HRESULT CColorInfo::SetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eToggleStatus,
                                              char u_boUpdate, char* u_pboFound) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboFound);
  _UIModelProperties* e = picture(u_usPackageNr);
  *u_pboFound = e ? 1 : 0;
  // This early return also ends the mutual recursion: with SameBrushAndEyeState, toggling to On
  // selects the picture, which calls back here with On and stops at this line.
  if (!e || e->eToggleStatus == u_eToggleStatus) return S_OK;
  // The announcement has to precede the change, so observers can still see the old state.
  if (u_boUpdate) informDesign(ObserverEvent_BeforeDocChanged);
  e->eToggleStatus = u_eToggleStatus;
  // Copied before the notifications go out; the edit rule below works with the selection as it was
  // when the toggle changed.
  const _ESelectStatus selected = e->eSelectedStatus;
  setModified();
  if (u_boUpdate) {
    // The overlay structures are brought up to date before observers hear of the toggle, so
    // whatever they read in response already reflects it.
    VEYRA_CHECK(design().UpdateStructForOverlayCalc(1), &design());
    informDesign(ObserverEvent_TogglePicture, &u_usPackageNr, 2);
  }
  char found = 0;
  // While editing, a hidden picture cannot stay selected: switching it Off turns On into Ignore,
  // and switching it back On turns Ignore into On. A picture that was merely Off keeps that state
  // in both directions.
  if (editing(mode_)) {
    if (u_eToggleStatus == SelectStatus_On && selected == SelectStatus_Ignore)
      VEYRA_CHECK(SetSelectedStatusForPicture(u_usPackageNr, SelectStatus_On, 1, &found),
                  static_cast<IColorInfo*>(this));
    else if (u_eToggleStatus == SelectStatus_Off && selected == SelectStatus_On)
      VEYRA_CHECK(SetSelectedStatusForPicture(u_usPackageNr, SelectStatus_Ignore, 1, &found),
                  static_cast<IColorInfo*>(this));
  }
  if (mode_ & ColorInfoMode_SameBrushAndEyeState)
    VEYRA_CHECK(SetSelectedStatusForPicture(u_usPackageNr, u_eToggleStatus, 1, &found), static_cast<IColorInfo*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Sets the selection even when the mode then forces side effects on the screens and the toggle.
// The code after the comparison runs for an unchanged status too, so the coupled states are
// brought in line again.
HRESULT CColorInfo::SetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eSelectedStatus,
                                                char u_boUpdate, char* u_pboFound) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboFound);
  _UIModelProperties* e = picture(u_usPackageNr);
  *u_pboFound = e ? 1 : 0;
  if (!e) return S_OK;
  if (e->eSelectedStatus != u_eSelectedStatus) {
    e->eSelectedStatus = u_eSelectedStatus;
    if (u_boUpdate) {
      // Record for the observers: package number in bytes 0 and 1, model type from byte 4, status
      // from byte 8, and byte 14 set to 1. The remaining bytes stay zero.
      unsigned char data[16] = {};
      const int type = ModelType_Picture, status = u_eSelectedStatus;
      std::memcpy(data, &u_usPackageNr, 2);
      std::memcpy(data + 4, &type, 4);
      std::memcpy(data + 8, &status, 4);
      data[14] = 1;
      informDesign(ObserverEvent_SelectModel, data, sizeof data);
    }
  }
  char found = 0;
  // In the edit modes a package has either its picture or its screens selected, so selecting the
  // picture switches its screens from 1 upwards to Off.
  if (u_eSelectedStatus == SelectStatus_On && editing(mode_)) {
    for (unsigned short s = 1; s < screens_; ++s) selectScreen(u_usPackageNr, s, SelectStatus_Off, u_boUpdate != 0);
    // Looked up again because the selectScreen calls lie between this line and the first lookup;
    // the earlier pointer is not relied on.
    e = picture(u_usPackageNr);
    // A selected picture must also be visible while editing, so a toggle of Off is raised to On.
    if (e && e->eToggleStatus == SelectStatus_Off)
      VEYRA_CHECK(SetToggleStatusForPicture(u_usPackageNr, SelectStatus_On, 1, &found), static_cast<IColorInfo*>(this));
  }
  // Brush and eye share one state in this mode. The toggle setter calls back once with the same
  // status and then returns early, so the pair settles.
  if (mode_ & ColorInfoMode_SameBrushAndEyeState)
    VEYRA_CHECK(SetToggleStatusForPicture(u_usPackageNr, u_eSelectedStatus, 1, &found), static_cast<IColorInfo*>(this));
  *u_pboFound = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- per-screen states of the current colorway ---

_ESelectStatus CColorInfo::screenSelected(unsigned short package, unsigned short screen) const {
  // Only the current colorway is asked. The found flag is not looked at, so the starting value Off
  // is the answer if the getter leaves it untouched.
  const auto c = colorsOf(current_);
  _ESelectStatus s = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(c->GetSelectedStatusForScreen(screen, package, &s, &found), c.Get());
  return s;
}

_ESelectStatus CColorInfo::screenToggled(unsigned short package, unsigned short screen) const {
  const auto c = colorsOf(current_);
  _ESelectStatus s = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(c->GetToggleStatusForScreen(screen, package, &s, &found), c.Get());
  return s;
}

// Writes straight into every colorway, whereas screenSelected reads just the current one.
void CColorInfo::setScreenSelectedEverywhere(unsigned short package, unsigned short screen, _ESelectStatus status) {
  for (unsigned short c = 0; c < colorways_; ++c) {
    const auto colors = colorsOf(c);
    char found = 0;
    VEYRA_CHECK(colors->SetSelectedStatusForScreen(screen, package, status, &found), colors.Get());
  }
}

void CColorInfo::deselectOrdinaryMasks() {
  const auto info = maskInfo();
  for (unsigned short m = 0; m < masks_; ++m) {
    char ordinary = 0;
    VEYRA_CHECK(info->IsOrdinaryMask(m, &ordinary), info.Get());
    if (ordinary) VEYRA_CHECK(info->SetSelectedStatusForMask(m, SelectStatus_Off), info.Get());
  }
}

// Enforces that either the picture or the screens of a package are selected. If both are, the
// screens win.
void CColorInfo::applyEditRule(unsigned short p) {
  _UIModelProperties* e = picture(p);
  bool anyScreen = false;
  for (unsigned short s = 1; s < screens_; ++s) anyScreen = anyScreen || screenSelected(p, s) == SelectStatus_On;
  // With only the picture selected, the screens from 1 upwards go to Off in every colorway, which
  // also clears any Ignore left by an earlier mode.
  if (e && e->eSelectedStatus == SelectStatus_On && !anyScreen) {
    for (unsigned short s = 1; s < screens_; ++s) setScreenSelectedEverywhere(p, s, SelectStatus_Off);
  } else {
    char found = 0;
    VEYRA_CHECK(SetSelectedStatusForPicture(p, SelectStatus_Off, 0, &found), static_cast<IColorInfo*>(this));
    for (unsigned short s = 1; s < screens_; ++s) {
      // Both states are read before either test, so a screen changed by the first test cannot be
      // changed back by the second. Hidden and On becomes Ignore; visible and Ignore becomes On.
      const _ESelectStatus toggle = screenToggled(p, s), selected = screenSelected(p, s);
      if (toggle == SelectStatus_Off && selected == SelectStatus_On) selectScreen(p, s, SelectStatus_Ignore, false);
      if (toggle == SelectStatus_On && selected == SelectStatus_Ignore) selectScreen(p, s, SelectStatus_On, false);
    }
  }
  deselectOrdinaryMasks();
}

void CColorInfo::applyPluginRule(unsigned short p, unsigned int mode) {
  char found = 0;
  _UIModelProperties* e = picture(p);
  // First lifts Ignore from the picture and the screens, so exclusions from an earlier mode do not
  // linger; the exclusions of the new mode are then laid on top.
  if (e && e->eSelectedStatus == SelectStatus_Ignore)
    VEYRA_CHECK(SetSelectedStatusForPicture(p, SelectStatus_On, 0, &found), static_cast<IColorInfo*>(this));
  for (unsigned short s = 1; s < screens_; ++s)
    if (screenSelected(p, s) == SelectStatus_Ignore) selectScreen(p, s, SelectStatus_On, false);
  const auto info = screenInfo();
  auto shadesOf = [&](unsigned short s) {
    unsigned short n = 0;
    VEYRA_CHECK(info->GetNrOfShades(s, &n), info.Get());
    return n;
  };
  // These three exclusions are alternatives and the first match decides, while the halftone
  // exclusion further down is tested separately and can come on top of any of them.
  if (mode & ColorInfoMode_PluginNoPicture) {
    VEYRA_CHECK(SetSelectedStatusForPicture(p, SelectStatus_Ignore, 0, &found), static_cast<IColorInfo*>(this));
  } else if (mode & ColorInfoMode_PluginNoScreens) {
    for (unsigned short s = 1; s < screens_; ++s) selectScreen(p, s, SelectStatus_Ignore, false);
  } else if (mode & ColorInfoMode_PluginNoFulltone) {
    for (unsigned short s = 1; s < screens_; ++s)
      if (shadesOf(s) == HalftoneMode_2) selectScreen(p, s, SelectStatus_Ignore, false);
  }
  if (mode & ColorInfoMode_PluginNoHalftone)
    for (unsigned short s = 1; s < screens_; ++s)
      if (shadesOf(s) == HalftoneMode_256) selectScreen(p, s, SelectStatus_Ignore, false);
  deselectOrdinaryMasks();
}

// Takes the picture and the screens from 1 upwards out of the selection altogether, without
// looking at their earlier state.
void CColorInfo::applyDestinationRule(unsigned short p) {
  char found = 0;
  VEYRA_CHECK(SetSelectedStatusForPicture(p, SelectStatus_Ignore, 0, &found), static_cast<IColorInfo*>(this));
  for (unsigned short s = 1; s < screens_; ++s) selectScreen(p, s, SelectStatus_Ignore, false);
}

void CColorInfo::informMultipleSelect(unsigned short p) {
  // The size is 12 bytes of header plus 64 statuses of 4 bytes, which makes 268. Package, picture
  // status and screen count start at bytes 0, 4 and 8; screen 5 has its status at 12 + 4 * 5 = 32.
  unsigned char data[268] = {};
  _ESelectStatus picture = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(GetSelectedStatusForPicture(p, &picture, &found), static_cast<IColorInfo*>(this));
  const int pictureStatus = picture;
  std::memcpy(data, &p, 2);
  std::memcpy(data + 4, &pictureStatus, 4);
  std::memcpy(data + 8, &screens_, 2);
  for (unsigned short s = 0; s < 64; ++s) {
    // Screen 0 and slots beyond the last screen are reported as Ignore, and the short-circuit
    // keeps screenSelected from being asked for screens that do not exist.
    const int status = s == 0 || s >= screens_ ? SelectStatus_Ignore : screenSelected(p, s);
    std::memcpy(data + 12 + 4 * s, &status, 4);
  }
  informDesign(ObserverEvent_MultipleSelectModel, data, sizeof data);
}

// --- saving and restoring states ---

void CColorInfo::saveSelection() {
  // A new save replaces the old one, so there is a single level of saved states and no stack.
  savedSelection_.clear();
  const unsigned short packages = packageCount();
  for (unsigned short p = 0; p < packages; ++p) {
    if (const _UIModelProperties* e = picture(p)) savedSelection_.push_back({p, kKindPicture, 0, e->eSelectedStatus});
    for (unsigned short s = 1; s < screens_; ++s) savedSelection_.push_back({p, kKindScreen, s, screenSelected(p, s)});
  }
}

void CColorInfo::saveToggles() {
  savedToggles_.clear();
  const unsigned short packages = packageCount();
  for (unsigned short p = 0; p < packages; ++p) {
    if (const _UIModelProperties* e = picture(p)) savedToggles_.push_back({p, kKindPicture, 0, e->eToggleStatus});
    for (unsigned short s = 1; s < screens_; ++s) savedToggles_.push_back({p, kKindScreen, s, screenToggled(p, s)});
  }
}

// Failures while restoring are swallowed: the saved list goes all the same.
void CColorInfo::restoreSelection(unsigned int oldMode) {
  const bool sameBrush = oldMode & ColorInfoMode_SameBrushAndEyeState;
  try {
    for (const SavedState& r : savedSelection_) {
      char found = 0;
      if (r.kind == kKindPicture) {
        const _UIModelProperties* e = picture(r.package);
        // Only a picture still in Ignore gets its saved state back, so a selection changed since
        // the save survives. After SameBrushAndEyeState the current selection merely mirrors the
        // toggle, so the saved one replaces it regardless.
        if (e && (e->eSelectedStatus == SelectStatus_Ignore || sameBrush))
          VEYRA_CHECK(SetSelectedStatusForPicture(r.package, r.status, 1, &found), static_cast<IColorInfo*>(this));
      } else if (r.screen < screens_ && ((screenSelected(r.package, r.screen) == SelectStatus_Ignore &&
                                          mode_ != ColorInfoMode_EditEdgeToEdge) ||
                                         sameBrush)) {
        selectScreen(r.package, r.screen, r.status, true);
      }
    }
  } catch (const CVeyraException&) {
  }
  savedSelection_.clear();
}

// Works in two passes: saved states go back to entries that are in Ignore, then whatever is still
// in Ignore becomes Off.
void CColorInfo::restoreToggles() {
  try {
    char found = 0;
    for (const SavedState& r : savedToggles_) {
      if (r.kind == kKindPicture) {
        const _UIModelProperties* e = picture(r.package);
        if (e && e->eToggleStatus == SelectStatus_Ignore)
          VEYRA_CHECK(SetToggleStatusForPicture(r.package, r.status, 1, &found), static_cast<IColorInfo*>(this));
      } else if (r.screen < screens_ && screenToggled(r.package, r.screen) == SelectStatus_Ignore) {
        const auto c = colorsOf(current_);
        VEYRA_CHECK(c->SetToggleStatusForScreen(r.screen, r.package, r.status, 1, &found), c.Get());
      }
    }
    // Catches entries that had no saved state or were saved as Ignore, so that no toggle is left
    // in Ignore when both passes complete.
    const unsigned short packages = packageCount();
    for (unsigned short p = 0; p < packages; ++p) {
      const _UIModelProperties* e = picture(p);
      if (e && e->eToggleStatus == SelectStatus_Ignore)
        VEYRA_CHECK(SetToggleStatusForPicture(p, SelectStatus_Off, 1, &found), static_cast<IColorInfo*>(this));
      for (unsigned short s = 1; s < screens_; ++s) {
        if (screenToggled(p, s) != SelectStatus_Ignore) continue;
        const auto c = colorsOf(current_);
        VEYRA_CHECK(c->SetToggleStatusForScreen(s, p, SelectStatus_Off, 1, &found), c.Get());
      }
    }
  } catch (const CVeyraException&) {
  }
  savedToggles_.clear();
}

// Puts virtual screens into Ignore in every colorway, not just the one being shown.
void CColorInfo::deactivateVirtualScreens() {
  IPattern* d = &design();
  const unsigned short packages = packageCount();
  for (unsigned short p = 0; p < packages; ++p)
    for (unsigned short s = 1; s < screens_; ++s) {
      char isVirtual = 0;
      VEYRA_CHECK(d->IsScreenVirtual(p, s, &isVirtual), d);
      if (isVirtual) setScreenSelectedEverywhere(p, s, SelectStatus_Ignore);
    }
}

HRESULT CColorInfo::SetColorInfoMode(unsigned int u_eColorInfoMode) {
  VEYRA_COM_TRY
  const unsigned int oldMode = mode_, newMode = u_eColorInfoMode;
  if (newMode == oldMode) return S_OK;
  const bool baseChanges = base(newMode) != base(oldMode);
  // The selection is saved on leaving the Plugin base mode and restored on a change between other
  // bases or back to Plugin: Plugin to Edit saves, Edit to Plugin restores.
  const bool selectionSaved = base(oldMode) == ColorInfoMode_Plugin && baseChanges;
  if (selectionSaved) saveSelection();
  // Runs after the save, so the saved list holds the states that virtual screens had before they
  // were deactivated.
  if (newMode & ColorInfoMode_DeactivateVectorScreens) deactivateVirtualScreens();
  // Has to be set before the restore and the rules, since the picture setters decide on their side
  // effects by mode_.
  mode_ = newMode;
  const bool selectionRestored = base(oldMode) != ColorInfoMode_Plugin && baseChanges;
  if (selectionRestored) restoreSelection(oldMode);
  const bool sameBefore = oldMode & ColorInfoMode_SameBrushAndEyeState;
  const bool sameAfter = newMode & ColorInfoMode_SameBrushAndEyeState;
  // Coupling the states overwrites the selection with the toggle further down, so both are saved
  // first. A selection already saved above must not be saved again, as virtual screens may have
  // changed since.
  if (sameAfter && !sameBefore) {
    if (!selectionSaved) saveSelection();
    saveToggles();
  }
  if (sameBefore && !sameAfter) {
    if (!selectionRestored) restoreSelection(oldMode);
    restoreToggles();
  }
  const unsigned short packages = packageCount();
  for (unsigned short p = 0; p < packages; ++p) {
    // Each package passes through the base rule, the package 0 restriction and the coupling in
    // this order, a later step overriding an earlier one. The setters get update 0, and one
    // combined record per package follows.
    switch (base(newMode)) {
      case ColorInfoMode_Edit:
      case ColorInfoMode_EditEdgeToEdge: applyEditRule(p); break;
      case ColorInfoMode_Plugin:
      case ColorInfoMode_PluginNoPicture:
      case ColorInfoMode_PluginNoScreens: applyPluginRule(p, newMode); break;
      case ColorInfoMode_PluginDst: applyDestinationRule(p); break;
      default: break;
    }
    char found = 0;
    if ((newMode & ColorInfoMode_OnlyPackage0Aktiv) && p != 0) {
      VEYRA_CHECK(SetSelectedStatusForPicture(p, SelectStatus_Ignore, 0, &found), static_cast<IColorInfo*>(this));
      for (unsigned short s = 1; s < screens_; ++s) selectScreen(p, s, SelectStatus_Ignore, false);
    }
    // With coupled states the toggle is the leading one, and the selection is pulled to it
    // wherever they differ.
    if (sameAfter) {
      const _UIModelProperties* e = picture(p);
      if (e && e->eSelectedStatus != e->eToggleStatus)
        VEYRA_CHECK(SetSelectedStatusForPicture(p, e->eToggleStatus, 0, &found), static_cast<IColorInfo*>(this));
      for (unsigned short s = 1; s < screens_; ++s) {
        const _ESelectStatus toggle = screenToggled(p, s);
        if (screenSelected(p, s) != toggle) selectScreen(p, s, toggle, false);
      }
    }
    informMultipleSelect(p);
  }
  const int mode = static_cast<int>(newMode);
  // Sent last, when the states of every package are settled. The pointer leads to a local variable
  // and is valid only during this call.
  informOwn(ObserverEvent_ColorInfoModeChanged, const_cast<int*>(&mode), 4);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
