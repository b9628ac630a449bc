// The editing of a vector object: the view's events go to the object handler and the tool's
// dialog, the handler's outline becomes the object's, and every finished, changed or deleted
// object goes to the command manager, which keeps the design's list and its undo records.
#include <QPointF>
#include <QTransform>
#include <cmath>
#include <cstring>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/pixel_maths/repeat.h"
#include "plugins/base/plugin_services.h"
#include "ui/dialogs/edit_plugin_dlg.h"
#include "vector_object.h"

namespace veyra::vector {

namespace {

// Carries the editing of one vector object from the view's events to the command manager. OnEvent
// passes an event to the object handler and then to the tool's dialog; the handler answers through
// the OnObject methods, which store the outline, show it to the dialog and, where a step is
// complete, add, modify or remove the object in the design's list. The flags in edit_ choose
// between these: present means an outline exists, added that the command manager knows it. The
// lock covers short reads and writes of this state and is released before the dialog, the view or
// the command manager is called.
constexpr unsigned int kKeyReturn = 13;
constexpr unsigned int kDialogEndsDrag = 8191;  // a dialog's handler ends the drag with this error
constexpr int kInfoNoModels = 13;
constexpr unsigned int kKeyMove = 'F';
constexpr unsigned int kKeyControl = 0x11, kKeySelectAll = 'A';
// Both are compared as whole values, so a press that carries any further flag matches neither.
constexpr unsigned int kLeft = 1, kShiftLeft = 5;  // mouse flags of a press
// The object handler's hit zones: beside the shape's frame and its rotation margin, inside it.
constexpr int kZoneNone = 0, kZoneInside = 9;

// The handler's outline in the form the dialog takes. Without a matrix the transform stays the
// identity, and without points the list stays empty whatever the count says.
struct DialogOutline {
  QTransform transform;
  std::vector<QPointF> points;
};

DialogOutline dialogOutline(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  DialogOutline d;
  // Elements 4 and 5 are the translation, the same layout as data_.matrix.
  if (m) d.transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
  for (unsigned int i = 0; points && i < count; ++i) d.points.emplace_back(points[i].x, points[i].y);
  return d;
}

}  // namespace

// The dialog is not owned: whoever sets it has to pass null before the dialog goes away.
void CVectorObject::setEventReceiver(dialogs::CEditPlugInDlg* dialog) {
  std::lock_guard g(lock_);
  receiver_ = dialog;
}

HRESULT CVectorObject::SetParameterToUI() {
  VEYRA_COM_TRY
  dialogs::CEditPlugInDlg* dialog = nullptr;
  {
    // The pointer is copied so that the dialog runs with the lock free and can call back into the
    // object.
    std::lock_guard g(lock_);
    dialog = receiver_;
  }
  if (dialog) dialog->UpdateParameterFromPlugin(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObject::setObjectHandler(ComPtr<IObjectHandler> handler) {
  std::lock_guard g(lock_);
  objectHandler_ = std::move(handler);
}

ComPtr<IObjectHandler> CVectorObject::objectHandler() {
  std::lock_guard g(lock_);
  // The caller gets a reference of its own, so the handler outlives the call even when
  // setObjectHandler replaces it meanwhile.
  return objectHandler_;
}

bool CVectorObject::modifyingObject() {
  std::lock_guard g(lock_);
  return edit_.modifying;
}

bool CVectorObject::objectPresent() {
  std::lock_guard g(lock_);
  return edit_.present;
}

void CVectorObject::markPresent() {
  std::lock_guard g(lock_);
  edit_.present = true;
}

HRESULT CVectorObject::OnEvent(_EventMSG* e) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(e);
  if (e->inParam != 0) return S_OK;
  // Asked before HandleEvent, so that neither the handler nor an overriding class also acts on a
  // key the host has taken.
  if (selectAllKey(*e)) return S_OK;
  HandleEvent(*e);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObject::HandleEvent(_EventMSG& e) {
  // This has to come before the handler gets the event, or the press would still act on the old
  // shape.
  newShapeOnPress(e);
  if (const ComPtr<IObjectHandler> handler = objectHandler()) VEYRA_CHECK(handler->SetEvent(e), handler.Get());
  handleEditEvent(e);
}

// Select all is the transformer's; with another tool the host turns to it (a plain A stays the
// handler's: all points of the shape being edited).
bool CVectorObject::selectAllKey(const _EventMSG& e) {
  // Only the state is noted here; the Ctrl key itself returns false below and goes on to the
  // handler.
  if ((e.uiMessage == msg::KeyDown || e.uiMessage == msg::KeyUp) && e.uiKeyCode == kKeyControl)
    controlHeld_ = e.uiMessage == msg::KeyDown;
  if (e.uiMessage != msg::KeyDown || e.uiKeyCode != kKeySelectAll || !controlHeld_) return false;
  ComPtr<IEditBasicModule> host;
  {
    std::lock_guard g(lock_);
    host = editModule_;
  }
  // Any answer but S_OK, S_FALSE included, leaves the key to the handler.
  return host && host->SelectAllObjects() == S_OK;
}

void CVectorObject::newShapeOnPress(const _EventMSG& e) {
  // The F key is tracked before the early return, which drops every message that is not a left
  // press.
  if ((e.uiMessage == msg::KeyDown || e.uiMessage == msg::KeyUp) && e.uiKeyCode == kKeyMove)
    moveKeyHeld_ = e.uiMessage == msg::KeyDown;
  if (e.uiMessage != msg::LButtonDown || (e.uiKeyCode != kLeft && e.uiKeyCode != kShiftLeft) || moveKeyHeld_) return;
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (!handler || !objectPresent()) return;
  int zone = kZoneNone;
  // A failed query counts as beside the shape, which gives the shape up.
  if (FAILED(handler->GetHitZoneAt(e.dbXMM, e.dbYMM, e.uiKeyCode == kShiftLeft ? 1 : 0, &zone))) zone = kZoneNone;
  if (zone != kZoneNone && zone != kZoneInside) return;
  // Abort clears the present and added flags but sends no removal, so an object already added
  // stays in the design's list while the next one is drawn.
  VEYRA_CHECK(OnObjectAborted(), static_cast<IVectorObj*>(this));
}

void CVectorObject::finishOnReturn() {
  if (!objectPresent()) return;
  bool added = false;
  {
    std::lock_guard g(lock_);
    // Marks the bounds as out of date, so that UpdateBounds works them out again.
    data_.pathValid = 0;
    added = edit_.added;
  }
  UpdateBounds();
  // Pressing Return again on an added object only renews its bounds and does not add it twice.
  if (!added) finishObject();
}

void CVectorObject::handleEditEvent(_EventMSG& e) {
  // Return is handled before the dialog is looked up, so it also finishes the object of a tool
  // whose dialog is closed.
  if (e.uiMessage == msg::KeyDown && e.uiKeyCode == kKeyReturn) finishOnReturn();
  dialogs::CEditPlugInDlg* dialog = nullptr;
  {
    std::lock_guard g(lock_);
    dialog = receiver_;
    // Only a press with the left flag alone sets this, while any left release clears it.
    if (e.uiMessage == msg::LButtonDown && e.uiKeyCode == 1) edit_.lButtonDown = true;
    if (e.uiMessage == msg::LButtonUp) edit_.lButtonDown = false;
  }
  if (!dialog) return;
  try {
    dialogs::forwardEditEvent(*dialog, e);
  } catch (const CVeyraException& x) {
    // The error is passed on in either case; for this number the button state is reset first, as
    // the drag is over although no release has come.
    if (x.errNumber() == kDialogEndsDrag) {
      std::lock_guard g(lock_);
      edit_.lButtonDown = false;
    }
    throw;
  }
}

// Matrix and points are taken independently: a null matrix keeps the old one, and without
// withPoints the old points stay. With withPoints set, null points empty the list. Either way the
// bounds become out of date.
void CVectorObject::takeOutline(const float* m, const ObjectHandlerPoint* points, unsigned int count, bool withPoints) {
  std::lock_guard g(lock_);
  if (m)
    for (int i = 0; i < 6; ++i) data_.matrix[i] = m[i];
  if (withPoints) {
    data_.points.clear();
    for (unsigned int i = 0; points && i < count; ++i) data_.points.push_back({points[i].x, points[i].y});
  }
  data_.pathValid = 0;
}

void CVectorObject::objectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  // The matrix is stored before the dialog is told and the points after it, so during the dialog's
  // call the object has the new placement but still its previous points.
  takeOutline(m, points, count, false);
  if (dialogs::CEditPlugInDlg* dialog = receiver_) {
    // The dialog works on a copy; what it changes there is not read back, as the points stored
    // below are the handler's.
    DialogOutline d = dialogOutline(m, points, count);
    dialog->OnObjectReadyImpl(&d.transform, d.points.data(), static_cast<unsigned int>(d.points.size()));
  }
  takeOutline(nullptr, points, count, true);
  bool modifying = false;
  {
    std::lock_guard g(lock_);
    edit_.present = true;
    modifying = edit_.modifying;
  }
  UpdateBounds();
  // An object picked from the list is already there, so only a newly drawn one is added.
  if (!modifying) finishObject();
  colourInfoMode(true);
}

HRESULT CVectorObject::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  objectReady(m, points, count);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Steps of a running change: the matrix follows and the dialog is told, but the points stay and
// nothing goes to the command manager from here.
HRESULT CVectorObject::OnObjectChanged(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  takeOutline(m, nullptr, 0, false);
  if (dialogs::CEditPlugInDlg* dialog = receiver_) {
    DialogOutline d = dialogOutline(m, points, count);
    dialog->OnObjectChangedImpl(&d.transform, d.points.data(), static_cast<unsigned int>(d.points.size()));
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::OnObjectModified(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  takeOutline(m, nullptr, 0, false);
  if (dialogs::CEditPlugInDlg* dialog = receiver_) {
    DialogOutline d = dialogOutline(m, points, count);
    dialog->OnObjectModifiedImpl(&d.transform, d.points.data(), static_cast<unsigned int>(d.points.size()));
  }
  takeOutline(nullptr, points, count, true);
  bool present = false, added = false;
  {
    std::lock_guard g(lock_);
    present = edit_.present;
    added = edit_.added;
  }
  // An object can be present without being added, for instance when its first completion found no
  // models. With a model selected by now, this change adds it instead of modifying it.
  if (present) {
    UpdateBounds();
    if (added)
      sendModification();
    else
      finishObject();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObject::objectAborted() {
  // Read first, because releasePicked ends the modification and the flags are cleared below; the
  // host's dialog could not be told at the end otherwise.
  const bool modifying = modifyingObject();
  releasePicked();
  if (dialogs::CEditPlugInDlg* dialog = receiver_) dialog->OnObjectAbortedImpl();
  {
    std::lock_guard g(lock_);
    data_.points.clear();
    edit_.present = edit_.added = edit_.modifying = false;
    data_.pathValid = 0;
    // The tool lets go of the list's copy, so a later undo or redo of it no longer concerns this
    // tool.
    listed_.Reset();
  }
  colourInfoMode(false);
  if (modifying)
    if (const ComPtr<IEditBasicDialog> host = hostDialog())
      VEYRA_CHECK(host->ModifyVectorObject(-1, nullptr), host.Get());
}

HRESULT CVectorObject::OnObjectAborted() {
  VEYRA_COM_TRY
  objectAborted();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::OnObjectDeleted() {
  VEYRA_COM_TRY
  bool present = false, added = false;
  {
    std::lock_guard g(lock_);
    present = edit_.present;
    added = edit_.added;
    if (present) data_.pathValid = 0;
  }
  // Without an outline there is nothing to remove, and the call still succeeds.
  if (!present) return S_OK;
  UpdateBounds();
  if (added) {
    // sendRemove reads edit_.index, so the index may be cleared only after it. The present flag is
    // kept: a later change of the outline adds the object anew.
    sendRemove();
    std::lock_guard g(lock_);
    edit_.index = -1;
    edit_.modifying = edit_.added = false;
    listed_.Reset();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CVectorObject::hasModels() {
  std::lock_guard g(lock_);
  // One model in either list is enough; an object may have only a stroke or only a fill.
  return data_.strokeModels.selected > 0 || data_.fillModels.selected > 0;
}

void CVectorObject::noModels() {
  // The view gives up the mouse before the message is set.
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->ReleaseCapturing(), view.Get());
  if (const ComPtr<ITextManager> texts = plugin::textManager())
    VEYRA_CHECK(texts->SetInfoDialog(kInfoNoModels), texts.Get());
}

// The repeat view shows the design's repeat over and over and a drawing may start in any copy:
// the object is kept in the design's own repeat (its centre folded in, the drop with it, as the
// transformer moves objects into the repeat); the repeat view shows it in every copy, as it
// shows pixels.
void CVectorObject::foldIntoRepeat() {
  // The zoom mode shows the design once, at the place drawn: the object stays there.
  _EZoomMode zoomMode = ZoomMode_Zoom;
  const ComPtr<IVeyraView> view = hostView();
  // Without a view, or when the mode cannot be read, the object stays where it was drawn.
  if (!view || FAILED(view->GetZoomMode(&zoomMode)) || zoomMode != ZoomMode_Repeat) return;
  const DesignGeometry g = designGeometry();
  // Written as a negated comparison so that a NaN resolution is turned away too; both values are
  // divisors below.
  if (g.width == 0 || g.height == 0 || !(g.resX > 0) || !(g.resY > 0)) return;
  const QRectF r = outline().boundingRect();
  const double cx = r.center().x(), cy = r.center().y();
  double inX = cx, inY = cy;
  // Pixels over pixels per millimetre give the repeat's size: 1000 pixels at 10 per millimetre are
  // 100 mm. If a centre at x 130 comes back as 30, the object moves by -100.
  pixel_maths::SetInRappMM(cx, cy, g.width / g.resX, g.height / g.resY, g.dropMM, g.dropKind, &inX, &inY);
  // A centre already inside comes back unchanged, and then matrix and bounds are left alone.
  if (!std::isfinite(inX) || !std::isfinite(inY) || (inX == cx && inY == cy)) return;
  {
    std::lock_guard l(lock_);
    // Only the translation changes, so scale, rotation and the points keep their values.
    data_.matrix[4] += inX - cx;
    data_.matrix[5] += inY - cy;
    data_.pathValid = 0;
  }
  UpdateBounds();
}

void CVectorObject::finishObject() {
  if (following()) return;
  RefreshModelsFromSelection();
  // The models are refreshed just before this test, which depends on them. Leaving here keeps
  // added false, so a later completion can try again.
  if (!hasModels()) return noModels();
  foldIntoRepeat();
  // The pen counts in the bounds once the models are there: the views redraw by them.
  UpdateBounds();
  {
    std::lock_guard g(lock_);
    edit_.adding = true;
    // Reset before the add, so that an index found afterwards must have been set while the add
    // ran.
    edit_.index = -1;
    edit_.indexGuessed = false;
  }
  struct Clear {
    CVectorObject& o;
    // Clearing in a destructor ends the adding state on every way out, also when a call below
    // throws.
    ~Clear() {
      std::lock_guard g(o.lock_);
      o.edit_.adding = false;
    }
  } clear{*this};
  unsigned int before = 0, after = 0;
  const ComPtr<IVectorObjList> list = objectList();
  // Counted before the add, as the comparison with the later count shows whether the list grew by
  // this object.
  if (list) VEYRA_CHECK(list->GetNrOfObjects(&before), list.Get());
  sendAdd();
  if (list) VEYRA_CHECK(list->GetNrOfObjects(&after), list.Get());
  {
    std::lock_guard g(lock_);
    edit_.added = true;
    // A list that appended the object without naming its place: the end, until it names one.
    if (edit_.index < 0 && after == before + 1) {
      // With 4 objects before and 5 after, the new one takes index 4, counted from zero. Any other
      // growth leaves the index at -1.
      edit_.index = static_cast<std::int32_t>(before);
      edit_.indexGuessed = true;
    }
  }
  holdListed();
}

void CVectorObject::sendModification() {
  if (following()) return;
  RefreshModelsFromSelection();
  if (!hasModels()) return noModels();
  // Moving and remeasuring come before the send, so the command manager receives the object at its
  // final place with matching bounds.
  foldIntoRepeat();
  UpdateBounds();
  const ComPtr<ICommandMgrForVecObjs> commands = hostCommands();
  if (!commands) return;
  unsigned int index = 0;
  {
    std::lock_guard g(lock_);
    index = static_cast<unsigned int>(edit_.index);
  }
  VEYRA_CHECK(commands->OnModifyObject(hostView().Get(), pattern(), this, 1, nullptr, &index, cmdHandle_.uiCmdID,
                                       static_cast<unsigned int>(-1), info_.moduleNr),
              commands.Get());
}

void CVectorObject::sendAdd() {
  const ComPtr<ICommandMgrForVecObjs> commands = hostCommands();
  const ComPtr<IVeyraView> view = hostView();
  unsigned int count = 0;
  // Taken before the object is added, so 0 means that this is the design's first.
  if (const ComPtr<IVectorObjList> list = objectList()) VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  if (view) {
    // The first object of a design brings the vector stage, just before the blend stage.
    int vector = -1, blend = -1;
    VEYRA_CHECK(view->GetIndexOfRenderer(RenderType_EditVector, 0, &vector), view.Get());
    if (count == 0 && vector < 0) {
      VEYRA_CHECK(view->GetIndexOfRenderer(RenderType_Blend, 0, &blend), view.Get());
      // With the blend stage at index 3 the vector stage goes in at 3. A pipeline without a blend
      // stage gets none.
      if (blend >= 0) VEYRA_CHECK(view->AddRendererToPipeline(RenderType_EditVector, blend), view.Get());
    }
  }
  // The stage is arranged before this test, so it is there by the time the command manager adds
  // the object.
  if (!commands) return;
  VEYRA_CHECK(commands->OnAddObject(view.Get(), pattern(), this, 1, nullptr, cmdHandle_.uiCmdID,
                                    static_cast<unsigned int>(-1), info_.moduleNr, nullptr, 0),
              commands.Get());
}

void CVectorObject::sendRemove() {
  const ComPtr<ICommandMgrForVecObjs> commands = hostCommands();
  if (!commands) return;
  unsigned int index = 0;
  {
    std::lock_guard g(lock_);
    index = static_cast<unsigned int>(edit_.index);
  }
  VEYRA_CHECK(commands->OnRemoveObject(hostView().Get(), pattern(), this, 1, nullptr, &index, cmdHandle_.uiCmdID,
                                       static_cast<unsigned int>(-1), info_.moduleNr),
              commands.Get());
}

bool CVectorObject::designLocked() {
  ComPtr<IPatternCmds> cmds;
  IPattern* design = pattern();
  // A missing design, or one without the command interface, counts as not locked, so changes are
  // not held back.
  if (!design || FAILED(queryInterface(design, cmds.ReleaseAndGetAddressOf())) || !cmds) return false;
  char locked = 0;
  VEYRA_CHECK(cmds->IsLockedByCmd(&locked), cmds.Get());
  return locked != 0;
}

void CVectorObject::OnChanged() {
  // Taking the list's state back after an undo changes nothing to record (nor to hold back).
  if (following()) return;
  const bool locked = designLocked();
  bool send = false;
  {
    std::lock_guard g(lock_);
    // Stored on each change, so one made with the design free also clears an earlier wait. It is
    // noted even when the object is not added and nothing would be sent.
    edit_.locked = locked;
    send = !locked && edit_.added && edit_.present;
  }
  if (send) sendModification();
}

// Catches up on what OnChanged held back: three changes made under the lock lead to one
// modification, as the object is sent whole. While the design is still locked the flag stays set
// for the next call.
void CVectorObject::onLockChanged() {
  bool waiting = false;
  {
    std::lock_guard g(lock_);
    waiting = edit_.locked;
  }
  if (waiting && !designLocked()) OnChanged();
}

void CVectorObject::colourInfoMode(bool on) {
  IPattern* design = pattern();
  if (!design) return;
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  if (!colours) return;
  unsigned int mode = 0;
  VEYRA_CHECK(colours->GetColorInfoMode(&mode), colours.Get());
  // Only this one bit is switched, on by a finished outline and off by an abort; the other bits of
  // the mode are kept.
  const unsigned int next = on ? mode | ColorInfoMode_CurrentPackage : mode & ~ColorInfoMode_CurrentPackage;
  // An unchanged mode is not written back.
  if (next != mode) VEYRA_CHECK(colours->SetColorInfoMode(next), colours.Get());
}

// The other render modes would keep the models' blocks; none of the classes draws in them yet.
HRESULT CVectorObject::PrepareForUndo() {
  std::lock_guard g(lock_);
  return data_.renderMode == ObjRenderMode_Vector ? S_OK : E_NOTIMPL;
}
HRESULT CVectorObject::PrepareForRedo() { return PrepareForUndo(); }

HRESULT CVectorObject::UndoRender() {
  std::lock_guard g(lock_);
  // With added cleared, OnChanged sends nothing, and the next outline change goes through
  // finishObject as a new object until the flag is set again. Redo shares this.
  edit_.added = false;
  return S_OK;
}

HRESULT CVectorObject::RedoRender() { return UndoRender(); }

}  // namespace veyra::vector
