/*
 * Shows the design's vector objects and groups as rows of a list and keeps them in step with the
 * design. Changes arrive through InformedAction(), which rebuilds the rows, redraws them or moves
 * the focus; the user's actions arrive as cell messages in event() and go out again as observer
 * events on the design. The focused row is held in focusList_, focusIndex_ and focusRow_, which
 * are set and dropped together. RebuildList() makes the rows and works only while the window is
 * visible. OnInitDialog() registers the observer and OnDestroy() has to remove it before the
 * design is released.
 */
#include "app/shell/dialogs/vector_info_dialog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "app/shell/dialogs/dialog_toolbar.h"
#include "app/shell/dialogs/tool_pictures.h"
#include "app/shell/dialogs/vector_rows.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/workspace/workspace_menus.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/cell_items.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/vector_selection_request.h"
#include "framework/interfaces/veyra_2d_list_ctrl.h"
#include "framework/observer_events.h"
#include "framework/scope_exit.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/grid_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/pic_button.h"
#include "ui/items/rows/cell_factories.h"
#include "ui/items/rows/vector_list_cell.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kExpandTip = 61518, kCollapseTip = 61519;
constexpr int kStartRemote = 6;

// Callers use the out parameters right after this call without testing them again, so a failed
// result must not let them carry on.
void checkCall(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, "VectorInfoDlg", line);
}

using controls::harrowgate::CVeyra2DListCtrl;
namespace cell_msg = items::vector_cell_msg;

// The list of the cells: one column of 200 × 30 that stretches, single selection, rows the
// user cannot delete.
CVeyra2DListCtrl* makeList(QWidget* parent) {
  void* made = nullptr;
  if (FAILED(controls::createControl(CLSID_Veyra2DListCtrl, parent, iid_of<IVeyra2DListCtrl>(), &made)) || !made)
    return nullptr;
  // The control comes back as a void pointer to its interface, so it is cast to that interface
  // first; going straight to the class would skip the pointer adjustment that a base class may
  // need.
  auto* list = static_cast<CVeyra2DListCtrl*>(static_cast<IVeyra2DListCtrl*>(made));
  list->setObjectName(QStringLiteral("1105"));
  list->ItemsCanBeDeleted(0);
  list->EnableMultiselectMode(0);
  list->EnableAutoArrange(1);
  list->EnableAutoStretching(1);
  list->SetItemDimension(200, 30);
  list->put_Rows(3);
  list->put_Columns(1);
  return list;
}

fields::CPicButton* pictureButton(const char* id, int picture, int tip, QWidget* parent) {
  auto* b = new fields::CPicButton(parent);
  b->setObjectName(QString::fromLatin1(id));
  b->SetBitmap(vectorInfoPicture(picture));
  b->SetToolTip(shell::textOf(tip));
  return b;
}

}  // namespace

CVectorInfoDlg::CVectorInfoDlg(IPattern* design, QWidget* view) : CResizingDialog(kTemplate, view), design_(design) {
  GetObserver();
  // The three hooks are members that can be replaced, and their users test for an empty one. This
  // one gives null when window() is not a CMainFrame, and a click on a row then does nothing.
  activeView = [this]() -> shell::CVeyraView* {
    auto* frame = dynamic_cast<shell::CMainFrame*>(window());
    return frame ? frame->GetActiveVeyraView() : nullptr;
  };
  startTransformTool = [this](shell::CVeyraView* v) { ensureTransformTool(v); };
  commandManager = [] {
    ComPtr<IModuleMgr> modules;
    DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
    ComPtr<IAdminCmdMgr> commands;
    // A failed query leaves a null pointer, so callers need only one test.
    if (modules && FAILED(modules->GetCommandMgr(commands.ReleaseAndGetAddressOf()))) commands.Reset();
    return commands;
  };
}

CVectorInfoDlg::~CVectorInfoDlg() {
  // OnDestroy() clears observing_, so the observer is not removed twice when the window was
  // already torn down.
  if (observing_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { OnDestroy(); });
}

