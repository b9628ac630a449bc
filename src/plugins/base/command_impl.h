#pragma once
// The layer of the plain function commands (those that change a design without the line
// filter run: the drop, the job size, the file properties). It gives the plug-in base the
// answers every such command shares:
//   - a model is to be changed when the design selects it (SelectStatus_On), never a
//     temporary one, a virtual one only when ProcessesVirtualModels; a command that makes a
//     new design takes every model that is not deleted. The undo stores the same models.
//   - all packages up to the design's last one; the job name is the menu name without "&";
//     the progress shows the slowest sub-thread; not thread-safe (the host gives each job its
//     own object).
//   - Cancel lets the design go and tells the host; a run lets it go at its end.
//   - DoUI creates the command's one modeless dialog (CreateDialog), shows and hides it and
//     observes the design; a second create keeps the dialog and records error 4350.
//
//   class CDropModule final : public veyra::CCommandPlugInImpl {
//    public:
//     CDropModule() : CCommandPlugInImpl({205, 101, 103, 102, 104}) {}
//     int GetModuleNumber() override { return 4181; }
//     void Run(bool foreground) override;
//     QWidget* CreateDialog() override;
//     ...
//   };
#include <QPointer>
#include <QWidget>

#include "plugins/base/plugin_impl.h"

namespace veyra {

class CCommandPlugInImpl : public CPlugInImpl {
 public:
  explicit CCommandPlugInImpl(ModuleDescRecord desc) : CPlugInImpl(desc) {}

  // IPlugIn
  HRESULT IsThreadsafe(char* u_pboThreadsafe) override;
  HRESULT DoUI(_EUIJob u_eUIJob) override;
  char IsVisible() override;
  // IVeyraCommand: the host's id of the started run; kNoCmdID when it sets none, the value of
  // E_FAIL (recorded) when the start fails.
  int StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) override;
  HRESULT IsPackageAllowed(unsigned short u_usPackage, _EPatternAllowed* u_peAllowed) override;
  HRESULT IsThisPatternAllowed(IPattern* u_pPattern, _EPatternAllowed* u_peAllowed) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) override;
  HRESULT IsUsingQuickMask(char* u_pboUsing) override;
  // IPlugInForDlg
  HRESULT OnDlgCancel() override;

  // The hooks as every plain command answers them.
  bool IsDisplayingSlowest() override { return true; }
  bool ProcessesAllPackages() override { return false; }
  unsigned short GetLastPackage() override;
  QString GetJobName() override;
  bool IsModelSelected(unsigned short package, unsigned short model) override;
  bool IsModelChanged(unsigned short package, unsigned short model) override { return IsModelSelected(package, model); }
  void ReleaseRunResources() override { ReleasePattern(); }
  bool ReleasesSourceOnDestroy() override { return releaseOnDestroy_; }
  void FinalRelease() override;

  virtual bool ProcessesVirtualModels() { return false; }

 protected:
  // The command's dialog, made by the first UIJob_Create on the user-interface thread.
  virtual QWidget* CreateDialog() = 0;
  QWidget* ownDialog() const { return ownDialog_.data(); }
  // Whether the end of the source design lets it go (off unless a command sets it).
  void setReleaseOnDestroy(bool on) { releaseOnDestroy_ = on; }

 private:
  QPointer<QWidget> ownDialog_;
  bool releaseOnDestroy_ = false;
};

}  // namespace veyra
