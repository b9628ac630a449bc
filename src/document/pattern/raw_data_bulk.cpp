// The raw data's changes of several values at once, which change everything or nothing,
// and its copies.
#include <cmath>
#include <exception>
#include <tuple>

#include "document/pattern/error_numbers.h"
#include "document/pattern/raw_data_p.h"
#include "platform/com_object.h"

namespace veyra::pattern {

namespace {

// Ends a clone as its owner must: detach, give back the caller's reference, then the
// self references.
class CloneEnd {
 public:
  // Holds the caller's pointer by reference, so that the Reset in the destructor gives back that
  // very reference and leaves the caller's variable empty.
  explicit CloneEnd(ComPtr<IRawData>& clone) : clone_(clone) {}
  ~CloneEnd() {
    if (!clone_) return;
    ComPtr<IFinalDestroy> end;
    // Asked for before the Reset, while the clone can still be called. Reset alone would not end
    // it, because the self references remain until FinalDestroy.
    clone_->GetFinalDestroy(end.ReleaseAndGetAddressOf());
    clone_->Destroy();
    clone_.Reset();
    if (end) end->FinalDestroy();
  }
  CloneEnd(const CloneEnd&) = delete;
  CloneEnd& operator=(const CloneEnd&) = delete;

 private:
  ComPtr<IRawData>& clone_;
};

}  // namespace

// Sizes are kept in millimetres because restore puts them back by SetMM. The job mode is not
// included, so a caller that changes it must put it back itself.
CRawData::Snapshot CRawData::snapshot() const {
  return {res(Axis::X), res(Axis::Y), mm(Axis::X), mm(Axis::Y), drop_, dropKind_, job_};
}

void CRawData::restore(const Snapshot& s) {
  // Through zero first: the resolution of the moment times the old size (or the reverse)
  // could leave the pixel field.
  for (const auto& [c, r, m] : {std::tuple{x_.Get(), s.resX, s.widthmm}, std::tuple{y_.Get(), s.resY, s.heightmm}}) {
    // At a present 1000 pixels per millimetre, an old width of 3000000 mm would make 3000000000
    // pixels, more than the 2147483647 an int holds, though at its own 1 pixel per millimetre it
    // fits.
    VEYRA_CHECK(c->SetMM(0.0), c);
    VEYRA_CHECK(c->SetRes(r), c);
    VEYRA_CHECK(c->SetMM(m), c);
  }
  drop_ = s.drop;
  dropKind_ = s.kind;
  job_ = s.job;
}

ComPtr<CRawData> CRawData::makeClone() {
  // The clone is a raw data of this class, as creation by class id would give.
  ComPtr<CRawData> clone = makeComObject<CRawData>();
  if (FAILED(clone->init())) VEYRA_THROW(err::CloneNotCreated);
  // Takes both mutexes without a deadlock. changeOnClone's callers already hold mutex_, which
  // works because it is recursive.
  const std::scoped_lock lock(mutex_, clone->mutex_);
  // The state itself is copied, so that a raw data not yet sized (0 pixels) clones too.
  VEYRA_CHECK(x_->CopyTo(clone->x_.Get()), x_.Get());
  VEYRA_CHECK(y_->CopyTo(clone->y_.Get()), y_.Get());
  // Assigned directly, not through the setters. The clone gets no pattern_, so its events go
  // nowhere, and file_, resFactor_, backgroundVersion_ and legacy_ stay as the new object has
  // them.
  clone->drop_ = drop_;
  clone->dropKind_ = dropKind_;
  clone->shading_ = shading_;
  clone->description_ = description_;
  clone->identification_ = identification_;
  clone->project_ = project_;
  clone->jobMode_ = jobMode_;
  clone->job_ = job_;
  clone->holdSelfReferences();
  return clone;
}

// The steps of change run on an object without a pattern, so no observer sees a half-made state.
// If one throws, the copy back is not reached.
void CRawData::changeOnClone(const std::function<void(IRawData*)>& change) {
  ComPtr<IRawData> clone(static_cast<IRawData*>(makeClone().Get()));
  // Declared after clone, so it is destroyed first, while the pointer is still set, on success and
  // on an exception alike.
  const CloneEnd end(clone);
  change(clone.Get());
  VEYRA_CHECK(clone->CopyTo(this), clone.Get());
}

// The caller receives one reference besides the self references, so it must end the clone as
// CloneEnd does, not by Release alone.
HRESULT CRawData::Clone(IRawData** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = static_cast<IRawData*>(makeClone().Detach());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::CopyTo(IRawData* dst) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(dst);
  const std::lock_guard lock(mutex_);
  // Geometry goes first, since the job size below may be worked out from it.
  VEYRA_CHECK(dst->SetAllmm(mm(Axis::X), mm(Axis::Y), drop_, dropKind_, res(Axis::X), res(Axis::Y)), dst);
  VEYRA_CHECK(dst->SetFixedShading(fixedShading() ? 1 : 0), dst);
  VEYRA_CHECK(dst->SetDescription(description_), dst);
  VEYRA_CHECK(dst->SetIdentification(identification_), dst);
  VEYRA_CHECK(dst->SetProjectIdentification(project_), dst);
  // Must stay last: for a single repeat the target ignores these four numbers and takes the
  // rectangle from its own size, which has to be the new one by then.
  VEYRA_CHECK(dst->AdaptJobSizeParam(jobMode_, job_[0], job_[1], job_[2], job_[3]), dst);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The lock spans cloning, changing and copying back, so no other thread's change can fall between
// them and be overwritten.
HRESULT CRawData::SetSizePixelCalcDrop(unsigned int w, unsigned int h, char adapt) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  changeOnClone([&](IRawData* c) {
    VEYRA_CHECK(c->SetWidthPixel(w, adapt), c);
    VEYRA_CHECK(c->SetHeightPixel(h, adapt), c);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::SetSizemmCalcDrop(double w, double h, char adapt) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  changeOnClone([&](IRawData* c) {
    VEYRA_CHECK(c->SetWidthmm(w, adapt), c);
    VEYRA_CHECK(c->SetHeightmm(h, adapt), c);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::SetPixelCalcDrop(unsigned int w, unsigned int h, double rx, double ry, char adapt) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // Resolutions go first so that the sizes are worked out with the new ones: 500 pixels at 10 per
  // millimetre are 50 mm.
  changeOnClone([&](IRawData* c) {
    VEYRA_CHECK(c->SetResX(rx), c);
    VEYRA_CHECK(c->SetResY(ry), c);
    VEYRA_CHECK(c->SetWidthPixel(w, adapt), c);
    VEYRA_CHECK(c->SetHeightPixel(h, adapt), c);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::SetmmCalcDrop(double w, double h, double rx, double ry, char adapt) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  changeOnClone([&](IRawData* c) {
    VEYRA_CHECK(c->SetResX(rx), c);
    VEYRA_CHECK(c->SetResY(ry), c);
    VEYRA_CHECK(c->SetWidthmm(w, adapt), c);
    VEYRA_CHECK(c->SetHeightmm(h, adapt), c);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The copy back goes through SetAllmm, which sends the drop events once.
HRESULT CRawData::SetAllPixel(unsigned int w, unsigned int h, double d, _EDropKind k, double rx, double ry) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  changeOnClone([&](IRawData* c) {
    VEYRA_CHECK(c->SetResX(rx), c);
    VEYRA_CHECK(c->SetResY(ry), c);
    // Adapt is 0 because the drop is given outright and set below, after the sizes.
    VEYRA_CHECK(c->SetWidthPixel(w, 0), c);
    VEYRA_CHECK(c->SetHeightPixel(h, 0), c);
    VEYRA_CHECK(c->SetDropmm(d), c);
    VEYRA_CHECK(c->SetDropKind(k), c);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Works on this object with a snapshot to go back to. It cannot use changeOnClone, whose copy back
// calls this method and would recurse without end.
HRESULT CRawData::SetAllmm(double w, double h, double d, _EDropKind k, double rx, double ry) {
  VEYRA_COM_TRY
  if (!std::isfinite(d) || k < DropKind_None || k > DropKind_Head) VEYRA_THROW(err::ValueOutOfKind);
  const std::lock_guard lock(mutex_);
  const Snapshot before = snapshot();
  // Only drop and kind count here; a call that changes just the sizes or resolutions announces
  // nothing from this method.
  const bool changed = d != drop_ || k != dropKind_;
  if (changed) informPattern(ObserverEvent_BeforeDocChanged);
  dropKind_ = k;
  std::exception_ptr failure;
  try {
    setRes(Axis::X, rx);
    setRes(Axis::Y, ry);
    setSizemm(Axis::X, w, false);
    setSizemm(Axis::Y, h, false);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    restore(before);
    if (changed) informPattern(ObserverEvent_DocChanged);  // closes the announced change
    std::rethrow_exception(failure);
  }
  // Stored after the size steps, so that the outcome is exactly d, and before informDropChanged,
  // which reads the members.
  drop_ = d;
  if (changed) {
    informDropChanged();
    informPattern(ObserverEvent_DocChanged);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::pattern
