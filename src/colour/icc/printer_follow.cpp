// The printer and monitor gamut questions, and how the manager follows the application's
// current printer: an own printer profile becomes the own destination, a Lab printer's
// profile the ICM destination.
#include <atomic>

#include "colour/icc/icc_manager.h"
#include "colour_transform_manager_p.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "services/service_registry/process_values.h"

namespace veyra::icc {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
constexpr cmsUInt32Number kAbsoluteColorimetric = 3;

// FinalConstruct reads this once per manager, so an accessor stored later does not reach a manager
// that is already constructed.
std::atomic<PrinterMgrAccessor> g_accessor{nullptr};

// Only failure codes become an exception; a success code such as S_FALSE passes, so callers still
// check the values they got back.
void checkCall(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, "ICC", line);
}

}  // namespace

void SetPrinterMgrAccessor(PrinterMgrAccessor accessor) { g_accessor.store(accessor); }

// Without an application, accessor or printer manager, printerMgr_ stays null: no printer is
// followed and IsPrintLAB answers E_FAIL.
void CICC::FinalConstruct() {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  const PrinterMgrAccessor accessor = g_accessor.load();
  IPrinterMgr* mgr = app && accessor ? accessor(app) : nullptr;
  if (!mgr) return;
  printerMgr_ = mgr;
  // Observing starts before the first query, so a printer change between the two is still
  // reported.
  AddObserverTo(mgr, 0);
  observing_ = true;
  takeLastUsedPrinter();
}

