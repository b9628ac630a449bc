/*
 * Keeps a length in millimetres and shows it in a spin box as pixels, millimetres or inches.
 * Values set by the program are rounded and bounded in millimetres, then display() multiplies them
 * by factor() for the editor; a user's edit takes the way back through edited(), which divides by
 * the same factor and emits changed(). Signals of the editor are blocked while the program writes
 * to it, which keeps the two directions apart.
 */
#include "dimension_field.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::fields {
namespace {

_ELengthUnit settingsUnit() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _ELengthUnit unit = LengthUnit_mm;
  // A failed GetUnit answers millimetres whatever it may have left in `unit`.
  if (!settings || FAILED(settings->GetUnit(&unit))) return LengthUnit_mm;
  return unit;
}

constexpr double kMmPerInch = 25.4;
// Far beyond any design, within what a double spin box shows.
constexpr double kLargest = 1e7;

}  // namespace

CDimensionField::CDimensionField(QWidget* parent) : CDimensionField(settingsUnit(), parent) {}

CDimensionField::CDimensionField(_ELengthUnit unit, QWidget* parent)
    : QWidget(parent),
      unit_(unit),
      minPx_(-kLargest),
      maxPx_(kLargest),
      minMm_(-kLargest),
      maxMm_(kLargest),
      edit_(new QDoubleSpinBox(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);
  setFocusProxy(edit_);
  // The editor reports a finished entry and not each keystroke; otherwise typing 12 would first
  // deliver 1 to edited().
  edit_->setKeyboardTracking(false);
  SetUnit(unit);
  connect(edit_, &QDoubleSpinBox::valueChanged, this, [this](double v) { edited(v); });
}

void CDimensionField::SetUnit(_ELengthUnit unit) {
  unit_ = unit;
  const _ELengthUnit shown = shownUnit();
  // Changing the decimals can round the editor's value and make it signal. Unblocked, that would
  // reach edited() and overwrite the more exact kept value.
  const QSignalBlocker quiet(edit_);
  edit_->setDecimals(shown == LengthUnit_Pixel ? 0 : shown == LengthUnit_inch ? 4 : 3);
  edit_->setSuffix(shown == LengthUnit_Pixel  ? QStringLiteral(" px")
                   : shown == LengthUnit_inch ? QStringLiteral(" in")
                                              : QStringLiteral(" mm"));
  display();
}

_ELengthUnit CDimensionField::shownUnit() const {
  // unit() still answers pixels while millimetres are shown, so turning the pixel mode on again
  // brings the pixel face back.
  return unit_ == LengthUnit_Pixel && !fpMode_ ? LengthUnit_mm : unit_;
}

void CDimensionField::EnableFPMode(bool on) {
  fpMode_ = on;
  SetUnit(unit_);
}

void CDimensionField::SetRoundMode(short mode) {
  roundMode_ = mode;
  mm_ = rounded(mm_);
  display();
}

void CDimensionField::SetMinMM(double mm) {
  minMm_ = mm;
  // A minimum above the maximum takes the maximum along, so the pair never crosses; the other
  // bound setters do likewise.
  maxMm_ = std::max(maxMm_, minMm_);
  mm_ = bounded(mm_);
  display();
}

void CDimensionField::SetMaxMM(double mm) {
  maxMm_ = mm;
  minMm_ = std::min(minMm_, maxMm_);
  mm_ = bounded(mm_);
  display();
}

// The stricter bound wins: a minimum of 100 pixels at 10 pixels per millimetre is 10 mm and
// overrides a minimum of 5 mm.
double CDimensionField::minMm() const { return std::max(minPx_ / res_, minMm_); }

// Pixel and millimetre bounds can contradict each other, say at least 10 mm by pixels and at most
// 8 mm. The minimum then wins and both ends are 10, because std::clamp needs a low end that is not
// above the high one.
double CDimensionField::maxMm() const { return std::max(minMm(), std::min(maxPx_ / res_, maxMm_)); }

double CDimensionField::rounded(double mm) const {
  if (roundMode_ == 0) return mm;
  // The scale counts steps of the last shown decimal per millimetre. In inches with 4 decimals it
  // is 10000 / 25.4, so 10 mm is 3937.008 steps, rounds to 3937 and comes back as 9.99998 mm,
  // which is 0.3937 in.
  const double scale = std::pow(10.0, edit_->decimals()) * factor();
  return std::round(mm * scale) / scale;
}

double CDimensionField::factor() const {
  switch (shownUnit()) {
    case LengthUnit_Pixel: return res_;
    case LengthUnit_inch: return 1.0 / kMmPerInch;
    default: return 1.0;
  }
}

void CDimensionField::SetRes(double pixelsPerMm) {
  // The kept millimetres stay and the pixel count follows: 10 mm is 100 pixels at 10 pixels per
  // millimetre and 200 at 20.
  res_ = pixelsPerMm > 0 ? pixelsPerMm : 1.0;
  display();
}

void CDimensionField::SetMm(double mm) {
  // Bounding comes after rounding, so a bound holds even where it lies between two rounding steps.
  mm_ = bounded(rounded(mm));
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

double CDimensionField::bounded(double mm) const { return std::clamp(mm, minMm(), maxMm()); }

void CDimensionField::SetDisabled(bool disabled) { edit_->setEnabled(!disabled); }

// The shown value follows the kept one without telling anyone.
void CDimensionField::display() {
  const QSignalBlocker quiet(edit_);
  // Without bounds of its own the editor keeps the wide range (and with it its width).
  const bool low = minPx_ > -kLargest || minMm_ > -kLargest;
  const bool high = maxPx_ < kLargest || maxMm_ < kLargest;
  const double lowest = low ? minMm() * factor() : -kLargest;
  const double highest = high ? maxMm() * factor() : kLargest;
  // The range goes first, since the spin box forces a value into the range it has at that moment.
  edit_->setRange(lowest, highest);
  edit_->setValue(mm_ * factor());
}

void CDimensionField::edited(double shown) {
  mm_ = bounded(rounded(shown / factor()));
  emit changed();
}

}  // namespace veyra::fields