void CVectorInfoDlg::OnInitDialog() {
  VEYRA_HANDLER_TRY
  expandAll_ = pictureButton("1107", 258, kExpandTip, this);
  collapseAll_ = pictureButton("1108", 259, kCollapseTip, this);
  list_ = makeList(this);
  if (!list_) VEYRA_THROW(CVeyraException::Unexpected);
  list_->setMinimumSize(200, 3 * 30);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(expandAll_);
  buttons->addWidget(collapseAll_);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addWidget(list_, 1);
  connect(expandAll_, &QAbstractButton::clicked, this, [this] { OnExpandAll(); });
  connect(collapseAll_, &QAbstractButton::clicked, this, [this] { OnCollapseAll(); });
  list_->itemRButton().connect([this](unsigned row) { OnItemRButton(int(row)); });
  // Without a design nothing is registered, and observing_ stays false so that OnDestroy() skips
  // the removal.
  if (design_) {
    AddObserverTo(design_.Get(), 0);
    observing_ = true;
  }
  VEYRA_HANDLER_CATCH
}

void CVectorInfoDlg::OnDestroy() {
  VEYRA_HANDLER_TRY
  dropFocus();
  if (list_) list_->Clear();
  if (observing_) {
    // Cleared before the removal, so a removal that fails is not tried again by the destructor.
    observing_ = false;
    RemoveObserverFrom(design_.Get(), 1);
  }
  // Released last, because RemoveObserverFrom() above still needs the pointer.
  design_.Reset();
  VEYRA_HANDLER_CATCH
}

// The cells' messages: a group folded (1609), a sphere clicked (1610), the list's selection
// changed (1611).
bool CVectorInfoDlg::event(QEvent* e) {
  switch (controls::ControlMessageEvent::numberOf(e)) {
    case cell_msg::Expanded: RebuildList(); return true;
    case cell_msg::SelectObjects:
      // The message number alone does not prove the event's type; an event of another class is
      // consumed without effect.
      if (auto* s = dynamic_cast<items::VectorCellSelection*>(e))
        OnItemChecked(s->start, s->end, s->select ? 1 : 0, int(s->cell));
      return true;
    case cell_msg::ListSelection: OnItemFocusChanged(); return true;
    default: break;
  }
  return dialogs::handleHelpKey(e, kHelp) || CResizingDialog::event(e);
}

int CVectorInfoDlg::rowCount() const {
  short n = 0;
  if (list_) list_->GetNrOfItems(&n);
  return n;
}

// Gives null for a negative position, so callers can pass the -1 that stands for no selected row
// without a test of their own. A row whose item lacks the interface gives null too.
IVectorList2DItem* CVectorInfoDlg::cellAt(ICustomVeyra2DListCtrl* list, int position) {
  I2DItem* item = nullptr;
  if (!list || position < 0 || FAILED(list->GetItem(unsigned(position), &item)) || !item) return nullptr;
  IVectorList2DItem* cell = nullptr;
  if (FAILED(item->QueryInterface(iid_of<IVectorList2DItem>(), reinterpret_cast<void**>(&cell)))) return nullptr;
  return cell;  // not counted
}

// The first show builds the rows; the focus is taken from the selected row without telling.
void CVectorInfoDlg::showEvent(QShowEvent* e) {
  CResizingDialog::showEvent(e);
  // Must come before RebuildList(), which returns at once while the flag is false. Every show
  // rebuilds, because changes that came in while the window was hidden did not reach the rows.
  visible_ = true;
  RebuildList();
  dropFocus();
  takeFocusFromSelection();
}

void CVectorInfoDlg::hideEvent(QHideEvent* e) {
  visible_ = false;
  CResizingDialog::hideEvent(e);
}

void CVectorInfoDlg::GetFocusInfo(IVectorGrpList** list, unsigned int* index) const {
  *list = nullptr;
  *index = kNoIndex;
  // A hidden window reports no focus, though the fields may still hold one.
  if (!visible_) return;
  // The caller gets a reference of its own and has to release it. A null list with a valid index
  // means that the index names an object and not a group.
  if (focusList_) {
    *list = focusList_.Get();
    (*list)->AddRef();
  }
  *index = focusIndex_;
}

