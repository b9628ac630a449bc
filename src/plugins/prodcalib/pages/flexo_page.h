#pragma once
// The flexo page: flexo depth, first step, plateau, angle and the two distortions. The depth
// bounds the first step here and the output page's depth there; the output page bounds and
// resets these fields in turn. Edits here alone are no change of the calibration.
#include <functional>

#include "../calibration_record.h"
#include "page_fields.h"

namespace veyra::prodcalib {

// The flexo depth's top: 30 mm, or a finite device's thinner material.
double flexoDepthMaximum(_ETypeOfOutputDevice device, double thickness);

class CPCPFlexoDlg final : public CCalibrationPage {
 public:
  static constexpr int kTemplate = 223;

  explicit CPCPFlexoDlg(QWidget* parent = nullptr);

  void LoadFlexoValues(const CalibrationRecord& r);
  void StoreFlexoValues(CalibrationRecord& r) const;
  // A device change: depth, angle, first step and plateau 0, distortions 100.
  void ResetValues();
  // The output page's bounds after a thickness, material, medium or kind change.
  void BoundByThickness(bool endless, double thickness);
  double depth() const { return valueOf(depth_); }
  void setDepthHandler(std::function<void(double)> h) { onDepth_ = std::move(h); }
  CFloatField* depthField() const { return depth_; }
  CFloatField* firstStepField() const { return firstStep_; }
  CFloatField* angleField() const { return angle_; }
  CFloatField* plateauField() const { return plateau_; }

 private:
  CFloatField *depth_, *firstStep_, *plateau_, *angle_, *distortX_, *distortY_;
  std::function<void(double)> onDepth_;
};

}  // namespace veyra::prodcalib
