#pragma once
// The colour page: how the display converts colours (rendering intent, rendering colour
// space, overlay type), the monitor profile it converts into, and the ΔE tolerance of the
// gamut information. It shows its own failures.
#include "setup_page.h"

class QComboBox;
class QLabel;
struct IFloatField;

namespace veyra::setup {

class CColorSetupDialog : public CSetupPage {
 public:
  explicit CColorSetupDialog(QWidget* parent = nullptr);
  void Reset() override;
  void Apply() override;
  void Cancel() override;
  int helpContext() const override { return 1735; }

  QComboBox* intentList() const { return intent_; }
  QComboBox* spaceList() const { return space_; }
  QComboBox* overlayList() const { return overlay_; }
  IFloatField* gamutField() const { return gamut_; }
  QLabel* monitorProfile() const { return monitorProfile_; }

 private:
  // Selects the stored (or default) value of each list; a value outside the list selects none.
  void show(bool defaults);

  QComboBox* intent_ = nullptr;
  QComboBox* space_ = nullptr;
  QComboBox* overlay_ = nullptr;
  IFloatField* gamut_ = nullptr;
  QLabel* monitorProfile_ = nullptr;
};

}  // namespace veyra::setup
