// The raw data's changes that its pattern hears of: the drop, the job size, the project
// registration, and the observer role that lets the pattern go when it is destroyed.
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <exception>

#include "document/pattern/error_numbers.h"
#include "document/pattern/raw_data_p.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/time_registration.h"
#include "services/service_registry/service_registry.h"

namespace veyra::pattern {

namespace {

// The record of ObserverEvent_DropChanged: drop, kind, 4 reserved bytes.
struct DropChangedRecord {
  double drop;
  int kind;
  int reserved;
};
// Observers get the record as plain bytes with a length, so its layout is a contract: 8 + 4 + 4 =
// 16.
static_assert(sizeof(DropChangedRecord) == 16);

// Takes an int because a caller can pass a number outside the enumeration. Both range tests rely
// on the first and last enumerators being the lowest and highest values.
bool validDropKind(int k) { return k >= DropKind_None && k <= DropKind_Head; }
bool validJobMode(int m) { return m >= JobSizeMode_None && m <= JobSizeMode_Variable; }

// Designs in these formats are not projects of the time registration.
bool isUnregisteredFormat(const QString& name) {
  // Compared with the end of the name regardless of case, so "ROSE.G08" matches ".g08". An empty
  // name matches none.
  static const char* const kSuffixes[] = {".g08", ".d08", ".d16", ".p08", ".p16", ".p32", ".t32"};
  for (const char* s : kSuffixes)
    if (name.endsWith(QLatin1String(s), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

// Without a pattern, or with one that cannot be observed, this does nothing and reports nothing.
// The setters here call it with mutex_ held; as that is recursive, an observer on the same thread
// can read the raw data back.
void CRawData::informPattern(_EObserverEvent e, const void* data, int size) {
  if (!pattern_) return;
  ComPtr<IObserving> observing;
  if (FAILED(queryInterface(pattern_.Get(), &observing)) || !observing) return;
  // The observers' own failures are theirs; the change has happened.
  observing->InformObservers(e, static_cast<unsigned char*>(const_cast<void*>(data)), size);
}

void CRawData::informDropChanged() {
  // Built from the members, so the new drop and kind must be stored before the call. The reserved
  // bytes go out as 0.
  DropChangedRecord r{drop_, dropKind_, 0};
  informPattern(ObserverEvent_DropChanged, &r, sizeof r);
}

// Unlike informPattern this throws on failure, so the setters call it after their events, which
// have then gone out already.
void CRawData::setPatternModified() {
  if (pattern_) VEYRA_CHECK(pattern_->SetModifiedFlag(1), pattern_.Get());
}

// Needs a pattern, which SetDropmm makes sure of, and the new drop already in drop_, since the
// pixel value is worked out once for all packages. The first container that fails ends the loop by
// its exception.
void CRawData::updateContainersDrop() {
  unsigned short packages = 0;
  VEYRA_CHECK(pattern_->GetNrOfPackages(&packages), pattern_.Get());
  const int drop = dropPixel(1);
  for (unsigned short p = 0; p < packages; ++p) {
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(pattern_->GetImageModelContainer(p, container.ReleaseAndGetAddressOf()), pattern_.Get());
    // A package may have no container and is then passed over.
    if (container) VEYRA_CHECK(container->UpdateDropPixel(drop), container.Get());
  }
}

HRESULT CRawData::SetDropmm(double value) {
  VEYRA_COM_TRY
  // No range check (Check judges it), but only numbers: the drop is worked into pixels.
  if (!std::isfinite(value)) VEYRA_THROW(err::ValueOutOfKind);
  const std::lock_guard lock(mutex_);
  // An exact comparison: setting the same drop again sends no events and does not mark the pattern
  // modified.
  const bool changed = value != drop_;
  if (changed) informPattern(ObserverEvent_BeforeDocChanged);
  drop_ = value;
  // Without a pattern there are no containers and no observers, so storing the value was all there
  // is to do. Clones take this way.
  if (!changed || !pattern_) return S_OK;
  // The closing events go out also when a container fails; then its failure is answered.
  std::exception_ptr failure;
  try {
    updateContainersDrop();
  } catch (...) {
    failure = std::current_exception();
  }
  // The containers were updated before this, so an observer that answers the event by reading them
  // finds the new drop.
  informDropChanged();
  informPattern(ObserverEvent_DocChanged);
  setPatternModified();
  if (failure) std::rethrow_exception(failure);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::SetDropKind(_EDropKind kind) {
  VEYRA_COM_TRY
  if (!validDropKind(kind)) VEYRA_THROW(err::ValueOutOfKind);
  const std::lock_guard lock(mutex_);
  const bool changed = kind != dropKind_;
  if (changed) informPattern(ObserverEvent_BeforeDocChanged);
  dropKind_ = kind;
  if (changed && pattern_) {
    informDropChanged();
    informPattern(ObserverEvent_DocChanged);
    setPatternModified();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The rectangle starts at the origin and spans one repeat: a design of 640 x 480 mm gives {0, 0,
// 640, 480}. It is a copy, so it has to be set again when the size changes.
void CRawData::setJobToRepeat() { job_ = {0.0, 0.0, mm(Axis::X), mm(Axis::Y)}; }

HRESULT CRawData::SetJobSizeMode(_EJobSizeMode mode) {
  VEYRA_COM_TRY
  if (!validJobMode(mode)) VEYRA_THROW(err::ValueOutOfKind);
  const std::lock_guard lock(mutex_);
  // A stored None counts as a single repeat, so asking for SingleRepeat then is no change and
  // sends nothing.
  if (jobMode_ == JobSizeMode_None) jobMode_ = JobSizeMode_SingleRepeat;
  if (mode == jobMode_) return S_OK;
  jobMode_ = mode;
  // The other modes keep the present rectangle until SetJobSize gives another.
  if (mode == JobSizeMode_SingleRepeat) setJobToRepeat();
  if (pattern_) {
    // The event's data is an int, whatever width the enumeration has.
    const int stored = mode;
    informPattern(ObserverEvent_JobSizeModeChanged, &stored, sizeof stored);
    setPatternModified();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetJobSizeMode(_EJobSizeMode* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  const std::lock_guard lock(mutex_);
  *out = jobMode_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Negative and zero values are accepted, and the mode is neither asked nor changed. The event
// carries no data, so observers read the rectangle by GetJobSize.
HRESULT CRawData::SetJobSize(double x, double y, double w, double h) {
  VEYRA_COM_TRY
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
    VEYRA_THROW(err::ValueOutOfKind);
  const std::lock_guard lock(mutex_);
  const std::array<double, 4> next{x, y, w, h};
  if (next == job_) return S_OK;
  job_ = next;
  if (pattern_) {
    informPattern(ObserverEvent_JobSizeChanged);
    setPatternModified();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetJobSize(double* x, double* y, double* w, double* h) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  VEYRA_REQUIRE_OUT(w);
  VEYRA_REQUIRE_OUT(h);
  // Under the lock the four numbers belong to one rectangle, not partly to the one before a
  // change.
  const std::lock_guard lock(mutex_);
  *x = job_[0];
  *y = job_[1];
  *w = job_[2];
  *h = job_[3];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Sets mode and rectangle together, without events and without marking the pattern modified, which
// suits CopyTo. The four numbers must be finite even where the mode leaves them unused.
HRESULT CRawData::AdaptJobSizeParam(_EJobSizeMode mode, double x, double y, double w, double h) {
  VEYRA_COM_TRY
  if (!validJobMode(mode)) VEYRA_THROW(err::ValueOutOfKind);
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
    VEYRA_THROW(err::ValueOutOfKind);
  const std::lock_guard lock(mutex_);
  // With None and {5, 5, 10, 10} on a repeat of 640 x 480 mm, the mode becomes SingleRepeat and
  // the rectangle {0, 0, 640, 480}.
  jobMode_ = mode == JobSizeMode_None ? JobSizeMode_SingleRepeat : mode;
  if (jobMode_ == JobSizeMode_SingleRepeat)
    setJobToRepeat();
  else
    job_ = {x, y, w, h};
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The access asked for makes no difference. The first bad value ends the check, and only valid
// geometry reaches the registration, where the call can change the raw data's state.
HRESULT CRawData::Check(_EPatternAccess) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // NaN fails both comparisons and is refused. The limits themselves are allowed, here and for the
  // sizes: 1000000 pixels pass, 1000001 and 0 do not.
  const auto resOk = [](double r) { return r >= kMinRes && r <= kMaxRes; };
  const auto sizeOk = [](int px) { return px >= 1 && px <= kMaxPixels; };
  // The refusal says which value is wrong: the user sees it with the file's name.
  if (!resOk(res(Axis::X)) || !resOk(res(Axis::Y)))
    VEYRA_THROW_TEXT(err::DesignSizeNotValid, QStringLiteral("resolution %1 x %2 pixels per millimetre (%3 to %4)")
                                                  .arg(res(Axis::X))
                                                  .arg(res(Axis::Y))
                                                  .arg(kMinRes)
                                                  .arg(kMaxRes));
  if (!sizeOk(pixels(Axis::X)) || !sizeOk(pixels(Axis::Y)))
    VEYRA_THROW_TEXT(err::DesignSizeNotValid, QStringLiteral("size %1 x %2 pixels (1 to %3 each way)")
                                                  .arg(pixels(Axis::X))
                                                  .arg(pixels(Axis::Y))
                                                  .arg(kMaxPixels));
  // Written as a negation so that NaN is refused too.
  if (!(drop_ >= 0)) VEYRA_THROW_TEXT(err::DesignSizeNotValid, QStringLiteral("drop %1 mm").arg(drop_));
  const auto dropBeyond = [&](Axis along) {
    VEYRA_THROW_TEXT(err::DesignSizeNotValid,
                     QStringLiteral("drop %1 mm not below the repeat's %2 mm").arg(drop_).arg(mm(along)));
  };
  // A side drop runs along the height, a head drop along the width, and it must stay below the
  // repeat: at a height of 480 mm, 479.9 passes and 480 does not. Without a drop kind there is no
  // upper limit.
  if (dropKind_ == DropKind_Side && drop_ >= mm(Axis::Y)) dropBeyond(Axis::Y);
  if (dropKind_ == DropKind_Head && drop_ >= mm(Axis::X)) dropBeyond(Axis::X);

  if (pattern_) {
    QString name;
    const HRESULT hr = pattern_->GetName(&name);
    if (patternCarries(hr)) VEYRA_CHECK(hr, pattern_.Get());
    // The geometry has been judged by now, so this leaves out only the registration.
    if (isUnregisteredFormat(name)) return S_OK;
  }
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  if (!registration) return S_OK;
  char known = 0;
  VEYRA_CHECK(registration->IsProjectIdentificationKnown(project_, &known), registration.Get());
  if (!known) {
    // The identification goes by address, so the call can write it; the pattern is marked modified
    // afterwards.
    VEYRA_CHECK(registration->RegisterProjectIdentification(&project_), registration.Get());
    setPatternModified();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::SetPattern(IPattern* pattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pattern);
  const std::lock_guard lock(mutex_);
  // Returning here keeps a repeated call from adding a second observer to the same pattern.
  if (pattern == pattern_.Get()) return S_OK;
  // A pattern left behind keeps no sink of ours (its observer list would hold us alive).
  if (pattern_) RemoveObserverFrom(pattern_.Get(), 1);
  pattern_.Reset();
  // The member is empty while the observer is added, so an exception here leaves no pattern held
  // that is not observed.
  AddObserverTo(pattern, 0);
  pattern_ = ComPtr<IPattern>(pattern);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::Destroy() {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // Emptied before the observer is removed, so a notice arriving meanwhile finds no pattern in
  // InformedAction, and a second Destroy does nothing. The local reference keeps the pattern alive
  // during the removal.
  const ComPtr<IPattern> pattern = std::move(pattern_);
  if (pattern) RemoveObserverFrom(pattern.Get(), 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::InformedAction(unsigned long source, _EObserverEvent reason, unsigned char*, int) {
  VEYRA_COM_TRY
  if (reason != ObserverEvent_Destroy) return S_OK;
  const std::lock_guard lock(mutex_);
  // Destroy notices from other sources are ignored, as are those that come after the pattern was
  // let go.
  if (!pattern_ || !IsSameObserver(source, pattern_.Get())) return S_OK;
  const ComPtr<IPattern> pattern = std::move(pattern_);
  RemoveObserverFrom(pattern.Get(), 1);
  // Goes to this object's own observers, not the pattern's as informPattern would, and only after
  // the pattern has been let go.
  VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IRawData*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::pattern