// With focusList_ set, focusIndex_ is a group's position in that list; without it, focusIndex_ is
// an object's index. focusRow_ is the row in the list control, -1 for none.
void CVectorInfoDlg::dropFocus() {
  focusList_.Reset();
  focusIndex_ = kNoIndex;
  focusRow_ = -1;
}

// Writes the focus only when a row is selected and otherwise leaves the old one in place, which is
// why callers run dropFocus() first. It informs nobody; OnItemFocusChanged() does that.
void CVectorInfoDlg::takeFocusFromSelection() {
  if (!list_) return;
  int selected = -1;
  checkCall(list_->GetSelection(&selected), list_->identity(), __LINE__);
  if (IVectorList2DItem* cell = cellAt(list_, selected)) {
    checkCall(cell->GetFocusInfo(focusList_.ReleaseAndGetAddressOf(), &focusIndex_), cell, __LINE__);
    focusRow_ = selected;
  }
}

// Null without a design, so callers that can run without one test the result.
ComPtr<IVectorObjList> CVectorInfoDlg::objects() const {
  ComPtr<IVectorObjList> list;
  if (design_) checkCall(design_->GetVectorObjList(list.ReleaseAndGetAddressOf()), design_.Get(), __LINE__);
  return list;
}

ComPtr<IVectorGrpList> CVectorInfoDlg::topGroups() const {
  ComPtr<IVectorGrpList> groups;
  if (const ComPtr<IVectorObjList> list = objects())
    checkCall(list->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), list.Get(), __LINE__);
  return groups;
}

void CVectorInfoDlg::RebuildList() {
  // While the window is hidden even target_ stays untouched, so a target set by refresh() waits
  // for the next show.
  if (!visible_ || !list_) return;
  VEYRA_HANDLER_TRY
  checkCall(list_->GetSelection(&selectedRow_), list_->identity(), __LINE__);
  // The selected row was read just before, since clearing the list takes the selection with it.
  checkCall(list_->Clear(), list_->identity(), __LINE__);
  dropFocus();
  const ComPtr<IVectorObjList> list = objects();
  if (list) checkCall(list->GetNrOfObjects(&objectCount_), list.Get(), __LINE__);
  const ComPtr<IVectorGrpList> top = topGroups();
  std::vector<I2DItem*> cells;
  // Until the list has taken the cells they belong to this function. If creating a cell or
  // AddItems() throws, the ones made so far are destroyed here.
  ScopeExit unhanded([&] {
    for (I2DItem* c : cells) {
      c->ReleaseAllInterfaces();
      c->KillItem();
    }
  });
  // selectedRow_ goes in by address, so the row to select afterwards can differ from the one read
  // above.
  for (const VectorRowSpec& row : vectorRows(top.Get(), target_, &selectedRow_)) {
    const unsigned int position = unsigned(cells.size());
    // One argument has two meanings: the nesting level for a group row, the object's index for an
    // object row. Object rows pass no group list and kNoIndex as group index. The position is the
    // count of cells made so far, so the first row gets 0.
    cells.push_back(items::CreateVectorList2DItem(design_.Get(), list.Get(), row.group ? row.list.Get() : nullptr,
                                                  row.group ? row.groupIndex : kNoIndex, this,
                                                  row.group ? unsigned(row.level) : row.object, position, 0,
                                                  row.group ? 1 : 0, row.expanded ? 1 : 0, row.clip ? 1 : 0, 0, 0));
  }
  checkCall(list_->AddItems(cells.data(), int(cells.size())), list_->identity(), __LINE__);
  // The list has the cells now; emptying the vector leaves the scope exit nothing to destroy.
  cells.clear();
  // The old row may be gone: row 7 is not selected again in a list that has shrunk to 5 rows.
  if (selectedRow_ >= 0 && selectedRow_ < rowCount())
    checkCall(list_->Select(selectedRow_), list_->identity(), __LINE__);
  list_->Update();
  // A target serves one rebuild only; later ones keep to the selected row.
  target_ = kNoIndex;
  VEYRA_HANDLER_CATCH
}

