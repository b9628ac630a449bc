#pragma once
// The vector-editing host (module 4116): the command the view's Vector editing entry starts.
// Its dialog has a tool bar of the edit plug-ins and a tab per page the active tool adds; the
// active tool is bound to the view (its event handler), the design, this dialog and module,
// the undo storage and the command manager for vector objects. One tool is active at a time:
// a plain start activates the first of the tool bar (the transformer), a start in mode 6
// with a module number that tool.
//
// Activating: create by class id, InitCommand, SetParentHwnd, SetCallBackInterfaces, DoUI
// Create and Show. Leaving: event 1304 (its popups close), DoUI Hide, Destroy, the final
// destroy. UI thread only.
#include <QColor>
#include <functional>
#include <optional>
#include <vector>

#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/vector_obj.h"
#include "plugins/base/command_impl.h"
#include "plugins/edit/edithost/tool_catalog.h"

namespace veyra::edithost {

inline constexpr int kEditHostModuleNr = 4116;
// Sent to a tool before it is hidden.
inline constexpr unsigned int kToolDeactivating = 1304;

class CEditHostDialog;

// A text of the host's module resources in the user's language; empty when it is missing.
QString hostText(int id);

class CEditHostModule final : public CCommandPlugInImpl, public IEditBasicModule, public IEditBasicDialog {
 public:
  CEditHostModule();
  ~CEditHostModule() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInImpl::AddRef(); }
  ULONG Release() override { return CPlugInImpl::Release(); }

  HRESULT DoUI(_EUIJob u_eUIJob) override;
  HRESULT Destroy() override;
  // The dialog closed by the user: the command stays with the design, its tool ends (the
  // next start activates it again).
  HRESULT OnDlgCancel() override;
  // A start in mode 6: the parameter points to the module number of the tool to activate.
  int StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) override;
  // The view's context menu is the active tool's.
  HRESULT GetModuleContextMenu(QMenu** u_ppMenu) override;
  char SuppressModuleContextMenu() override;
  char IsModuleContextMenuCmdEnabled(unsigned int u_uiID, char* u_pboCheck) override;
  HRESULT OnModuleContextMenuCmd(unsigned int u_uiID) override;

  // IEditBasicModule
  HRESULT GetActPluginID(unsigned int* u_puiPluginID) override;
  HRESULT GetLButtonStatus(char* u_pboDown) override;

  // IEditBasicDialog
  HRESULT AddDialogToTab(QWidget* u_pDialog, int u_inModuleNr, unsigned int u_uiNameTextID) override;
  HRESULT RemoveDialogFromTab(QWidget* u_pDialog) override;
  HRESULT SuppressHotKeys(unsigned int* u_puiKeys, unsigned int* u_puiFlags, unsigned short u_usNrOfHotKeys) override;
  HRESULT SetVectorObjParameter(_EVectorJoiningMode u_eJoining, _EVectorLineCap u_eStartCap, _EVectorLineCap u_eEndCap,
                                _EVectorFillMode u_eFillMode, double u_dbStrokeWidth, double u_dbMiterLimit,
                                unsigned int u_uiOpacity, _EVectorDashCap u_eDashCap, float u_flDashOffset,
                                const float* u_pflDashArray, int u_inDashLength, _EEditAlgorithm u_eAlgorithm,
                                char u_boEdgeToEdge) override;
  HRESULT ModifyVectorObject(int u_inIndex, IVectorObj* u_pObj) override;
  // The display name of the algorithm the active tool last reported (empty for none).
  HRESULT GetAlgorithmName(QString* u_pbstrName) override;

  int GetModuleNumber() override { return kEditHostModuleNr; }
  // The host changes nothing itself: its tools' changes are the command manager's commands.
  void Run(bool) override {}

  // The host's own, for its dialog and tests; failures throw CVeyraException.
  const std::vector<EditTool>& tools() const { return tools_; }
  void ActivateTool(int moduleNr);
  void takeKeptDrawingColour();
  void DeactivateTool();
  IVectorObj* activeTool() const { return active_.Get(); }
  // A key the tool asked for (Windows key code, Ctrl and Alt held), as the view would send it.
  bool WantsHotKey(unsigned int key, bool ctrl, bool alt) const;
  void ForwardHotKey(unsigned int key, bool ctrl, bool alt);
  // Select all with any tool: a tool other than the transformer gives way to it, which then
  // selects all, once the current event is over. False with the transformer active (its own
  // key) or without a dialog.
  bool selectAllWithTransformer();
  HRESULT SelectAllObjects() override;
  // The colour the tools draw into the current package's picture with (its edit colour, TRC
  // form), chosen by the user; nothing when the package has no picture or the user cancels.
  void ChooseDrawingColour();
  // Asks for a colour; the standard colour dialog unless a test replaced it.
  std::function<std::optional<QColor>(const QColor& current, QWidget* parent)> colourChooser;
  // The button follows the current package's picture colour.
  void ShowDrawingColour();

 protected:
  QWidget* CreateDialog() override;
  bool QueryCommandInterface(REFIID riid, void** ppv) override;

 private:
  CEditHostDialog* hostDialog() const;
  // The current package and its picture's edit colour; false without a design or a picture.
  bool pictureColour(unsigned short* package, unsigned int* trc);
  // InitCommand, SetParentHwnd and SetCallBackInterfaces of a new tool.
  void bind(IPlugIn* plugIn);
  void sendToTool(unsigned int message, unsigned int key);

  std::vector<EditTool> tools_;
  ComPtr<IVectorObj> active_;
  ComPtr<IEventHandler> toolEvents_;  // the view's, which the active tool's mask is set on
  int activeNr_ = 0;
  _EEditAlgorithm algorithm_ = EditAlgorithm_DrawNone;
  int lastNr_ = 0;
  std::vector<std::pair<unsigned int, unsigned int>> hotKeys_;
};

}  // namespace veyra::edithost
