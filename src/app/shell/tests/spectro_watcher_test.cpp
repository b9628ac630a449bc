// The spectrophotometer at start-up: the configured SF600 on a simulated instrument is
// published and watched, its measurements reach an observer on this (the user-interface)
// thread, and the handshake of shut-down ends the watcher in time; without a driver nothing
// is published.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "app/shell/startup/spectro_handshake.h"
#include "app/shell/startup/spectro_watcher.h"
#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/com_object.h"
#include "services/observer/observer_service.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/sf600_simulator.h"

namespace spectro_watcher_test {

using namespace veyra;
using veyra::test::Sf600Simulator;

namespace {

class ColourSink : public ComObject<ColourSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent reason, unsigned char*, int) override {
    if (reason == ObserverEvent_LumetraNewColor) {
      onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
      ++events;
    }
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::atomic<int> events{0};
  std::atomic<bool> onUiThread{true};
};

class SpectroStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VEYRA_DRIVER_DIR", SHELLTEST_DRIVER_DIR, 1);
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/veyra/spectro");
    QDir().mkpath(folder);
    for (const char* name : {"/whitesi.dat", "/whitese.dat"}) {
      QFile file(folder + QLatin1String(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(Sf600Simulator::referenceFile()));
    }
    CCM_Initialize();  // the program's colour conversion step
    observer_ = makeComObject<observer::CObserverService>();
    DllSetObserver(observer_.Get());
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(store);
    ASSERT_EQ(queryInterface(store.Get(), device_.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    DllReleaseLumetra();
    DllReleaseObserver();
  }

  // Runs the user-interface thread's events until done() or the limit.
  template <class Done>
  static bool runUntil(Done done, int limitMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }

  // The front end the watcher's thread creates and publishes, once it is there.
  static ComPtr<ISpectroPhotoMeter> published() {
    ComPtr<ISpectroPhotoMeter> spectro;
    runUntil([&] {
      DllGetLumetra(spectro.ReleaseAndGetAddressOf());
      return bool(spectro);
    });
    return spectro;
  }
  // A calibrated SF600 on the simulator, published and watched.
  std::unique_ptr<app::SpectroWatcher> calibratedInstrument(ComPtr<ISpectroPhotoMeter>& spectro) {
    device_->SetLumetraType(QStringLiteral("SF600"));
    device_->SetLumetraPort(QString::fromStdString(sim_.portPath()));
    std::unique_ptr<app::SpectroWatcher> watcher = app::startSpectrophotometer();
    spectro = published();
    char more = 1;
    for (int step = 0; spectro && more && step < 8; ++step) {
      QString text;
      spectro->Calibrate(&text, &more, step == 0);
      if (text.contains(QLatin1String("black trap"))) sim_.present(Sf600Simulator::Presented::BlackTrap);
      if (text.contains(QLatin1String("white tile"))) sim_.present(Sf600Simulator::Presented::WhiteTile);
    }
    return watcher;
  }

  Sf600Simulator sim_;
  ComPtr<IObserver> observer_;
  ComPtr<IDeviceSettings> device_;
};

TEST_F(SpectroStartup, MeasurementsReachTheObserversUntilShutDown) {
  sim_.setGeometry('I', 'N', '0');
  device_->SetLumetraType(QStringLiteral("SF600"));
  device_->SetLumetraPort(QString::fromStdString(sim_.portPath()));
  std::unique_ptr<app::SpectroWatcher> watcher = app::startSpectrophotometer();
  ASSERT_TRUE(watcher);
  const ComPtr<ISpectroPhotoMeter> spectro = published();
  ASSERT_TRUE(spectro);
  const ComPtr<ColourSink> sink = makeComObject<ColourSink>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(spectro.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observing->AddObserver(sink.Get()), S_OK);

  // The watcher's failed attempts of an uncalibrated device go on while the operator calibrates.
  char more = 1;
  for (int step = 0; more && step < 8; ++step) {
    QString text;
    ASSERT_EQ(spectro->Calibrate(&text, &more, step == 0), S_OK);
    if (text.contains(QLatin1String("black trap"))) sim_.present(Sf600Simulator::Presented::BlackTrap);
    if (text.contains(QLatin1String("white tile"))) sim_.present(Sf600Simulator::Presented::WhiteTile);
  }
  Sf600Simulator::Table sample{};
  sample.fill(40.0f);
  sim_.present(Sf600Simulator::Presented::Sample, sample);
  EXPECT_TRUE(runUntil([&] { return sink->events >= 2; }));
  EXPECT_TRUE(sink->onUiThread);
  float xyz[3] = {};
  spectro->GetXYZColor(xyz);
  EXPECT_NEAR(xyz[1], 40.0f, 0.5f);

  observing->RemoveObserver(sink.Get());
  observing = nullptr;
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(app::endSpectrophotometerThread());
  EXPECT_LT(t.elapsed(), 5000);
  watcher.reset();
}

TEST_F(SpectroStartup, WithoutADriverNothingIsPublished) {
  // None configured (the default type, which has no driver), then a type without a driver.
  for (const char* type : {"", "SP78", "NOSUCH"}) {
    device_->SetLumetraType(QString::fromLatin1(type));
    // Not configured: nothing is started; a type without a driver: the watcher finds none.
    std::unique_ptr<app::SpectroWatcher> watcher = app::startSpectrophotometer();
    EXPECT_EQ(bool(watcher), qstrcmp(type, "NOSUCH") == 0) << type;
    if (watcher) {
      EXPECT_TRUE(app::endSpectrophotometerThread());
    }
    watcher.reset();
    ComPtr<ISpectroPhotoMeter> spectro;
    DllGetLumetra(spectro.ReleaseAndGetAddressOf());
    EXPECT_FALSE(spectro) << type;
  }
}

// The watcher's attempt waits up to 15 s for a measurement of an idle instrument, and the
// wake-up of one that does not answer 10 s: neither start-up nor the end waits for them.
TEST_F(SpectroStartup, NeitherStartNorEndWaitsForTheInstrument) {
  struct Case {
    const char* name;
    Sf600Simulator::Fault fault;
    const char* field;
    bool calibrated;
  };
  const Case cases[] = {{"idle", Sf600Simulator::Fault::Silence, "M2@ ", true},
                        {"measuring", Sf600Simulator::Fault::Late, "M2@ ", true},
                        {"not answering", Sf600Simulator::Fault::Silence, "*", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.setFault(Sf600Simulator::Fault::None);
    ComPtr<ISpectroPhotoMeter> spectro;
    std::unique_ptr<app::SpectroWatcher> watcher;
    if (c.calibrated) {
      watcher = calibratedInstrument(spectro);
      ASSERT_TRUE(spectro);
      sim_.setFault(c.fault, c.field, 8000);
      QThread::msleep(300);  // the watcher is in its attempt
    } else {
      sim_.setFault(c.fault, c.field);
      device_->SetLumetraType(QStringLiteral("SF600"));
      device_->SetLumetraPort(QString::fromStdString(sim_.portPath()));
      QElapsedTimer started;
      started.start();
      watcher = app::startSpectrophotometer();
      EXPECT_LT(started.elapsed(), 500) << "start-up waited for the instrument";
      QThread::msleep(300);  // the watcher wakes the instrument up
    }
    spectro = nullptr;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(app::endSpectrophotometerThread());
    EXPECT_LT(t.elapsed(), 2000);
    watcher.reset();
    DllReleaseLumetra();
  }
}

TEST_F(SpectroStartup, AClosedDeviceIsWaitedOnNotSpunOn) {
  device_->SetLumetraType(QStringLiteral("SF600"));
  device_->SetLumetraPort(QStringLiteral("/dev/no-such-port"));
  std::unique_ptr<app::SpectroWatcher> watcher = app::startSpectrophotometer();
  ASSERT_TRUE(watcher);
  QThread::msleep(200);
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(app::endSpectrophotometerThread());
  EXPECT_LT(t.elapsed(), 1500);
  watcher.reset();
}

}  // namespace

}  // namespace spectro_watcher_test
