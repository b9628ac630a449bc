#pragma once
// The transformer tool: it selects the design's vector objects and hands a working copy of
// each to the view's vector object handler, which draws the frame and lets the user move,
// scale and rotate them; every change of the selection (a drag, the page's numbers, delete,
// duplicate, drawing order, groups, mirrors, the move into the repeat, the step-and-repeat
// copies made objects) becomes one undoable command through the host's command manager.
// Ctrl+C writes the selection as a clipboard shape (transformer_clipboard.cpp).
#include <QPointer>
#include <QWidget>
#include <cfloat>
#include <memory>
#include <optional>

#include "framework/interfaces/vector_index_op.h"
#include "framework/interfaces/vector_object_handler.h"
#include "plugins/edit/vector_tools/transformer/repeat_hits.h"
#include "plugins/edit/vector_tools/transformer/selection_set.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg_owner.h"
#include "plugins/edit/vectorbase/vector_object.h"

namespace veyra::vector_tools {

// The click selection, without the list: the index tried first (the object below the
// last hit after a click in place, else the topmost, n - 1), and the i-th candidate, the start
// minus i wrapped into 0..n-1. A last hit of kNoHit, or one the list no longer reaches, means
// none. n is at least 1.
inline constexpr std::uint32_t kNoHit = 0xFFFFFFFFu;
std::int64_t ClickStartIndex(std::uint32_t n, std::uint32_t lastHit, bool clickInPlace);
std::uint32_t ClickCandidate(std::uint32_t n, std::int64_t start, std::uint32_t i);

inline constexpr int kTransformerModuleNr = 4709;
// The colour information shows the tool's models while it is active.
inline constexpr unsigned int kTransformerColorInfoBit = 0x00400000;

class CTransformerSink;
class CTransformerDlg;

// The mirror cycle of key 5: from the state before, the state after and the signs the scale
// takes (none for a state outside the cycle).
struct MirrorStepResult {
  int state;
  double signX, signY;
};
MirrorStepResult MirrorCycle(int state);

class CVectorTransformer final : public vector::CVectorObject, public ITransformerDlgOwner {
 public:
  CVectorTransformer();
  ~CVectorTransformer() override;

  // The transformer works in every one of the framework's 14 modes.
  HRESULT GetValidModes(char* u_paboModes, int u_inCount) override;
  HRESULT DoUI(_EUIJob u_eJob) override;
  HRESULT Destroy() override;
  // The event mask reaches the view's event handler here.
  HRESULT SetCallBackInterfaces(IVeyraView* u_pView, IPattern* u_pPattern, IUnknown* u_pCursorMgr,
                                IPolygonHandler* u_pPolygonHandler, IEventHandler* u_pEventHandler,
                                IEditBasicDialog* u_pEditBasicDialog, IEditBasicModule* u_pEditBasicModule,
                                IUndoRedoStorage* u_pStorage, ICommandMgrForVecObjs* u_pVecCmdMgr) override;
  HRESULT OnEvent(_EventMSG* u_pEvent) override;
  HRESULT GetModuleContextMenu(QMenu** u_ppMenu) override;
  char SuppressModuleContextMenu() override;
  char IsModuleContextMenuCmdEnabled(unsigned int u_uiID, char* u_pboCheck) override;
  HRESULT OnModuleContextMenuCmd(unsigned int u_uiID) override;

  // What the object handler reports (through the tool's sink).
  HRESULT OnSelectionReady(double u_dbX, double u_dbY, double u_dbWidth, double u_dbHeight);
  HRESULT OnObjectsModified();
  HRESULT OnObjectsDeleted();
  // The tool's name with the change it records (move, scale, …) for the undo list.
  HRESULT GetCommandNameAndID(QString* u_pbstrName, unsigned int* u_puiID) override;

  // The selection's operations; failures throw CVeyraException.
  void SelectAtPoint(double x, double y, bool ctrl);
  void SelectAll();
  void DeselectAll(bool update);
  void TakeParametersFromSelection();
  void SyncPackageSelection();
  void UpdateGroupMarks();

  // What the page calls (transformer_numeric.cpp, transformer_commands.cpp).
  TransformerDlgState DlgState() const override;
  void RefreshSelectionDisplay(bool update) override;
  void SetMoveX(double mm) override;
  void SetMoveY(double mm) override;
  void SetScaleXY(double factorX, double factorY) override;
  void SetScaleProportional(bool on) override;
  void SetScaleStrokeWidth(bool on) override;
  void SetRotation(double degrees) override;
  void SetIgnoreGroupSelection(bool on) override { ignoreGroupSelection_ = on; }
  void DuplicateSelection() override;
  void MoveIntoRepeat() override;
  void UpdateDialogFromHandler();

