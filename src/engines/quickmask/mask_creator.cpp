// The mask creator's binding to its destination, its events, progress and its end.
#include <algorithm>
#include <cstring>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_events.h"
#include "mask_creator_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::quickmask {

namespace {

// Gives the id under which an object reports events, which handle() later compares with an event's
// source. An object without IObserverSink makes this throw, and a success that yields no sink
// counts as E_NOINTERFACE.
unsigned long observerIdOf(IUnknown* object) {
  ComPtr<IObserverSink> sink;
  const HRESULT hr = queryInterface(object, &sink);
  if (FAILED(hr) || !sink) ::MakeException(FAILED(hr) ? hr : E_NOINTERFACE, object, VEYRA_SOURCE_FILE, __LINE__);
  unsigned long id = 0;
  VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

}  // namespace

CMaskCreator::CMaskCreator() : ComObject(true), finalDestroy_(static_cast<IMaskCreator*>(this), *this) {
  finalDestroy_.takeSelfReferences();
}

CMaskCreator::~CMaskCreator() = default;

HRESULT CMaskCreator::QueryInterface(REFIID riid, void** ppv) {
  // IFinalDestroy is answered by the member part, not by a base of this class, so it needs its own
  // branch. The reference is counted on the creator, because the part lives inside it. A null ppv
  // falls through to the base.
  if (ppv && riid == iid_of<IFinalDestroy>()) {
    *ppv = static_cast<IFinalDestroy*>(&finalDestroy_);
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT CMaskCreator::GetFinalDestroy(IFinalDestroy** pDestroy) {
  if (!pDestroy) return E_POINTER;
  return QueryInterface(iid_of<IFinalDestroy>(), reinterpret_cast<void**>(pDestroy));
}

// Collects the new destination in a local and moves it into d_ only after each lookup and observer
// registration has succeeded, so a failing lookup never leaves d_ half filled. The ids are kept
// because an event names its sender by id alone.
void CMaskCreator::bind(IPattern* pattern, unsigned short package, unsigned short model) {
  Destination fresh;
  fresh.pattern = pattern;
  fresh.patternId = observerIdOf(pattern);
  VEYRA_CHECK(pattern->GetImageModelContainer(package, fresh.container.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(fresh.container.Get());
  fresh.containerId = observerIdOf(fresh.container.Get());
  VEYRA_CHECK(fresh.container->GetImageModel(fresh.model.ReleaseAndGetAddressOf(), model), fresh.container.Get());
  VEYRA_REQUIRE_IN(fresh.model.Get());
  VEYRA_CHECK(pattern->GetColorInfo(fresh.colorInfo.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(fresh.colorInfo.Get());
  fresh.colorInfoId = observerIdOf(fresh.colorInfo.Get());
  fresh.packageNr = package;
  fresh.modelNr = model;
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(pattern->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  // Stays -1 when there is no mask header. Mask numbers start at 0, so 0 already counts as a mask
  // showing the model.
  short mask = -1;
  if (header) VEYRA_CHECK(header->GetMaskNrFromPosition(model, package, &mask), header.Get());
  fresh.wasMask = mask >= 0;
  AddObserverTo(pattern, 1);
  AddObserverTo(fresh.container.Get(), 1);
  AddObserverTo(fresh.colorInfo.Get(), 1);
  d_ = std::move(fresh);
  // Must follow the assignment of d_, whose pattern it reads, and precede SetRes below, which
  // needs the resolution it fetches.
  readRepeat();
  QString title;
  VEYRA_CHECK(pattern->GetTitle(&title), pattern);
  titleSuffix_ = QStringLiteral("_") + title;
  if (!workPolygon_) workPolygon_ = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  VEYRA_REQUIRE_IN(workPolygon_.Get());
  VEYRA_CHECK(workPolygon_->SetRes(resX_, resY_), workPolygon_.Get());
}

void CMaskCreator::readRepeat() {
  if (!d_.pattern) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(d_.pattern->GetRawData(raw.ReleaseAndGetAddressOf()), d_.pattern.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->GetWidthPixel(&width_), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&height_), raw.Get());
  VEYRA_CHECK(raw->GetResX(&resX_), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY_), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&dropKind_), raw.Get());
}

// Stops observing what the destination holds and lets it go; a design that is going away
// may no longer know the creator, which is no error.
void CMaskCreator::release() {
  // The members are emptied before any observer is removed, so an event handled during the removal
  // finds no destination. The local keeps the objects referenced until the loop is done. The fresh
  // Destination is needed because a move leaves the plain numbers and ids unchanged.
  Destination gone = std::move(d_);
  d_ = Destination{};
  width_ = height_ = 0;
  for (IUnknown* o : {static_cast<IUnknown*>(gone.pattern.Get()), static_cast<IUnknown*>(gone.container.Get()),
                      static_cast<IUnknown*>(gone.colorInfo.Get())})
    if (o) RemoveObserverFrom(o, 1);
}

void CMaskCreator::requireDestination() {
  // renumber() releases the destination when its model has left the container, hence the second
  // test of set() after it.
  if (d_.set()) renumber();
  if (!d_.set()) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No mask model is set."));
}

// Sends four bytes: the package number in the first two and the model number in the last two, both
// in the machine's byte order. Package 1 and model 2 give 01 00 02 00 on a little-endian machine.
// A destination must be set.
void CMaskCreator::informPattern(_EObserverEvent event) {
  unsigned char data[4];
  std::memcpy(data, &d_.packageNr, 2);
  std::memcpy(data + 2, &d_.modelNr, 2);
  ComPtr<IObserving> observing;
  VEYRA_CHECK(d_.pattern.As(observing.ReleaseAndGetAddressOf()), d_.pattern.Get());
  VEYRA_CHECK(observing->InformObservers(event, data, sizeof data), observing.Get());
}

IPolygonFiller* CMaskCreator::filler() {
  // Created on first use and kept until Destroy(); a later call would create it anew.
  if (!filler_) filler_ = createInstance<IPolygonFiller>(CLSID_PolygonFiller);
  VEYRA_REQUIRE_IN(filler_.Get());
  return filler_.Get();
}

ILineTracer* CMaskCreator::tracer() {
  if (!tracer_) tracer_ = createInstance<ILineTracer>(CLSID_LineTracer);
  VEYRA_REQUIRE_IN(tracer_.Get());
  return tracer_.Get();
}

HRESULT CMaskCreator::SetDstModel(IPattern* u_pPattern, unsigned short u_usPkgNr, unsigned short u_usModelNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPattern);
  std::lock_guard g(lock_);
  // Comes first so that binding the same pattern again does not remove the registrations just
  // made. If bind() then fails, the creator has no destination, and the former one is not
  // restored.
  release();
  bind(u_pPattern, u_usPkgNr, u_usModelNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskCreator::ClearAll(char u_boRenderImmediatly) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  clearDestination();
  // The flag decides only whether observers are told; the model is cleared either way.
  if (u_boRenderImmediatly) informPattern(ObserverEvent_MaskContentEmpty);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Also used by the soft Replace render, so it sends no event itself and leaves that to its
// callers.
void CMaskCreator::clearDestination() {
  requireDestination();
  VEYRA_CHECK(d_.container->FillModel(d_.modelNr, 0, 0), d_.container.Get());
}

HRESULT CMaskCreator::Destroy() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  // Observers hear of the end while everything is still held. A failure here returns before this
  // method has released anything.
  if (FAILED(InformObservers(ObserverEvent_Destroy, nullptr, 0))) return E_FAIL;
  release();
  if (maskFile_) maskFile_->CloseFile();
  maskFile_.Reset();
  workPolygon_.Reset();
  filler_.Reset();
  tracer_.Reset();
  progress_.Reset();
  // progressFrame() does not test progress_ itself, so the id must be -1 whenever the service is
  // gone.
  commandId_ = -1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CMaskCreator::startProgress(IVeyraView* view) {
  progressUsed_ = view != nullptr;
  if (!view) return;
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ComPtr<IAdminCmdMgr> commands;
  if (modules) modules->GetCommandMgr(commands.ReleaseAndGetAddressOf());
  unsigned int id = 0;
  if (!progress_) DllGetFenwarp(progress_.ReleaseAndGetAddressOf());
  // Lacking a command manager, progress service or id is no error: the render runs on without a
  // display.
  if (!commands || !progress_ || FAILED(commands->GetNewCmdID(&id))) {
    progressUsed_ = false;  // nothing to show the progress in
    return;
  }
  commandId_ = static_cast<int>(id);
  VEYRA_CHECK(progress_->InitProgressForView(id, 1, QString(), 0, 1, view), progress_.Get());
}

void CMaskCreator::progressFrame(unsigned int from, unsigned int to) {
  if (progressUsed_ && commandId_ >= 0)
    VEYRA_CHECK(progress_->SetProgressFrame(static_cast<unsigned int>(commandId_), 0, from, to), progress_.Get());
}

// Runs on each exit from a render, also when no progress was started; the id is then -1 and
// nothing is sent. The result goes unchecked because the caller is a destructor, which must not
// throw.
void CMaskCreator::endProgress() {
  if (progress_ && commandId_ >= 0) progress_->EndProgress(static_cast<unsigned int>(commandId_), 0);
  commandId_ = -1;
  progressUsed_ = false;
}

HRESULT CMaskCreator::IsUpdateUsed(char* u_pboUsed) {
  if (!u_pboUsed) return E_POINTER;
  *u_pboUsed = progressUsed_ && commandId_ >= 0 ? 1 : 0;
  return S_OK;
}

// The fill is never stopped from here: a stop request is not read.
HRESULT CMaskCreator::UpdateProgressValue(int u_inPercent) {
  if (progress_ && commandId_ >= 0) {
    char abort = 0;
    progress_->UpdateProgress(static_cast<unsigned int>(commandId_), 0, static_cast<unsigned int>(u_inPercent),
                              QString(), &abort);
  }
  return S_OK;
}

// S_OK may mean only that the event is queued. If B arrives while A is being handled, B's call
// returns at once and the loop working on A takes B next. The data is copied, as the sender's
// buffer need not outlive the call.
HRESULT CMaskCreator::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                     int u_inDataSize) {
  VEYRA_COM_TRY {
    std::lock_guard q(queueLock_);
    Event e{u_ulInfoSource, u_eReason, {}};
    if (u_pvData && u_inDataSize > 0) e.data.assign(u_pvData, u_pvData + u_inDataSize);
    queue_.push_back(std::move(e));
    if (draining_) return S_OK;  // the call that is handling one handles this one after it
    draining_ = true;
  }
  // Clears the flag even when handle() throws; left set, it would make later calls queue their
  // events with no one handling them.
  struct Drained {
    CMaskCreator& self;
    ~Drained() {
      std::lock_guard q(self.queueLock_);
      self.draining_ = false;
    }
  } drained{*this};
  for (;;) {
    Event e;
    {
      // Held only to take one event out. handle() can cause a nested InformedAction on this
      // thread, which would deadlock on this non-recursive mutex if it were still held.
      std::lock_guard q(queueLock_);
      if (queue_.empty()) break;
      e = std::move(queue_.front());
      queue_.pop_front();
    }
    std::lock_guard g(lock_);
    handle(e);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CMaskCreator::handle(const Event& e) {
  // The pointer is tested as well because an empty destination has id 0, which a source of 0 would
  // match.
  const bool fromPattern = d_.pattern && e.source == d_.patternId;
  const bool fromContainer = d_.container && e.source == d_.containerId;
  const bool fromColorInfo = d_.colorInfo && e.source == d_.colorInfoId;
  switch (e.reason) {
    case ObserverEvent_Destroy:
      // Losing any one of the three observed objects drops the whole binding.
      if (fromPattern || fromContainer || fromColorInfo) release();
      return;
    case ObserverEvent_RemoveMask:
      if (fromColorInfo) followRemovedMask();
      return;
    case ObserverEvent_RawDataChanged:
      if (fromPattern) readRepeat();
      return;
    default: return;
  }
}

// The colour information tells of a removed mask before the container lets its model go:
// the destination goes when no mask shows its model any more.
void CMaskCreator::followRemovedMask() {
  if (!d_.set() || !d_.wasMask) return;
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(d_.pattern->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), d_.pattern.Get());
  short mask = -1;
  if (header) VEYRA_CHECK(header->GetMaskNrFromPosition(d_.modelNr, d_.packageNr, &mask), header.Get());
  // Removing some other mask leaves a number of 0 or more here, and the destination stays.
  if (mask < 0) release();
}

// The model's number now: models below it may have gone since.
void CMaskCreator::renumber() {
  unsigned short count = 0;
  VEYRA_CHECK(d_.container->GetNrOfModels(&count), d_.container.Get());
  for (unsigned short m = 0; m < count; ++m) {
    ComPtr<IImageModel> model;
    if (SUCCEEDED(d_.container->GetImageModel(model.ReleaseAndGetAddressOf(), m)) && model.Get() == d_.model.Get()) {
      d_.modelNr = m;
      return;
    }
  }
  // The container no longer holds the model, so a stale number must not be used to paint into
  // another one.
  release();
}

}  // namespace veyra::quickmask

using veyra::quickmask::CMaskCreator;
VEYRA_REGISTER_CLASS(CMaskCreator, "{7C1E4A93-5B3D-4F06-A8E7-2D9B6C0F13A5}", "Fencemark.MaskCreator.1",
                     "Fencemark.MaskCreator", "")
