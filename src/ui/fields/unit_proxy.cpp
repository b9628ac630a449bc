/*
 * Reads and writes the length unit, unit mode and decimals through the general settings, fetched
 * anew at each call, with own copies of unit and mode to fall back on. The setters store the copy,
 * pass the value on and then tell the registered holders. A holder enters the shared list in its
 * constructor and leaves it in its destructor.
 */
#include "ui/fields/unit_proxy.h"

#include <algorithm>

#include "platform/com_ptr.h"
#include "services/presker/service_registry.h"

namespace veyra::fields {
namespace {

ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  return s;
}

}  // namespace

UnitProxy& UnitProxy::instance() {
  static UnitProxy proxy;
  return proxy;
}

_ELengthUnit UnitProxy::GetLengthUnit() const {
  _ELengthUnit unit = unit_;
  // A failed call may have written to its argument, so the fallback is put back.
  if (const auto s = settings(); s && FAILED(s->GetUnit(&unit))) unit = unit_;
  return unit;
}

_EUnitMode UnitProxy::GetUnitMode() const {
  _EUnitMode mode = mode_;
  if (const auto s = settings(); s && FAILED(s->GetUnitMode(&mode))) mode = mode_;
  return mode;
}

int UnitProxy::GetFractalDigits() const {
  int digits = 2;
  if (const auto s = settings(); s && FAILED(s->GetAfterComma(&digits))) digits = 2;
  // Bounds what the settings hold: 12 becomes 9, −1 becomes 0.
  return std::clamp(digits, 0, 9);
}

void UnitProxy::SetLengthUnit(_ELengthUnit unit) {
  unit_ = unit;
  if (const auto s = settings()) s->SetUnit(unit);
  inform();
}

void UnitProxy::SetUnitMode(_EUnitMode mode) {
  mode_ = mode;
  if (const auto s = settings()) s->SetUnitMode(mode);
  inform();
}

void UnitProxy::inform() {
  // A holder told may go away or add another: tell those still registered.
  const std::vector<Holder*> now = holders_;
  // A copied pointer may dangle by now, so it is looked up in the live list before it is followed.
  for (Holder* h : now)
    if (std::find(holders_.begin(), holders_.end(), h) != holders_.end() && h->told_)
      h->told_(ObserverEvent_UnitChanged);
}

UnitProxy::Holder::Holder(std::function<void(_EObserverEvent)> told) : told_(std::move(told)) {
  UnitProxy::instance().holders_.push_back(this);
}

UnitProxy::Holder::~Holder() {
  auto& list = UnitProxy::instance().holders_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace veyra::fields
