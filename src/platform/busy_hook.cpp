/*
 * Keeps one indicator for the process behind a mutex; each BusyScope takes a copy of it and holds
 * the token that copy returns.
 */
#include "busy_hook.h"

#include <mutex>
#include <utility>

namespace veyra {
namespace {

struct IndicatorState {
  std::mutex lock;
  BusyIndicator indicator;
};

IndicatorState& indicatorState() {
  static IndicatorState s;
  return s;
}

}  // namespace

BusyIndicator setBusyIndicator(BusyIndicator indicator) {
  IndicatorState& s = indicatorState();
  const std::lock_guard<std::mutex> guard(s.lock);
  return std::exchange(s.indicator, std::move(indicator));
}

BusyScope::BusyScope() {
  BusyIndicator indicator;
  {
    IndicatorState& s = indicatorState();
    const std::lock_guard<std::mutex> guard(s.lock);
    indicator = s.indicator;
  }
  // Called after the lock is released, so an indicator may itself open a scope or install another
  // without deadlock.
  if (indicator) token_ = indicator();
}

}  // namespace veyra