// Redraws the existing cells without making new ones, so it fits changes that leave the set of
// rows as it is, such as a new object selection.
void CVectorInfoDlg::UpdateItems() {
  if (!list_) return;
  for (int p = 0, n = rowCount(); p < n; ++p) {
    I2DItem* item = nullptr;
    checkCall(list_->GetItem(unsigned(p), &item), list_->identity(), __LINE__);
    checkCall(item->UpdateUI(), item, __LINE__);
  }
  list_->Update();
}

// Shift extends from the selected row (or the ticked one) towards the ticked row; a folded
// group on the way brings its objects, after its -1 going down the list, before it going up.
VectorSelectionRequest CVectorInfoDlg::selectionRequest(ICustomVeyra2DListCtrl* list, unsigned int first,
                                                        unsigned int last, int state, int row,
                                                        Qt::KeyboardModifiers held) {
  VectorSelectionRequest r;
  // Without Shift the ticked row alone counts. Objects 4 to 9 travel as the pair {4, 9} with range
  // set, a single object as {4} without it, and state decides between selecting and deselecting.
  if (!(held & Qt::ShiftModifier)) {
    r.indexes = first == last ? std::vector<int>{int(first)} : std::vector<int>{int(first), int(last)};
    r.range = first != last;
    r.select = state != 0;
    r.modifiers = (held & Qt::ControlModifier) ? VectorSelectionRequest::kCtrl : 0;
    return r;
  }
  int anchor = -1;
  short n = 0;
  ComPtr<IVeyra2DListCtrl> grid;
  // The item count needs another interface than the one passed in. If it is not available, n stays
  // 0 and no anchor is found.
  if (SUCCEEDED(queryInterface(list, &grid)) && grid) grid->GetNrOfItems(&n);
  for (int p = 0; p < n; ++p) {
    I2DItem* item = nullptr;
    char selected = 0;
    if (SUCCEEDED(list->GetItem(unsigned(p), &item)) && item && SUCCEEDED(item->IsSelected(&selected)) && selected)
      anchor = p;
  }
  // With no selected row the anchor is the ticked row itself; the walk below is then empty and
  // only first to last are requested.
  if (anchor < 0) anchor = row;
  const int step = anchor < row ? 1 : -1;
  // The ticked row is left out, since its objects are added after the loop. From anchor 2 to row 5
  // the walk visits 2, 3 and 4.
  for (int p = anchor; p != row; p += step) {
    IVectorList2DItem* c = cellAt(list, p);
    if (!c) break;
    unsigned int start = kNoIndex, end = kNoIndex, index = kNoIndex;
    char expanded = 0;
    checkCall(c->GetStartEndForGroup(&start, &end), c, __LINE__);
    checkCall(c->GetIndex(&index), c, __LINE__);
    checkCall(c->GetExpanded(&expanded), c, __LINE__);
    // Only a folded group has to add its objects here; those of an open group have rows of their
    // own. Group rows are told from object rows by an index of kNoIndex.
    const bool folded = index == kNoIndex && !expanded && start != kNoIndex && end != kNoIndex;
    if (folded && step < 0)
      for (std::uint64_t i = start; i <= end; ++i) r.indexes.push_back(int(i));
    r.indexes.push_back(int(index));
    if (folded && step > 0)
      for (std::uint64_t i = start; i <= end; ++i) r.indexes.push_back(int(i));
  }
  // The 64-bit counter can pass the largest unsigned int, so the loop ends for every value of
  // last.
  for (std::uint64_t i = first; i <= last; ++i) {
    // An index the walk has already listed is replaced by -1 and not repeated. With object 5
    // selected, ticking the header above it of an open group of objects 3 to 6 walks 5, 4, 3 and
    // gives {5, 4, 3, -1, -1, -1, 6}.
    const bool held_ = std::find(r.indexes.begin(), r.indexes.end(), int(i)) != r.indexes.end();
    r.indexes.push_back(held_ ? -1 : int(i));
  }
  r.range = false;
  // With Shift the request always selects; the state of the ticked box is not used.
  r.select = true;
  r.modifiers = VectorSelectionRequest::kShift;
  return r;
}

