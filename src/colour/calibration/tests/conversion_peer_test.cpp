// The system database's conversion reaches the published calibration database.
#include "calibrator_fixture.h"
#include "services/database/conversion_env_p.h"
#include "services/presker/service_registry.h"

using namespace veyra::calibration::test;

namespace {

TEST_F(CalibratorTest, TheConversionAsksThePublishedCalibrationDatabase) {
  EXPECT_FALSE(veyra::sysdb::systemConversionEnv().calibrator);
  ASSERT_EQ(save(calibrator.Get(), Calibration()), S_OK);
  DllSetCalibrator(calibrator.Get());
  const veyra::sysdb::ConversionEnv env = veyra::sysdb::systemConversionEnv();
  DllReleaseCalibrator();
  ASSERT_TRUE(env.calibrator);
  EXPECT_TRUE(env.calibrator->calibrationExists(QStringLiteral("Acme"), QStringLiteral("Cotton 80")));
  EXPECT_FALSE(env.calibrator->calibrationExists(QStringLiteral("acme"), QStringLiteral("Cotton 80")));
  // Exchange files and flexo material tables are not read by this calibration database: the
  // conversion imports and interpolates nothing rather than failing the start.
  EXPECT_TRUE(env.calibrator->customerNamesFromXMLFile(QStringLiteral("/no/such.xml")).isEmpty());
  EXPECT_FALSE(env.calibrator->interpolatesMaterials());
}

}  // namespace
