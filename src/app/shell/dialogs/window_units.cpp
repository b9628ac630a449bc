#include "app/shell/dialogs/window_units.h"

#include "framework/interfaces/unit_proxy.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"

namespace veyra::app::shelldialogs {

WindowUnits::WindowUnits(QWidget* owner, std::function<void()> changed) {
  IUnitProxy* units = nullptr;
  if (FAILED(controls::createControl(CLSID_UnitProxy, owner, iid_of<IUnitProxy>(), reinterpret_cast<void**>(&units))))
    return;
  proxy_ = units;
  static_cast<controls::unitproxy::CUnitProxy*>(units)->unitChanged().connect(std::move(changed));
}

_ELengthUnit WindowUnits::GetLengthUnit() const {
  short unit = LengthUnit_Pixel;
  if (!proxy_ || FAILED(proxy_->GetLengthUnit(&unit)) || unit < LengthUnit_Pixel || unit > LengthUnit_inch)
    return LengthUnit_Pixel;
  return static_cast<_ELengthUnit>(unit);
}

_EUnitMode WindowUnits::GetUnitMode() const {
  short mode = UnitMode_Metric;
  if (!proxy_ || FAILED(proxy_->GetUnitMode(&mode))) return UnitMode_Metric;
  return static_cast<_EUnitMode>(mode);
}

int WindowUnits::GetFractalDigits() const {
  short digits = 2;
  if (!proxy_ || FAILED(proxy_->GetFractalDigits(&digits))) return 2;
  return digits;
}

void WindowUnits::SetLengthUnit(_ELengthUnit unit) {
  if (proxy_) proxy_->SetLengthUnit(static_cast<short>(unit));
}

void WindowUnits::SetUnitMode(_EUnitMode mode) {
  if (proxy_) proxy_->SetUnitMode(static_cast<short>(mode));
}

}  // namespace veyra::app::shelldialogs
