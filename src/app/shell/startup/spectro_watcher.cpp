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
#include "services/service_registry/service_registry.h"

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

// What the log tells of the instrument once it is selected: ready, or why not yet.
void logSelected(ISpectroPhotoMeter* spectro) {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  ComPtr<IDeviceSettings> device;
  QString port, type;
  if (store && SUCCEEDED(queryInterface(store.Get(), device.ReleaseAndGetAddressOf())) && device) {
    device->GetLumetraPort(&port);
    device->GetLumetraType(&type);
  }
  int area = 0;
  spectro->GetStatusArea(&area);
  if (area != 0) {
    VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: Spectrophotometer %1 on port %2 ready !").arg(type, port));
    return;
  }
  QString why;
  spectro->GetMessage(&why);
  if (port.isEmpty())
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: Spectrophotometer %1 has no port set (\"Lumetra Port\"): %2").arg(type, why));
  else
    VEYRA_LOG(
        LogLevel::Warning,
        QStringLiteral("Warning: Spectrophotometer %1 on port %2 does not answer (%3); it is ready once it answers")
            .arg(type, port, why));
}

// The front end of the settings' type, created here: its creation opens the instrument,
// which waits for an instrument that does not answer. Null when none can be created.
ComPtr<ISpectroPhotoMeter> createSpectrophotometer() {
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
  logSelected(spectro.Get());
  DllSetLumetra(spectro.Get());
  return spectro;
}

}  // namespace

SpectroWatcher::SpectroWatcher() {
  openOrCreateNamedEvent(QStringLiteral("TerminateLumetra"))->reset();
  openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"))->reset();
  thread_ = std::jthread([] {
    if (ComPtr<ISpectroPhotoMeter> spectro = createSpectrophotometer()) {
      watch(spectro);
      spectro = nullptr;  // the front end is not called again
    }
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
  return std::make_unique<SpectroWatcher>();
}

}  // namespace veyra::app
