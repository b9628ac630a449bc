// The plug-in context commands of the view's context menu: the command manager passes them
// to the active plug-ins of the view and tells their state; and the distance ruler's switch.
#include "app/views/base_view.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/module_mgr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kFirstPlugInContextCmd = 6950;
constexpr int kLastPlugInContextCmd = 6999;
constexpr int kDistanceRuler = 35029;

bool isPlugInContextCmd(int id) { return id >= kFirstPlugInContextCmd && id <= kLastPlugInContextCmd; }

}  // namespace

// Neither call's result is looked at: the callers test the returned pointer, and with no module
// manager it stays null.
ComPtr<IAdminCmdMgr> BaseView::commandManager() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(&modules);
  ComPtr<IAdminCmdMgr> commands;
  if (modules) modules->GetCommandMgr(&commands);
  return commands;
}

bool BaseView::handlesCommand(int id) const { return isPlugInContextCmd(id) || id == kDistanceRuler; }

void BaseView::onCommand(int id) {
  if (id == kDistanceRuler) {
    VEYRA_HANDLER_TRY
    OnDistanceRuler();
    VEYRA_HANDLER_CATCH
    return;
  }
  // An id outside 6950 to 6999, both ends included, is ignored here, matching what handlesCommand
  // answers.
  if (!isPlugInContextCmd(id)) return;
  VEYRA_HANDLER_TRY
  if (const ComPtr<IAdminCmdMgr> commands = commandManager()) {
    const HRESULT hr = commands->OnPlugInContextCmd(identity_.Get(), unsigned(id));
    if (FAILED(hr)) MakeException(hr, commands.Get(), VEYRA_SOURCE_FILE, __LINE__);
  }
  VEYRA_HANDLER_CATCH
}

bool BaseView::updateCommand(int id, shell::CommandState& state) {
  if (id == kDistanceRuler) {
    state.enabled = m_boDistanceRulerAllowed;
    // The tick needs both flags, so a ruler that is active while not allowed shows as disabled and
    // unticked.
    state.checked = m_boDistanceRulerAllowed && m_boDistanceRulerActive;
    return true;
  }
  // False tells the caller the id is not this view's; state is left untouched.
  if (!isPlugInContextCmd(id)) return false;
  // Starts at 0 because without a command manager the && below stops before the call that would
  // fill it, and the entry then reads disabled and unticked.
  char check = 0;
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  state.enabled = commands && commands->IsPlugInContextCmdEnabled(identity_.Get(), unsigned(id), &check);
  state.checked = check != 0;
  return true;
}

}  // namespace veyra::views
