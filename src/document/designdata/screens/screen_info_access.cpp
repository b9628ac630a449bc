// IScreenInfo: one screen of the design, addressed by its number. What concerns the design
// as a whole (events, the modified flag, the protection summary) is done here; the
// output values go to the screen's current output parameter set.
#include <algorithm>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_header.h"
#include "document/designdata/screens/screen_name_p.h"
#include "document/designdata/screens/task_memory_p.h"
#include "framework/interfaces/colorway.h"
#include "framework/out_param.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// Assigns and reports whether the field changed, so that callers set the modified flag only for a
// real change. The comparison is made after conversion to the field's type: a char of -1 against a
// std::uint8_t field holding 255 is no change. Floating-point values are compared exactly, and a
// NaN counts as a change each time.
template <class T, class V>
bool change(T& field, V value) {
  if (field == T(value)) return false;
  field = T(value);
  return true;
}

}  // namespace

// --- names, production, shades ---

HRESULT CScreenInfoHeader::SetName(unsigned short nr, const QString& name) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // With colour information the name is made valid and unique first.
    ComPtr<IColorInfo> colorInfo;
    // A result that patternCarries turns down is not treated as an error. If colorInfo is still
    // null after that, the name takes the simpler path below.
    if (pattern_) {
      const HRESULT hr = pattern_->GetColorInfo(colorInfo.ReleaseAndGetAddressOf());
      if (patternCarries(hr)) VEYRA_CHECK(hr, pattern_.Get());
    }
    if (colorInfo) {
      QStringList others;
      // The screen's own current name is left out of the list; otherwise giving a screen the name
      // it already has would count as a clash with itself.
      for (unsigned short i = 0; i < n_; ++i)
        if (i != nr) others << screens_[i]->GetName();
      s.SetName(checkedScreenName(name, others));
    } else {
      // Without colour information the name is only cut to the permitted length; it is not
      // compared with the names of the other screens.
      s.SetName(name.left(CScreenInfo::kNameUnits));
    }
    inform(ObserverEvent_ScreenNameChanged, nr);
    modified();
  });
}
HRESULT CScreenInfoHeader::GetName(unsigned short nr, QString* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetName()); });
}
HRESULT CScreenInfoHeader::SetProductionNameAndDevice(unsigned short nr, _ETypeOfOutputDevice d, const QString& c,
                                                      const QString& n) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.SetProductionNameAndDevice(d, c, n); });
}
HRESULT CScreenInfoHeader::SetPPDataFromCalibrator(unsigned short nr, const QString& c, const QString& n) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The values land in the screen and its current set. A calibration that does not exist throws
    // out of this call, so modified() is not reached then.
    takeOverCalibration(s, screenCalibrations().get(), c, n);
    modified();
  });
}
HRESULT CScreenInfoHeader::GetProductionName(unsigned short nr, QString* c, QString* n) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    put(c, s.values().productionCustomer);
    put(n, s.values().productionName);
  });
}
HRESULT CScreenInfoHeader::GetPPStatus(unsigned short nr, _EPPStatus* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.values().ppStatus); });
}
HRESULT CScreenInfoHeader::SetPPStatus(unsigned short nr, _EPPStatus v) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.values().ppStatus = v; });
}
HRESULT CScreenInfoHeader::GetNrOfShades(unsigned short nr, unsigned short* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetNrOfShades()); });
}
HRESULT CScreenInfoHeader::SetNrOfShades(unsigned short nr, unsigned short shades) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // Observers are told before the change, while the old number of shades can still be read. The
    // shading event and the overlay update follow it, because both have to work with the new
    // number.
    inform(ObserverEvent_BeforeDocChanged, nr);
    s.SetNrOfShades(shades);
    informShading(nr, shades);
    if (pattern_) VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  });
}
HRESULT CScreenInfoHeader::SelectForPrinting(unsigned short nr, char v) {
  // Any nonzero value is stored as selected. The selection sends no event and does not call
  // modified().
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.values().selected = v != 0; });
}
HRESULT CScreenInfoHeader::IsSelectedForPrinting(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, char(s.values().selected)); });
}

// --- protect and mark ---

