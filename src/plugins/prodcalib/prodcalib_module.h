#pragma once
// The production calibration command (module 4130): it changes no design and runs without
// one. Its one window keeps the customers' production calibrations; every change goes to the
// calibration database at once, so it records no parameters and stores no undo. While the
// window exists the command follows the simulation-process store, whose customer changes
// refill the window's tree.
#include "plugins/base/command_impl.h"

namespace veyra::prodcalib {

inline constexpr int kProdCalibModuleNr = 4130;

class CProdCalibDialog;

class CProdCalibModule final : public CCommandPlugInImpl {
 public:
  CProdCalibModule() : CCommandPlugInImpl({202, 101, 102, 104, 103}) {}

  HRESULT LoadParameter() override { return S_OK; }
  HRESULT UpdateParameter() override { return S_OK; }
  HRESULT GetPreviewMode(_EPreviewMode* u_peMode) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) override;
  HRESULT SupportingNoSrcFile(char* u_pboSupporting) override;
  HRESULT DoUI(_EUIJob u_eUIJob) override;
  HRESULT Destroy() override;

  int GetModuleNumber() override { return kProdCalibModuleNr; }
  void Run(bool) override {}
  bool IsModelSelected(unsigned short, unsigned short) override { return false; }
  bool IsModelChanged(unsigned short, unsigned short) override { return false; }
  void OnInformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) override;

  CProdCalibDialog* calibrationDialog() const;
  bool observingStore() const { return observingStore_; }

 protected:
  QWidget* CreateDialog() override;
  void ReleasePattern() override;

 private:
  void observeStore(bool on);

  bool observingStore_ = false;
};

}  // namespace veyra::prodcalib
