// The point-editing commands of the clicked-point tools, all through the object handler.
#include "point_tool.h"

#include <QMenu>
#include <memory>

#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/text_manager.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vectorbase/error_numbers.h"

namespace veyra::vector_tools {

namespace {
// Offers the four point commands as a context menu, says which are enabled and carries them out on
// the object handler. The add-point mode is held by the handler, not here: each method asks for it
// afresh, and the view's cursor text is set or cleared alongside it. Without a handler the
// commands do nothing and show as disabled.
constexpr unsigned int kKeyEscape = 27;
constexpr int kAddPointText = 429;

// Asks the handler a yes-or-no question given as a member pointer; a failed call goes to
// VEYRA_CHECK and is not taken for a no.
bool answer(HRESULT (IObjectHandler::*ask)(char*), IObjectHandler* handler) {
  char yes = 0;
  VEYRA_CHECK((handler->*ask)(&yes), handler);
  return yes != 0;
}
}  // namespace

HRESULT CPointTool::GetModuleContextMenu(QMenu** menu) {
  if (!menu) return E_POINTER;
  *menu = nullptr;
  VEYRA_COM_TRY
  const unsigned short language = plugin::userLanguage();
  // The menu stays owned here until it is complete, so a missing text frees the half-built menu
  // and the caller keeps the null set above.
  auto owned = std::make_unique<QMenu>();
  // The loop relies on the command ids being consecutive, 6950 to 6953; their order is also the
  // order of the entries.
  for (unsigned int id = kCmdDeletePoints; id <= kCmdAddPoint; ++id) {
    const std::optional<QString> text = plugin::loadModuleString(classInfo().moduleNr, static_cast<int>(id), language);
    if (!text) VEYRA_THROW(vector::err::TextMissing);
    owned->addAction(*text)->setData(id);
  }
  *menu = owned.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPointTool::OnModuleContextMenuCmd(unsigned int id) {
  VEYRA_COM_TRY
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (!handler) return S_OK;
  switch (id) {
    case kCmdDeletePoints: VEYRA_CHECK(handler->DeleteSelectedPoints(), handler.Get()); break;
    case kCmdSelectAllPoints: VEYRA_CHECK(handler->SelectAllPoints(), handler.Get()); break;
    case kCmdSelectCurve: VEYRA_CHECK(handler->SelectCurve(), handler.Get()); break;
    case kCmdAddPoint: {
      // The command is a toggle: the new state is the opposite of what the handler reports.
      const bool on = !answer(&IObjectHandler::IsAddPointMode, handler.Get());
      VEYRA_CHECK(handler->SetAddPointMode(on ? 1 : 0), handler.Get());
      QString text;
      if (on) {
        if (const ComPtr<ITextManager> texts = plugin::textManager()) texts->GetString(kAddPointText, &text);
      }
      // The text is still empty when the mode goes off or no text manager is there, and then this
      // clears the cursor text.
      showCursorText(text);
      break;
    }
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

char CPointTool::IsModuleContextMenuCmdEnabled(unsigned int id, char* check) {
  if (check) *check = 0;
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (!handler) return 0;
  try {
    const bool adding = answer(&IObjectHandler::IsAddPointMode, handler.Get());
    // Add point is decided before the test of the mode, so that it can still be switched off while
    // its check mark is set; the other commands are disabled during that time.
    if (id == kCmdAddPoint) {
      if (check) *check = adding ? 1 : 0;
      return answer(&IObjectHandler::IsCurveSelectable, handler.Get()) ? 1 : 0;
    }
    if (adding) return 0;
    if (id == kCmdDeletePoints) return answer(&IObjectHandler::IsPointInCurveSelected, handler.Get()) ? 1 : 0;
    return answer(&IObjectHandler::IsCurveSelectable, handler.Get()) ? 1 : 0;
  } catch (const CVeyraException&) {
    // A question the handler fails to answer counts as a disabled command.
    return 0;
  }
}

void CPointTool::showCursorText(const QString& text) {
  if (const ComPtr<IVeyraView> view = hostView()) view->SetCursorText(text);
}

void CPointTool::leaveAddPointMode() {
  if (const ComPtr<IObjectHandler> handler = objectHandler()) VEYRA_CHECK(handler->SetAddPointMode(0), handler.Get());
  showCursorText(QString());
}

// Esc leaves the add-point mode before the handler sees the key.
void CPointTool::HandleEvent(_EventMSG& e) {
  // The key is not consumed: Esc goes on to CShapeTool like other events.
  if (e.uiMessage == msg::KeyDown && e.uiKeyCode == kKeyEscape) leaveAddPointMode();
  CShapeTool::HandleEvent(e);
}

}  // namespace veyra::vector_tools
