#pragma once
// A settings store with the user's units, published for a test's life, and an IObserving that
// keeps the events it is told.
#include <vector>

#include "framework/interfaces/observer.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/observing_stub.h"
#include "testsupport/settings_stubs.h"

namespace veyra::controls::unitproxy::test {

class UnitSettings : public ComObject<UnitSettings, veyra::test::GeneralSettingsStub> {
 public:
  _ELengthUnit unit = LengthUnit_mm;
  _EUnitMode mode = UnitMode_Metric;
  int afterComma = 2;
  HRESULT GetUnit(_ELengthUnit* u) override { return *u = unit, S_OK; }
  HRESULT SetUnit(_ELengthUnit u) override { return unit = u, S_OK; }
  HRESULT GetAfterComma(int* d) override { return *d = afterComma, S_OK; }
  HRESULT SetAfterComma(int d) override { return afterComma = d, S_OK; }
  HRESULT GetUnitMode(_EUnitMode* m) override { return *m = mode, S_OK; }
  HRESULT SetUnitMode(_EUnitMode m) override { return mode = m, S_OK; }
};

struct PublishedUnits {
  ComPtr<UnitSettings> settings = makeComObject<UnitSettings>();
  PublishedUnits() { DllSetVeyraRegistry(settings.Get()); }
  ~PublishedUnits() { DllReleaseVeyraRegistry(); }
};

class CountingObserving : public ComObject<CountingObserving, veyra::test::ObservingStub> {};

}  // namespace veyra::controls::unitproxy::test
