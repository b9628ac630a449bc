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
  // The default calibrations come as an exchange file; the flexo material tables are not
  // part of this calibration database yet, so the conversion interpolates nothing.
  const QString file = veyra::test::freshDir(QStringLiteral("defaults")) + QStringLiteral("/defaultCMYK.xml");
  ASSERT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), S_OK);
  EXPECT_EQ(env.calibrator->customerNamesFromXMLFile(file), QStringList{QStringLiteral("Acme")});
  EXPECT_EQ(env.calibrator->calibNamesFromXMLFile(file, QStringLiteral("Acme")),
            QStringList{QStringLiteral("Cotton 80")});
  EXPECT_FALSE(env.calibrator->interpolatesMaterials());
}

}  // namespace