  // The edit dialog's values in every selected object, each change one commit
  // (transformer_attributes.cpp): a changed value, all values (F6), the tool's colours.
  HRESULT SetVectorStrokeWidth(double u_dbWidth) override;
  HRESULT SetStrokeColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                         unsigned int* u_puiValues) override;
  HRESULT SetFillColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                       unsigned int* u_puiValues) override;
  void ApplyAll();
  void ApplyToolColours();

  // The selection as a new shape design in the clipboard-shape folder, saved and closed;
  // nothing without a selection. Failures throw CVeyraException.
  void CopySelectionToShape();
  // The shape first: a copy that fails deletes nothing.
  void CutSelection() {
    CopySelectionToShape();
    DeleteSelection();
  }
  double copyOriginX() const { return copyOriginX_; }
  double copyOriginY() const { return copyOriginY_; }

  // The commands on the selection; failures throw CVeyraException.
  void DeleteSelection();
  void ReorderSelection(_EModifyZOrder mode);
  void ClipSelection() { groupCommand(true, true); }
  void GroupSelection() { groupCommand(true, false); }
  void ReleaseSelectionClipping() { groupCommand(false, true); }
  void UngroupSelection() { groupCommand(false, false); }
  void RenameFocusGroup();
  void MirrorCycleStep();
  // 6968..6970: (-x, y), (x, -y), (-x, -y) of the last read scale.
  void Mirror(double signX, double signY);
  int mirrorState() const { return mirrorState_; }

  const CSelectionSet& selection() const { return *selection_; }
  IVectorObjectHandler* objectHandler() const { return handler_.Get(); }
  QWidget* page() const;
  CTransformerDlg* dialog() const;
  bool ignoresGroupSelection() const { return ignoreGroupSelection_; }
  void setIgnoreGroupSelection(bool on) { ignoreGroupSelection_ = on; }

 protected:
  std::vector<unsigned int> EventMask() override;
  // The common record, then one 32-bit integer 100 that loading reads and ignores.
  std::uint64_t ClassFieldBytes() override { return 4; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;
  void OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& data) override;
  void OnChanged() override;
  void OnAlgorithmChanged() override;

 private:
  struct Forwarder;
  struct PointMM {
    float x = FLT_MAX, y = -FLT_MAX;
    bool operator==(const PointMM&) const = default;
  };

  // transformer_ui.cpp
  void createUI();
  void hideUI();
  void createHandler();
  void releaseHandler();
  void suppressHotKeys(bool on);
  void colourInfoBit(bool on);
  void loadSettings();
  void saveSettings();
  // transformer_events.cpp
  void toolEvent(const _EventMSG& e);
  void leftButtonUp(const _EventMSG& e);
  void keyDown(const _EventMSG& e);
  bool forgetDestroyed(unsigned long source);
  void followUndo();
  void listIndexesChanged(unsigned long source, const QByteArray& data);
  void runKeyAction(int action);
  // transformer_design_events.cpp
  bool followDesign(unsigned long source, _EObserverEvent reason, const QByteArray& data);
  void removeModel(const QByteArray& data);
  void listRequest(const QByteArray& data);
  bool toggleModels();
  // transformer_attributes.cpp
  HRESULT coloursChanged();
  void commit();
  void mergeDesignColours();
  void dropUnselectedModels();
  WorkCopyHandler& copyHandler();
  // transformer_commands.cpp
  unsigned int commandId();
  void groupCommand(bool group, bool clipping);
  bool designLocked();
  void readScaleFromHandler();
  // transformer_select.cpp
  void selectObject(IVectorObj* object, std::uint32_t index, bool add, bool notify);
  bool hits(IVectorObj* object, double x, double y, double zoomX, double zoomY,
            const std::optional<RepeatLattice>& repeats);
  // The repeat in millimetres where the view shows copies of the objects, none where it
  // shows each object once.
  std::optional<RepeatLattice> shownRepeats();
  void announce();
  void selectAllModels(_ESelectStatus status, int except);
  // transformer_points.cpp
  void addPointCommands(QMenu& menu, unsigned short language);
  bool pointCommandEnabled(unsigned int id);
  void runPointCommand(unsigned int id);
  bool pointEditing() const;
  bool pointEditOwnsClick(double x, double y, bool modifiable, bool ctrl);

  std::unique_ptr<Forwarder> forwarder_;
  std::unique_ptr<CSelectionSet> selection_;
  ComPtr<IVectorObjectHandler> handler_;
  ComPtr<CTransformerSink> sink_;
  QPointer<CTransformerDlg> page_;
  bool ignoreGroupSelection_ = false;
  bool clickInPlace_ = false;
  bool ctrlDragMoved_ = false;
  bool listRequest_ = false;
  bool focusGroupPending_ = false;
  char takingParameters_ = 0;
  int drillLevel_ = 0;
  PointMM press_, down_, lastClick_;
  bool controlHeld_ = false;
  // The numeric transformation and the grid (the handler's values last set or read).
  double angle_ = 0, moveX_ = 0, moveY_ = 0, scaleX_ = 1.0, scaleY_ = 1.0;
  // The text of the change the next modification records (0: read from the handler).
  int changeText_ = 0;
  int changeOfHandler();
  bool scaleStrokeWidth_ = false;
  bool repeat_ = false;
  // Whether the working copies' data may differ from what the repeat copies hold.
  bool repeatDataStale_ = true;
  std::uint64_t repeatGeneration_ = 0;
  std::uint32_t columns_ = 1, rows_ = 1;
  double distX_ = 0, distY_ = 0, shiftX_ = 0, shiftY_ = 0;
  // The mirror cycle: 0 none, 2 horizontal, 1 vertical, 3 both.
  int mirrorState_ = 0;
  bool mirrorStepping_ = false;
  bool removing_ = false;
  bool adding_ = false;
  std::uint32_t firstNewIdx_ = 0xFFFFFFFF;
  // The point-edit mode the tool started, for the selection of that generation.
  bool pointEdit_ = false;
  std::uint64_t pointEditGeneration_ = 0;
  // The source point that became the last clipboard shape's origin, millimetres.
  double copyOriginX_ = 0, copyOriginY_ = 0;
};

}  // namespace veyra::vector_tools