HRESULT CScreenInfoHeader::Protect(unsigned short nr, int shade, char v) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The order matters: the shade's flag is changed first, then the protection summary is rebuilt
    // from it, and only then are observers told, so that what they read already fits the new flag.
    s.Protect(shade, v != 0);
    modified();
    refreshProtection();
    inform(ObserverEvent_ProtectAreaChanged, nr);
  });
}
HRESULT CScreenInfoHeader::IsProtected(unsigned short nr, int shade, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.IsProtected(shade)); });
}
HRESULT CScreenInfoHeader::Mark(unsigned short nr, int shade, char v) {
  // Changes one shade quietly: no event, no modified() and no overlay update from here. SetMark
  // with update set is the call that does those.
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.Mark(shade, v); });
}
HRESULT CScreenInfoHeader::IsMarked(unsigned short nr, int shade, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.IsMarked(shade)); });
}
HRESULT CScreenInfoHeader::IsScreenMarked(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The screen counts as marked as soon as one entry is nonzero; an empty list gives 0.
    const std::vector<char> m = s.GetMark(1);
    put(out, char(std::any_of(m.begin(), m.end(), [](char c) { return c != 0; })));
  });
}
HRESULT CScreenInfoHeader::SetProtect(unsigned short nr, char t, int size, char* flags) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // When the screen reports false, the call ends without the modified flag, a new summary or an
    // event.
    if (!s.SetProtect(t, size, flags)) return;
    modified();
    refreshProtection();
    inform(ObserverEvent_ProtectAreaChanged, nr);
  });
}
HRESULT CScreenInfoHeader::SetMark(unsigned short nr, char t, int size, char* flags, char update) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The marks are handed to the screen before update is looked at. With update 0 they are
    // therefore taken over, but observers, the modified flag and the overlay structures are left
    // alone, and the caller has to see to those.
    if (!s.SetMark(t, size, flags) || !update) return;
    inform(ObserverEvent_BeforeDocChanged, nr);
    modified();
    inform(ObserverEvent_MarkAreaChanged, nr);
    if (pattern_) VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  });
}
HRESULT CScreenInfoHeader::GetProtect(unsigned short nr, char t, int* size, char** flags) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // Both pointers are tested before the copy is made, so no block is allocated that could not be
    // handed over. The array is a copy in task memory that belongs to the caller; later changes to
    // the screen do not show in it.
    VEYRA_REQUIRE_OUT(size);
    VEYRA_REQUIRE_OUT(flags);
    const std::vector<char> v = s.GetProtect(t);
    *flags = taskCopy(v);
    *size = int(v.size());
  });
}
HRESULT CScreenInfoHeader::GetMark(unsigned short nr, char t, int* size, char** flags) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(size);
    VEYRA_REQUIRE_OUT(flags);
    const std::vector<char> v = s.GetMark(t);
    *flags = taskCopy(v);
    *size = int(v.size());
  });
}

// --- device and screen ---

HRESULT CScreenInfoHeader::GetTypeOfDevice(unsigned short nr, _ETypeOfOutputDevice* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, _ETypeOfOutputDevice(s.GetTypeOfDevice())); });
}
HRESULT CScreenInfoHeader::SetTypeOfDevice(unsigned short nr, _ETypeOfOutputDevice d) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.SetTypeOfDevice(d); });
}
HRESULT CScreenInfoHeader::SetPPApproved(unsigned short nr, char v) {
  // The value is stored as it comes, in the record's own sense, where 0 stands for approved:
  // takeOverCalibration writes 0 for an approved calibration, and the calibration check reads it
  // the same way.
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.values().ppApproved = std::uint8_t(v); });
}
HRESULT CScreenInfoHeader::GetPPApproved(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, char(s.values().ppApproved)); });
}
HRESULT CScreenInfoHeader::SetScreen(unsigned short nr, _EScreenType t, unsigned int mesh) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.SetScreen(t, mesh); });
}
HRESULT CScreenInfoHeader::GetScreenType(unsigned short nr, _EScreenType* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetScreenType()); });
}
HRESULT CScreenInfoHeader::GetMesh(unsigned short nr, unsigned int* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetMesh()); });
}

// --- record values ---

