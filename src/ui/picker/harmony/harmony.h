#pragma once
// The colour harmony component (Chordhue.Harmony.1): its dialog, made on the first
// ShowDialog with the main window as parent and kept until the component goes.
#include <QPointer>

#include "framework/interfaces/frame_tool_windows.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::picker::harmony {

class CHarmonyDlg;

class CHarmony : public ComObject<CHarmony, IHarmony, CQVErrorImpl> {
 public:
  CHarmony();
  ~CHarmony() override;
  HRESULT ShowDialog() override;
  // Accepted; the dialog takes its colours from the wheel.
  HRESULT SetColorRGB(unsigned long u_ulRGBColor) override;

  CHarmonyDlg* dialog() const { return dialog_; }

 private:
  QPointer<CHarmonyDlg> dialog_;
};

}  // namespace veyra::picker::harmony
