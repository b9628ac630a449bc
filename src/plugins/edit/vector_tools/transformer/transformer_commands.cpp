// The commands on the selection: each is one undoable change of the design through the host's
// command manager for vector objects, with the tool's identification (its command id, plug-in
// index -1, module 4709).
#include <QDialog>
#include <cmath>

#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/vector_grp_list.h"
#include "funclib/pixel_maths/repeat.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/group_name_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_texts.h"
#include "plugins/edit/vector_tools/transformer/wait_cursor.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

namespace {

constexpr unsigned int kPlugInIndex = 0xFFFFFFFF;
// Text id of the name groupCommand proposes for a new group.
constexpr int kDefaultGroupName = 450;

// The parallel arrays a command takes, under one count. The pointers are borrowed from the
// selection's work copies, so the selection must keep those copies until the command has returned.
struct CommandArgs {
  std::vector<IVectorObj*> copies;
  std::vector<unsigned int> indexes;
};

CommandArgs selectionArgs(const CSelectionSet& s) {
  CommandArgs a;
  for (std::size_t i = 0; i < s.Count(); ++i) a.copies.push_back(s.WorkCopies()[i].Get());
  a.indexes.assign(s.Indexes().begin(), s.Indexes().end());
  return a;
}

// Turns a missing command manager into a NullPointer exception, so that callers can use the result
// without a test of their own.
ComPtr<ICommandMgrForVecObjs> required(ComPtr<ICommandMgrForVecObjs> commands) {
  if (!commands) VEYRA_THROW(CVeyraException::NullPointer);
  return commands;
}

// Asks for a name with `proposed` in the edit; the proposal when the user cancels.
std::optional<QString> askName(const QString& proposed) {
  CGroupNameDlg ask;
  ask.SetName(proposed);
  // Cancelling gives an empty optional and leaves the decision to the caller: groupCommand goes on
  // with the proposed name, RenameFocusGroup gives up.
  if (ask.exec() != QDialog::Accepted) return std::nullopt;
  return ask.GetName();
}

}  // namespace

// The signs are relative to the current scale, so they accumulate. From state 0 the states run 2,
// 1, 3, 0 and the overall signs (-1, 1), (1, -1), (-1, -1), (1, 1): four steps show each
// orientation once and end where they began. An unknown state stays as it is, with neutral signs.
MirrorStepResult MirrorCycle(int state) {
  switch (state) {
    case 0: return {2, -1, 1};
    case 1: return {3, -1, 1};
    case 2: return {1, -1, -1};
    case 3: return {0, -1, -1};
    default: return {state, 1, 1};
  }
}

unsigned int CVectorTransformer::commandId() {
  QString name;
  unsigned int id = 0;
  VEYRA_CHECK(GetCommandNameAndID(&name, &id), static_cast<IVectorObj*>(this));
  return id;
}

bool CVectorTransformer::designLocked() {
  ComPtr<IPatternCmds> cmds;
  IPattern* design = pattern();
  // Without a design, or with one that does not offer IPatternCmds, there is nothing to ask and
  // the design counts as not locked.
  if (!design || FAILED(queryInterface(design, cmds.ReleaseAndGetAddressOf())) || !cmds) return false;
  char locked = 0;
  VEYRA_CHECK(cmds->IsLockedByCmd(&locked), cmds.Get());
  return locked != 0;
}

// The handler's changes of the working copies become the objects' own.
// The change a drag or a typed value made, from the handler's values against those last read.
int CVectorTransformer::changeOfHandler() {
  // Without a handler no geometry can have changed, so the change is one of attributes.
  if (!handler_) return kChangeAttributes;
  double sx = 1, sy = 1, angle = 0, mx = 0, my = 0;
  VEYRA_CHECK(handler_->GetScale(&sx, &sy), handler_.Get());
  VEYRA_CHECK(handler_->GetAngle(&angle), handler_.Get());
  VEYRA_CHECK(handler_->GetMove(&mx, &my), handler_.Get());
  // The order of the tests decides the name when several values differ: scale goes before
  // rotation, and rotation before move. A sign that flips makes it a mirroring, so going from 1 to
  // -2 is a mirror change and from 1 to 2 a scale change.
  if (sx != scaleX_ || sy != scaleY_)
    return (sx < 0) != (scaleX_ < 0) || (sy < 0) != (scaleY_ < 0) ? kChangeMirror : kChangeScale;
  if (angle != angle_) return kChangeRotation;
  if (mx != moveX_ || my != moveY_) return kChangeMove;
  return kChangeAttributes;
}