HRESULT CScreenInfoHeader::SetMeshlow(unsigned short nr, double v) {
  // The value is kept in the record's openArea field; SetScreen and GetMesh deal with the mesh
  // itself.
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.values().openArea = v; });
}
HRESULT CScreenInfoHeader::GetMeshlow(unsigned short nr, double* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.values().openArea); });
}

HRESULT CScreenInfoHeader::SetOffsetToNext(unsigned short nr, std::uint64_t v) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.values().nextOffset = v; });
}
HRESULT CScreenInfoHeader::GetOffsetToNext(unsigned short nr, std::uint64_t* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.values().nextOffset); });
}
HRESULT CScreenInfoHeader::SetBaseColor(unsigned short nr, IBaseColor* c) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.SetBaseColor(c); });
}
HRESULT CScreenInfoHeader::SetShowProtect(unsigned short nr, char v) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The value is not compared with the old one, so the summary is rebuilt and the event sent on
    // each call, even if nothing changed. SetShowMark does compare.
    s.values().showProtect = std::uint8_t(v);
    refreshProtection();
    inform(ObserverEvent_ProtectChanged, nr);
  });
}
HRESULT CScreenInfoHeader::SetShowMark(unsigned short nr, char v, char update) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // An unchanged value ends the call before any event. This test has to come first, since
    // observers would otherwise be told of a change that does not follow.
    if (s.values().showMark == std::uint8_t(v)) return;
    if (update) inform(ObserverEvent_BeforeDocChanged, nr);
    s.values().showMark = std::uint8_t(v);
    // With update 0 only the value is stored. Otherwise the overlay structures are brought up to
    // date before observers hear of the change, so that they do not work with the old ones.
    if (!update) return;
    if (pattern_) VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
    inform(ObserverEvent_MarkChanged, nr);
  });
}
HRESULT CScreenInfoHeader::GetShowProtect(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, char(s.values().showProtect)); });
}
HRESULT CScreenInfoHeader::GetShowMark(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, char(s.values().showMark)); });
}
HRESULT CScreenInfoHeader::IsBackground(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, char(s.IsBackground())); });
}

// --- packages ---

HRESULT CScreenInfoHeader::GetImageModelPosition(unsigned short nr, unsigned short package, short* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, short(s.GetImageModelPosition(package))); });
}
HRESULT CScreenInfoHeader::SetImageModelPosition(unsigned short nr, unsigned short package, unsigned short model) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // A package beyond the last is an error here, and package 0 is allowed. AddScreenToPackage and
    // RemoveScreenFromPackage differ on both points: they pass over package 0 and unknown packages
    // in silence.
    if (package >= nrOfPackages()) VEYRA_THROW(err::PackageOutOfRange);
    s.SetImageModelPosition(package, model);
  });
}
HRESULT CScreenInfoHeader::AddScreenToPackage(unsigned short nr, unsigned short package, unsigned short model) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // With 4 packages only 1 to 3 are accepted; for any other number the call does nothing and
    // reports no error.
    if (package == 0 || package >= nrOfPackages()) return;
    // Membership is held twice, in the colours of each colorway and in the screen itself, so both
    // have to be changed together. RemoveScreenFromPackage and ReplacePackageNr keep the same
    // rule.
    forEachColorway([&](IColorwayHeader*, IColorwayColor* colors, bool) {
      VEYRA_CHECK(colors->AddScreenToPackage(nr, package), colors);
    });
    // With a model of 255 the screen is added in the colorways only, and its own record gets no
    // model position for the package.
    if (model != 255) s.AddScreenToPackage(package, model);
  });
}
HRESULT CScreenInfoHeader::RemoveScreenFromPackage(unsigned short nr, unsigned short package) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    if (package == 0 || package >= nrOfPackages()) return;
    s.RemoveScreenFromPackage(package);
    forEachColorway([&](IColorwayHeader*, IColorwayColor* colors, bool) {
      VEYRA_CHECK(colors->RemoveScreenFromPackage(nr, package), colors);
    });
  });
}
HRESULT CScreenInfoHeader::ReplacePackageNr(unsigned short nr, unsigned short from, unsigned short to) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The numbers are not checked against the number of packages, unlike in the calls above; the
    // caller must pass the right ones. The screen and the colorways have to be renumbered
    // together, or they would name different packages.
    s.ReplacePackageNr(from, to);
    forEachColorway([&](IColorwayHeader*, IColorwayColor* colors, bool) {
      VEYRA_CHECK(colors->ReplacePackageNr(nr, from, to), colors);
    });
  });
}
HRESULT CScreenInfoHeader::GetInvolvedPackages(unsigned short nr, unsigned short* count, unsigned short** packages) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // Both pointers are required before anything is copied. The package numbers come as a separate
    // array that the caller then owns.
    VEYRA_REQUIRE_OUT(count);
    VEYRA_REQUIRE_OUT(packages);
    const std::vector<std::uint16_t> p = s.GetInvolvedPackages();
    *packages = taskCopy(p);
    *count = static_cast<unsigned short>(p.size());
  });
}