void CVectorInfoDlg::OnItemChecked(unsigned int first, unsigned int last, int state, int row) {
  // A row without objects has no range to select.
  if (first == kNoIndex || last == kNoIndex || !list_) return;
  VEYRA_HANDLER_TRY
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  shell::CVeyraView* view = activeView ? activeView() : nullptr;
  if (!view) return;
  // The tool has to be started before the request goes out below, because the tool is what the
  // request is meant for.
  if (startTransformTool) startTransformTool(view);
  VectorSelectionRequest request = selectionRequest(list_, first, last, state, row, held);
  ComPtr<IObserving> observing;
  checkCall(queryInterface(design_.Get(), &observing), design_.Get(), __LINE__);
  // Kept in a variable because the call below takes a raw pointer into its bytes.
  QByteArray record = request.toRecord();
  checkCall(observing->InformObservers(ObserverEvent_VectorObjShouldBeSelected,
                                       reinterpret_cast<unsigned char*>(record.data()), int(record.size())),
            observing.Get(), __LINE__);
  // Redraws the rows after the observers have been told, so that they can show the outcome.
  UpdateItems();
  VEYRA_HANDLER_CATCH
}

// True when another module runs, or when the vector host runs with a different tool. If the host
// runs but could not be obtained, its tool is unknown and nothing is started.
bool CVectorInfoDlg::needsTransformTool(int runningModule, IEditBasicModule* host) {
  if (runningModule != kVectorHost) return true;
  if (!host) return false;
  unsigned int tool = 0;
  checkCall(host->GetActPluginID(&tool), host, __LINE__);
  return tool != unsigned(kTransformTool);
}

// The host runs the selection and transformation tool before the request reaches it; a start
// fails as any start does while the host is not installed.
void CVectorInfoDlg::ensureTransformTool(shell::CVeyraView* view) {
  auto* frame = dynamic_cast<shell::CMainFrame*>(window());
  const ComPtr<IAdminCmdMgr> commands = commandManager ? commandManager() : nullptr;
  if (!frame || !view || !commands) return;
  const int running = commands->GetModuleNrOfView(view->veyraView());
  ComPtr<IEditBasicModule> host;
  // The host is asked for only while it is the running module; on failure it is null, which
  // needsTransformTool() takes as no need to start.
  if (running == kVectorHost && FAILED(commands->GetEditBasicModule(design_.Get(), host.ReleaseAndGetAddressOf())))
    host.Reset();
  if (!needsTransformTool(running, host.Get())) return;
  int parameter = kTransformTool;
  frame->StartCommand(kVectorHost, kStartRemote, &parameter, nullptr, CmdMode_Background_NoAbort, view);
}

// Gives the module whose context menu is to be shown, or -1 for none. While the host runs, its
// active tool counts in its place, so the menu appears only for the transformation tool and only
// if it is not suppressed.
int CVectorInfoDlg::contextMenuModule(int runningModule, bool suppressed, IEditBasicModule* host) {
  int module = runningModule;
  if (module == kVectorHost && host) {
    unsigned int tool = 0;
    checkCall(host->GetActPluginID(&tool), host, __LINE__);
    module = int(tool);
  }
  return !suppressed && module == kTransformTool ? module : -1;
}

void CVectorInfoDlg::OnItemRButton(int row) {
  if (row < 0) return;
  VEYRA_HANDLER_TRY
  shell::CVeyraView* view = activeView ? activeView() : nullptr;
  const ComPtr<IAdminCmdMgr> commands = view && commandManager ? commandManager() : nullptr;
  if (!commands) return;
  // The position is taken before the command manager is asked, so the menu opens where the pointer
  // was at the click.
  const QPoint at = QCursor::pos();
  const int running = commands->GetModuleNrOfView(view->veyraView());
  const bool suppressed = commands->SuppressPlugInContextMenu(view->veyraView()) != 0;
  ComPtr<IEditBasicModule> host;
  if (running == kVectorHost && FAILED(commands->GetEditBasicModule(design_.Get(), host.ReleaseAndGetAddressOf())))
    host.Reset();
  const int module = contextMenuModule(running, suppressed, host.Get());
  if (module >= 0) shell::WorkspaceMenus::show(module, at, view);
  VEYRA_HANDLER_CATCH
}

