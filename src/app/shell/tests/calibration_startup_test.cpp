// Start-up publishes the calibration database on the system database's connection, and
// shut-down withdraws it; the module manager it starts takes the settings' output-device choice.
#include "framework/interfaces/cam_device.h"
#include "startup_fixture.h"
#include "testsupport/error_record.h"

namespace calibration_startup_test {

using namespace veyra::shelltest;

namespace {

using CalibratorStartUp = StartedServices;

TEST_F(CalibratorStartUp, PublishesTheCalibratorOnTheSystemDatabaseAndWithdrawsItAtShutDown) {
  EXPECT_TRUE(log.contains(QStringLiteral("Success: Calibrator creation started !"))) << log.join('\n').toStdString();
  ASSERT_EQ(store(calibrator.Get(), {}), S_OK);
  EXPECT_EQ(db.query(QStringLiteral("SELECT p.name FROM prod_processes p JOIN customers c ON c.customer_id = "
                                    "p.customer_id WHERE c.customer_name = 'Acme'")),
            QStringLiteral("Fine"));
  calibrator = nullptr;
  veyra::app::stopServices(connection.Get());
  connection = nullptr;
  ComPtr<ICalibrator> after;
  DllGetCalibrator(after.ReleaseAndGetAddressOf());
  EXPECT_FALSE(after);
}

// The settings make a device active at the module manager and refuse a name it does not know.
TEST_F(CalibratorStartUp, TheSettingsChooseTheOutputDeviceAtTheModuleManager) {
  startModules(QStringLiteral("Plain Engraver"));
  const auto current = [&] {
    ComPtr<ICAMDeviceForCAD> cad;
    QString name;
    if (SUCCEEDED(modules->GetCAMDeviceForCAD(cad.ReleaseAndGetAddressOf())) && cad) cad->GetDeviceName(&name);
    return name;
  };
  QString before;
  settings->GetOutputDevice(&before);
  EXPECT_EQ(settings->SetOutputDevice(QStringLiteral("No Such Device")), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(settings.Get())), 6);
  QString stored;
  settings->GetOutputDevice(&stored);
  EXPECT_EQ(stored, before);
  EXPECT_EQ(current(), QStringLiteral("Plain Engraver"));

  ASSERT_EQ(settings->SetOutputDevice(QStringLiteral("Mute Device")), S_OK);
  settings->GetOutputDevice(&stored);
  EXPECT_EQ(stored, QStringLiteral("Mute Device"));
  EXPECT_EQ(current(), QStringLiteral("Mute Device"));

  // Shut-down takes the choice back from the module manager.
  modules = nullptr;
  veyra::app::stopServices(connection.Get());
  connection = nullptr;
  EXPECT_EQ(settings->SetOutputDevice(QStringLiteral("No Such Device")), S_OK);
}

// The module manager's loading already goes through the settings' device choice: a device
// that finds its hardware and asks for a name nobody has is refused, and the stored choice is
// the connected device's.
class ConnectedDeviceStartUp : public StartedServices {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(CONNECTED_TEST_DEVICE_DIR)); }
  static void TearDownTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(CALIBRATION_TEST_DEVICE_DIR)); }
};

TEST_F(ConnectedDeviceStartUp, AnUnknownDeviceAskedForWhileThePlugInsLoadIsRefused) {
  modules = veyra::app::startModuleMgr();
  ASSERT_TRUE(modules) << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Info: Connected Engraver asked for No Such Device: 0x80004005")))
      << log.join('\n').toStdString();
  int connected = -1;
  ASSERT_EQ(modules->GetConnectedCAMDeviceIndex(&connected), S_OK);
  QString name, stored;
  modules->GetCAMDeviceName(connected, &name);
  EXPECT_EQ(name, QStringLiteral("Connected Engraver"));
  settings->GetOutputDevice(&stored);
  EXPECT_EQ(stored, name);
}

}  // namespace

}  // namespace calibration_startup_test