// --- colour, sets, identification ---

HRESULT CScreenInfoHeader::GetXYZColor(unsigned short nr, float* x, float* y, float* z) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    IBaseColor* c = s.GetBaseColor();
    // A screen without a base colour is an error, so the caller does not mistake untouched
    // coordinates for a colour.
    if (!c) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(c->GetXYZ(x, y, z), c);
  });
}
HRESULT CScreenInfoHeader::GetEndless(unsigned short nr, IOutputParam** out) {
  // The sets are picked by the same code as the device kind: 1 for endless here, 0 for non-endless
  // in GetNoneEndless. This works whichever kind the screen uses at present.
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.GetOutputParam(1, out); });
}
HRESULT CScreenInfoHeader::GetNoneEndless(unsigned short nr, IOutputParam** out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.GetOutputParam(0, out); });
}
HRESULT CScreenInfoHeader::GetHalftoneValue(unsigned short nr, unsigned short shade, unsigned short* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(out);
    // Shades run from 0 to GetNrOfShades() - 1. One beyond that is recorded as an error instead of
    // thrown, and no value is looked up.
    if (shade >= s.GetNrOfShades()) {
      AddError(err::IndexOutOfRange, __LINE__, VEYRA_SOURCE_FILE);
      return;
    }
    *out = s.GetHalftoneValue(shade);
  });
}
HRESULT CScreenInfoHeader::GetCMYKProperty(unsigned short nr, _ECMYKProperty* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.values().cmyk); });
}
HRESULT CScreenInfoHeader::SetCMYKProperty(unsigned short nr, _ECMYKProperty p, char sendEvent, char copyOnly) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // Copying sets the field and nothing else: no other screen loses the property, no colorway is
    // reordered, no colour is given, and neither the modified flag nor an event follows. The
    // caller has to keep each property unique.
    if (copyOnly) {
      s.values().cmyk = p;
      return;
    }
    // Each property is held by one screen at most; the screen that loses one goes behind the
    // CMYK screens in every colorway, a screen that gains its first one goes there too.
    const bool hadProperty = s.values().cmyk != CMYKProperty_None;
    int displaced = -1;
    if (p != CMYKProperty_None) {
      // Screen 0 is not searched. Since a property has one holder at most, a single number is
      // enough to remember the screen that loses it.
      for (unsigned short i = 1; i < n_; ++i)
        if (i != nr && screens_[i]->values().cmyk == p) {
          screens_[i]->values().cmyk = CMYKProperty_None;
          displaced = i;
        }
    } else {
      // The property is cleared before the CMYK screens are counted below, so this screen is no
      // longer among those it has to stand behind.
      s.values().cmyk = CMYKProperty_None;
      displaced = nr;
    }
    // The position is the count plus one: with 3 CMYK screens counted, behind is 4. A screen
    // gaining its first property is counted while its own field still holds none, because the
    // field is written only after the moves.
    unsigned short behind = 0;
    GetNrOfCMYKs(&behind);
    ++behind;
    if (displaced >= 0) moveInColorways(static_cast<unsigned short>(displaced), behind);
    // A screen that merely swaps one property for another stays where it is in the colorways. That
    // is why hadProperty is read at the start, before any field changes.
    if (p != CMYKProperty_None && !hadProperty) moveInColorways(nr, behind);
    if (p != CMYKProperty_None) giveStandardColour(nr, p);
    s.values().cmyk = p;
    modified();
    if (sendEvent) inform(ObserverEvent_CMYKPropertyChanged, nr);
    if (pattern_) {
      // The halftone is set up again last, when the properties, the order in the colorways and the
      // colours are final. As in SetName, a result that patternCarries turns down is not an error.
      const HRESULT hr = pattern_->HalftoneInitialize();
      if (patternCarries(hr)) VEYRA_CHECK(hr, pattern_.Get());
    }
  });
}
HRESULT CScreenInfoHeader::GetScreenIdentification(unsigned short nr, GUID* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetScreenIdentification()); });
}

