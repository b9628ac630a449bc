#pragma once
// The measurement tab. Until the measuring page comes it holds the correction curve, spline
// points and device and density limits of the calibration: it hands back what the load gave
// it, and a new calibration gets the identity curve and the default test form.
#include <vector>

#include "../calibration_record.h"
#include "page_fields.h"

namespace veyra::prodcalib {

inline constexpr int kCurveLength = 255;
inline constexpr unsigned int kCurveMaximum = 4095;

// curve[a] = trunc(a × 4095/255) with the single-precision constant: 0, 16, 32 … 4078.
std::vector<unsigned short> identityCurve();
// The 45 points (x, y) of the default test form: 1 % steps to 30 %, 5 % steps to 100 %.
std::vector<unsigned short> defaultTestForm();

class CPCPMeasureDlg final : public CCalibrationPage {
 public:
  static constexpr int kTemplate = 208;

  explicit CPCPMeasureDlg(QWidget* parent = nullptr);

  void LoadMeasureCurve(const CalibrationRecord& r);
  void GetMeasureCurve(CalibrationRecord& r) const;
  void ResetToDefaultTestForm();
  bool IsMeasuring() const { return false; }

 private:
  void describe();

  std::vector<unsigned short> curve_ = identityCurve();
  unsigned int curveMax_ = kCurveMaximum;
  std::vector<unsigned short> splines_ = defaultTestForm();
  unsigned char minDev_ = 0, maxDev_ = 100, minDen_ = 0, maxDen_ = 100;
  QLabel* summary_;
};

}  // namespace veyra::prodcalib
