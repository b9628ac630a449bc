// The system database's conversion reaches the published calibration database.
#include <QProcess>

#include "framework/interfaces/flexo_material_store.h"
#include "services/database/conversion_env_p.h"
#include "services/database/db_conversion_p.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/calibrator_fixture.h"

using namespace veyra::calibration::test;

namespace {

// The environment looks the calibration database up at the moment it is built: without a published
// calibrator it has no peer, and afterwards it answers from the published one.
TEST_F(CalibratorTest, TheConversionAsksThePublishedCalibrationDatabase) {
  EXPECT_FALSE(veyra::sysdb::systemConversionEnv().calibrator);
  ASSERT_EQ(save(calibrator.Get(), Calibration()), S_OK);
  DllSetCalibrator(calibrator.Get());
  const veyra::sysdb::ConversionEnv env = veyra::sysdb::systemConversionEnv();
  // Revoked before the peer is used. The calls below still work because the environment holds the
  // calibrator itself and does not ask the registry again.
  DllReleaseCalibrator();
  ASSERT_TRUE(env.calibrator);
  EXPECT_TRUE(env.calibrator->calibrationExists(QStringLiteral("Acme"), QStringLiteral("Cotton 80")));
  // Customer names are compared with their case, so "acme" is not "Acme".
  EXPECT_FALSE(env.calibrator->calibrationExists(QStringLiteral("acme"), QStringLiteral("Cotton 80")));
  // The default calibrations come as an exchange file.
  const QString file = veyra::test::freshDir(QStringLiteral("defaults")) + QStringLiteral("/defaultCMYK.xml");
  // Called with null customer and calibration names; the file then holds the one saved
  // calibration, which the peer has to read back by customer and by name.
  ASSERT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), S_OK);
  EXPECT_EQ(env.calibrator->customerNamesFromXMLFile(file), QStringList{QStringLiteral("Acme")});
  EXPECT_EQ(env.calibrator->calibNamesFromXMLFile(file, QStringLiteral("Acme")),
            QStringList{QStringLiteral("Cotton 80")});
}

// Answers the conversion's questions without a user, so the test cannot stop at a dialog.
class NoMessages : public veyra::sysdb::MessagePeer {
 public:
  int askYesNo(int) override { return 6; }
  void question(int, const QString&, unsigned int) override {}
  void info(int) override {}
};

constexpr int kUnreachable = 4;  // any number of the test's own

// Stops the conversion where it would first ask the calibration database.
class Unreachable : public veyra::sysdb::CalibrationPeer {
 public:
  QStringList customerNamesFromXMLFile(const QString&) override { return {}; }
  QStringList calibNamesFromXMLFile(const QString&, const QString&) override { return {}; }
  bool calibrationExists(const QString&, const QString&) override { return false; }
  void importCalibrationSingle(const QString&, const QString&, const QString&, const QString&) override {}
  // Throws out of convertDatabase in the middle of a step, which has to undo that step and leave
  // the database at the version before it.
  void calcAndStoreInterpolationAxisRelations(int) override { VEYRA_THROW(kUnreachable); }
};

// Step 35028 asks the calibration database inside its own transaction, on the thread's
// connection: the database's write joins it, and the factors are stored with the step.
TEST_F(CalibratorTest, AConversionFrom35027StoresTheFactorsOfEveryMaterial) {
  // The conversion runs twice. The first run, with the peer that throws, produces a database that
  // stands at 35027; the second, with the real peer, goes on from there.
  QString connection = db.connection();
  const QString file = veyra::test::freshDir(QStringLiteral("old")) + QStringLiteral("/old.mdb");
  if (onServer()) {
    // On a server the fixture's own database is emptied and converted from nothing; otherwise a
    // new file takes its place and the record set is pointed at it.
    q(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
  } else {
    connection = veyra::test::sqliteConnection(file);
    ASSERT_EQ(recSet->SetConnection(connection), S_OK);
  }
  // For the embedded database the sqlite3 program reads the new file from outside this process, so
  // it sees what was really committed. It parts columns with "|", which the expected text below
  // relies on.
  auto look = [&](const QString& sql) {
    if (onServer()) return q(sql);
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {file, sql});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  };
  veyra::sysdb::ConversionEnv env;
  env.connectionString = [connection] { return connection; };
  env.infoMgmtDataDir = [] { return QString(); };
  env.dataDir = [] { return QString(); };
  env.messages = std::make_shared<NoMessages>();
  env.calibrator = std::make_shared<Unreachable>();
  EXPECT_THROW(veyra::sysdb::convertDatabase(env), CVeyraException);
  ComPtr<IDovovIdazurator> store;
  ASSERT_EQ(queryInterface(calibrator.Get(), store.ReleaseAndGetAddressOf()), S_OK);
  int version = 0;
  {
    veyra::sysdb::ConversionEnv probe = env;
    version = veyra::sysdb::readDatabaseVersion(probe);
  }
  // Shows that the interrupted step to 35028 was not recorded as done.
  ASSERT_EQ(version, 35027);
  // A second material with curves along speed beside the shipped one.
  int speeds = -1, curve = -1;
  ASSERT_EQ(store->AddMaterial(QStringLiteral("Speeds"), 1), S_OK);
  ASSERT_EQ(store->GetMaterialID(QStringLiteral("Speeds"), &speeds), S_OK);
  // The two curves differ in speed alone: depth 1000 at speed 1 and 600 at speed 2. That is 400
  // for one unit of speed, the speed factor expected at the end, while circumference and
  // resolution do not vary and give -1.
  for (const auto& [speed, depth] : {std::pair{1.0, 1000}, std::pair{2.0, 600}}) {
    ASSERT_EQ(store->AddMaterialCurve(speeds, speed, 0, 640, 0, 50, 0, 1, &curve), S_OK);
    const std::vector<unsigned short> values(16, static_cast<unsigned short>(depth));
    ASSERT_EQ(store->SetMaterialCurve(curve, values.data(), 16), S_OK);
  }
  DllSetCalibrator(calibrator.Get());
  // Swaps the throwing peer for the real one. Publishing is needed just while the environment is
  // built, so the registry is cleared again at once.
  env.calibrator = veyra::sysdb::systemConversionEnv().calibrator;
  DllReleaseCalibrator();
  ASSERT_TRUE(env.calibrator);
  veyra::sysdb::convertDatabase(env);
  EXPECT_EQ(look(QStringLiteral("SELECT MAX(version_id) FROM versions")), QStringLiteral("35041"));
  // The casts turn the factors into whole numbers, so the text does not depend on how each
  // database prints a floating-point value.
  EXPECT_EQ(look(QStringLiteral("SELECT material_name, CAST(speed_fact AS INTEGER), CAST(circum_fact AS INTEGER), "
                                "CAST(resx_fact AS INTEGER) FROM material_list ORDER BY material_id")),
            QStringLiteral("Default material|1|1|1\nSpeeds|400|-1|-1"))
      << "a material of one curve keeps its factors";
}

}  // namespace