// --- overlays ---

HRESULT CScreenInfoHeader::GetNrOfScreensForOverlay(unsigned short o, unsigned short* out) {
  // The number here names an overlay and not a screen, so these calls do not go through onScreen.
  // They bring their own try and catch, which turn an exception into the HRESULT that a COM caller
  // expects.
  VEYRA_COM_TRY
  put(out, static_cast<unsigned short>(overlay(o).screens.size()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CScreenInfoHeader::GetNrOfPixelValues(unsigned short o, unsigned short* out) {
  VEYRA_COM_TRY
  put(out, static_cast<unsigned short>(overlay(o).pixelValues.size()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
namespace {
// Copies one array of an overlay for the caller. The count comes as a separate argument because it
// is not the array's own length in each case: GetDensities and GetIndices report the number of
// pixel values instead.
HRESULT overlayArray(const std::vector<std::uint16_t>& v, std::size_t count, unsigned short* n, unsigned short** out) {
  VEYRA_REQUIRE_OUT(n);
  VEYRA_REQUIRE_OUT(out);
  *out = taskCopy(v);
  *n = static_cast<unsigned short>(count);
  return S_OK;
}
}  // namespace
HRESULT CScreenInfoHeader::GetScreens(unsigned short o, unsigned short* n, unsigned short** out) {
  VEYRA_COM_TRY
  const ScreenOverlay& ov = overlay(o);
  return overlayArray(ov.screens, ov.screens.size(), n, out);
  VEYRA_COM_CATCH(*this)
}
HRESULT CScreenInfoHeader::GetPixelValues(unsigned short o, unsigned short* n, unsigned short** out) {
  VEYRA_COM_TRY
  const ScreenOverlay& ov = overlay(o);
  return overlayArray(ov.pixelValues, ov.pixelValues.size(), n, out);
  VEYRA_COM_CATCH(*this)
}
HRESULT CScreenInfoHeader::GetDensities(unsigned short o, unsigned short* n, unsigned short** out) {
  VEYRA_COM_TRY
  const ScreenOverlay& ov = overlay(o);
  // The number handed out is that of the pixel values, whatever the length of the densities.
  // GetIndices counts in the same way.
  return overlayArray(ov.densities, ov.pixelValues.size(), n, out);
  VEYRA_COM_CATCH(*this)
}
HRESULT CScreenInfoHeader::GetIndices(unsigned short o, unsigned short* n, unsigned short** out) {
  VEYRA_COM_TRY
  const ScreenOverlay& ov = overlay(o);
  return overlayArray(ov.indices, ov.pixelValues.size(), n, out);
  VEYRA_COM_CATCH(*this)
}

// --- simulation ---

HRESULT CScreenInfoHeader::GetSimulationStatus(unsigned short nr, char* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, char(s.simulation().status)); });
}
HRESULT CScreenInfoHeader::SetSimulationStatus(unsigned short nr, char v) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // Only a real change sets the modified flag, so switching the simulation to the state it
    // already has leaves the design unmodified. This status also decides where
    // GetRasterSimulationParameter takes its values from.
    if (change(s.simulation().status, std::uint8_t(v))) modified();
  });
}
HRESULT CScreenInfoHeader::GetSimulationName(unsigned short nr, QString* customer, QString* name) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    put(customer, s.simulation().customer);
    put(name, s.simulation().name);
  });
}
HRESULT CScreenInfoHeader::SetSimulationName(unsigned short nr, const QString& customer, const QString& name) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The two calls stand on lines of their own on purpose. Written as one condition with ||, a
    // changed customer would end the evaluation and the new name would not be stored.
    const bool a = change(s.simulation().customer, customer);
    const bool b = change(s.simulation().name, name);
    if (a || b) modified();
  });
}
HRESULT CScreenInfoHeader::GetRasterSimulationParameter(unsigned short nr, char* status, double* angle, double* size,
                                                        _ERasterMode* mode, double* level, int* low, int* high) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    const ScreenSimulation& m = s.simulation();
    // The raster status and the random limits come from the simulation in either case. Only the
    // angle, size, mode and level below depend on whether the simulation is on.
    put(status, char(m.rasterStatus));
    put(low, int(m.randomLow));
    put(high, int(m.randomHigh));
    VEYRA_REQUIRE_OUT(angle);
    VEYRA_REQUIRE_OUT(size);
    VEYRA_REQUIRE_OUT(mode);
    VEYRA_REQUIRE_OUT(level);
    // The test is on the status of the whole simulation, not on the raster status returned above.
    // With the simulation off, the values of the current output set are shown, and a user-defined
    // mode is given as cross line. If there is no current set either, none of the four is written.
    if (m.status) {
      *angle = m.rasterAngle;
      *size = m.rasterSize;
      *mode = m.rasterMode;
      *level = m.rasterLevel;
    } else if (const COutputParamRecord* c = s.current()) {
      *angle = c->values().rasterAngle;
      *size = c->values().rasterSize;
      *mode = c->values().rasterMode == RasterMode_UserDefined ? RasterMode_CrossLine : c->values().rasterMode;
      // In the simulation's steps, as a simulation of these values would hold it.
      *level = simulationLevelOfCode(c->values().rasterLevel, s.GetNrOfShades());
    }
  });
}
HRESULT CScreenInfoHeader::SetRasterSimulationParameter(unsigned short nr, char status, double angle, double size,
                                                        _ERasterMode mode, double level, int low, int high) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    ScreenSimulation& m = s.simulation();
    // In each line change() stands before || c, so it runs even when an earlier value has already
    // changed. With c first, the remaining values would be skipped after the first difference. The
    // level is converted before it is compared, so giving the same level again does not count as a
    // change.
    bool c = change(m.rasterStatus, std::uint8_t(status));
    c = change(m.rasterAngle, angle) || c;
    c = change(m.rasterSize, size) || c;
    c = change(m.rasterMode, mode) || c;
    // Held as it is stored, so that the view shows now what a save, undo or redo gives back.
    c = change(m.rasterLevel, simulationLevelOfCode(level, s.GetNrOfShades())) || c;
    c = change(m.randomLow, low) || c;
    c = change(m.randomHigh, high) || c;
    if (c) modified();
  });
}
HRESULT CScreenInfoHeader::GetSimRasterGraphMode(unsigned short nr, _ERasterGraphMode* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.simulation().graphMode); });
}
HRESULT CScreenInfoHeader::SetSimRasterGraphMode(unsigned short nr, _ERasterGraphMode m) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    if (change(s.simulation().graphMode, m)) modified();
  });
}
HRESULT CScreenInfoHeader::GetSimRasterGraph(unsigned short nr, int* size, unsigned short** graph) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(size);
    VEYRA_REQUIRE_OUT(graph);
    // The size of the block handed out, whatever the number of shades.
    const std::vector<std::uint16_t>& g = s.simulation().graph;
    *graph = taskCopy(g);
    *size = int(g.size());
  });
}
HRESULT CScreenInfoHeader::SetSimRasterGraph(unsigned short nr, int size, unsigned short* graph) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The screen decides whether the graph is taken over; the design counts as modified only if it
    // reports so.
    if (s.SetSimRasterGraph(size, graph)) modified();
  });
}
HRESULT CScreenInfoHeader::GetSimSplinePointsForRaster(unsigned short nr, unsigned short* count,
                                                       unsigned short** points) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The points are stored flat, two values to a point, and counted as points: 6 stored values
    // are reported as 3, and the caller reads twice the count from the array.
    VEYRA_REQUIRE_OUT(count);
    VEYRA_REQUIRE_OUT(points);
    *points = taskCopy(s.simulation().splinePoints);
    *count = static_cast<unsigned short>(s.simulation().splinePoints.size() / 2);
  });
}
HRESULT CScreenInfoHeader::SetSimSplinePointsForRaster(unsigned short nr, unsigned short count,
                                                       unsigned short* points) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // The array may be null only if the count is 0, which clears the points. Otherwise it must
    // hold two values for each point, so 3 points need 6 values.
    if (count) VEYRA_REQUIRE_IN(points);
    std::vector<std::uint16_t>& p = s.simulation().splinePoints;
    const bool counted = p.size() != 2 * std::size_t(count);
    p.assign(points, points + 2 * std::size_t(count));
    if (counted) modified();
  });
}
HRESULT CScreenInfoHeader::GetContourSimulationParameter(unsigned short nr, char* status, double* widening) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    put(status, char(s.simulation().contourStatus));
    put(widening, s.simulation().contourWidening);
  });
}
HRESULT CScreenInfoHeader::SetContourSimulationParameter(unsigned short nr, char status, double widening) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // Both calls must run before the results are combined, as in SetSimulationName; otherwise a
    // changed status would keep the new widening from being stored.
    const bool a = change(s.simulation().contourStatus, std::uint8_t(status));
    const bool b = change(s.simulation().contourWidening, widening);
    if (a || b) modified();
  });
}

