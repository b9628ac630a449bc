#include "app/shell/startup/spectro_watcher.h"

#include <chrono>

#include "colour/spectro/driver_folder.h"
#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"
#include "platform/log_hook.h"
#include "platform/named_event.h"
#include "services/presker/service_registry.h"

namespace veyra::app {
namespace {

using Clock = std::chrono::steady_clock;
// While the device is closed, or after a failed attempt, the watcher waits this long.
constexpr DWORD kIdleWaitMs = 1000;
// Attempts that end at once (a driver that answers from its error state) are spaced by this.
constexpr std::chrono::milliseconds kShortestAttempt{100};

void watch(const ComPtr<ISpectroPhotoMeter>& spectro) {
  const auto terminate = openOrCreateNamedEvent(QStringLiteral("TerminateLumetra"));
  while (!terminate->isSet()) {
    const Clock::time_point start = Clock::now();
    const HRESULT hr = spectro->WatchSerialPort();
    if (hr != S_OK) {
      // The failure's record is not needed by anyone; the store must not grow without end.
      if (FAILED(hr)) {
        ComPtr<IQVError> errors;
        _QVComError record;
        if (SUCCEEDED(queryInterface(spectro.Get(), errors.ReleaseAndGetAddressOf())) && errors)
          errors->GetAllInfo(&record);
      }
      terminate->wait(kIdleWaitMs);
      continue;
    }
    const auto took = Clock::now() - start;
    if (took < kShortestAttempt)
      terminate->wait(
          static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(kShortestAttempt - took).count()));
  }
}

// The default type (which a fresh user's settings hold) without a driver: no instrument was
// ever set up.
bool noInstrumentConfigured() {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  ComPtr<IDeviceSettings> device;
  if (!store || FAILED(queryInterface(store.Get(), device.ReleaseAndGetAddressOf())) || !device) return false;
  QString type, fallback;
  device->GetLumetraType(&type);
  device->GetDefaultLumetraType(&fallback);
  return (type.isEmpty() || type == fallback) && !spectro::isDriverInstalled(fallback);
}

}  // namespace

SpectroWatcher::SpectroWatcher(ComPtr<ISpectroPhotoMeter> spectro) {
  openOrCreateNamedEvent(QStringLiteral("TerminateLumetra"))->reset();
  openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"))->reset();
  thread_ = std::jthread([spectro = std::move(spectro)]() mutable {
    watch(spectro);
    spectro = nullptr;  // the front end is not called again
    openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"))->set();
  });
}

SpectroWatcher::~SpectroWatcher() {
  openOrCreateNamedEvent(QStringLiteral("TerminateLumetra"))->set();
  if (thread_.joinable()) thread_.join();
}

std::unique_ptr<SpectroWatcher> startSpectrophotometer() {
  if (noInstrumentConfigured()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No spectrophotometer configured !"));
    return nullptr;
  }
  ComPtr<ISpectroPhotoMeter> spectro;
  const HRESULT hr =
      CoCreateInstance(CLSID_SpectroPhotoMeter, nullptr, CLSCTX_INPROC_SERVER, iid_of<ISpectroPhotoMeter>(),
                       reinterpret_cast<void**>(spectro.ReleaseAndGetAddressOf()));
  takeCreationFailure(hr);
  if (FAILED(hr) || !spectro) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No spectrophotometer available (0x%1) !")
                                  .arg(static_cast<unsigned>(hr), 8, 16, QLatin1Char('0')));
    return nullptr;
  }
  DllSetLumetra(spectro.Get());
  VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: Spectrophotometer creation started !"));
  return std::make_unique<SpectroWatcher>(std::move(spectro));
}

}  // namespace veyra::app
