#pragma once
// The length unit of a window (a ruler, an information window), through the unit proxy
// control it creates as its invisible child ("UnitProxy"): every proxy hears of a change made
// through any of them.
// Without a proxy: pixel, metric, 2 decimals, and no changes.
#include <functional>

#include "framework/interfaces/general_settings.h"

class QWidget;
struct IUnitProxy;

namespace veyra::app::shelldialogs {

class WindowUnits {
 public:
  // changed runs after every unit or mode change (queued on the UI thread).
  WindowUnits(QWidget* owner, std::function<void()> changed);
  _ELengthUnit GetLengthUnit() const;
  _EUnitMode GetUnitMode() const;
  int GetFractalDigits() const;
  void SetLengthUnit(_ELengthUnit unit);
  void SetUnitMode(_EUnitMode mode);

 private:
  IUnitProxy* proxy_ = nullptr;  // a child QObject of the owner, which owns it
};

}  // namespace veyra::app::shelldialogs
