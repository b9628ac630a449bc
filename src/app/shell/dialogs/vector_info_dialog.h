#pragma once
// The vector objects of one design as a foldable list in a bar of its design window: one row
// per group and per object in the order of the vector object list. The user folds groups (one
// by one, or all with the two buttons), ticks rows to select their objects in the design and
// puts the focus on a row, which makes the row's package the design's current package. The
// list follows the design through its events; it is built only while the window shows.
#include <functional>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/observer_impl.h"
#include "framework/out_param.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/dialogs/resizing_dialog.h"

struct ICustomVeyra2DListCtrl;
struct IEditBasicModule;
struct IPattern;
struct IVectorList2DItem;
struct IVectorObjList;
struct VectorSelectionRequest;

namespace veyra::controls::harrowgate {
class CVeyra2DListCtrl;
}
namespace veyra::fields {
class CPicButton;
}
namespace veyra::shell {
class CVeyraView;
}

namespace veyra::app::shelldialogs {

// The rows can never be dropped on the trash.
struct NoTrashRemoval : ITrashCB {
  using com_interfaces = veyra::Interfaces<ITrashCB>;
  HRESULT OnRemoveItem() override { return S_OK; }
  HRESULT OnQueryRemoveItem(int* allowed) override { return putOrPointer(allowed, 0); }
};

class CVectorInfoDlg : public dialogs::CResizingDialog,
                       public ComEmbedded<CVectorInfoDlg, CQVErrorImpl, CObserverImpl<CVectorInfoDlg>, NoTrashRemoval> {
 public:
  static constexpr int kTemplate = 255, kHelp = 1280;
  static constexpr int kVectorHost = 4116, kTransformTool = 4709;

  // view: the design view that opens it, its parent.
  CVectorInfoDlg(IPattern* design, QWidget* view);
  ~CVectorInfoDlg() override;

  void OnInitDialog();
  void OnDestroy();
  // Null and -1 while the window is hidden.
  void GetFocusInfo(IVectorGrpList** list, unsigned int* index) const;
  // Drops a focus outside the design's current package.
  void CheckFocusPackage();

  void RebuildList();
  void UpdateItems();
  // A sphere was clicked: objects first to last (0xFFFFFFFF: none) of cell `row` get state.
  void OnItemChecked(unsigned int first, unsigned int last, int state, int row);
  void OnItemFocusChanged();
  // The context menu of the transformation tool, when it runs in the active view and offers it.
  void OnItemRButton(int row);
  void OnExpandAll() { setAllExpanded(true); }
  void OnCollapseAll() { setAllExpanded(false); }

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // The list: one column of vector list cells (each answers IVectorList2DItem).
  controls::harrowgate::CVeyra2DListCtrl* list() const { return list_; }
  // The cell at a position of the list, null past its end.
  static IVectorList2DItem* cellAt(ICustomVeyra2DListCtrl* list, int position);
  fields::CPicButton* expandAllButton() const { return expandAll_; }
  fields::CPicButton* collapseAllButton() const { return collapseAll_; }
  int focusRow() const { return focusRow_; }
  // The request the last tick built (for tests and the log).
  static VectorSelectionRequest selectionRequest(ICustomVeyra2DListCtrl* list, unsigned int first, unsigned int last,
                                                 int state, int row, Qt::KeyboardModifiers held);
  // Whether a tick must start the vector host with the transformation tool first: another
  // module runs, or the host runs with another tool; the host without an object starts nothing.
  static bool needsTransformTool(int runningModule, IEditBasicModule* host);
  // The module whose context menu a right click on a row opens, -1 for none: the running
  // module, the host's active tool in place of the host, only the transformation tool's.
  static int contextMenuModule(int runningModule, bool suppressed, IEditBasicModule* host);
  // The frame's active design view, and the start of the vector host with the
  // transformation tool unless it runs with it: the frame's by default, hooks of the tests.
  std::function<shell::CVeyraView*()> activeView;
  std::function<void(shell::CVeyraView*)> startTransformTool;
  // The command manager the right click asks; the module manager's by default.
  std::function<ComPtr<IAdminCmdMgr>()> commandManager;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void dropFocus();
  void takeFocusFromSelection();
  unsigned int focusedObject() const;
  void refresh();
  void focusAndPackage(_EObserverEvent event);
  void clearFocusRow();
  void setAllExpanded(bool expanded);
  void ensureTransformTool(shell::CVeyraView* view);
  ComPtr<IVectorObjList> objects() const;
  ComPtr<IVectorGrpList> topGroups() const;
  unsigned short packageOfObject(unsigned int object) const;

  int rowCount() const;

  controls::harrowgate::CVeyra2DListCtrl* list_ = nullptr;
  fields::CPicButton* expandAll_ = nullptr;
  fields::CPicButton* collapseAll_ = nullptr;
  ComPtr<IPattern> design_;
  ComPtr<IVectorGrpList> focusList_;
  unsigned int focusIndex_ = 0xFFFFFFFF;
  int focusRow_ = -1;
  unsigned int target_ = 0xFFFFFFFF;
  int selectedRow_ = 0;
  unsigned int objectCount_ = 0;
  bool visible_ = false;
  bool observing_ = false;
};

}  // namespace veyra::app::shelldialogs
