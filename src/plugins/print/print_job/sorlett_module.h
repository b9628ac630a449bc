#pragma once
// The print-job command (module 4141): the print dialog starts it with the job's archive; it
// reads the archive on the user-interface thread, takes the printer from the application's
// printer manager, and on its worker hands the job to the print engine. It changes nothing in
// the design and reports no update area.
#include "plugins/base/command_impl.h"
#include "sorlett_parameter.h"

namespace veyra::print {

inline constexpr int kPrintJobModuleNr = 4141;

class CSorlettModule final : public CCommandPlugInImpl {
 public:
  CSorlettModule() : CCommandPlugInImpl({207, 101, 102, 103, 104}) {}

  // The parameter is the print dialog's archive (a CBinFileArchiver on a memory file).
  int StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) override;
  HRESULT LoadParameter() override;
  HRESULT UpdateParameter() override;
  HRESULT IsThreadsafe(char* u_pboThreadsafe) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) override;
  HRESULT GetPreviewMode(_EPreviewMode* u_peMode) override;
  HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) override;

  int GetModuleNumber() override { return kPrintJobModuleNr; }
  void Run(bool foreground) override;
  bool IsModelSelected(unsigned short, unsigned short) override { return false; }
  bool IsModelChanged(unsigned short, unsigned short) override { return false; }
  bool IsUndoListSupported() override { return false; }
  unsigned int GetNrOfSubThreads() override { return 1; }

  const PrintJobValues& values() const { return parameter_.values; }

 protected:
  QWidget* CreateDialog() override { return nullptr; }

 private:
  void readArchive(void* archive);

  CSorlettParameter parameter_{*this};
};

}  // namespace veyra::print
