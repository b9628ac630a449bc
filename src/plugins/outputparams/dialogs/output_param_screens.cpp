// The screen list of the output parameter window: the shown screens of the design's first
// package, in their colorway order. A pick selects the screen in the window and tells the
// host (message 2044 to the parent window) and the component's observers.
#include <QLabel>

#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/observer_events.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "platform/memory.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"

namespace veyra::outputparams {
namespace {

// Marks a place in the colorway sequence that names no screen. It is tested before IsScreenVirtual
// is asked, so the marker is not passed on as if it were a screen number.
constexpr unsigned short kNotShown = 0xFFFF;

// The screens package 0 shows, in the current colorway's order, after the background.
std::vector<unsigned short> shownScreens(IPattern* design) {
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(colours.Get());
  unsigned short current = 0;
  VEYRA_CHECK(colours->GetCurrentColorway(&current), colours.Get());
  ComPtr<IColorwayHeader> colorway;
  VEYRA_CHECK(colours->GetColorwayHeader(current, colorway.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(colorway.Get());
  unsigned short count = 0;
  unsigned short* sequence = nullptr;
  VEYRA_CHECK(colorway->GetSequence(0, &count, &sequence, 0), colorway.Get());
  // The sequence is a task allocator block that this function must free; the guard does so even if
  // the screen query in the loop throws.
  const ScopeExit free([sequence] { CoTaskMemFree(sequence); });
  std::vector<unsigned short> screens;
  // Entry 0 is the background, so the walk starts at 1: the sequence 0, 3, 0xFFFF, 5 gives 3 and 5
  // if neither is virtual. A null sequence or a count below 2 gives an empty list.
  for (unsigned short i = 1; sequence && i < count; ++i)
    if (sequence[i] != kNotShown && !IsScreenVirtual(design, 0, sequence[i])) screens.push_back(sequence[i]);
  return screens;
}

}  // namespace

// Made by class id; a program without the screen combo shows the window without it.
void COutputParamDialog::buildScreenList() {
  IThistlowCtrl* made = nullptr;
  if (FAILED(controls::createControl(CLSID_ThistlowCtrl, this, iid_of<IThistlowCtrl>(),
                                     reinterpret_cast<void**>(&made))) ||
      !made)
    return;
  // The cast relies on the class id being served by CThistlowCtrl itself. On the early return
  // above screens_ stays null, which the other methods using the list test for.
  screens_ = static_cast<controls::thistlow::CThistlowCtrl*>(made);
  screens_->setObjectName(QStringLiteral("201"));
  screens_->setMinimumSize(150, 24);
  screens_->itemSelected().connect(
      [this](short screen) { handlerGuard("OutputParamDialog", __LINE__, [&] { screenPicked(screen); }); });
}

void COutputParamDialog::fillScreenList() {
  if (!screens_) return;
  // While the list is rebuilt, screenPicked ignores selections it reports; the guard lifts this
  // even when a call below throws.
  designChange_ = true;
  const ScopeExit taken([this] { designChange_ = false; });
  auto* list = static_cast<IThistlowCtrl*>(screens_);
  if (!design_) {
    VEYRA_CHECK(list->RemoveAll(), list);
    VEYRA_CHECK(list->ReleaseAllInterfaces(), list);
    return;
  }
  VEYRA_CHECK(screens_->SetPattern(design_.Get()), list);
  VEYRA_CHECK(list->RemoveAll(), list);
  VEYRA_CHECK(list->SetPackageNr(0), list);
  VEYRA_CHECK(
      list->SetAllModes(SortMode_None, eCreateMode_FullList, eThistlowType_Screens, ePackageChangeMode_DoNothing),
      list);
  // Matches shownScreens, which leaves the background entry out.
  VEYRA_CHECK(list->SetAllowBG(0), list);
  for (const unsigned short screen : shownScreens(design_.Get())) VEYRA_CHECK(list->AddScreen(screen), list);
}

void COutputParamDialog::showScreenInList() {
  if (screens_ && screen_ >= 0)
    VEYRA_CHECK(screens_->SetCurSelControlNr(screen_), static_cast<IThistlowCtrl*>(screens_));
}

// Keeps the requested device type across the pick. Both pages must exist, as their flags are set
// without a null test.
void COutputParamDialog::screenPicked(short screen) {
  if (designChange_ || busy_) return;
  output_->notificationsSuppressed = flexo_->notificationsSuppressed = true;
  {
    // The inner block ends before the host and the observers are told, so the pages can notify
    // again by then, and also after a failed selection.
    const ScopeExit tell([this] { output_->notificationsSuppressed = flexo_->notificationsSuppressed = false; });
    SelectScreen(screen, requested_, false);
  }
  controls::ControlMessageEvent::send(parentWidget(), kScreenPicked, static_cast<std::uintptr_t>(screen));
  if (pluginObserving_) {
    // Observers get the number as the two raw bytes of this local, so the pointer holds only for
    // the duration of the call.
    auto data = static_cast<unsigned short>(screen);
    VEYRA_CHECK(pluginObserving_->InformObservers(ObserverEvent_CAMGUIScreenNrChanged,
                                                  reinterpret_cast<unsigned char*>(&data), sizeof data),
                pluginObserving_);
  }
}

// Results are ignored here, unlike in fillScreenList, so a failure in the first call does not keep
// the interfaces from being released.
void COutputParamDialog::releaseScreenList() {
  if (!screens_) return;
  auto* list = static_cast<IThistlowCtrl*>(screens_);
  list->RevokeDragDrop();
  list->ReleaseAllInterfaces();
}

}  // namespace veyra::outputparams
