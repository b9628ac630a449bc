// The transformer's identity, event mask, record, its sink for the object handler and its
// context menu.
#include "vector_transformer.h"

#include <QMenu>
#include <cstring>

#include "framework/handler_catch.h"
#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/event_msg.h"
#include "plugins/base/module_resources.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/context_menu.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_points.h"
#include "plugins/edit/vector_tools/transformer/transformer_sink.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector_tools {

namespace {
constexpr std::int32_t kTransformerField = 100;
}

// The selection's calls on the object handler; before the tool's user interface exists
// there is none, and a selection made then is handed over by nobody.
struct CVectorTransformer::Forwarder : WorkCopyHandler {
  explicit Forwarder(CVectorTransformer& tool) : tool(tool) {}
  HRESULT AddVectorObject(IVectorObj* copy, char update) override {
    // handler_ is looked up at each call, so the selection keeps the same forwarder while handlers
    // come and go with the user interface.
    return tool.handler_ ? tool.handler_->AddVectorObject(copy, update) : S_OK;
  }
  HRESULT RemoveVectorObject(IVectorObj* copy, char update) override {
    return tool.handler_ ? tool.handler_->RemoveVectorObject(copy, update) : S_OK;
  }
  HRESULT RemoveAllVectorObjects() override { return tool.handler_ ? tool.handler_->RemoveAllVectorObjects() : S_OK; }
  HRESULT AddRepeatVectorObject(IVectorObj* copy) override {
    return tool.handler_ ? tool.handler_->AddRepeatVectorObject(copy) : S_OK;
  }
  HRESULT RemoveRepeatVectorObject(IVectorObj* copy) override {
    return tool.handler_ ? tool.handler_->RemoveRepeatVectorObject(copy) : S_OK;
  }
  // The tool owns the forwarder, so the reference stays valid for as long as the forwarder exists.
  CVectorTransformer& tool;
};

WorkCopyHandler& CVectorTransformer::copyHandler() { return *forwarder_; }

// The result is signed because it can be -1: with n = 5, a click in place after hit 3 starts at 2,
// and after hit 0 at -1, which ClickCandidate wraps to 4. Without a usable last hit the start is
// 4.
std::int64_t ClickStartIndex(std::uint32_t n, std::uint32_t lastHit, bool clickInPlace) {
  // A last hit the list no longer reaches (objects removed since) starts at the top again.
  if (lastHit != kNoHit && lastHit < n && clickInPlace) return std::int64_t{lastHit} - 1;
  return std::int64_t{n} - 1;
}

// With n = 5 and start 2, i = 0..4 gives 2, 1, 0, 4, 3, so each index is tried once. The C++
// remainder keeps the sign of the dividend: for i = 3 it is -1, and adding n makes it 4. An n of 0
// would divide by zero.
std::uint32_t ClickCandidate(std::uint32_t n, std::int64_t start, std::uint32_t i) {
  const std::int64_t c = (start - std::int64_t{i}) % std::int64_t{n};
  return static_cast<std::uint32_t>(c < 0 ? c + n : c);
}

// The selection is given the forwarder's raw pointer, so forwarder_ must be declared before
// selection_ in the class: members are initialised in declaration order, whatever the order
// written here.
CVectorTransformer::CVectorTransformer()
    : CVectorObject(shapeClasses()[kTransformer]),
      forwarder_(std::make_unique<Forwarder>(*this)),
      selection_(std::make_unique<CSelectionSet>(static_cast<IObserverSink*>(this), forwarder_.get())) {}

CVectorTransformer::~CVectorTransformer() {
  if (sink_) sink_->detach();
  // Members are destroyed in reverse order, which would take handler_ before selection_. Resetting
  // the selection here means that calls it makes through the forwarder while going still find a
  // live handler_.
  selection_.reset();
  delete page_.data();
}

HRESULT CVectorTransformer::GetValidModes(char* modes, int count) {
  if (!modes) return E_POINTER;
  // Entries from EditAlgorithm_Last on are set to 0, so a caller with a longer array gets defined
  // values; a count of 0 writes nothing.
  for (int i = 0; i < count; ++i) modes[i] = i < EditAlgorithm_Last ? 1 : 0;
  return S_OK;
}

