// The screen combo and its design: observing it and its colour information, and the
// reactions to their events.
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <cstring>

#include "drop_down.h"
#include "framework/catching.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/scope_exit.h"
#include "thistlow_ctrl.h"

namespace veyra::controls::thistlow {

using Observer = CObserverImpl<CThistlowCtrl>;

namespace {

// The 16-bit word `index` of an event's data; none when the data is shorter.
std::optional<std::uint16_t> word(const unsigned char* data, int size, int index) {
  // Word 1 needs four bytes, word 0 two; a shorter block yields none instead of being read past
  // its end.
  if (!data || size < 2 * (index + 1)) return std::nullopt;
  std::uint16_t w = 0;
  // Copied bytewise, since the data need not be aligned for a 16-bit read.
  std::memcpy(&w, data + 2 * index, sizeof w);
  return w;
}

}  // namespace

// The flag records whether the combo is registered, so repeated calls with the same wish do
// nothing and additions and removals stay paired. It has to belong to the object passed in.
void CThistlowCtrl::observe(IUnknown* watched, bool& flag, bool on) {
  if (!watched || on == flag) return;
  if (on)
    AddObserverTo(watched, 1);
  else
    RemoveObserverFrom(watched, 1);
  flag = on;
}

bool CThistlowCtrl::fromDesign(unsigned long source) const {
  return design_ && Observer::IsSameObserver(source, design_.Get());
}

bool CThistlowCtrl::fromInfo(unsigned long source) const {
  return info_ && Observer::IsSameObserver(source, info_.Get());
}

HRESULT CThistlowCtrl::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  VEYRA_COM_TRY
  const QByteArray copy = data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray();
  // The sender's buffer is only good during the call, which is why the data was copied above: both
  // the posted call and the queue handle the event later.
  if (QThread::currentThread() != thread()) {
    // A worker's event: handled on the control's thread, in order.
    QPointer<CThistlowCtrl> self(this);
    // The posted call enters this same function again, now on the control's thread, and so joins
    // the queue there. The const_cast only satisfies the signature; react takes the data as const.
    QMetaObject::invokeMethod(
        this,
        [self, source, event, copy] {
          if (self)
            self->InformedAction(source, event, reinterpret_cast<unsigned char*>(const_cast<char*>(copy.data())),
                                 int(copy.size()));
        },
        Qt::QueuedConnection);
    return S_OK;
  }
  queued_.push_back({source, event, copy});
  // An event raised while one is handled (a host renaming a screen in its RemoveItem handler)
  // waits for the one in hand.
  if (!handling_) handleQueued();
  // The sender gets S_OK once the event is queued; how the reaction went is not reported back.
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CThistlowCtrl::handleQueued() {
  handling_ = true;
  // Reset even if something throws, or every later event would be queued and never handled.
  ScopeExit done([&] { handling_ = false; });
  while (!queued_.empty()) {
    // Taken out before the reaction, because react may bring in further events that are appended
    // to the queue. The loop then handles them in the order they came.
    const Queued q = queued_.front();
    queued_.pop_front();
    const auto* data = reinterpret_cast<const unsigned char*>(q.data.constData());
    // Each event has a guard of its own, to keep a failing reaction apart from the events behind
    // it.
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { react(q.source, q.event, data, int(q.data.size())); });
  }
}

// A screen number names its entry and -1 the picture; react passes -2 for events that name no
// single screen. The face is repainted in each case, since it may show the changed entry.
void CThistlowCtrl::refresh(short n) {
  dropDown_->refresh(n);
  update();
}

void CThistlowCtrl::react(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  switch (event) {
    case ObserverEvent_Destroy: destroyed(source); break;
    case ObserverEvent_BaseColorChanged:
    case ObserverEvent_BaseColorForColorwayNrChanged:
      // These events carry the screen in the second word, so at least four bytes are needed; the
      // name and shading events below carry it in the first. Screens not in the list are passed
      // over.
      if (const auto screen = word(data, size, 1); screen && fromInfo(source) && dropDown_->contains(short(*screen)))
        refresh(short(*screen));
      break;
    case ObserverEvent_ScreenNameChanged:
    case ObserverEvent_ScreenShadingChanged:
      if (const auto screen = word(data, size, 0); screen && fromDesign(source) && dropDown_->contains(short(*screen)))
        refresh(short(*screen));
      break;
    case ObserverEvent_PictureNameChanged:
      // The word is a package number, not a screen: only the picture of the combo's own package
      // matters.
      if (const auto package = word(data, size, 0);
          package && fromDesign(source) && *package == package_ && dropDown_->hasPicture())
        refresh(-1);
      break;
    case ObserverEvent_ColorwayChanged:
    case ObserverEvent_MultipleBaseColorChanged:
      if (fromInfo(source)) refresh(-2);
      break;
    case ObserverEvent_ColorInfoLoaded:
      if (fromDesign(source) || fromInfo(source)) {
        // Entries that no longer hold go first, so the refresh runs over the remaining ones only.
        dropDown_->removeStale();
        refresh(-2);
      }
      break;
    case ObserverEvent_CurrentPackageChanged:
      if (fromDesign(source)) packageChanged();
      break;
    default: break;
  }
}

void CThistlowCtrl::destroyed(unsigned long source) {
  // Both answers are taken before anything is reset, because fromDesign and fromInfo compare with
  // the pointers cleared below.
  const bool design = fromDesign(source);
  const bool info = !design && fromInfo(source);
  if (!design && !info) return;
  if (design) {
    // Must come before the reset: observe does nothing on a null pointer, and the flag would then
    // stay set.
    observe(design_.Get(), observingDesign_, false);
    design_.Reset();
    dropDown_->setDesign(nullptr);
  } else {
    observe(info_.Get(), observingInfo_, false);
    info_.Reset();
  }
  // The combo's own observers are told only after the pointer is gone, so one that calls back
  // finds the combo without it.
  VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
  VEYRA_CHECK(RevokeDragDrop(), static_cast<IThistlowCtrl*>(this));
}

void CThistlowCtrl::packageChanged() {
  unsigned short current = 0;
  // react calls this only after fromDesign, so design_ is set here.
  VEYRA_CHECK(design_->GetCurrentPackage(&current), design_.Get());
  if (current == package_) return;
  package_ = current;
  // package_ follows the design in every mode, but list and selection are cleared in this one
  // only.
  if (packageChange_ != ePackageChangeMode_EmptyList) return;
  // Nothing is selected any more, as the selected entry may be among those removed below.
  selection_ = -2;
  dropDown_->setPackage(current);
  dropDown_->removeScreenItems();
  update();
}

}  // namespace veyra::controls::thistlow