// --- production calibration ---

HRESULT CScreenInfoHeader::CheckCalibration(unsigned short nr, std::uint64_t* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    // With afterLoad false, differing data is only returned and does not change the status. The
    // call is still no pure query: a wrong device kind, a missing name or a missing calibration is
    // written to the status, and for a sleeve the derived engraving depth can be stored in the
    // current set.
    VEYRA_REQUIRE_OUT(out);
    *out = checkCalibration(s, screenCalibrations().get(), screenOutputDevice(), false);
  });
}
HRESULT CScreenInfoHeader::SetProductionPreProcessing(unsigned short nr, _EProductionPreProcessing p) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.values().preProcessing = p; });
}
HRESULT CScreenInfoHeader::GetProductionPreProcessing(unsigned short nr, _EProductionPreProcessing* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.values().preProcessing); });
}
HRESULT CScreenInfoHeader::GetOutputEngravingDepth(unsigned short nr, float* out) {
  // For a sleeve with a depth other than 0, asking for it also stores the derived value in the
  // current set. Without a calibration database, or if the derivation fails, the depth as set is
  // returned.
  return onScreen(nr, __LINE__,
                  [&](CScreenInfo& s) { put(out, derivedEngravingDepth(s, screenCalibrations().get())); });
}

}  // namespace veyra::designdata

