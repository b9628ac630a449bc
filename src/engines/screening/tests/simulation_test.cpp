// The factory keeps one simulation by name; the simulation hands out calculators, the
// substrate colour and the matt-white factors of the system database.
#include <gtest/gtest.h>

#include "engines/screening/tests/simulation_fixture.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "testsupport/system_database.h"

using namespace veyra::screening::test;

namespace {

TEST_F(Simulation, TheFactoryKeepsOneSimulationNamedSimple) {
  ICOMSimulation* again = nullptr;
  ASSERT_EQ(factory->createSimulation(QStringLiteral("simple"), &again), S_OK);
  EXPECT_EQ(again, simulation);
  ICOMSimulation* other = reinterpret_cast<ICOMSimulation*>(0x1);
  ASSERT_EQ(factory->createSimulation(QStringLiteral("Simple"), &other), S_OK);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(factory->createSimulation(QStringLiteral("simple"), nullptr), S_OK);
  // A second factory of its own makes a new one after destroySimulation.
  ComPtr<ICOMOverlithFactory> f = createInstance<ICOMOverlithFactory>(CLSID_COMOverlithFactory);
  ICOMSimulation *a = nullptr, *b = nullptr;
  ASSERT_EQ(f->createSimulation(QStringLiteral("simple"), &a), S_OK);
  ComPtr<ICOMSimulation> keep(a);
  ASSERT_EQ(f->destroySimulation(QStringLiteral("simple")), S_OK);
  ASSERT_EQ(f->createSimulation(QStringLiteral("simple"), &b), S_OK);
  EXPECT_NE(a, b);
}

TEST_F(Simulation, TheSubstrateIsWhiteWhateverTheOldestCalculatorsInk) {
  float lab[3] = {-1, -1, -1};
  float* p = lab;
  ASSERT_EQ(simulation->getSubstrateColor(&p), S_OK);
  EXPECT_EQ(lab[0], -1) << "no calculator, nothing written";
  ink(10, 5, 60);
  ASSERT_EQ(simulation->getSubstrateColor(&p), S_OK);
  EXPECT_EQ(lab[0], 100);
  EXPECT_EQ(lab[1], 0);
  EXPECT_EQ(lab[2], 0);
  // Calculators not of this simulation are left alone.
  EXPECT_EQ(simulation->destroyHalftone(nullptr), S_OK);
  EXPECT_EQ(simulation->createHalftone(nullptr), S_OK);
}

// The process reads the table once: a failed read (no database yet) is tried again, and
// sets without a row keep their built-in values.
TEST_F(Simulation, MattWhiteFactorsComeFromTheSystemDatabase) {
  QString why;
  if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
  double v = 0;
  EXPECT_EQ(simulation->getMattWhiteFactor(10, UpperLCorr1, &v), E_INVALIDARG);
  veyra::test::SystemDatabase db;
  const QString connection = db.create(QStringLiteral("matt_white"));
  db.query(
      QStringLiteral("INSERT INTO matt_white_factors (\"set\", upper_l_corr_1, upper_c_corr_white, "
                     "lower_c_corr_white) VALUES (3, 99.5, 7.25, 8.5)"));
  ComPtr<IVeyraDBRecSet> rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->SetConnection(connection), S_OK);
  ASSERT_EQ(simulation->getMattWhiteFactor(3, UpperLCorr1, &v), S_OK);
  EXPECT_EQ(v, 99.5);
  ASSERT_EQ(simulation->getMattWhiteFactor(3, UpperLCorrWhite, &v), S_OK);
  EXPECT_EQ(v, 7.25);
  ASSERT_EQ(simulation->getMattWhiteFactor(3, LowerLCorrWhite, &v), S_OK);
  EXPECT_EQ(v, 8.5);
  ASSERT_EQ(simulation->getMattWhiteFactor(3, LowerLCorr0, &v), S_OK);
  EXPECT_EQ(v, 0) << "the row's own value, not the default";
  ASSERT_EQ(simulation->getMattWhiteFactor(4, UpperLCorr1, &v), S_OK);
  EXPECT_EQ(v, 24.5) << "a set without a row keeps its default";
}

}  // namespace
