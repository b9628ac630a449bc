#pragma once
// The unit proxy: a QObject of its host (no window) over the settings store's length unit,
// unit mode and decimals, and the process's speed unit, kept in the INI hive. A change made
// through any proxy reaches every live one, queued on the UI thread, once per change: its
// unitChanged() event and ObserverEvent_UnitChanged on the IObserving its host handed over.
// The host that made the change has refreshed itself by then.
#include <QObject>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/unit_proxy.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

class QWidget;

namespace veyra::controls::unitproxy {

class CUnitProxy : public QObject, public ComEmbedded<CUnitProxy, IUnitProxy, CQVErrorImpl> {
 public:
  explicit CUnitProxy(QWidget* parent = nullptr);
  ~CUnitProxy() override;

  HRESULT SetLengthUnit(short unit) override;
  HRESULT GetLengthUnit(short* unit) override;
  HRESULT SetFractalDigits(short digits) override;
  HRESULT GetFractalDigits(short* digits) override;
  HRESULT SetObserving(IUnknown* observing) override;
  HRESULT ReleaseObserving() override;
  HRESULT SetUnitMode(short mode) override;
  HRESULT GetUnitMode(short* mode) override;
  HRESULT ConvertSpeedUnit(double value, short from, short to, double circumferenceMM, bool toDisplay,
                           double* result) override;
  HRESULT GetSpeedUnit(short* unit) override;
  HRESULT GetSpeedUnitText(QString* text) override;
  HRESULT ToggleSpeedUnit() override;

  ControlEvent<>& unitChanged() { return unitChanged_; }

  // The conversion itself: metres per second into unit (toDisplay) or back.
  static double convertSpeed(double value, _ESpeedUnit unit, double circumferenceMM, bool toDisplay);
  static QString speedUnitText(_ESpeedUnit unit);
  // Where the speed unit is kept (the current user's hive).
  static QString speedUnitKey();

 private:
  // Queues the notice to every live proxy.
  static void tellEveryProxy();
  void tell();

  ComPtr<IObserving> observing_;
  ControlEvent<> unitChanged_;
};

}  // namespace veyra::controls::unitproxy