HRESULT CVectorTransformer::GetCommandNameAndID(QString* u_pbstrName, unsigned int* u_puiID) {
  const HRESULT hr = CVectorObject::GetCommandNameAndID(u_pbstrName, u_puiID);
  // changeText_ is non-zero only around a command that knows its kind of change; otherwise the
  // base class's name stands unaltered.
  if (FAILED(hr) || changeText_ == 0) return hr;
  const QString change = TransformerText(changeText_);
  if (change.isEmpty()) return hr;
  QString& name = *u_pbstrName;
  // "Transformer (move)", or the algorithm's name and the change: "Transformer (Flat, move)".
  if (name.endsWith(u')'))
    name.insert(name.size() - 1, QStringLiteral(", ") + change);
  else
    name += QStringLiteral(" (%1)").arg(change);
  return hr;
}

HRESULT CVectorTransformer::OnObjectsModified() {
  VEYRA_COM_TRY
  const std::size_t n = selection_->Count();
  // Nothing is sent for an empty selection or a locked design. The pending change text is cleared
  // here as well, or it would name the next command.
  if (n == 0 || designLocked()) {
    changeText_ = 0;
    return S_OK;
  }
  // A text set beforehand wins; only without one is the change worked out from the handler. This
  // has to come before UpdateDialogFromHandler below, because it compares the handler with the
  // values last read.
  if (changeText_ == 0) changeText_ = changeOfHandler();
  // Clears the text on each way out, exceptions included. It stays set while the command runs, so
  // a call of GetCommandNameAndID in that time still gets the name with the change.
  struct Named {
    int& text;
    ~Named() { text = 0; }
  } named{changeText_};
  WaitCursor wait;
  repeatDataStale_ = true;
  double f = 1.0;
  if (scaleStrokeWidth_ && handler_) {
    double sx = 1, sy = 1;
    VEYRA_CHECK(handler_->GetScale(&sx, &sy), handler_.Get());
    // A mirrored factor is negative: the width follows its size.
    f = std::max(std::fabs(sx), std::fabs(sy));
  }
  // The factor applies to the widths the selection has stored, not to the copy's present width, so
  // repeated calls do not multiply up. A scale of (-2, 1.5) doubles each width; with stroke
  // scaling off, f is 1 and the stored widths are written back.
  for (std::size_t i = 0; i < n; ++i) {
    IVectorObj* copy = selection_->WorkCopies()[i].Get();
    VEYRA_CHECK(copy->SetVectorStrokeWidth(selection_->StrokeWidths()[i] * f), copy);
  }
  CommandArgs a = selectionArgs(*selection_);
  const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
  VEYRA_CHECK(commands->OnModifyObject(hostView().Get(), pattern(), this, static_cast<unsigned int>(n), a.copies.data(),
                                       a.indexes.data(), commandId(), kPlugInIndex, kTransformerModuleNr),
              commands.Get());
  UpdateDialogFromHandler();
  // A change from outside MirrorCycleStep starts the mirror cycle afresh; during a step the state
  // it has just stored must survive.
  if (!mirrorStepping_) mirrorState_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorTransformer::OnObjectsDeleted() {
  VEYRA_COM_TRY
  DeleteSelection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorTransformer::DeleteSelection() {
  const std::size_t n = selection_->Count();
  if (n == 0) return;
  WaitCursor wait;
  CommandArgs a = selectionArgs(*selection_);
  const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
  // removing_ marks the time in which the command itself takes the objects out. The result is
  // checked only after the flag is down again, so a failure code cannot leave it set.
  removing_ = true;
  const HRESULT hr =
      commands->OnRemoveObject(hostView().Get(), pattern(), this, static_cast<unsigned int>(n), a.copies.data(),
                               a.indexes.data(), commandId(), kPlugInIndex, kTransformerModuleNr);
  removing_ = false;
  VEYRA_CHECK(hr, commands.Get());
  // Reached only when the command succeeded; after a failure the selection is still there.
  DeselectAll(true);
  announce();
  UpdateDialogFromHandler();
}

// Makes new objects from the grid's repeat copies when the grid is on, or else from the work
// copies. Only in the second case does the selection move on to the new objects; with the grid it
// stays on the originals.
void CVectorTransformer::DuplicateSelection() {
  const std::size_t n = selection_->Count();
  if (n == 0) return;
  WaitCursor wait;
  const bool repeated = page_ && page_->GridOn();
  std::vector<IVectorObj*> copies;
  if (repeated)
    for (const ComPtr<IVectorObj>& c : selection_->RepeatCopies()) copies.push_back(c.Get());
  else
    copies = selectionArgs(*selection_).copies;
  // A grid without copies ends here, before a command is issued.
  if (copies.empty()) return;
  // These are the source objects' indexes, handed over with their own count, since the grid's
  // copies need not match them in number.
  std::vector<unsigned int> indexes(selection_->Indexes().begin(), selection_->Indexes().end());
  const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
  clearInformedAction();
  // Reset before the command, so that a value found afterwards was set while it ran; kNoHit then
  // means that no position was reported.
  firstNewIdx_ = kNoHit;
  adding_ = true;
  const HRESULT hr = commands->OnAddObject(hostView().Get(), pattern(), this, static_cast<unsigned int>(copies.size()),
                                           copies.data(), commandId(), kPlugInIndex, kTransformerModuleNr,
                                           indexes.data(), static_cast<unsigned int>(indexes.size()));
  adding_ = false;
  VEYRA_CHECK(hr, commands.Get());
  if (!repeated) {
    selection_->DropAll();
    const ComPtr<IVectorObjList> list = objectList();
    unsigned int count = 0;
    VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
    // Without a reported position the new objects are taken to be the last in the list: 10 objects
    // after adding 3 gives 7, so 7 to 9 are selected.
    if (firstNewIdx_ == kNoHit) firstNewIdx_ = count - static_cast<unsigned int>(copies.size());
    // The second bound keeps the loop inside the list if it holds fewer objects than expected.
    for (std::uint32_t i = firstNewIdx_; i < firstNewIdx_ + copies.size() && i < count; ++i) {
      ComPtr<IVectorObj> object;
      VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list.Get());
      selection_->SelectObject(object.Get(), i, true);
    }
    TakeParametersFromSelection();
    announce();
    RefreshSelectionDisplay(true);
  }
  firstNewIdx_ = kNoHit;
}

void CVectorTransformer::ReorderSelection(_EModifyZOrder mode) {
  const std::size_t n = selection_->Count();
  if (n == 0) return;
  WaitCursor wait;
  CommandArgs a = selectionArgs(*selection_);
  const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
  clearInformedAction();
  const HRESULT hr =
      commands->OnModifyObjectZOrder(hostView().Get(), pattern(), this, static_cast<unsigned int>(n), a.copies.data(),
                                     a.indexes.data(), mode, commandId(), kPlugInIndex, kTransformerModuleNr);
  // Done before the result is checked, so that the selection's indexes and the group marks are
  // brought up to date with the list even when the command reports a failure.
  selection_->Reindex(objectList().Get());
  UpdateGroupMarks();
  VEYRA_CHECK(hr, commands.Get());
  if (!mirrorStepping_) mirrorState_ = 0;
  announce();
}

void CVectorTransformer::groupCommand(bool group, bool clipping) {
  const std::size_t n = selection_->Count();
  if (n == 0) return;
  QString name;
  // Only a plain group gets a name. A clipping group is made with an empty one and without a
  // question, and ungrouping takes none.
  if (group && !clipping) {
    if (const ComPtr<ITextManager> texts = plugin::textManager()) texts->GetString(kDefaultGroupName, &name);
    ComPtr<IEditSettings> settings;
    char ask = 0;
    // If the settings cannot be reached, ask stays 0 and the proposed name is used without a
    // dialog.
    if (SUCCEEDED(queryInterface(plugin::settingsStore().Get(), settings.ReleaseAndGetAddressOf())) && settings)
      VEYRA_CHECK(settings->GetAskForGroupName(&ask), settings.Get());
    // Cancelling still makes the group, with the proposed name.
    if (ask) name = askName(name).value_or(name);
  }
  // Created after the dialog has closed, so the wait cursor does not cover the question for the
  // name.
  WaitCursor wait;
  CommandArgs a = selectionArgs(*selection_);
  const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
  clearInformedAction();
  const auto count = static_cast<unsigned int>(n);
  const HRESULT hr =
      group ? commands->OnGroupObject(hostView().Get(), pattern(), this, count, a.copies.data(), a.indexes.data(),
                                      clipping ? 1 : 0, name, commandId(), kPlugInIndex, kTransformerModuleNr)
            : commands->OnUnGroupObject(hostView().Get(), pattern(), this, count, a.copies.data(), a.indexes.data(),
                                        clipping ? 1 : 0, commandId(), kPlugInIndex, kTransformerModuleNr);
  // As in ReorderSelection, the indexes follow the list before a failure is thrown.
  selection_->Reindex(objectList().Get());
  UpdateGroupMarks();
  VEYRA_CHECK(hr, commands.Get());
  announce();
}

// Works on the group in the view's focus, not on the selection. A missing view, a failed query or
// no focused group ends it quietly; errors after that throw.
void CVectorTransformer::RenameFocusGroup() {
  const ComPtr<IVeyraView> view = hostView();
  if (!view) return;
  ComPtr<IVectorGrpList> groups;
  unsigned int index = kNoHit;
  if (FAILED(view->GetVectorFocusInfo(groups.ReleaseAndGetAddressOf(), &index)) || !groups || index == kNoHit) return;
  _SimpleGroupInfo info;
  VEYRA_CHECK(groups->GetGroupInfo(index, &info), groups.Get());
  try {
    const std::optional<QString> name = askName(info.m_bstrName);
    // Cancelling leaves the name alone: no command is issued and no observer is informed.
    if (!name) return;
    const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
    VEYRA_CHECK(
        commands->OnRenameGroup(view.Get(), pattern(), this, *name, commandId(), kPlugInIndex, kTransformerModuleNr),
        commands.Get());
  } catch (...) {
    // The group marks are refreshed before the error travels on, whether it came from the dialog
    // or from the command.
    UpdateGroupMarks();
    throw;
  }
  ComPtr<IObserving> observing;
  if (SUCCEEDED(queryInterface(pattern(), observing.ReleaseAndGetAddressOf())) && observing)
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_VectorGroupNameChanged, nullptr, 0), observing.Get());
}

