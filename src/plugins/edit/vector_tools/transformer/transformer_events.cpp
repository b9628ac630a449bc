// The transformer's mouse and keys (step K): its own handling first, then the object
// handler's, which gets every event unchanged.
#include <QApplication>
#include <cmath>
#include <cstring>

#include "framework/handler_catch.h"

#include "framework/interfaces/event_msg.h"
#include "plugins/edit/vector_tools/transformer/transformer_input.h"
#include "plugins/edit/vector_tools/transformer/wait_cursor.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

namespace {

constexpr unsigned int kLeftCtrl = msg::MK_LButton | msg::MK_Control;

}  // namespace

void CVectorTransformer::toolEvent(const _EventMSG& e) {
  const unsigned int flags = e.uiKeyCode;
  const PointMM at{static_cast<float>(e.dbXMM), static_cast<float>(e.dbYMM)};
  switch (e.uiMessage) {
    case msg::LButtonDown:
      if (!e.boErase && (flags == msg::MK_LButton || flags == kLeftCtrl)) press_ = down_ = at;
      break;
    case msg::MouseMove:
      if (!e.boErase && flags == kLeftCtrl && !ctrlDragMoved_) {
        // Moved by at least one screen pixel since the press.
        const vector::DesignGeometry g = designGeometry();
        double zx = 1.0, zy = 1.0;
        if (const ComPtr<IVeyraView> view = hostView()) view->GetZoom(&zx, &zy);
        const auto px = [](double mm, double res, double zoom) { return static_cast<long long>(mm * res * zoom); };
        ctrlDragMoved_ =
            px(press_.x, g.resX, zx) != px(at.x, g.resX, zx) || px(press_.y, g.resY, zy) != px(at.y, g.resY, zy);
      }
      break;
    case msg::LButtonUp:
      if (!e.boErase) leftButtonUp(e);
      break;
    case msg::RButtonDblClk:
      if (!e.boErase && flags == msg::MK_RButton) {
        WaitCursor wait;
        DeselectAll(true);
        announce();
      }
      break;
    case msg::KeyDown:
    case msg::SysKeyDown:
      if (e.uiKeyCode == kVkControl) controlHeld_ = true;
      if (e.uiKeyCode == kVkF6 && !e.boErase) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ApplyAll(); });
      keyDown(e);
      break;
    case msg::KeyUp:
      if (e.uiKeyCode == kVkControl) controlHeld_ = false;
      break;
    default: break;
  }
  if (const ComPtr<IVectorObjectHandler> handler = handler_) VEYRA_CHECK(handler->SetEvent(e), handler.Get());
}

void CVectorTransformer::leftButtonUp(const _EventMSG& e) {
  const PointMM at{static_cast<float>(e.dbXMM), static_cast<float>(e.dbYMM)};
  const bool ctrl = (e.uiKeyCode & msg::MK_Control) != 0;
  if (!ctrlDragMoved_) {
    clickInPlace_ = at == down_;
    char modifiable = 1;
    if (const ComPtr<IVectorObjectHandler> handler = handler_)
      VEYRA_CHECK(handler->VectorObjectsModifyableAtCursorPosition(e.dbXMM, e.dbYMM, &modifiable), handler.Get());
    const bool selects = modifiable || selection_->Count() == 0 || clickInPlace_ || ctrl;
    if (selects && !pointEditOwnsClick(e.dbXMM, e.dbYMM, modifiable != 0, ctrl)) SelectAtPoint(at.x, at.y, ctrl);
  }
  ctrlDragMoved_ = false;
  press_ = lastClick_ = at;
  down_ = PointMM{};
}

void CVectorTransformer::keyDown(const _EventMSG& e) {
  // A key pressed with Alt arrives as a system key.
  const TransformerKeyAction action = TransformerKey(e.uiKeyCode, controlHeld_, e.uiMessage == msg::SysKeyDown);
  if (action == TransformerKeyAction::None) return;
  if (ClearsObserverGuard(action)) clearInformedAction();
  runKeyAction(static_cast<int>(action));
}

// A key's command reports its own failure; the key's event goes on to the handler.
void CVectorTransformer::runKeyAction(int action) {
  using A = TransformerKeyAction;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    switch (static_cast<A>(action)) {
      case A::SelectAll: {
        WaitCursor wait;
        return SelectAll();
      }
      case A::Duplicate: return DuplicateSelection();
      case A::Group: return GroupSelection();
      case A::ClippingGroup: return ClipSelection();
      case A::ReleaseClipping: return ReleaseSelectionClipping();
      case A::Ungroup: return UngroupSelection();
      case A::MirrorStep: return MirrorCycleStep();
      case A::CopyToClipboardShape: return CopySelectionToShape();
      case A::Cut: return CutSelection();
      default: return;
    }
  });
}

// The list's order or grouping changed: while the tool adds objects itself the first new
// index is kept; otherwise the selection reads its indexes anew.
void CVectorTransformer::listIndexesChanged(unsigned long source, const QByteArray& data) {
  if (adding_) {
    if (firstNewIdx_ == kNoHit) {
      std::uint32_t at = 0;
      if (data.size() >= 4) {
        std::memcpy(&at, data.constData(), 4);
      } else if (const ComPtr<IVectorObjList> list = objectList()) {
        unsigned int n = 0;
        VEYRA_CHECK(list->GetNrOfObjects(&n), list.Get());
        at = n - 1;
      }
      firstNewIdx_ = at;
    }
    clearInformedAction();
    return;
  }
  if (selection_->Count() == 0 || removing_ || !pattern() || !IsSameObserver(source, pattern())) return;
  selection_->Reindex(objectList().Get());
}

bool CVectorTransformer::forgetDestroyed(unsigned long source) {
  const auto& objects = selection_->Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!IsSameObserver(source, objects[i].Get())) continue;
    // A selected object ended elsewhere (an undo of its add, say) leaves the selection; while
    // the list removes models, or the tool removes objects, the caller refreshes once after.
    const ComPtr<IVectorObj> gone = objects[i];
    selection_->SelectObject(gone.Get(), selection_->Indexes()[i], true);
    char removingModels = 0;
    if (const ComPtr<IVectorObjList> list = objectList())
      VEYRA_CHECK(list->IsDuringRemoveModels(&removingModels), list.Get());
    if (removingModels || removing_) return true;
    TakeParametersFromSelection();
    RefreshSelectionDisplay(true);
    announce();
    return true;
  }
  return false;
}

// An undone or redone change put the selected objects back: their working copies, and with
// them the frame, follow.
void CVectorTransformer::followUndo() {
  repeatDataStale_ = true;
  const auto& objects = selection_->Objects();
  const auto& copies = selection_->WorkCopies();
  for (std::size_t i = 0; i < objects.size(); ++i)
    VEYRA_CHECK(objects[i]->CopyVecObjHandlerDataTo(copies[i].Get()), objects[i].Get());
  pointEdit_ = false;  // the handler leaves the point-edit mode with the copies given anew
  // The handler starts a new transformation from the copies, as a fresh selection does: its
  // frame would otherwise keep the angle and scale of the change just undone.
  if (handler_) {
    VEYRA_CHECK(handler_->RemoveAllVectorObjects(), handler_.Get());
    for (std::size_t i = 0; i < copies.size(); ++i)
      VEYRA_CHECK(handler_->AddVectorObject(copies[i].Get(), i + 1 == copies.size()), handler_.Get());
  }
  UpdateGroupMarks();
  RefreshSelectionDisplay(true);
  announce();
}

}  // namespace veyra::vector_tools
