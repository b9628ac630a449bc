#pragma once
// The raster page: raster mode and correction, angle, size, level, the two resolutions, the
// form factor and, for the user-defined mode, the dot file. The fields shown follow the mode;
// a 2-level raster has no measurement tab.
#include <functional>

#include "../calibration_record.h"
#include "page_fields.h"

class QLineEdit;
class QPushButton;

namespace veyra::widgets {
class CExtendedComboBox;
}

namespace veyra::prodcalib {

class CPCPRasterDlg final : public CCalibrationPage {
 public:
  static constexpr int kTemplate = 211;

  explicit CPCPRasterDlg(QWidget* parent = nullptr);

  void LoadRasterValues(const CalibrationRecord& r);
  void StoreRasterValues(CalibrationRecord& r) const;
  // Shows the fields of the selected mode and tells the dialog whether the measurement
  // tab and graph take part (not for a 2-level raster).
  void ApplyRasterModeRule();
  void SetFormFactor(double v);
  // The dialog's answer to the rule: the measurement tab and graph on or off.
  void setMeasurementHandler(std::function<void(bool measured)> h) { onMeasured_ = std::move(h); }

  widgets::CExtendedComboBox* modeList() const { return mode_; }
  widgets::CExtendedComboBox* correctionList() const { return corr_; }
  CFloatField* field(const char* name) const;
  QPushButton* rasterListButton() const { return rasterList_; }

 private:
  void browseDotFile();
  // The raster chosen from the current output device's raster list takes mode, correction,
  // size, resolutions and angle; the level becomes 100 and the mode's fields stay as they are.
  void chooseFromRasterList();

  QFormLayout* form_;
  widgets::CExtendedComboBox* mode_;
  widgets::CExtendedComboBox* corr_;
  CFloatField *angle_, *size_, *level_, *hres_, *vres_, *form_factor_;
  QLineEdit* dotFile_;
  QPushButton* browse_;
  QPushButton* rasterList_;
  std::function<void(bool)> onMeasured_;
};

}  // namespace veyra::prodcalib
