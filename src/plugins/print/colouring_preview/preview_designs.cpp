// The page window's observation of designs: the main design and the designs of its objects.
// Their end deletes the objects that show them, colour and visibility changes have the
// colourings rendered again, display-mode changes switch their simulation, and a scene's end
// leaves its texture maps without it.
#include <algorithm>

#include "framework/interfaces/pattern.h"
#include "framework/scope_exit.h"
#include "preview_window.h"
#include "print_texmap_obj.h"
#include "print_varitint_obj.h"

namespace veyra::print::colouring_preview {

// Keeps one entry per design with the observer id it reports, because later events name their
// source by that id alone. A tolerant call accepts a design already known, so several objects can
// share one registration.
void CPreview::observe(IPattern* design, bool tolerant) {
  const auto known = std::find_if(observed_.begin(), observed_.end(), [&](const auto& e) { return e.first == design; });
  if (known != observed_.end()) {
    if (!tolerant) AddObserverTo(design, 0);  // registering twice is the observer's error
    return;
  }
  AddObserverTo(design, tolerant ? 1 : 0);
  ComPtr<IObserverSink> sink;
  unsigned long id = 0;
  // If the id cannot be had it stays 0, which isSource never matches.
  if (SUCCEEDED(queryInterface(design, sink.ReleaseAndGetAddressOf())) && sink) (void)sink->GetObserverID(&id);
  observed_.emplace_back(design, id);
}

void CPreview::stopObserving(IPattern* design) {
  const auto known = std::find_if(observed_.begin(), observed_.end(), [&](const auto& e) { return e.first == design; });
  if (known == observed_.end()) return;
  // Erasing invalidates the iterator and drops the entry, so the design is held here until the
  // observer is removed.
  const ComPtr<IPattern> held = known->first;
  observed_.erase(known);
  RemoveObserverFrom(held.Get(), 1);
}

bool CPreview::isSource(unsigned long source, IPattern* design) const {
  // Compares stored values only, so it can be used for a design that is ending; a null design
  // matches no source.
  return std::any_of(observed_.begin(), observed_.end(),
                     [&](const auto& e) { return e.first == design && e.second == source && source != 0; });
}

// Tells whether an object other than the one at index except still shows the design, in which case
// its registration must stay.
bool CPreview::heldByAnother(IPattern* design, int except) const {
  for (int i = 0; i < count(); ++i)
    if (i != except && at(i)->Pattern() == design) return true;
  return false;
}

HRESULT CPreview::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  switch (event) {
    case ObserverEvent_Destroy: {
      // Worked out before designEnded, which clears design_. The result is S_OK only when the main
      // design ended.
      const bool main = design_ && isSource(source, design_.Get());
      designEnded(source);
      return main ? S_OK : E_FAIL;
    }
    case ObserverEvent_DocChanged:
    case ObserverEvent_OverlayStructChanged:
    case ObserverEvent_ToggleStatusForBkgStruct:
      colouringDesignsChanged();
      InvalidateVaritintObjects();
      InvalidatePage();
      return S_OK;
    case ObserverEvent_DisplayModeChanged:
      colouringDesignsChanged();
      displayModeChanged();
      return S_OK;
    case ObserverEvent_DestroySceneObject:
      // The event carries the design's id, so every texture map showing that design loses its
      // scene but, unlike on Destroy, stays in the list.
      for (int i = 0; i < count(); ++i)
        if (at(i)->GetKind() == PrintObjectKind_TexMap && isSource(source, at(i)->Pattern()))
          static_cast<CPrintTexMapObj*>(at(i))->SetScene(nullptr);
      return S_OK;
    default: return S_OK;
  }
}

void CPreview::designEnded(unsigned long source) {
  // Every call goes through what the window took when it began observing: the ending design
  // is not asked anything.
  const bool main = design_ && isSource(source, design_.Get());
  // When the main design ends, all objects that show a design go, even another one; otherwise only
  // those showing the ended design. Objects without a design stay.
  for (int i = 0; i < count();) {
    IPattern* d = at(i)->Pattern();
    if (d && (main || isSource(source, d))) {
      // The last object showing the design ends its observation: of three sharing it, the first
      // two find another holder and the third does not. The main design is left for the end of the
      // method.
      if (!heldByAnother(d, i) && d != design_.Get()) stopObserving(d);
      // Marks the time in which the list and the selection change; the scope guard resets it even
      // if a step throws.
      deleting_ = true;
      const ScopeExit done([this] { deleting_ = false; });
      list_->erase(list_->begin() + i);
      DeselectAll();
      // The index is the one valid at this deletion: if objects 1 and 2 both go, 1 is reported
      // twice.
      post([i](PreviewOwner* w) { w->ObjectDeleted(i); });
      continue;  // the list moved down
    }
    ++i;
  }
  if (main) {
    // Done after the loop, since isSource needs the main design's entry while objects are being
    // matched.
    stopObserving(design_.Get());
    design_ = nullptr;
  }
}

void CPreview::colouringDesignsChanged() {
  for (int i = 0; i < count(); ++i)
    if (at(i)->GetKind() == PrintObjectKind_Varitint) static_cast<CPrintVaritintObj*>(at(i))->DesignChanged();
}

void CPreview::displayModeChanged() {
  for (int i = 0; i < count(); ++i) {
    if (at(i)->GetKind() != PrintObjectKind_Varitint) continue;
    auto* o = static_cast<CPrintVaritintObj*>(at(i));
    _EDisplayMode mode = DisplayMode_Normal;
    // Each colouring asks its own design for the mode, as the event does not say which design
    // changed to what.
    VEYRA_CHECK(o->Pattern()->GetDisplayMode(&mode), o->Pattern());
    if (mode == DisplayMode_NormalSimulation || mode == DisplayMode_OverlaySimulation) {
      o->SetSimulationDisplay(true);
      VaritintSettings s = o->GetSettings();
      // Both simulation modes also force the actual-size image, and the object is rendered again
      // with it.
      s.imageMode = VaritintImage_ActualSize;
      o->SetSettings(s);
      o->SetReRender(true);
    } else {
      o->SetSimulationDisplay(false);
    }
    InvalidatePage();
  }
  // The current object is selected again once all colourings have their new settings.
  SelectPrintObject(CurrentIndex(), false);
}

}  // namespace veyra::print::colouring_preview
