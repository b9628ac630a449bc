/*
 * Keeps a design's screens as numbered records and answers for them through COM methods that turn
 * exceptions into results where they can throw. Create ties the header to a pattern and colour
 * information and observes both; InformedAction and Destroy undo that tie. AddScreen builds a
 * record through newRecord and setupForNewScreen and puts it in the first free slot, while
 * RemoveScreen closes the gap, so slots 0 to n_ - 1 stay filled and the loops can use them
 * unchecked. Changes to the design are announced through the pattern, not through this header's
 * own observers.
 */
#include "screen_info_header.h"

#include <algorithm>
#include <cstring>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/task_memory_p.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/raw_data.h"
#include "framework/out_param.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::designdata {

VEYRA_REGISTER_DESIGN_DATA_CLASS(CScreenInfoHeader, "{C44486CB-AECE-11D3-AB89-00902788CDDD}",
                                 "Selvenor.ScreenInfoHeader.1", "Selvenor.ScreenInfoHeader")

ScreenServices& screenServices() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  // The two functions below read their hooks from this one instance.
  static ScreenServices s;
  return s;
}

// Null when no hook is set. GetWrongPPs takes that to mean that nothing can be judged.
std::shared_ptr<CalibrationSource> screenCalibrations() {
  return screenServices().calibrations ? screenServices().calibrations() : nullptr;
}

std::optional<OutputDeviceInfo> screenOutputDevice() {
  return screenServices().outputDevice ? screenServices().outputDevice() : std::nullopt;
}

CScreenInfoHeader::CScreenInfoHeader() : ComObject(kMainID, kSubID, kVersion) { in300_.fill(true); }

CScreenInfoHeader::~CScreenInfoHeader() { Destroy(); }

