#pragma once
// The spectrophotometer front end on the SF600 simulator, as the program makes it from the
// settings: the white references in the data folder, the type and port in the device
// settings, a completed calibration. measure() presents a sample, lets the watcher read it on
// a thread of its own and delivers the measurement's event on this thread.
#include <stdlib.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <thread>

#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/spectro_photometer.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/sf600_simulator.h"

namespace veyra::test {

// Once per process, before the front end is made: the driver folder and the references.
inline bool prepareSpectroFolders(const char* driverDir) {
  setenv("VEYRA_DRIVER_DIR", driverDir, 1);
  const QString folder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/veyra/spectro");
  QDir().mkpath(folder);
  for (const char* name : {"/whitesi.dat", "/whitese.dat"}) {
    QFile file(folder + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QByteArray::fromStdString(Sf600Simulator::referenceFile()));
  }
  return true;
}

// A calibrated front end on the simulator's port (null when the settings store is missing or
// the creation fails).
inline ComPtr<ISpectroPhotoMeter> calibratedFrontEnd(Sf600Simulator& sim) {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  ComPtr<IDeviceSettings> device;
  if (!store || FAILED(queryInterface(store.Get(), &device))) return {};
  sim.setGeometry('I', 'N', '0');
  device->SetLumetraType(QStringLiteral("SF600"));
  device->SetLumetraPort(QString::fromStdString(sim.portPath()));
  ComPtr<ISpectroPhotoMeter> spectro;
  if (FAILED(CoCreateInstance(CLSID_SpectroPhotoMeter, nullptr, CLSCTX_INPROC_SERVER, iid_of<ISpectroPhotoMeter>(),
                              reinterpret_cast<void**>(spectro.ReleaseAndGetAddressOf()))))
    return {};
  char more = 1;
  for (int step = 0; more && step < 8; ++step) {
    QString text;
    if (FAILED(spectro->Calibrate(&text, &more, step == 0))) return {};
    if (text.contains(QLatin1String("black trap"))) sim.present(Sf600Simulator::Presented::BlackTrap);
    if (text.contains(QLatin1String("white tile"))) sim.present(Sf600Simulator::Presented::WhiteTile);
  }
  return spectro;
}

// A sample of one reflection level measured; its event reaches this thread's sinks.
inline void measure(Sf600Simulator& sim, ISpectroPhotoMeter* spectro, float level) {
  Sf600Simulator::Table sample{};
  sample.fill(level);
  sim.present(Sf600Simulator::Presented::Sample, sample);
  std::thread watcher([&] { spectro->WatchSerialPort(); });
  watcher.join();
  QCoreApplication::processEvents();
}

}  // namespace veyra::test