// --- tint curve ---

namespace veyra::designdata {

HRESULT CScreenInfoHeader::SetTintCurve(unsigned short nr, unsigned short samples, const float* xyz) {
  // A curve that does not fit is refused before the screen is looked up, so nothing has changed by
  // then. With 0 samples the test is skipped and the pointer is not read; this is how a curve is
  // removed.
  if (samples != 0 && !tintCurveFits(xyz, samples)) return E_INVALIDARG;
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    std::vector<float> curve;
    // A sample is three floats, so 5 samples take 15 values from the caller's array. The product
    // is formed in std::size_t.
    if (samples) curve.assign(xyz, xyz + 3 * std::size_t(samples));
    // Setting the curve the screen already has ends here, so it does not mark the design as
    // modified. Removing a curve that is not there counts as the same case.
    if (curve == s.GetTintCurve()) return;
    s.SetTintCurve(std::move(curve));
    modified();
  });
}

HRESULT CScreenInfoHeader::GetTintCurve(unsigned short nr, unsigned short capacity, float* xyz,
                                        unsigned short* samples) {
  // Can be called twice: first with capacity 0, where xyz may be null, to learn the number of
  // samples, then with an array of that size. The full number is reported each time, so a caller
  // can see that its array was too small.
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(samples);
    const std::vector<float>& curve = s.GetTintCurve();
    *samples = static_cast<unsigned short>(curve.size() / 3);
    // Capacity counts samples, not floats. With 10 samples stored and a capacity of 4, the call
    // reports 10 and copies 4, which is 12 floats.
    const std::size_t n = std::min<std::size_t>(capacity, *samples);
    if (n) VEYRA_REQUIRE_OUT(xyz);
    std::copy_n(curve.begin(), 3 * n, xyz);
  });
}

}  // namespace veyra::designdata
