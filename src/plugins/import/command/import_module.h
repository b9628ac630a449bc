#pragma once
// The import command: fills the design it was started on from the file the design names as
// its import name. The prepare step finds the filter for the file's suffix through the module
// manager and lets it read the header and set up the design; the single filter thread then
// asks the filter for every line of every model, and the finish step marks the design as
// validly imported. The filter and its open file live until the command runs again or goes.
#include <atomic>

#include "framework/interfaces/import_filter.h"
#include "import_parameter.h"
#include "plugins/base/filter/plugin_filter_impl.h"

namespace veyra::import {

inline constexpr int kImportModuleNr = 4102;
inline constexpr int kCompressWarning = 64;

class CImportModule final : public CPlugInFilterImpl {
 public:
  CImportModule() : CPlugInFilterImpl({203, 101, 102, 104, 103}) {}
  // Names the command's work to the time registration when one can be created; a refusal fails
  // the creation.
  HRESULT finalConstruct();

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override;
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override;
  HRESULT DoUI(_EUIJob job) override;
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override;
  HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) override;
  int StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) override;
  HRESULT UpdateParameter() override;
  HRESULT LoadParameter() override;

  int GetModuleNumber() override { return kImportModuleNr; }
  QString GetJobName() override { return QStringLiteral("Import"); }
  unsigned int GetNrOfSubThreads() override { return 1; }
  bool ProcessesAllPackages() override { return true; }
  // The design decides: its header writes the lines into the design file only when the
  // design was made to be written directly.
  bool WritesDirectlyIntoFile() override { return true; }
  // Every model of the design is filled, also the unselected ones the filter added.
  bool IsModelSelected(unsigned short, unsigned short) override { return true; }
  // The design was blank: there is nothing to undo, so no undo blocks are stored.
  bool IsModelChanged(unsigned short, unsigned short) override { return false; }

  void OnPreModifyPattern() override;
  void OnPreModifyModel(unsigned short package, unsigned short model, unsigned int turn) override;
  void FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int turn) override;
  void AfterRun() override;
  void ReleaseRunResources() override;
  void FinalRelease() override;

 private:
  ComPtr<IImportFilter> createFilter(const QString& importName);

  ComPtr<IImportFilter> filter_;
  std::atomic<short> screen_{-1};
  std::atomic<bool> lineDefect_{false};
  ImportSettings pending_;
  ImportSettings settings_;
  CImportParameter parameter_{*this, settings_};
};

}  // namespace veyra::import
