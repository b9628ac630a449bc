#include "unit_proxy.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/out_param.h"
#include "platform/registry.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::unitproxy {

VEYRA_REGISTER_CONTROL(CUnitProxy, CLSID_UnitProxy, "UnitProxy.UnitProxy.1", "UnitProxy.UnitProxy")

namespace {

constexpr int kSpeedUnits = 5;
constexpr int kMaxDigits = 10;
constexpr double kFootInMetres = 0.3048;

std::vector<QPointer<CUnitProxy>>& liveProxies() {
  static std::vector<QPointer<CUnitProxy>> proxies;
  return proxies;
}

ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (!s) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  return s;
}

_ESpeedUnit storedSpeedUnit() {
  const auto v = Registry::currentUser().value(CUnitProxy::speedUnitKey(), QStringLiteral("SpeedUnit"));
  const DWORD unit = v && v->isDword() ? v->toDword() : DWORD(SpeedUnit_MPerS);
  return unit < DWORD(kSpeedUnits) ? _ESpeedUnit(unit) : SpeedUnit_MPerS;
}

// One setting of the store read (limited to its range) and written; a real change is told
// to every proxy.
template <class T>
struct UnitSetting {
  HRESULT (IGeneralSettings::*get)(T*);
  HRESULT (IGeneralSettings::*set)(T);
  int low, high;

  short read() const {
    ComPtr<IGeneralSettings> s = settings();
    T now{};
    VEYRA_CHECK(((*s).*get)(&now), s.Get());
    return short(std::clamp(int(now), low, high));
  }
  // False when the store had the value already.
  bool write(int v) const {
    ComPtr<IGeneralSettings> s = settings();
    T now{};
    VEYRA_CHECK(((*s).*get)(&now), s.Get());
    if (int(now) == v) return false;
    VEYRA_CHECK(((*s).*set)(T(v)), s.Get());
    return true;
  }
};

const UnitSetting<_ELengthUnit> kLengthUnit{&IGeneralSettings::GetUnit, &IGeneralSettings::SetUnit, LengthUnit_Pixel,
                                            LengthUnit_inch};
const UnitSetting<int> kDigits{&IGeneralSettings::GetAfterComma, &IGeneralSettings::SetAfterComma, 0, kMaxDigits};
const UnitSetting<_EUnitMode> kUnitMode{&IGeneralSettings::GetUnitMode, &IGeneralSettings::SetUnitMode, UnitMode_Metric,
                                        UnitMode_Inch};

}  // namespace

CUnitProxy::CUnitProxy(QWidget* parent) : QObject(parent) {
  setObjectName(QStringLiteral("UnitProxy"));
  auto& live = liveProxies();
  std::erase_if(live, [](const QPointer<CUnitProxy>& p) { return p.isNull(); });
  live.emplace_back(this);
}

CUnitProxy::~CUnitProxy() = default;

QString CUnitProxy::speedUnitKey() { return QStringLiteral("software\\TrevoZul\\Weftorane\\UnitProxy"); }

void CUnitProxy::tellEveryProxy() {
  for (const QPointer<CUnitProxy>& p : liveProxies())
    if (p)
      QMetaObject::invokeMethod(
          p.data(),
          [q = p] {
            if (q) q->tell();
          },
          Qt::QueuedConnection);
}

void CUnitProxy::tell() {
  unitChanged_.fire();
  if (observing_) observing_->InformObservers(ObserverEvent_UnitChanged, nullptr, 0);
}

HRESULT CUnitProxy::SetLengthUnit(short unit) {
  VEYRA_COM_TRY
  if (unit < LengthUnit_Pixel || unit > LengthUnit_inch) return E_INVALIDARG;
  if (kLengthUnit.write(unit)) tellEveryProxy();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::GetLengthUnit(short* unit) {
  VEYRA_COM_TRY
  put(unit, kLengthUnit.read());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::SetFractalDigits(short digits) {
  VEYRA_COM_TRY
  if (kDigits.write(std::clamp<int>(digits, 0, kMaxDigits))) tellEveryProxy();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::GetFractalDigits(short* digits) {
  VEYRA_COM_TRY
  put(digits, kDigits.read());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::SetObserving(IUnknown* observing) {
  VEYRA_COM_TRY
  ComPtr<IObserving> o;
  if (observing)
    VEYRA_CHECK(observing->QueryInterface(iid_of<IObserving>(), reinterpret_cast<void**>(o.ReleaseAndGetAddressOf())),
                observing);
  observing_ = o;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::ReleaseObserving() {
  observing_.Reset();
  return S_OK;
}

HRESULT CUnitProxy::SetUnitMode(short mode) {
  VEYRA_COM_TRY
  if (mode != UnitMode_Metric && mode != UnitMode_Inch) return E_INVALIDARG;
  if (kUnitMode.write(mode)) tellEveryProxy();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::GetUnitMode(short* mode) {
  VEYRA_COM_TRY
  put(mode, kUnitMode.read());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

double CUnitProxy::convertSpeed(double v, _ESpeedUnit unit, double c, bool toDisplay) {
  // Factor from metres per second into the unit; 0 where a circumference is needed and
  // missing (a division by it would give infinity).
  const bool needsRoller = unit == SpeedUnit_RPM || unit == SpeedUnit_RPS;
  if (needsRoller && !(c > 0.0 && std::isfinite(c))) return 0.0;
  double factor = 1.0;
  switch (unit) {
    case SpeedUnit_RPM: factor = 60000.0 / c; break;
    case SpeedUnit_RPS: factor = 1000.0 / c; break;
    case SpeedUnit_MPerS: factor = 1.0; break;
    case SpeedUnit_MPerMin: factor = 60.0; break;
    case SpeedUnit_FtPerMin: factor = 60.0 / kFootInMetres; break;
  }
  return toDisplay ? v * factor : v / factor;
}

QString CUnitProxy::speedUnitText(_ESpeedUnit unit) {
  static const char* const texts[kSpeedUnits] = {"rpm", "rps", "m/s", "m/min", "ft/min"};
  return QString::fromLatin1(texts[unit]);
}

HRESULT CUnitProxy::ConvertSpeedUnit(double value, short, short, double circumferenceMM, bool toDisplay,
                                     double* result) {
  VEYRA_COM_TRY
  put(result, convertSpeed(value, storedSpeedUnit(), circumferenceMM, toDisplay));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::GetSpeedUnit(short* unit) {
  VEYRA_COM_TRY
  put(unit, short(storedSpeedUnit()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::GetSpeedUnitText(QString* text) {
  VEYRA_COM_TRY
  put(text, speedUnitText(storedSpeedUnit()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CUnitProxy::ToggleSpeedUnit() {
  VEYRA_COM_TRY
  const DWORD next = (DWORD(storedSpeedUnit()) + 1) % kSpeedUnits;
  if (Registry::currentUser().setDword(speedUnitKey(), QStringLiteral("SpeedUnit"), next) != ERROR_SUCCESS)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The speed unit could not be kept."));
  tellEveryProxy();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::unitproxy
