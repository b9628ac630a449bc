// The open command's record: its designs, view, dependent records and dialog.
#include "active_plugin.h"

#include <utility>

#include "app_designs_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_id.h"
#include "thread_param.h"

namespace veyra::commands {
namespace {

// Errors raised with this name carry fixed position numbers such as 305, which stay the same when
// the code around them moves.
constexpr const char* kActivePlugInFile = "ActivePlugIn";

}  // namespace

// Only a kept record can count as one with an additional design; for any other the second argument
// has no effect.
CActivePlugIn::CActivePlugIn(bool keptRecord, bool additional)
    : ComEmbedded(true), kept(keptRecord), additionalDesign(keptRecord && additional) {}

// Tells the record's observers first, while its members are still whole, and then takes back its
// own observations so that nobody calls a destroyed record. Hidden designs are not closed here;
// that is the work of CloseAdditionalPattern.
CActivePlugIn::~CActivePlugIn() {
  try {
    VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
  } catch (const CVeyraException&) {
    // a destructor cannot raise; the observer service keeps the record
  }
  std::vector<ComPtr<IPattern>> sources;
  {
    const std::lock_guard held(sourcesLock_);
    // The list is taken out under the lock and worked through without it, so no call into a design
    // runs while the lock is held.
    sources.swap(sources_);
  }
  for (ComPtr<IPattern>& p : sources) {
    if (!p) continue;
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(p.Get(), observing.ReleaseAndGetAddressOf())) && observing)
      observing->TryRemoveObserver(this);
  }
  if (view) {
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(view.Get(), observing.ReleaseAndGetAddressOf())) && observing)
      observing->TryRemoveObserver(this);
  }
  // These are plain pointers to records that this one does not own, so each must still be alive or
  // already have been set to null by forgetDestroyed.
  for (CActivePlugIn* d : dependents_)
    if (d) d->TryRemoveObserver(this);
}

void CActivePlugIn::SetView(IVeyraView* newView) {
  if (view) RemoveObserverFrom(view.Get(), 0);
  // Cleared before the new view is observed, so a failure there leaves no view rather than one
  // that is no longer observed. The caller needs its own reference to the new view, which may be
  // the same one.
  view = nullptr;
  if (newView) AddObserverTo(newView, 1);
  view = ComPtr<IVeyraView>(newView);
}

void CActivePlugIn::SetPattern(IPattern* p) {
  pattern = ComPtr<IPattern>(p);
  // The query below is not checked, so a design without the command interface must find null here
  // and not the previous design's interface.
  cmds = nullptr;
  if (!p) return;
  queryInterface(p, cmds.ReleaseAndGetAddressOf());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(p->GetRawData(raw.ReleaseAndGetAddressOf()), p);
  // Without raw data the record keeps its earlier resolution.
  if (!raw) return;
  VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
}

void CActivePlugIn::ReleasePattern() {
  pattern = nullptr;
  cmds = nullptr;
  patternObserverId = 0;
}

void CActivePlugIn::SetSourcePattern(int position, IPattern* p) {
  if (position < 0) VEYRA_THROW(err::UnknownName);
  // Observing comes first: if it fails, the list still holds the old design.
  if (p) AddObserverTo(p, 0);
  ComPtr<IPattern> old;
  {
    const std::lock_guard held(sourcesLock_);
    // Grows with five spare places, so position 0 in an empty list makes five entries.
    if (sources_.size() <= std::size_t(position)) sources_.resize(std::size_t(position) + 5);
    old = std::exchange(sources_[std::size_t(position)], ComPtr<IPattern>(p));
  }
  // Runs after the lock is released. Putting the same design back must not end the observation the
  // record still needs.
  if (old && old.Get() != p) RemoveObserverFrom(old.Get(), 1);
}

// A position that is out of range or empty also returns S_OK, with a null design, so the caller
// must test the pointer. A design handed out carries a reference the caller has to release; it is
// taken under the lock, so a replacement on another thread cannot free the design in between.
HRESULT CActivePlugIn::GetSourcePattern(int position, IPattern** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::lock_guard held(sourcesLock_);
  if (position >= 0 && std::size_t(position) < sources_.size())
    *out = ComPtr<IPattern>(sources_[std::size_t(position)]).Detach();
  return S_OK;
}

// Counts places, empty ones included, so it is a bound for loops and not the number of designs.
int CActivePlugIn::sourcePatternCount() {
  const std::lock_guard held(sourcesLock_);
  return static_cast<int>(sources_.size());
}

