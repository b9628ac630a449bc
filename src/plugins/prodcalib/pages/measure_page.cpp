#include "measure_page.h"

#include <QVBoxLayout>

namespace veyra::prodcalib {

std::vector<unsigned short> identityCurve() {
  std::vector<unsigned short> curve(kCurveLength);
  const float step = 16.058822631835938f;
  for (int a = 0; a < kCurveLength; ++a) curve[a] = static_cast<unsigned short>(float(a) * step);
  return curve;
}

std::vector<unsigned short> defaultTestForm() {
  return {0,   0,    3,   41,   5,   82,   8,   123,  10,  164,  13,  205,  15,  246,  18,  287,  20,  328,
          23,  369,  27,  410,  29,  451,  31,  492,  34,  533,  36,  574,  40,  615,  41,  656,  44,  696,
          46,  737,  48,  778,  51,  819,  53,  860,  56,  901,  58,  942,  61,  983,  64,  1024, 67,  1065,
          70,  1106, 73,  1147, 75,  1188, 79,  1229, 89,  1434, 102, 1638, 115, 1843, 128, 2048, 141, 2253,
          153, 2457, 166, 2662, 178, 2867, 191, 3072, 204, 3276, 217, 3481, 229, 3686, 242, 3891, 254, 4095};
}

CPCPMeasureDlg::CPCPMeasureDlg(QWidget* parent) : CCalibrationPage(parent), summary_(new QLabel(this)) {
  setObjectName(QString::number(kTemplate));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addStretch();
  describe();
}

void CPCPMeasureDlg::LoadMeasureCurve(const CalibrationRecord& r) {
  curve_ = r.curve;
  curveMax_ = r.curveMax;
  splines_ = r.splines;
  minDev_ = r.minDev;
  maxDev_ = r.maxDev;
  minDen_ = r.minDen;
  maxDen_ = r.maxDen;
  describe();
  SetModified(false);
}

void CPCPMeasureDlg::GetMeasureCurve(CalibrationRecord& r) const {
  r.curve = curve_;
  r.curveMax = curveMax_;
  r.splines = splines_;
  r.minDev = minDev_;
  r.maxDev = maxDev_;
  r.minDen = minDen_;
  r.maxDen = maxDen_;
}

void CPCPMeasureDlg::ResetToDefaultTestForm() {
  curve_ = identityCurve();
  curveMax_ = kCurveMaximum;
  splines_ = defaultTestForm();
  minDev_ = 0;
  maxDev_ = 100;
  describe();
}

void CPCPMeasureDlg::describe() {
  summary_->setText(tr("Correction curve: %1 values up to %2, %3 spline points\n"
                       "Device values %4 % to %5 %, densities %6 % to %7 %")
                        .arg(curve_.size())
                        .arg(curveMax_)
                        .arg(splines_.size() / 2)
                        .arg(minDev_)
                        .arg(maxDev_)
                        .arg(minDen_)
                        .arg(maxDen_));
}

}  // namespace veyra::prodcalib