void CVectorTransformer::Mirror(double signX, double signY) {
  // Multiplies the signs into the present factors, so the size is kept: Mirror(-1, 1) at (1.5, 2)
  // gives (-1.5, 2).
  SetScaleXY(signX * scaleX_, signY * scaleY_);
  UpdateDialogFromHandler();
}

void CVectorTransformer::MirrorCycleStep() {
  // The flag must be up before the scale changes, because OnObjectsModified, ReorderSelection and
  // MoveIntoRepeat set mirrorState_ to 0 without it. Both ways out of this method take it down.
  mirrorStepping_ = true;
  try {
    const MirrorStepResult step = MirrorCycle(mirrorState_);
    // False only for a state outside 0 to 3, where MirrorCycle asks for no change.
    if (step.state != mirrorState_ || step.signX != 1 || step.signY != 1) {
      mirrorState_ = step.state;
      SetScaleXY(step.signX * scaleX_, step.signY * scaleY_);
    }
    UpdateDialogFromHandler();
  } catch (...) {
    mirrorStepping_ = false;
    throw;
  }
  mirrorStepping_ = false;
}

void CVectorTransformer::MoveIntoRepeat() {
  WaitCursor wait;
  // The command covers all objects of the design, with work copies made here, so the selection and
  // its own copies are given up first.
  DeselectAll(false);
  const ComPtr<IVectorObjList> list = objectList();
  unsigned int count = 0;
  if (list) VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  if (count == 0) return;
  changeText_ = kChangeIntoRepeat;
  struct Named {
    int& text;
    ~Named() { text = 0; }
  } named{changeText_};
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern()->GetRawData(raw.ReleaseAndGetAddressOf()), pattern());
  double width = 0, height = 0, drop = 0;
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetWidthmm(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&height), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&drop), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  std::vector<ComPtr<IVectorObj>> owned;
  std::vector<IVectorObj*> copies;
  std::vector<unsigned int> indexes;
  // Releases the copies from last to first; it runs after a failure as well as after the command.
  const auto destroyAll = [&] {
    for (std::size_t i = owned.size(); i-- > 0;) DestroyWorkCopy(std::move(owned[i]));
  };
  try {
    for (unsigned int i = 0; i < count; ++i) {
      ComPtr<IVectorObj> object;
      VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list.Get());
      // The copy is stored before the next call that can throw, so destroyAll reaches it. owned
      // also keeps the raw pointers in copies valid until the command has returned.
      owned.push_back(MakeWorkCopy(object.Get()));
      IVectorObj* copy = owned.back().Get();
      ComPtr<IVectorObjUIHelper> helper;
      double x = 0, y = 0, w = 0, h = 0;
      if (SUCCEEDED(queryInterface(copy, helper.ReleaseAndGetAddressOf())) && helper)
        VEYRA_CHECK(helper->GetBoundingRectWithoutPen(&x, &y, &w, &h), helper.Get());
      // The centre of the rectangle without the pen decides, so an object may still reach over the
      // edge of the repeat afterwards.
      const double cx = x + w / 2, cy = y + h / 2;
      double inX = cx, inY = cy;
      pixel_maths::SetInRappMM(cx, cy, width, height, drop, kind, &inX, &inY);
      // The difference between the centre and its position in the repeat is taken off the
      // translation: if 130 mm becomes 30 mm, m[4] falls by 100. The matrix's other four entries
      // stay, so size and rotation do not change.
      if (cx - inX != 0 || cy - inY != 0) {
        double m[6];
        VEYRA_CHECK(copy->GetTransformationMatrixArray(m), copy);
        VEYRA_CHECK(copy->SetTransformationMatrix(m[0], m[1], m[2], m[3], m[4] - (cx - inX), m[5] - (cy - inY)), copy);
      }
      // Objects that need no shift go into the command too, so the indexes run from 0 to count - 1
      // without gaps.
      copies.push_back(copy);
      indexes.push_back(i);
    }
    const ComPtr<ICommandMgrForVecObjs> commands = required(hostCommands());
    VEYRA_CHECK(commands->OnModifyObject(hostView().Get(), pattern(), this, count, copies.data(), indexes.data(),
                                         commandId(), kPlugInIndex, kTransformerModuleNr),
                commands.Get());
  } catch (...) {
    destroyAll();
    throw;
  }
  // Only now, with the command finished, may the copies go; the raw pointers in copies dangle from
  // here on.
  destroyAll();
  TakeParametersFromSelection();
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->ViewInvalidate(), view.Get());
  if (!mirrorStepping_) mirrorState_ = 0;
}

}  // namespace veyra::vector_tools