// Works in three stages: observe all new designs, exchange the lists under the lock, then stop
// observing the old ones. A failure in the first stage leaves the old list untouched. Null entries
// are kept as empty positions.
void CActivePlugIn::replaceSourcePatterns(std::vector<ComPtr<IPattern>>& patterns) {
  // Observations made before a failure are taken back.
  struct Observed {
    CActivePlugIn& record;
    std::vector<IPattern*> made;
    ~Observed() {
      for (IPattern* p : made) {
        try {
          record.RemoveObserverFrom(p, 1);
        } catch (const CVeyraException&) {
          // the observer service keeps the entry; the failure that got here is passed on
        }
      }
    }
  } observed{*this, {}};
  for (ComPtr<IPattern>& p : patterns) {
    if (!p) continue;
    AddObserverTo(p.Get(), 0);
    observed.made.push_back(p.Get());
  }
  // From here on the new observations stay, and the guard's destructor has nothing left to undo.
  observed.made.clear();
  std::vector<ComPtr<IPattern>> old;
  {
    const std::lock_guard held(sourcesLock_);
    old = std::exchange(sources_, std::move(patterns));
  }
  patterns.clear();
  // The new list already stands, so a failure here does not bring the old one back.
  for (ComPtr<IPattern>& p : old)
    if (p) RemoveObserverFrom(p.Get(), 1);
}

void CActivePlugIn::SetAdditionalPattern(int fileId, IPattern* p) {
  if (fileId < 1) throw CVeyraException(err::UnknownName, kActivePlugInFile, 305);
  // File ids start at 1: id 3 is kept at index 2 and needs three entries.
  if (additional_.size() < std::size_t(fileId)) additional_.resize(std::size_t(fileId));
  additional_[std::size_t(fileId - 1)] = ComPtr<IPattern>(p);
}

ComPtr<IPattern> CActivePlugIn::GetAdditionalPattern(int fileId) {
  if (fileId < 1) throw CVeyraException(err::UnknownName, kActivePlugInFile, 323);
  // An id past the end is an ordinary miss and gives an empty pointer; only ids below 1 raise an
  // error.
  if (std::size_t(fileId) > additional_.size()) return {};
  return additional_[std::size_t(fileId - 1)];
}

// The record's use of the hidden design goes back to the application; after the last use
// the design is closed without saving and ended. The plug-in hears of it either way.
void CActivePlugIn::CloseAdditionalPattern(int fileId) {
  // An unknown or already closed id is passed over silently, which lets CloseAllAdditionalPatterns
  // run over empty places.
  if (fileId < 1 || std::size_t(fileId) > additional_.size() || !additional_[std::size_t(fileId - 1)]) return;
  // This reference keeps the design alive after its place is cleared, up to the end of the method.
  ComPtr<IPattern> design = additional_[std::size_t(fileId - 1)];
  const bool last = releaseHiddenDesign(design.Get());
  // Cleared before the calls that can fail, so closing the same id again cannot give the use back
  // a second time.
  additional_[std::size_t(fileId - 1)] = nullptr;
  if (last) VEYRA_CHECK(design->CloseFile(0), design.Get());
  if (plugIn) {
    ComPtr<IObserverSink> sink;
    if (SUCCEEDED(queryInterface(plugIn.Get(), sink.ReleaseAndGetAddressOf())) && sink) {
      // The plug-in receives the address of this local, so the id can be read only during the
      // call.
      int id = fileId;
      sink->InformedAction(observerId(), ObserverEvent_DestroyAdditionalPattern, reinterpret_cast<unsigned char*>(&id),
                           static_cast<int>(sizeof id));
    }
  }
  // Comes last, so that the plug-in hears of the end before the design is destroyed.
  if (last) destroyPattern(design);
}

void CActivePlugIn::CloseAllAdditionalPatterns() {
  // Closing empties a place but does not shorten the list, so the ids and the loop's bound stay
  // the same.
  for (int id = 1; id <= additionalPatternCount(); ++id) CloseAdditionalPattern(id);
}

void CActivePlugIn::SetDependentRecord(int position, CActivePlugIn* record) {
  if (position < 1) throw CVeyraException(err::UnknownName, kActivePlugInFile, 419);
  // Never shrinks: the records at higher positions are the other files' and stay ended by
  // this record only while it knows them.
  if (dependents_.size() < std::size_t(position)) dependents_.resize(std::size_t(position));
  // The pointer stored below holds no reference. The observation is what lets forgetDestroyed
  // clear it when the record ends.
  if (record) AddObserverTo(static_cast<IObserving*>(record), 0);
  dependents_[std::size_t(position - 1)] = record;
}

CActivePlugIn* CActivePlugIn::GetDependentRecord(int position) {
  if (position < 1) throw CVeyraException(err::UnknownName, kActivePlugInFile, 437);
  return std::size_t(position) <= dependents_.size() ? dependents_[std::size_t(position - 1)] : nullptr;
}

// The plug-in must be set before this call, since it is used without the null test that Show and
// Hide make.
int CActivePlugIn::StartUI(int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode) {
  if (startMode == 6 || startMode == 7) {
    // Set before the start because NotifyClosed ignores a record already marked closed. A command
    // that closes while starting is then still reported to the view.
    uiClosed = false;
    return plugIn->StartCmd(sink, cmdMode, parameter);
  }
  const _EUIJob job = startMode == 3   ? UIJob_CreateAddColorInfo
                      : startMode == 4 ? UIJob_CreatePrintPreviewColorInfo
                                       : UIJob_Create;
  VEYRA_CHECK(plugIn->DoUI(job), plugIn.Get());
  // Start mode 1 creates the dialog but leaves it marked closed, so an unforced Show does nothing
  // until then.
  uiClosed = startMode == 1;
  return -1;
}