void CVectorInfoDlg::OnItemFocusChanged() {
  VEYRA_HANDLER_TRY
  dropFocus();
  takeFocusFromSelection();
  // With no row selected the focus is just dropped, and no observer hears of it.
  if (focusRow_ < 0) return;
  ComPtr<IObserving> observing;
  checkCall(queryInterface(design_.Get(), &observing), design_.Get(), __LINE__);
  // The event carries no data; the focus itself can be read through GetFocusInfo(). The dialog
  // observes the design as well, so the event can also lead to focusAndPackage().
  checkCall(observing->InformObservers(ObserverEvent_VectorInfoFocusChanged, nullptr, 0), observing.Get(), __LINE__);
  VEYRA_HANDLER_CATCH
}

// Sets the flag in the design's groups at every depth, not in the rows, and then rebuilds once so
// that the rows follow.
void CVectorInfoDlg::setAllExpanded(bool expanded) {
  VEYRA_HANDLER_TRY
  std::function<void(IVectorGrpList*)> walk = [&](IVectorGrpList* groups) {
    unsigned int n = 0;
    checkCall(groups->GetNrOfGroups(&n), groups, __LINE__);
    for (unsigned int k = 0; k < n; ++k) {
      checkCall(groups->SetExpanded(k, expanded ? 1 : 0), groups, __LINE__);
      _SimpleGroupInfo info;
      checkCall(groups->GetGroupInfo(k, &info), groups, __LINE__);
      // info holds the subgroup list while the walk goes down into it.
      if (info.m_pVectorGroupList) walk(info.m_pVectorGroupList.Get());
    }
  };
  if (const ComPtr<IVectorGrpList> top = topGroups()) walk(top.Get());
  RebuildList();
  VEYRA_HANDLER_CATCH
}

// Gives the focused object, or the first object of a focused group: 3 for a group that starts at
// object 3. Gives kNoIndex when nothing is focused; a group can give it too, which
// focusAndPackage() handles.
unsigned int CVectorInfoDlg::focusedObject() const {
  if (!focusList_) return focusIndex_;
  _SimpleGroupInfo info;
  checkCall(focusList_->GetGroupInfo(focusIndex_, &info), focusList_.Get(), __LINE__);
  return info.m_uiStartIdx;
}

// Needs a design and a valid index; both callers rule out kNoIndex beforehand.
unsigned short CVectorInfoDlg::packageOfObject(unsigned int object) const {
  const ComPtr<IVectorObjList> list = objects();
  ComPtr<IVectorObj> obj;
  checkCall(list->GetObject(object, obj.ReleaseAndGetAddressOf()), list.Get(), __LINE__);
  unsigned short package = 0;
  checkCall(obj->GetPackageNr(&package), obj.Get(), __LINE__);
  return package;
}

// Takes the mark off the focused row and then forgets the focus, which happens even if the row can
// no longer be found.
void CVectorInfoDlg::clearFocusRow() {
  I2DItem* item = nullptr;
  if (list_ && focusRow_ >= 0 && SUCCEEDED(list_->GetItem(unsigned(focusRow_), &item)) && item) {
    checkCall(item->Unselect(), item, __LINE__);
    checkCall(item->UpdateUI(), item, __LINE__);
  }
  dropFocus();
}

void CVectorInfoDlg::CheckFocusPackage() {
  const unsigned int object = focusedObject();
  if (object == kNoIndex) return;
  unsigned short current = 0;
  checkCall(design_->GetCurrentPackage(&current), design_.Get(), __LINE__);
  if (packageOfObject(object) != current && focusRow_ != -1) clearFocusRow();
  if (list_) list_->Update();
}

