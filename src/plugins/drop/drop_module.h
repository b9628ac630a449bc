#pragma once
// The drop command: sets the kind (none, side, head) and the amount of a design's repeat
// drop, which the views lay the repeat out by. Its dialog shows the drop field; a preview
// scales the drop to the preview design's size; the undo keeps the comments and the raw
// data as tag objects beside the base's blocks of the selected models.
#include "framework/interfaces/drop_kind.h"
#include "plugins/base/command_impl.h"
#include "plugins/base/parameter.h"

namespace veyra::drop {

inline constexpr int kDropModuleNr = 4181;
inline constexpr int kDropSequenceNr = 1065;

class CDropModule;
class CDropDlg;

// After the destination path: drop (mm), kind, and the design's width and height (mm) when
// the values were taken.
class CDropParameter final : public CParameter {
 public:
  using CParameter::CParameter;
  double drop = 0;
  _EDropKind kind = DropKind_None;
  double width = 0;
  double height = 0;

 private:
  void SaveValues() override;
  void LoadValues() override;
};

class CDropModule final : public CCommandPlugInImpl {
 public:
  CDropModule() : CCommandPlugInImpl({205, 101, 103, 102, 104}) {}

  HRESULT LoadParameter() override;
  HRESULT UpdateParameter() override;
  HRESULT GetPreviewMode(_EPreviewMode* u_peMode) override;

  int GetModuleNumber() override { return kDropModuleNr; }
  int GetSequenceNumber() override { return kDropSequenceNr; }
  void Run(bool foreground) override;
  void PrepareUndoExtras(bool undo) override;
  void UndoExtras() override { restoreTagObjects(true); }
  void RedoExtras() override { restoreTagObjects(false); }
  void OnInformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) override;

  // The drop the run writes: the recorded one, scaled for a preview by the preview design's
  // size against the recorded one (height for a side drop, width otherwise); unscaled when
  // the recorded size is 0.
  static double dropFor(const CDropParameter& p, _EJobKind job, double widthMm, double heightMm);
  const CDropParameter& parameter() const { return parameter_; }
  // The source design as the dialog reads it.
  ComPtr<IPattern> design();

 protected:
  QWidget* CreateDialog() override;

 private:
  void restoreTagObjects(bool undo);
  CDropDlg* dropDialog() const;

  CDropParameter parameter_{*this};
};

}  // namespace veyra::drop