// Returns false when nothing was done. Without force, a dialog that is visible or closed is left
// alone.
bool CActivePlugIn::Show(bool force, bool printPreview) {
  if (!force && (IsVisible() || uiClosed)) return false;
  if (plugIn) VEYRA_CHECK(plugIn->DoUI(printPreview ? UIJob_ShowPrintPreviewColorInfo : UIJob_Show), plugIn.Get());
  // Only a kept record opens again here; for another record a forced Show leaves the closed mark
  // as it was.
  if (kept) uiClosed = false;
  if (view) view->InformPreview(PreviewInform_ShowWindow, 0, PreviewMode_None, moduleIndex);
  // Dependents are shown without force, so a sub-command's dialog that was closed stays closed.
  for (CActivePlugIn* d : dependents_)
    if (d) d->Show(false, false);
  return true;
}

// Does not mark the dialog closed, so a later Show brings it back without force. The preview goes
// before the dialog, the reverse of the order in Show.
void CActivePlugIn::Hide(bool force, bool printPreview) {
  if (!force && !IsVisible()) return;
  if (view) view->InformPreview(PreviewInform_HideWindow, 0, PreviewMode_None, moduleIndex);
  if (plugIn) VEYRA_CHECK(plugIn->DoUI(printPreview ? UIJob_HidePrintPreviewColorInfo : UIJob_Hide), plugIn.Get());
  for (CActivePlugIn* d : dependents_)
    if (d) d->Hide(false, false);
}

bool CActivePlugIn::IsVisible() { return !uiClosed && plugIn && plugIn->IsVisible() != 0; }

void CActivePlugIn::NotifyClosed() {
  if (uiClosed) return;
  // Set before the view is told, so a repeated notice during that call returns at once.
  uiClosed = true;
  if (view) view->PlugInClosed();
}

void CActivePlugIn::ResetPreviewGeometry() {
  previewWidth = previewHeight = previewSrcWidth = previewSrcHeight = 300;
  previewX = previewY = 0;
  if (view) {
    int x = 0, y = 0;
    VEYRA_CHECK(view->GetViewCenterPos(&x, &y), view.Get());
    // The preview is 300 wide and high, so half of that centres it: a view centre of (500, 400)
    // puts its corner at (350, 250). Without a view the corner is (0, 0).
    previewX = x - 150;
    previewY = y - 150;
  }
  rectX = previewX;
  rectY = previewY;
  rectWidth = rectHeight = 300;
}

// The result says whether the work succeeded, not whether the id matched: a different id returns
// true with found left false. If ending the observation fails after a match, found is true, the
// result is false and the object is still held.
bool CActivePlugIn::ReleaseIfObserverID(unsigned long id, ComPtr<IUnknown>& held, bool inform, bool* found) {
  *found = false;
  return comGuard(*this, kActivePlugInFile, __LINE__, [&] {
           if (!held || observerIdOf(held.Get()) != id) return;
           *found = true;
           RemoveObserverFrom(held.Get(), 1);
           held = nullptr;
           if (inform) VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
         }) == S_OK;
}

void CActivePlugIn::forgetDestroyed(unsigned long source) {
  // Entries are set to null, not erased, so the other records keep their positions.
  for (CActivePlugIn*& d : dependents_)
    if (d && d->observerId() == source) d = nullptr;
  std::vector<ComPtr<IPattern>> sources;
  {
    const std::lock_guard held(sourcesLock_);
    // Works on a copy because the calls into the designs below must run without the lock. The
    // copies also keep the designs alive meanwhile.
    sources = sources_;
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!sources[i] || observerIdOf(sources[i].Get()) != source) continue;
    RemoveObserverFrom(sources[i].Get(), 1);
    const std::lock_guard held(sourcesLock_);
    // The list may have changed while the lock was free, so the place is cleared only if it still
    // holds the same design.
    if (i < sources_.size() && sources_[i].Get() == sources[i].Get()) sources_[i] = nullptr;
    break;
  }
  if (view && observerIdOf(view.Get()) == source) {
    RemoveObserverFrom(view.Get(), 1);
    view = nullptr;
  }
}

HRESULT CActivePlugIn::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  if (u_eReason != ObserverEvent_Destroy) return S_OK;
  const InformedActionGuard guard(*this);
  // When the guard is not entered, the event is dropped and still reported as handled.
  if (!guard.entered()) return S_OK;
  return comGuard(*this, kActivePlugInFile, 561, [&] { forgetDestroyed(u_ulInfoSource); });
}

}  // namespace veyra::commands
