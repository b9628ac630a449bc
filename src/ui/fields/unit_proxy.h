#pragma once
// The process-wide length unit (pixel, millimetre, inch), unit mode and decimals, kept in the
// settings. Every holder is told ObserverEvent_UnitChanged when the unit or the mode
// changes, whoever changed it. Without settings the last values set hold (first pixel, metric), with 2 decimals. UI
// thread only.
#include <functional>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/observer_events.h"

namespace veyra::fields {

class UnitProxy {
 public:
  static UnitProxy& instance();

  _ELengthUnit GetLengthUnit() const;
  _EUnitMode GetUnitMode() const;
  int GetFractalDigits() const;
  void SetLengthUnit(_ELengthUnit unit);
  void SetUnitMode(_EUnitMode mode);

  // Registered for the holder's lifetime.
  class Holder {
   public:
    explicit Holder(std::function<void(_EObserverEvent)> told);
    ~Holder();
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    UnitProxy& proxy() const { return UnitProxy::instance(); }

   private:
    friend class UnitProxy;
    std::function<void(_EObserverEvent)> told_;
  };

 private:
  void inform();
  std::vector<Holder*> holders_;
  _ELengthUnit unit_ = LengthUnit_Pixel;  // kept while there are no settings
  _EUnitMode mode_ = UnitMode_Metric;
};

}  // namespace veyra::fields
