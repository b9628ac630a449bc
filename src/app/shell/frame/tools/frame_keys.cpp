// The frame's keyboard commands on the active design: the hot keys passed on as design events,
// the colour-information eye dropper, the magnifier's follow switch and the mouse clicks made
// from the keyboard where the cursor stands.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <array>

#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/commands/missing_module.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"

namespace veyra::shell {
namespace {

struct HotKey {
  int command;
  std::uint32_t keyCode;
};
constexpr std::array kHotKeys = {HotKey{cmd::HotKeyF8, 0x77}, HotKey{cmd::HotKeyR, 0x52}, HotKey{cmd::HotKeyL, 0x4C},
                                 HotKey{cmd::HotKeyI, 0x49}, HotKey{cmd::HotKeyU, 0x55}};

// One synthetic mouse message: its kind and button; the buttons held are those of its wParam.
struct MouseStep {
  QEvent::Type type;
  Qt::MouseButton button;
  Qt::MouseButtons held;
};
struct MouseCommand {
  int command;
  std::array<MouseStep, 2> steps;
  int count;
};
// The right button's release carries the left button's wParam (1), as it always did:
// the release reports no button held either way.
const std::array<MouseCommand, 4> kMouseCommands = {{
    {cmd::SimulateLeftClick,
     {{{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton}, {QEvent::MouseButtonRelease, Qt::LeftButton, {}}}},
     2},
    {cmd::SimulateRightClick,
     {{{QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton},
       {QEvent::MouseButtonRelease, Qt::RightButton, {}}}},
     2},
    {cmd::SimulateLeftDouble, {{{QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton}}}, 1},
    {cmd::SimulateRightDouble, {{{QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton}}}, 1},
}};

const MouseCommand* mouseCommand(int id) {
  for (const MouseCommand& c : kMouseCommands)
    if (c.command == id) return &c;
  return nullptr;
}

const HotKey* hotKey(int id) {
  for (const HotKey& k : kHotKeys)
    if (k.command == id) return &k;
  return nullptr;
}

}  // namespace

bool CMainFrame::isKeyCommand(int id) {
  return hotKey(id) || mouseCommand(id) || id == cmd::EyeDropper || id == cmd::ViewMagnifierFollow;
}

void CMainFrame::onKeyCommand(int id) {
  if (const HotKey* key = hotKey(id)) return OnHotKeyCommand(key->keyCode);
  if (mouseCommand(id)) return OnSimulateMouse(id);
  if (id == cmd::EyeDropper) return OnEyeDropper();
  if (id == cmd::ViewMagnifierFollow) return OnMagnifierFollow();
}

// The eye dropper belongs to the colour information's editing modes.
void CMainFrame::updateEyeDropper(CommandState& state) {
  state.enabled = false;
  if (!moduleLoaded(module::ColorInfo)) {
    state.reason = missingModuleReason(module::ColorInfo);
    return;
  }
  CVeyraView* view = GetActiveVeyraView();
  IPattern* design = view ? view->pattern() : nullptr;
  if (!design) return;
  _EColorInfoMode mode{};
  if (FAILED(design->GetColorInfoMode(&mode))) return;
  state.enabled = (int(mode) & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge)) != 0;
}

void CMainFrame::OnEyeDropper() {
  CVeyraView* view = GetActiveVeyraView();
  const ComPtr<IPattern> design(view ? view->pattern() : nullptr);
  if (!design) return;
  VEYRA_CHECK(design->SwitchEyeDropper(EyeDropperMode_ColorInfo), design.Get());
}

void CMainFrame::OnMagnifierFollow() {
  if (CVeyraView* view = GetActiveVeyraView()) view->ToggleMagnifierFollow();
}

// Each message goes to the widget under the cursor at its own position; the application's
// event filters (the frame's key and activity watches among them) see it first, as the
// message pre-translation did. Both messages of a pair go to the same widget.
void CMainFrame::OnSimulateMouse(int id) {
  const MouseCommand* command = mouseCommand(id);
  if (!command) return;
  const QPoint global = QCursor::pos();
  const QPointer<QWidget> target = QApplication::widgetAt(global);
  for (int i = 0; i < command->count && target; ++i) {
    const MouseStep& step = command->steps[std::size_t(i)];
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent e(step.type, local, local, QPointF(global), step.button, step.held, QApplication::keyboardModifiers());
    QApplication::sendEvent(target, &e);
  }
}

// The accelerators of the keyboard commands: the frame's, so they work wherever the frame
// has the keyboard, while a field of the bars keeps its letters (it overrides the short-cut).
void CMainFrame::InitAccelerators() {
  for (const HotKey& k : kHotKeys)
    if (k.command != cmd::HotKeyF8) addAction(table_.action(k.command));
  for (const MouseCommand& c : kMouseCommands) addAction(table_.action(c.command));
  addAction(table_.action(cmd::EyeDropper));
  addAction(table_.action(cmd::ViewMagnifierFollow));
}

}  // namespace veyra::shell
