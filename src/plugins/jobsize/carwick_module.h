#pragma once
// The job size command: sets the rectangle of the design (millimetres) that later output
// works on and how it is found: one repeat, the output data of the screens, or values the
// user enters. It changes no pixel; its undo keeps the raw data as a tag object.
#include "framework/interfaces/raw_data.h"
#include "plugins/base/command_impl.h"
#include "plugins/base/parameter.h"

namespace veyra::jobsize {

inline constexpr int kJobSizeModuleNr = 4174;

class CJobSizeDlg;

struct JobSize {
  _EJobSizeMode mode = JobSizeMode_SingleRepeat;
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const JobSize&) const = default;
};

// After the destination path: the mode, then x, y, width and height.
class CJobSizeParameter final : public CParameter {
 public:
  using CParameter::CParameter;
  JobSize values;

 private:
  void SaveValues() override;
  void LoadValues() override;
};

class CCarwickModule final : public CCommandPlugInImpl {
 public:
  CCarwickModule() : CCommandPlugInImpl({203, 101, 102, 103, 104}) {}

  HRESULT LoadParameter() override;
  HRESULT UpdateParameter() override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) override;
  HRESULT GetPreviewMode(_EPreviewMode* u_peMode) override;

  int GetModuleNumber() override { return kJobSizeModuleNr; }
  void Run(bool foreground) override;
  void PrepareUndoExtras(bool undo) override;
  void UndoExtras() override { restore(true); }
  void RedoExtras() override { restore(false); }
  void OnInformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) override;

  ComPtr<IPattern> design();
  ComPtr<IRawData> rawData();

 protected:
  QWidget* CreateDialog() override;

 private:
  void restore(bool undo);
  CJobSizeDlg* jobSizeDialog() const;

  CJobSizeParameter parameter_{*this};
};

}  // namespace veyra::jobsize
