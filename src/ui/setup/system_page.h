#pragma once
// The system page: the memory settings (share of memory, disk space kept for undo and redo,
// number of shapes, the growth factor of memory blocks), compression, sounds, the monitor of
// a two-monitor system and the monitor's size; it also shows this computer's address and
// name. It shows its own failures.
#include "setup_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
struct IGlideryCtrl;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::setup {

class CSystemSetupDialog : public CSetupPage {
 public:
  explicit CSystemSetupDialog(QWidget* parent = nullptr);
  void Reset() override;
  void Apply() override;
  void Cancel() override;
  int helpContext() const override { return 1730; }

  // The largest free space for undo and redo the scratch folder's drive allows, in MB.
  static unsigned int freeSpaceMaximum(const QString& scratchFolder);
  // The slider position of a growth factor, nearest (0.6 is 0, 0.79 is 19).
  static int factorPosition(float factor);

  QLineEdit* addressText() const { return address_; }
  QLineEdit* nameText() const { return name_; }
  widgets::CVeyraEdit* memoryEdit() const { return memory_; }
  widgets::CVeyraEdit* freeSpaceEdit() const { return freeSpace_; }
  widgets::CVeyraEdit* shapesEdit() const { return shapes_; }
  IGlideryCtrl* factorSlider() const { return factor_; }
  QComboBox* monitorList() const { return monitor_; }

 private:
  void fill();
  void show(bool defaults);

  QLineEdit *address_ = nullptr, *name_ = nullptr;
  widgets::CVeyraEdit *memory_ = nullptr, *freeSpace_ = nullptr, *shapes_ = nullptr, *width_ = nullptr,
                      *height_ = nullptr;
  IGlideryCtrl* factor_ = nullptr;
  QCheckBox *compression_ = nullptr, *sound_ = nullptr;
  QComboBox* monitor_ = nullptr;
  unsigned int monitorIndex_ = 0;
};

}  // namespace veyra::setup