std::vector<unsigned int> CVectorTransformer::EventMask() {
  return {msg::MouseMove,   msg::LButtonDown, msg::LButtonUp, msg::LButtonDblClk, msg::RButtonDblClk,
          msg::RButtonDown, msg::RButtonUp,   msg::KeyDown,   msg::KeyUp,         msg::SysKeyDown};
}

void CVectorTransformer::SaveClassFields(CBinFileArchiver* a) { a->SaveValue(kTransformerField); }

void CVectorTransformer::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  // Records written without it load all the same.
  if (recordEnd >= a->GetPosition() + 4) {
    std::int32_t ignored = 0;
    a->LoadValue(ignored);
  }
  // Whatever record was read, the object carries the current class version afterwards.
  SetVersion(classInfo().tagVersion);
}

HRESULT CVectorTransformer::SetCallBackInterfaces(IVeyraView* view, IPattern* pattern, IUnknown* cursors,
                                                  IPolygonHandler* polygons, IEventHandler* events,
                                                  IEditBasicDialog* dialog, IEditBasicModule* module,
                                                  IUndoRedoStorage* storage, ICommandMgrForVecObjs* commands) {
  const HRESULT hr =
      CVectorObject::SetCallBackInterfaces(view, pattern, cursors, polygons, events, dialog, module, storage, commands);
  // The base class stores the interfaces first; if it fails, or there is no event handler, no mask
  // is set and its result is passed on.
  if (FAILED(hr) || !events) return hr;
  VEYRA_COM_TRY
  std::vector<unsigned int> mask = EventMask();
  // Clearing first keeps an earlier mask from mixing with the tool's own messages.
  VEYRA_CHECK(events->ClearEventMask(), events);
  VEYRA_CHECK(events->SetEventMask(mask.data(), static_cast<unsigned short>(mask.size())), events);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorTransformer::OnEvent(_EventMSG* e) {
  if (!e) return E_POINTER;
  VEYRA_COM_TRY
  if (e->inParam == 0) toolEvent(*e);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Events sent on by the handler end here, and so do notices that forgetDestroyed or followDesign
// claims. Index, grouping and undo notices are handled by the tool and then still reach the base
// class.
void CVectorTransformer::OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& data) {
  if (reason == ObserverEvent_SendEventFromHandler) {
    _EventMSG e;
    // Data too short for a whole event is dropped. The bytes are copied into a local because a
    // byte array does not promise the alignment of _EventMSG.
    if (data.size() < static_cast<int>(sizeof e)) return;
    std::memcpy(&e, data.constData(), sizeof e);
    if (e.inParam == 0) toolEvent(e);
    return;
  }
  if (reason == ObserverEvent_Destroy && forgetDestroyed(source)) return;
  if (followDesign(source, reason, data)) return;
  if (reason == ObserverEvent_VectorObjIdxChanged || reason == ObserverEvent_VectorObjGroupingChanged)
    listIndexesChanged(source, data);
  // Other observed objects can report an undo too; only one from the tool's own pattern is
  // followed.
  if (reason == ObserverEvent_EditUndo && pattern() && IsSameObserver(source, pattern())) followUndo();
  CVectorObject::OnObserverEvent(source, reason, data);
}

HRESULT CVectorTransformer::GetModuleContextMenu(QMenu** menu) {
  if (!menu) return E_POINTER;
  *menu = nullptr;
  VEYRA_COM_TRY
  const unsigned short language = plugin::userLanguage();
  // The unique_ptr frees the half-built menu if a text is missing or adding the point commands
  // throws; the caller then keeps the null set above. On success release hands the menu over to
  // the caller.
  auto owned = std::make_unique<QMenu>();
  // The command ids double as text ids and must run without gaps from kCmdDuplicate to
  // kCmdMirrorBoth: each id in between becomes an entry, and one without a text fails the whole
  // menu.
  for (unsigned int id = kCmdDuplicate; id <= kCmdMirrorBoth; ++id) {
    const std::optional<QString> text = plugin::loadModuleString(kTransformerModuleNr, static_cast<int>(id), language);
    if (!text) VEYRA_THROW(vector::err::TextMissing);
    // The id travels as the action's data, which ties the chosen entry to its command.
    owned->addAction(*text)->setData(id);
    if (id == kCmdZOrderDown || id == kCmdModifyWithItsTool || id == kCmdUngroup || id == kCmdRenameFocusGroup)
      owned->addSeparator();
  }
  addPointCommands(*owned, language);
  *menu = owned.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

char CVectorTransformer::SuppressModuleContextMenu() { return selection_->Count() == 0 ? 1 : 0; }

// No command is ever shown as checked. The state that takes work to find out is gathered only for
// the command that depends on it, and the rest of the state keeps its defaults.
char CVectorTransformer::IsModuleContextMenuCmdEnabled(unsigned int id, char* check) {
  if (check) *check = 0;
  try {
    if (IsTransformerPointCmd(id)) return pointCommandEnabled(id) ? 1 : 0;
    TransformerMenuState state;
    state.selected = static_cast<std::uint32_t>(selection_->Count());
    const ComPtr<IVeyraView> view = hostView();
    // The test for a selection also guards the front() call below, which needs at least one
    // object.
    if (id == kCmdDuplicate && state.selected > 0) {
      std::vector<IVectorObj*> copies;
      for (const ComPtr<IVectorObj>& c : selection_->WorkCopies()) copies.push_back(c.Get());
      for (const ComPtr<IVectorObj>& c : selection_->RepeatCopies()) copies.push_back(c.Get());
      state.duplicateInOnePackage =
          DuplicateInOnePackage(copies, selection_->Objects().front().Get(), view.Get(), objectList().Get());
    }
    if (id == kCmdRenameFocusGroup) state.focusGroupRenamable = FocusGroupRenamable(view.Get());
    return IsTransformerMenuCmdEnabled(id, state) ? 1 : 0;
  } catch (...) {
    return 0;  // a state that cannot be read enables nothing
  }
}

HRESULT CVectorTransformer::OnModuleContextMenuCmd(unsigned int id) {
  // A command's failure is shown to the user, not returned.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Point commands are sorted out before the switch, as in the enabled test, so their ids need
    // no case here. An id known to neither does nothing.
    if (IsTransformerPointCmd(id)) return runPointCommand(id);
    switch (id) {
      case kCmdDuplicate: return DuplicateSelection();
      case kCmdDelete: return DeleteSelection();
      case kCmdZOrderTop: return ReorderSelection(ModifyZOrder_Top);
      case kCmdZOrderBottom: return ReorderSelection(ModifyZOrder_Bottom);
      case kCmdZOrderUp: return ReorderSelection(ModifyZOrder_Up);
      case kCmdZOrderDown: return ReorderSelection(ModifyZOrder_Down);
      case kCmdModifyWithItsTool: {
        const ComPtr<IEditBasicDialog> dialog = hostDialog();
        // Only the front index and object are passed on, so the command does nothing unless
        // exactly one object is selected.
        if (dialog && selection_->Count() == 1)
          VEYRA_CHECK(dialog->ModifyVectorObject(static_cast<int>(selection_->Indexes().front()),
                                                 selection_->Objects().front().Get()),
                      dialog.Get());
        return;
      }
      case kCmdClippingGroup: return ClipSelection();
      case kCmdReleaseClipping: return ReleaseSelectionClipping();
      case kCmdGroup: return GroupSelection();
      case kCmdUngroup: return UngroupSelection();
      case kCmdRenameFocusGroup: return RenameFocusGroup();
      case kCmdMirrorHorizontally: return Mirror(-1, 1);
      case kCmdMirrorVertically: return Mirror(1, -1);
      case kCmdMirrorBoth: return Mirror(-1, -1);
      case kCmdCopyToClipboardShape: return CopySelectionToShape();
      case kCmdCut: return CutSelection();
      default: return;
    }
  });
  return S_OK;
}

// Null before the page is created and again after a Hide, because the QPointer clears itself when
// the page is deleted; callers have to test it.
QWidget* CVectorTransformer::page() const { return page_.data(); }
CTransformerDlg* CVectorTransformer::dialog() const { return page_.data(); }

// The sink: the handler's reports reach the tool while it has it.
HRESULT CTransformerSink::OnObjectsModified() { return tool_ ? tool_->OnObjectsModified() : S_OK; }
HRESULT CTransformerSink::OnObjectsDeleted() { return tool_ ? tool_->OnObjectsDeleted() : S_OK; }
// After detach the sink answers S_OK, so a handler that outlives the tool sees no error from a
// late report.
HRESULT CTransformerSink::OnSelectionReady(double x, double y, double w, double h) {
  return tool_ ? tool_->OnSelectionReady(x, y, w, h) : S_OK;
}

}  // namespace veyra::vector_tools