// Events 61 (the current package changed) and 177 (the focus moved here): a focus on another
// package than the current makes it current (177) or goes (61).
void CVectorInfoDlg::focusAndPackage(_EObserverEvent event) {
  const unsigned int object = focusedObject();
  unsigned short current = 0;
  checkCall(design_->GetCurrentPackage(&current), design_.Get(), __LINE__);
  const ComPtr<IVectorGrpList> top = topGroups();
  // A focused top-level group without a first object has no object to ask for its package, so the
  // package is looked up from the group's position.
  if (object == kNoIndex && focusList_ && focusList_.Get() == top.Get()) {
    ComPtr<IImageModelContainerHeader> header;
    checkCall(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get(), __LINE__);
    unsigned short package = 0;
    checkCall(header->GetPackageFromPosition(static_cast<unsigned short>(focusIndex_), &package), header.Get(),
              __LINE__);
    if (event == ObserverEvent_VectorInfoFocusChanged && package != current)
      checkCall(design_->SetCurrentPackage(package, 1), design_.Get(), __LINE__);
    if (event == ObserverEvent_CurrentPackageChanged && focusRow_ != -1) clearFocusRow();
  } else if (object != kNoIndex) {
    const unsigned short package = packageOfObject(object);
    // With package 1 current and the focus on an object of package 3, a focus change makes 3
    // current, while a package change drops the focus. If both are equal nothing is set.
    if (package != current) {
      if (event == ObserverEvent_VectorInfoFocusChanged)
        checkCall(design_->SetCurrentPackage(package, 1), design_.Get(), __LINE__);
      else
        clearFocusRow();
    }
  }
  if (list_) list_->Update();
}

void CVectorInfoDlg::refresh() {
  unsigned int n = 0;
  if (const ComPtr<IVectorObjList> list = objects()) checkCall(list->GetNrOfObjects(&n), list.Get(), __LINE__);
  // A changed count makes the last object the target: going from 4 to 5 objects gives 4. This
  // replaces a target taken from a grouping event, which survives only if the count is the same.
  // With no objects left, n - 1 wraps to the largest unsigned value.
  if (n != objectCount_) {
    objectCount_ = n;
    target_ = n - 1;
  }
  RebuildList();
}

// Events the dialog causes itself (selection requests, package changes) find it busy. A
// command's worker (an undo, a replayed job) raises its events on its own thread: they are
// copied and handled on the window's thread, where the rows are made.
HRESULT CVectorInfoDlg::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  if (QThread::currentThread() != thread()) {
    // The sender's buffer need not outlive this call, so the queued handler gets its own bytes.
    // S_OK here means only that the event was queued; the sender does not learn how its handling
    // went.
    const QByteArray copy = data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray();
    const QPointer<CVectorInfoDlg> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, source, event, copy] {
          QByteArray bytes = copy;
          if (self)
            self->InformedAction(source, event,
                                 bytes.isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(bytes.data()),
                                 int(bytes.size()));
        },
        Qt::QueuedConnection);
    return S_OK;
  }
  InformedActionGuard guard(*this);
  // An event that arrives while another is being handled is dropped, not kept for later.
  if (!guard.entered()) return S_OK;
  return comGuard(*this, "VectorInfoDlg", __LINE__, [&] {
    switch (event) {
      // These events can change which rows there are, so they compare the object count and
      // rebuild.
      case ObserverEvent_PackageSequenceChanged:
      case ObserverEvent_AddPackage:
      case ObserverEvent_RemovePackage:
      case ObserverEvent_PackageNameChanged:
      case ObserverEvent_ColorInfoLoaded:
      case ObserverEvent_EditUndo:
      case ObserverEvent_VectorObjIdxChanged: return refresh();
      case ObserverEvent_VectorObjGroupingChanged:
        // A record too short for an object index is ignored.
        if (!data || size < int(sizeof(unsigned int))) return;
        // Copied bytewise, because the record is a plain byte buffer with no promise of alignment.
        std::memcpy(&target_, data, sizeof(unsigned int));
        return refresh();
      case ObserverEvent_VectorObjSelectionChanged: return UpdateItems();
      case ObserverEvent_VectorGroupNameChanged: return RebuildList();
      case ObserverEvent_CurrentPackageChanged:
      case ObserverEvent_VectorInfoFocusChanged: return focusAndPackage(event);
      default: return;
    }
  });
}

}  // namespace veyra::app::shelldialogs
