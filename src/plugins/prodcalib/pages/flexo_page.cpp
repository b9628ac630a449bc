/*
 * Edits the flexo values of a calibration record, with the depth as the leading field: a change of
 * it caps the first step and is passed to the handler set by setDepthHandler. LoadFlexoValues
 * narrows the ranges before it fills the fields, and StoreFlexoValues writes the values back as
 * floats.
 */
#include "flexo_page.h"

#include <algorithm>

namespace veyra::prodcalib {
namespace {
constexpr double kDepthTop = 30.0;
constexpr double kUnbounded = 1e6;
}  // namespace

double flexoDepthMaximum(_ETypeOfOutputDevice device, double thickness) {
  // For TypeOfOutputDevice_NoneEndless a thickness of 1.7 gives 1.7 and one of 45 gives 30; any
  // other device gets 30 whatever its thickness.
  return device == TypeOfOutputDevice_NoneEndless ? std::min(thickness, kDepthTop) : kDepthTop;
}

CPCPFlexoDlg::CPCPFlexoDlg(QWidget* parent) : CCalibrationPage(parent) {
  setObjectName(QString::number(kTemplate));
  auto* form = new QFormLayout(this);
  // No limits before the first load.
  depth_ = addFloat(form, tr("Flexo depth (mm):"), 0, kUnbounded, 3);
  firstStep_ = addFloat(form, tr("First step (mm):"), 0, kUnbounded, 3);
  plateau_ = addFloat(form, tr("Plateau:"), 0, kUnbounded, 3);
  angle_ = addFloat(form, tr("Flexo angle:"), 0, kUnbounded, 3);
  distortX_ = addFloat(form, tr("Distortion X:"), 0, kUnbounded, 3);
  distortY_ = addFloat(form, tr("Distortion Y:"), 0, kUnbounded, 3);
  depth_->valueChanged().connect([this] {
    const double d = depth();
    // The first step must not exceed the depth.
    firstStep_->SetMax(d);
    if (onDepth_) onDepth_(d);
  });
}

void CPCPFlexoDlg::LoadFlexoValues(const CalibrationRecord& r) {
  setRange(plateau_, 0, 2);
  setRange(angle_, 10, 90);
  setRange(distortX_, 100, 500);
  setRange(distortY_, 100, 500);
  // The range comes before the value, or the limit left by the previous record could cut the new
  // depth.
  setRange(depth_, 0, flexoDepthMaximum(r.device, r.thickness));
  setValue(depth_, r.flexoDepth);
  // The cap must be in place before the first step is set.
  firstStep_->SetMax(r.flexoDepth);
  setValue(firstStep_, r.flexoFirstStep);
  setValue(plateau_, r.flexoPlateau);
  setValue(angle_, r.flexoAngle);
  setValue(distortX_, r.distortX);
  setValue(distortY_, r.distortY);
}

void CPCPFlexoDlg::StoreFlexoValues(CalibrationRecord& r) const {
  r.flexoDepth = float(valueOf(depth_));
  r.flexoFirstStep = float(valueOf(firstStep_));
  r.flexoPlateau = float(valueOf(plateau_));
  r.flexoAngle = float(valueOf(angle_));
  r.distortX = float(valueOf(distortX_));
  r.distortY = float(valueOf(distortY_));
}

void CPCPFlexoDlg::ResetValues() {
  for (CFloatField* f : {depth_, angle_, firstStep_, plateau_}) setValue(f, 0);
  setValue(distortX_, 100);
  setValue(distortY_, 100);
}

void CPCPFlexoDlg::BoundByThickness(bool endless, double thickness) {
  // The thickness does not matter here, and the first step keeps the cap it has.
  if (endless) {
    depth_->SetMax(kDepthTop);
    return;
  }
  // The fields keep their values inside their limits: a larger one is lowered.
  depth_->SetMax(thickness);
  firstStep_->SetMax(thickness);
}

}  // namespace veyra::prodcalib