// Expects two raw pointers packed in info, pattern first, as Clone lays them out. Either may be
// null, and the header then works without that part. The length is not looked at, so the caller
// must supply room for both pointers.
HRESULT CScreenInfoHeader::Create(unsigned char* info, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(info);
  IPattern* pattern = nullptr;
  IColorInfo* colorInfo = nullptr;
  std::memcpy(&pattern, info, sizeof pattern);
  std::memcpy(&colorInfo, info + sizeof pattern, sizeof colorInfo);
  if (pattern) {
    AddObserverTo(pattern, 0);
    pattern_ = pattern;
  }
  if (colorInfo) {
    AddObserverTo(colorInfo, 0);
    colorInfo_ = colorInfo;
  }
  ComPtr<IRawData> raw;
  double resX = 0;
  // Scales by the 25.4 millimetres of an inch: a raw resolution of 10 gives 254. If any step
  // fails, the resolution keeps its earlier value and Create still succeeds.
  if (pattern_ && SUCCEEDED(pattern_->GetRawData(&raw)) && raw && SUCCEEDED(raw->GetResX(&resX)))
    simulationResolution_ = resX * 25.4;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Lets go of the pattern or colour information when that object announces its own end, then passes
// the event on to this header's observers. Other events and unknown sources are ignored with S_OK.
HRESULT CScreenInfoHeader::InformedAction(unsigned long source, _EObserverEvent reason, unsigned char*, int) {
  if (reason != ObserverEvent_Destroy) return S_OK;
  VEYRA_COM_TRY
  for (IUnknown* held : {static_cast<IUnknown*>(pattern_.Get()), static_cast<IUnknown*>(colorInfo_.Get())}) {
    if (!held || !IsSameObserver(source, held)) continue;
    // Has to come before the Reset below, because held is a plain pointer and the member may own
    // the last reference to the object.
    RemoveObserverFrom(held, 1);
    if (held == pattern_.Get())
      pattern_.Reset();
    else
      colorInfo_.Reset();
    InformObservers(ObserverEvent_Destroy, nullptr, 0);
    break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Can be called again, as the destructor does: with both pointers already empty the observers are
// not told a second time. They are told first, while the design is still held, and if that fails
// the header keeps everything and returns E_FAIL.
HRESULT CScreenInfoHeader::Destroy() {
  if (pattern_ || colorInfo_) {
    if (FAILED(InformObservers(ObserverEvent_Destroy, nullptr, 0))) return E_FAIL;
  }
  VEYRA_COM_TRY
  // The screens' sets hold the design too: they let go of it first.
  for (unsigned short i = 0; i < n_; ++i)
    if (screens_[i]) screens_[i]->DestroyOutputParams();
  if (pattern_) RemoveObserverFrom(pattern_.Get(), 1);
  if (colorInfo_) RemoveObserverFrom(colorInfo_.Get(), 1);
  pattern_.Reset();
  colorInfo_.Reset();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::GetFinalDestroy(IFinalDestroy** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IFinalDestroy*>(this);
  // The pointer handed out is this same object, so it carries a reference that the caller must
  // release.
  AddRef();
  return S_OK;
}

// --- helpers ---

CScreenInfo& CScreenInfoHeader::screen(unsigned short nr) {
  // Guards against numbers from outside: a number past the last screen or an empty slot throws
  // instead of being dereferenced.
  if (nr >= n_ || !screens_[nr]) VEYRA_THROW(CVeyraException::Unexpected);
  return *screens_[nr];
}

ScreenOverlay& CScreenInfoHeader::overlay(unsigned short nr) {
  if (nr >= overlays_.size()) VEYRA_THROW(CVeyraException::Unexpected);
  return *overlays_[nr];
}

// Without a pattern the answer is 1, since package 0 always counts. Loops that start at package 1
// then do nothing.
unsigned short CScreenInfoHeader::nrOfPackages() const {
  unsigned short p = 1;
  if (pattern_) VEYRA_CHECK(pattern_->GetNrOfPackages(&p), pattern_.Get());
  return p;
}

void CScreenInfoHeader::modified() {
  if (pattern_) VEYRA_CHECK(pattern_->SetModifiedFlag(1), pattern_.Get());
}

// Sends the event through the pattern to its observers and does nothing if the pattern is missing
// or cannot inform. ObserverEvent_BeforeDocChanged goes out without data; other events carry the
// screen number as two bytes in the machine's byte order.
void CScreenInfoHeader::inform(_EObserverEvent e, unsigned short screen) {
  ComPtr<IObserving> o;
  if (!pattern_ || FAILED(queryInterface(pattern_.Get(), &o)) || !o) return;
  if (e == ObserverEvent_BeforeDocChanged) {
    VEYRA_CHECK(o->InformObservers(e, nullptr, 0), o.Get());
    return;
  }
  unsigned char data[2];
  std::memcpy(data, &screen, 2);
  VEYRA_CHECK(o->InformObservers(e, data, 2), o.Get());
}

// The data is four bytes, the screen number in the first two and its number of shades in the last
// two, so observers must read them in that order.
void CScreenInfoHeader::informShading(unsigned short screen, unsigned short shades) {
  ComPtr<IObserving> o;
  if (!pattern_ || FAILED(queryInterface(pattern_.Get(), &o)) || !o) return;
  unsigned char data[4];
  std::memcpy(data, &screen, 2);
  std::memcpy(data + 2, &shades, 2);
  VEYRA_CHECK(o->InformObservers(ObserverEvent_ScreenShadingChanged, data, 4), o.Get());
}

// Works the flag out afresh from the screens. One counts when it shows its protection and also has
// a protected shade; either alone is not enough.
void CScreenInfoHeader::refreshProtection() {
  anythingProtected_ = false;
  for (unsigned short i = 0; i < n_; ++i)
    if (screens_[i]->values().showProtect && screens_[i]->HasProtectedShade()) anythingProtected_ = true;
}

// Gathers the starting values for a new screen as far as they can be had. The results of the
// single getters are not checked, so a missing pattern, settings object or interface does not keep
// a screen from being added.
ScreenSetup CScreenInfoHeader::setupForNewScreen() const {
  ScreenSetup s;
  s.pattern = pattern_.Get();
  ComPtr<IRawData> raw;
  if (pattern_ && SUCCEEDED(pattern_->GetRawData(&raw)) && raw) {
    _EDropKind kind = DropKind_None;
    raw->GetWidthmm(&s.design.widthmm);
    raw->GetHeightmm(&s.design.heightmm);
    raw->GetDropmm(&s.design.dropmm);
    raw->GetDropKind(&kind);
    raw->GetResX(&s.design.resX);
    raw->GetResY(&s.design.resY);
    s.design.dropKind = kind;
  }
  // The output device in use decides the kind; without one the settings do.
  const std::optional<OutputDeviceInfo> device = screenOutputDevice();
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  if (device) {
    s.deviceType = device->typeOfOutput;
  } else if (settings) {
    _ETypeOfOutputDevice t = TypeOfOutputDevice_NoneEndless;
    if (SUCCEEDED(settings->GetTypeOfOutputDevice(&t))) s.deviceType = t;
  }
  ComPtr<IEndlessOutputParamReg> endless;
  ComPtr<INoneEndlessOutputParamReg> finite;
  if (settings && SUCCEEDED(queryInterface(settings.Get(), &endless)) && endless) {
    endless->GetScreenType(&s.endlessScreenType);
    endless->GetScreenMesh(&s.endlessMesh);
  }
  if (settings && SUCCEEDED(queryInterface(settings.Get(), &finite)) && finite) {
    finite->GetScreenType(&s.finiteScreenType);
    finite->GetScreenMesh(&s.finiteMesh);
  }
  return s;
}

UnlistedScreen CScreenInfoHeader::newRecord(unsigned short nr, unsigned short shades, int model) {
  UnlistedScreen r(std::make_unique<CScreenInfo>(setupForNewScreen(), nr, shades, model));
  r->UpdateMainID(GetMainID() & kLength64Flag);
  // The callbacks ask for the calibration source when they run and do not store it, so a source
  // set later is still used. The temporary shared_ptr lives until the call has ended, which keeps
  // the raw pointer valid during it.
  r->afterLoad = [](CScreenInfo& s) { checkCalibration(s, screenCalibrations().get(), screenOutputDevice(), true); };
  r->calibrateGraph = [](CScreenInfo& s) { calibrateCurrentGraph(s, screenCalibrations().get()); };
  return r;
}

// --- IScreenInfoHeader ---

HRESULT CScreenInfoHeader::GetNrOfScreens(unsigned short package, unsigned short* count) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  // Package 0 holds all screens, so its count is n_; in other packages a screen counts if it has a
  // model position there.
  if (package >= nrOfPackages()) VEYRA_THROW(err::PackageOutOfRange);
  unsigned short c = 0;
  for (unsigned short i = 0; i < n_; ++i)
    if (package == 0 || screens_[i]->GetImageModelPosition(package) != CScreenInfo::kNoModel) ++c;
  *count = c;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::GetScreensFromSecondaryPackage(unsigned short package, unsigned short* count,
                                                          unsigned short** screens) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(screens);
  // Package 0 is refused here, as its list would simply be all the screens. The numbers returned
  // are in ascending order.
  if (package == 0 || package >= nrOfPackages()) VEYRA_THROW(err::PackageOutOfRange);
  std::vector<unsigned short> list;
  for (unsigned short i = 0; i < n_; ++i)
    if (screens_[i]->GetImageModelPosition(package) != CScreenInfo::kNoModel) list.push_back(i);
  *screens = taskCopy(list);
  *count = static_cast<unsigned short>(list.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::SetNrOfScreens(unsigned short count) {
  // Never more than the records held: a larger count would address missing records.
  n_ = std::min<unsigned short>(count, static_cast<unsigned short>(std::count_if(
                                           screens_.begin(), screens_.end(), [](const auto& p) { return bool(p); })));
  return S_OK;
}

HRESULT CScreenInfoHeader::GetNrOfOverlays(unsigned short* count) {
  if (!count) return E_POINTER;
  *count = static_cast<unsigned short>(overlays_.size());
  return S_OK;
}

HRESULT CScreenInfoHeader::GetOffsetToFirstScreenInfo(std::uint64_t* offset) {
  return putOrPointer(offset, firstScreen_);
}

HRESULT CScreenInfoHeader::SetOffsetToFirstScreenInfo(std::uint64_t offset) {
  firstScreen_ = offset;
  return S_OK;
}

// Appends a screen. The record is complete before it enters screens_, so a throw on the way leaves
// the header unchanged.
HRESULT CScreenInfoHeader::AddScreen(int halftone, unsigned short model) {
  VEYRA_COM_TRY
  if (n_ >= kMaxScreens) VEYRA_THROW(err::TooManyScreens);
  auto r = newRecord(n_, static_cast<unsigned short>(halftone), model);
  unsigned short nr = n_;
  // Looks for the first number from n_ upwards that no screen has as its name. With 3 screens, one
  // of them named "3", the new one gets 4. The search ends after at most n_ + 1 tries, because n_
  // screens cannot block more numbers.
  for (;;) {
    const QString name = QString::number(nr);
    if (std::none_of(screens_.begin(), screens_.begin() + n_, [&](auto& s) { return s->GetName() == name; })) break;
    ++nr;
  }
  r->SetScreenNr(nr);
  // The first screen becomes the background, which RemoveScreen later leaves in place.
  if (n_ == 0) r->MakeBackground();
  screens_[n_++] = r.list();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Asking to remove the background returns S_OK and changes nothing, so success does not prove that
// a screen has gone.
HRESULT CScreenInfoHeader::RemoveScreen(unsigned short nr) {
  VEYRA_COM_TRY
  if (nr >= n_) VEYRA_THROW(err::ModelNotRemovable);
  if (screens_[nr]->IsBackground()) return S_OK;
  screens_[nr]->DestroyOutputParams();
  screens_[nr].reset();
  // Closes the gap. With 5 screens and nr 2, records 3 and 4 move to slots 2 and 3. Both the
  // record and its output parameters are renumbered, since they carry the number themselves and
  // would otherwise point to the wrong screen.
  for (unsigned short i = nr; i + 1 < n_; ++i) {
    screens_[i] = std::move(screens_[i + 1]);
    screens_[i]->SetScreenNr(i);
    screens_[i]->SetScreenNrOfOutputParams(i);
  }
  --n_;
  screens_[n_].reset();
  // The removed screen may have been the only protected one, so the flag cannot just be kept.
  refreshProtection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A name that is not found gives -1 with S_OK, so callers must test the number as well as the
// result. If a name occurs twice, the lowest screen wins.
HRESULT CScreenInfoHeader::GetScreenNr(const QString& name, short* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = -1;
  for (unsigned short i = 0; i < n_; ++i)
    if (screens_[i]->GetName() == name) {
      *out = short(i);
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::GetScreenNrFromPosition(unsigned short model, unsigned short package, short* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = -1;
  for (unsigned short i = 0; i < n_; ++i)
    if (screens_[i]->GetImageModelPosition(package) == model) {
      *out = short(i);
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::IsAnythingProtected(char* out) { return putOrPointer(out, anythingProtected_); }

HRESULT CScreenInfoHeader::GetWrongPPs(char* present, unsigned short* count, _WrongPP** list) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(present);
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(list);
  *count = 0;
  // Without a calibration source there is nothing to compare with: present becomes 0 and the count
  // stays 0. The list pointer is written only when there are entries, so callers must go by the
  // count.
  if (!screenCalibrations()) {
    *present = 0;
    return S_OK;
  }
  *present = 1;
  std::vector<unsigned short> wrong;
  for (unsigned short i = 1; i < n_; ++i)
    if (screens_[i]->values().ppStatus != PPStatus_Correct) wrong.push_back(i);
  if (wrong.empty()) return S_OK;
  auto* out = static_cast<_WrongPP*>(CoTaskMemAlloc(wrong.size() * sizeof(_WrongPP)));
  if (!out) VEYRA_THROW(CVeyraException::OutOfMemory);
  for (std::size_t k = 0; k < wrong.size(); ++k) {
    const CScreenInfo& s = *screens_[wrong[k]];
    const auto& v = s.values();
    const bool mismatch = v.ppStatus == PPStatus_DataMismatch;
    // The memory from CoTaskMemAlloc is raw, so the entries are constructed in place; plain
    // assignment would act on objects that do not exist yet. For a data mismatch the entry carries
    // the mismatching name instead of the production name.
    new (&out[k])
        _WrongPP{v.ppStatus, wrong[k], s.GetName(), v.productionCustomer, mismatch ? v.mismatchName : v.productionName};
  }
  *list = out;
  *count = static_cast<unsigned short>(wrong.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::GetPrinterDriverName(QString* name, double* resolution, int* spot) {
  if (name) *name = printerDriver_;
  if (resolution) *resolution = simulationResolution_;
  if (spot) *spot = spotSizeFactor_;
  return S_OK;
}

// The new values are stored even if they differ from the old ones; allOK then becomes 0 to tell
// the caller. The first driver name given to the header is no conflict and leaves it at 1. In both
// cases the design is marked as modified, while repeating the same settings marks nothing.
HRESULT CScreenInfoHeader::SetPrinterDriverName(const QString& name, double resolution, int spot, char* allOK) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(allOK);
  *allOK = 1;
  if (!printerDriver_.isEmpty()) {
    if (name.isNull() || name != printerDriver_ || resolution != simulationResolution_ || spot != spotSizeFactor_)
      *allOK = 0;
  } else {
    modified();
  }
  printerDriver_ = name;
  simulationResolution_ = resolution;
  spotSizeFactor_ = std::clamp(spot, 0, kMaxSpotSizeFactor);
  if (!*allOK) modified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenInfoHeader::GetScreenNrForCMYKProperty(_ECMYKProperty p, short* out) {
  if (!out) return E_POINTER;
  *out = -1;
  for (unsigned short i = 1; i < n_; ++i)
    if (screens_[i]->values().cmyk == p) {
      *out = short(i);
      break;
    }
  return S_OK;
}

// Fills the arrays in screen order, stops at four and starts at 1, leaving out the first screen.
// With properties on screens 2 and 5 the result is 2, 5, 0xFFFF, 0xFFFF and a count of 2, so the
// unused places are defined too.
HRESULT CScreenInfoHeader::GetAllCMYKProperties(unsigned short screens[4], _ECMYKProperty props[4],
                                                unsigned int* count) {
  if (!screens || !props || !count) return E_POINTER;
  unsigned int c = 0;
  for (unsigned short i = 1; i < n_ && c < 4; ++i)
    if (screens_[i]->values().cmyk != CMYKProperty_None) {
      screens[c] = i;
      props[c++] = screens_[i]->values().cmyk;
    }
  *count = c;
  for (; c < 4; ++c) {
    screens[c] = 0xFFFF;
    props[c] = CMYKProperty_None;
  }
  return S_OK;
}

HRESULT CScreenInfoHeader::GetAllCMYKProperties(unsigned short* count, unsigned short screens[4]) {
  if (!count) return E_POINTER;
  _ECMYKProperty props[4];
  unsigned int c = 0;
  // The other overload checks screens for null. If it refuses, c is still 0, so the count is valid
  // on failure as well.
  const HRESULT hr = GetAllCMYKProperties(screens, props, &c);
  *count = static_cast<unsigned short>(c);
  return hr;
}

// Counts without the limit of four, so the result can be higher than what GetAllCMYKProperties
// reports.
HRESULT CScreenInfoHeader::GetNrOfCMYKs(unsigned short* count) {
  if (!count) return E_POINTER;
  *count = 0;
  for (unsigned short i = 1; i < n_; ++i)
    if (screens_[i]->values().cmyk != CMYKProperty_None) ++*count;
  return S_OK;
}

HRESULT CScreenInfoHeader::ChangeScreenIdentification() {
  for (unsigned short i = 0; i < n_; ++i) screens_[i]->ChangeScreenIdentification();
  return S_OK;
}

HRESULT CScreenInfoHeader::IsErrStringConversion(char* out) { return putOrPointer(out, stringConversion_); }

}  // namespace veyra::designdata
