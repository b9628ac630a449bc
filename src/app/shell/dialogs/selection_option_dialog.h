#pragma once
// The options of the selection tools: how a new selection combines with the present one (four
// mode buttons), a value option with its field, a tolerance slider, a check box of one tool
// kind, and a distance with buttons that grow or shrink the selection by it; three buttons
// hand selection commands to the design. The window keeps the values; the design views read
// them through the frame and hear of a mode change or a grow or shrink request by a queued
// call. One per frame, made on first use and kept as long as the frame.
#include <array>

#include "app/shell/dialogs/tool_window.h"
#include "app/shell/frame/selection_options.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QLabel;

namespace veyra::shell {
class CMainFrame;
}
namespace veyra::fields {
class CDimensionField;
class CPicButton;
}  // namespace veyra::fields
namespace veyra::controls::slider {
class CGlideryCtrl;
}
namespace veyra::controls::unitproxy {
class CUnitProxy;
}

namespace veyra::app::shelldialogs {

class CSelectionOptionDlg : public ToolWindow<dialogs::CVeyraCenteredDialog>, public shell::SelectionOptions {
 public:
  static constexpr int kTemplate = 237, kHelp = 1331;
  // The buttons 295 to 303 in their order.
  enum Button { ModeNew, ModeAdd, ModeSubtract, ModeIntersect, Deselect, ToColorInfo, Invert, Grow, Shrink };
  static constexpr int kButtons = 9;

  explicit CSelectionOptionDlg(shell::CMainFrame* frame);
  ~CSelectionOptionDlg() override;

  // Builds the controls (the window exists from here on).
  void OnInitDialog();
  bool created() const { return created_; }

  void SetResolution(double pixelsPerMm) override;
  void Enable(bool enable) override;
  void LockEdit(bool lock) override;
  void EnableForTool(bool tool) override;
  void SetMode(int mode) override { ShowMode(mode); }
  int mode() const override { return mode_; }
  int GetValue() override;
  int GetSliderValue() const override { return sliderValue_; }
  int GetAmount() const override;
  bool IsChecked() override;
  // Checks the button of modes 0 to 3; any other value leaves all four up.
  void ShowMode(int mode);

  // The handlers of the buttons and fields.
  void OnModeButton(int mode);
  void OnCommandButton(int command);
  void OnGrow() { growShrink(+1); }
  void OnShrink() { growShrink(-1); }
  void OnValueCheck();
  void OnValueChanged();

  // For tests: the controls.
  fields::CPicButton* button(Button b) const { return buttons_[b]; }
  QCheckBox* valueCheck() const { return valueCheck_; }
  QCheckBox* toolCheck() const { return toolCheck_; }
  fields::CDimensionField* valueField() const { return valueField_; }
  fields::CDimensionField* amountField() const { return amountField_; }
  controls::slider::CGlideryCtrl* slider() const { return slider_; }
  QLabel* sliderLabel() const { return sliderLabel_; }
  const int* amountAddress() const { return &amount_; }

 private:
  void buildControls();
  void readControls();
  void writeControls();
  void growShrink(int sign);
  void followUnit();

  shell::CMainFrame* frame_;
  bool created_ = false;
  int valueOn_ = 0;
  int toolOn_ = 0;
  QCheckBox* valueCheck_ = nullptr;
  QCheckBox* toolCheck_ = nullptr;
  fields::CDimensionField* valueField_ = nullptr;
  controls::slider::CGlideryCtrl* slider_ = nullptr;
  QLabel* sliderLabel_ = nullptr;
  std::array<fields::CPicButton*, kButtons> buttons_{};
  fields::CDimensionField* amountField_ = nullptr;
  controls::unitproxy::CUnitProxy* units_ = nullptr;
  int mode_ = 0;
  int amount_ = 0;
  int value_ = 15;
  int sliderValue_ = 10;
  double resolution_ = 1.0;
  bool enabled_ = false;
};

}  // namespace veyra::app::shelldialogs