// The observer is removed while printerMgr_ still holds the manager. Both members are cleared
// afterwards, so a second call does nothing.
HRESULT CICC::ReleaseAllInterfaces() {
  VEYRA_COM_TRY
  if (observing_ && printerMgr_) RemoveObserverFrom(printerMgr_.Get(), 1);
  observing_ = false;
  printerMgr_.Reset();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The event's other arguments are not used: both reasons lead to a fresh query of the last used
// printer.
HRESULT CICC::InformedAction(unsigned long, _EObserverEvent u_eReason, unsigned char*, int) {
  if (u_eReason != ObserverEvent_LastUsedPrinterChanged && u_eReason != ObserverEvent_PrinterProfileChanged)
    return S_OK;
  VEYRA_COM_TRY
  takeLastUsedPrinter();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::SetDataForCurrentPrinter(IPrinter* u_pIPrinter) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIPrinter);
  followPrinter(u_pIPrinter);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CICC::takeLastUsedPrinter() {
  if (!printerMgr_) return;
  // Starts negative, so a callee that succeeds without writing a number counts as no printer.
  int number = -1;
  checkCall(printerMgr_->GetLastUsedPrinter(&number), printerMgr_.Get(), __LINE__);
  if (number < 0) {
    forgetPrinter();
    return;
  }
  ComPtr<IPrinter> printer;
  checkCall(printerMgr_->GetPrinterObj(number, printer.ReleaseAndGetAddressOf()), printerMgr_.Get(), __LINE__);
  if (!printer) {
    forgetPrinter();
    return;
  }
  followPrinter(printer.Get());
}

// No printer, or one without a profile: nothing of the previous printer stays.
void CICC::forgetPrinter() {
  Guard lock(mutex_);
  // The own destination is cleared only while it is still the one followPrinter set. If A was
  // followed and the destination has become B since, B stays.
  if (!followedOwnDst_.isEmpty() && ownDst_ == followedOwnDst_) setOwnDestination(QString());
  followedOwnDst_.clear();
  ownPrinter_ = labPrinter_ = false;
  printerProfile_.clear();
}

// The printer is asked everything before the lock is taken, so its calls run outside this lock,
// and one that throws leaves the previous printer's state as it was.
void CICC::followPrinter(IPrinter* printer) {
  QString path;
  checkCall(printer->GetICMPath(&path), printer, __LINE__);
  if (path.isEmpty()) {
    forgetPrinter();
    return;
  }
  char own = 0;
  if (FAILED(IsTREVOProfile(path, &own))) own = 0;  // counts as not own
  char lab = 0;
  // An own profile takes precedence: the printer is then not asked whether it is a Lab printer.
  if (!own) checkCall(printer->IsLab(&lab), printer, __LINE__);
  Guard lock(mutex_);
  // Takes mutex_ a second time, which the recursive mutex allows. It has to come before the
  // assignment below, because it clears printerProfile_.
  forgetPrinter();
  printerProfile_ = path;
  if (own) {
    setOwnDestination(path);
    followedOwnDst_ = path;
  } else if (lab) {
    // The cached transform was built from the previous destination profile; kept, it would go on
    // answering for the old printer.
    labPrinterRoundTrip_.reset();
    icm_.setFromFile(Role::Dst, path);
    labPrinter_ = true;
  }
}

// Asks the printer manager anew instead of reading labPrinter_. A printer without a profile path
// answers 0 with S_OK, while no printer at all is E_FAIL.
HRESULT CICC::IsPrintLAB(char* pboYes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pboYes);
  *pboYes = 0;
  if (!printerMgr_) return E_FAIL;
  int number = -1;
  checkCall(printerMgr_->GetLastUsedPrinter(&number), printerMgr_.Get(), __LINE__);
  if (number < 0) return E_FAIL;
  ComPtr<IPrinter> printer;
  checkCall(printerMgr_->GetPrinterObj(number, printer.ReleaseAndGetAddressOf()), printerMgr_.Get(), __LINE__);
  if (!printer) return E_FAIL;
  QString path;
  checkCall(printer->GetICMPath(&path), printer.Get(), __LINE__);
  {
    Guard lock(mutex_);
    printerProfile_ = path;
  }
  if (path.isEmpty()) return S_OK;
  checkCall(printer->IsLab(pboYes), printer.Get(), __LINE__);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::IsPrinterGamutAvailable(char* pboAvailable) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pboAvailable);
  // A path alone is not enough: a printer whose profile is neither own nor Lab keeps its path but
  // answers 0.
  Guard lock(mutex_);
  *pboAvailable = (ownPrinter_ || labPrinter_) && !printerProfile_.isEmpty() ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CICC::IsOutOfPrinterGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pdblLab);
  VEYRA_REQUIRE_OUT(pboOutOfGamut);
  Guard lock(mutex_);
  *pboOutOfGamut = 1;
  // The preset 1 stands when no printer is followed or an own printer has no model: without data a
  // colour counts as out of gamut.
  if (ownPrinter_) {
    const float lab[3] = {float(pdblLab[0]), float(pdblLab[1]), float(pdblLab[2])};
    if (model_) *pboOutOfGamut = model_->IsOutOfGamut(lab, u_dbDeltaE) ? 1 : 0;
  } else if (labPrinter_) {
    *pboOutOfGamut = outOfLabPrinterGamut(pdblLab, u_dbDeltaE) ? 1 : 0;
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The colour goes to the printer and back (absolute colorimetric) through a transform of
// its own, whatever the caller's LCMS profiles are.
bool CICC::outOfLabPrinterGamut(const double* lab, double deltaE) {
  cmsHPROFILE printer = icm_.profile(Role::Dst);
  if (!printer) return true;
  // Built at the first question and reused until followPrinter drops it.
  if (!labPrinterRoundTrip_) {
    session_.lastError.clear();
    ProfilePtr labProfile(cmsCreateLab4ProfileTHR(session_.ctx(), nullptr));
    if (!labProfile) icm_.fail(__LINE__);
    // The printer appears twice because Little CMS picks each direction from the colour space
    // reached so far: Lab to device first, then device back to Lab.
    cmsHPROFILE chain[4] = {labProfile.get(), printer, printer, labProfile.get()};
    // Absolute colorimetric keeps the paper's white in the returned Lab. A relative intent would
    // map paper to L 100, and a white brighter than the paper would seem printable.
    labPrinterRoundTrip_.reset(cmsCreateMultiprofileTransformTHR(session_.ctx(), chain, 4, TYPE_Lab_DBL, TYPE_Lab_DBL,
                                                                 kAbsoluteColorimetric, cmsFLAGS_NOCACHE));
    if (!labPrinterRoundTrip_) icm_.fail(__LINE__);
  }
  double back[3];
  cmsDoTransform(labPrinterRoundTrip_.get(), lab, back, 1);
  const float a[3] = {float(lab[0]), float(lab[1]), float(lab[2])};
  const float b[3] = {float(back[0]), float(back[1]), float(back[2])};
  // A difference equal to the tolerance is still in gamut.
  return DeltaE(a, b) > deltaE;
}

HRESULT CICC::IsMonitorGamutAvailable(char* pboAvailable) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pboAvailable);
  *pboAvailable = 1;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Tests the colour by what a trip to RGB and back loses. It reads no printer or profile state, so
// it takes no lock.
HRESULT CICC::IsOutOfMonitorGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pdblLab);
  VEYRA_REQUIRE_OUT(pboOutOfGamut);
  const float lab[3] = {float(pdblLab[0]), float(pdblLab[1]), float(pdblLab[2])};
  float xyz[3], rgb[3], xyzBack[3], labBack[3];
  LabToXYZ(lab, xyz);
  XYZToRGB(xyz, rgb);
  RGBToXYZ(rgb, xyzBack);
  XYZToLab(xyzBack, labBack);
  *pboOutOfGamut = DeltaE(lab, labBack) > u_dbDeltaE ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::icc
