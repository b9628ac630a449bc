// The front end created from the settings against the SF600 driver on a simulated
// instrument: the driver folder of the tests, the white tile files, a real settings store
// and observer service, and a sound that counts.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <optional>

#include "colour/spectro/notification_sound.h"
#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/spectro_photometer.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/sf600_simulator.h"

namespace veyra::spectro::test {

using veyra::test::Sf600Simulator;

class SpectroTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("VEYRA_DRIVER_DIR", TEST_DRIVER_DIR, 1);
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/veyra/spectro");
    QDir().mkpath(folder);
    for (const char* name : {"/whitesi.dat", "/whitese.dat"}) {
      QFile file(folder + QLatin1String(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(Sf600Simulator::referenceFile()));
    }
    CCM_Initialize();
  }

  void SetUp() override {
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(store);
    ASSERT_EQ(queryInterface(store.Get(), device_.ReleaseAndGetAddressOf()), S_OK);
    beeps_ = 0;
    previousSound_ = setNotificationSound([this] { ++beeps_; });
  }
  void TearDown() override { setNotificationSound(previousSound_); }

  void configure(const QString& type, const QString& port) {
    device_->SetLumetraType(type);
    device_->SetLumetraPort(port);
  }
  QString storedType() {
    QString type;
    device_->GetLumetraType(&type);
    return type;
  }
  // The front end of the settings, or null with the creation's answer in *hr.
  ComPtr<ISpectroPhotoMeter> create(HRESULT* hr = nullptr) {
    ComPtr<ISpectroPhotoMeter> spectro;
    const HRESULT created =
        CoCreateInstance(CLSID_SpectroPhotoMeter, nullptr, CLSCTX_INPROC_SERVER, iid_of<ISpectroPhotoMeter>(),
                         reinterpret_cast<void**>(spectro.ReleaseAndGetAddressOf()));
    takeCreationFailure(created);
    if (hr) *hr = created;
    return spectro;
  }
  ComPtr<ISpectroPhotoMeter> createOnSimulator() {
    sim_.setGeometry('I', 'N', '0');  // area 4
    configure(QStringLiteral("SF600"), QString::fromStdString(sim_.portPath()));
    return create();
  }
  static QString message(ISpectroPhotoMeter* spectro) {
    QString text;
    spectro->GetMessage(&text);
    return text;
  }
  // Calibrates from the start, placing whatever each step asks for (at the white step WHITE when
  // given, else the white tile); the operator texts.
  QStringList calibrate(ISpectroPhotoMeter* spectro, const std::optional<Sf600Simulator::Table>& white = {}) {
    QStringList texts;
    char more = 1;
    for (int step = 0; more && step < 8; ++step) {
      QString text;
      EXPECT_EQ(spectro->Calibrate(&text, &more, step == 0), S_OK);
      texts << text;
      if (text.contains(QLatin1String("black trap"))) sim_.present(Sf600Simulator::Presented::BlackTrap);
      if (text.contains(QLatin1String("white tile")) && white) sim_.present(Sf600Simulator::Presented::Sample, *white);
      if (text.contains(QLatin1String("white tile")) && !white) sim_.present(Sf600Simulator::Presented::WhiteTile);
    }
    return texts;
  }

  Sf600Simulator sim_;
  ComPtr<IDeviceSettings> device_;
  std::atomic<int> beeps_{0};
  std::function<void()> previousSound_;
};

}  // namespace veyra::spectro::test
