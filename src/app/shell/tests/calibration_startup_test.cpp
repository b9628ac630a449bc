// Start-up publishes the calibration database on the system database's connection, and
// shut-down withdraws it.
#include "startup_fixture.h"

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

}  // namespace
