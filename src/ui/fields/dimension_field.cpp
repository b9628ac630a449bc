#include "dimension_field.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/com_ptr.h"
#include "services/presker/service_registry.h"

namespace veyra::fields {
namespace {

_ELengthUnit settingsUnit() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _ELengthUnit unit = LengthUnit_mm;
  if (!settings || FAILED(settings->GetUnit(&unit))) return LengthUnit_mm;
  return unit;
}

constexpr double kMmPerInch = 25.4;
// Far beyond any design, within what a double spin box shows.
constexpr double kLargest = 1e7;

}  // namespace

CDimensionField::CDimensionField(QWidget* parent) : CDimensionField(settingsUnit(), parent) {}

CDimensionField::CDimensionField(_ELengthUnit unit, QWidget* parent)
    : QWidget(parent), unit_(unit), minPx_(-kLargest), maxPx_(kLargest), edit_(new QDoubleSpinBox(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);
  setFocusProxy(edit_);
  edit_->setKeyboardTracking(false);
  SetUnit(unit);
  connect(edit_, &QDoubleSpinBox::valueChanged, this, [this](double v) { edited(v); });
}

void CDimensionField::SetUnit(_ELengthUnit unit) {
  unit_ = unit;
  const QSignalBlocker quiet(edit_);
  edit_->setDecimals(unit_ == LengthUnit_Pixel ? 0 : unit_ == LengthUnit_inch ? 4 : 3);
  edit_->setSuffix(unit_ == LengthUnit_Pixel  ? QStringLiteral(" px")
                   : unit_ == LengthUnit_inch ? QStringLiteral(" in")
                                              : QStringLiteral(" mm"));
  display();
}

double CDimensionField::factor() const {
  switch (unit_) {
    case LengthUnit_Pixel: return res_;
    case LengthUnit_inch: return 1.0 / kMmPerInch;
    default: return 1.0;
  }
}

void CDimensionField::SetRes(double pixelsPerMm) {
  res_ = pixelsPerMm > 0 ? pixelsPerMm : 1.0;
  display();
}

void CDimensionField::SetMm(double mm) {
  mm_ = bounded(mm);
  display();
}

void CDimensionField::SetFp(double pixels) { SetMm(pixels / res_); }

int CDimensionField::GetFp() const { return int(std::lround(mm_ * res_)); }

void CDimensionField::SetMinFP(double pixels) {
  minPx_ = pixels;
  maxPx_ = std::max(maxPx_, minPx_);
  mm_ = bounded(mm_);
  display();
}

void CDimensionField::SetMaxFP(double pixels) {
  maxPx_ = pixels;
  minPx_ = std::min(minPx_, maxPx_);
  mm_ = bounded(mm_);
  display();
}

double CDimensionField::bounded(double mm) const { return std::clamp(mm, minPx_ / res_, maxPx_ / res_); }

void CDimensionField::SetDisabled(bool disabled) { edit_->setEnabled(!disabled); }

// The shown value follows the kept one without telling anyone.
void CDimensionField::display() {
  const QSignalBlocker quiet(edit_);
  // Without bounds of its own the editor keeps the wide range (and with it its width).
  const double lowest = minPx_ > -kLargest ? minPx_ / res_ * factor() : -kLargest;
  const double highest = maxPx_ < kLargest ? maxPx_ / res_ * factor() : kLargest;
  edit_->setRange(lowest, highest);
  edit_->setValue(mm_ * factor());
}

void CDimensionField::edited(double shown) {
  mm_ = bounded(shown / factor());
  emit changed();
}

}  // namespace veyra::fields
