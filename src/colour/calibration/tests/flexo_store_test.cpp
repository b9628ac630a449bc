// The flexo material store on both engines: materials, curves, samples, their events.
#include "testsupport/flexo_fixture.h"

using namespace veyra::calibration::test;

namespace {

using Events = std::vector<_EObserverEvent>;

TEST_F(FlexoTest, MaterialsAreFoundByTheirExactName) {
  unsigned int n = 7;
  QStringList names{QStringLiteral("stale")};
  ASSERT_EQ(store->GetMaterialList(&names, &n), S_OK);
  EXPECT_EQ(n, 1u);  // the shipped default material
  const int a = material(QStringLiteral("Photopolymer 50%"), 1.14);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_MaterialListChanged});
  EXPECT_EQ(failure(store->AddMaterial(QStringLiteral("Photopolymer 50%"), 2)), 4372);
  EXPECT_TRUE(takeEvents().empty());
  double thickness = 9;
  EXPECT_EQ(failure(store->GetDefaultThickness(QStringLiteral("Photopolymer 5_%"), &thickness)), 4374);
  EXPECT_EQ(thickness, 0);
  int id = 9;
  EXPECT_EQ(failure(store->GetMaterialID(QStringLiteral("photopolymer 50%"), &id)), 4374);
  EXPECT_EQ(id, -1);
  ASSERT_EQ(store->GetDefaultThickness(QStringLiteral("Photopolymer 50%"), &thickness), S_OK);
  EXPECT_EQ(thickness, 1.14);
  // A rename onto another material's name is allowed; the first by id answers.
  const int b = material(QStringLiteral("O'Brien & <Sons>"));
  ASSERT_EQ(store->UpdateMaterial(b, QStringLiteral("Photopolymer 50%"), 3), S_OK);
  ASSERT_EQ(store->GetMaterialID(QStringLiteral("Photopolymer 50%"), &id), S_OK);
  EXPECT_EQ(id, a);
  takeEvents();
  ASSERT_EQ(store->RemoveMaterial(QStringLiteral("Photopolymer 50%")), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_MaterialListChanged});
  ASSERT_EQ(store->GetMaterialList(&names, &n), S_OK);
  EXPECT_EQ(names, QStringList{QStringLiteral("Default material")});
}

TEST_F(FlexoTest, CurvesKeepTheirValuesSamplesAndBands) {
  const int m = material(QStringLiteral("Sleeve"));
  takeEvents();
  const int c = curve(m, 10, 640, 50);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_MaterialCurveChanged});
  // Inside a band of 1 % on all axes: refused, nothing stored, no event.
  int id = 0;
  EXPECT_EQ(failure(store->AddMaterialCurve(m, 10.05, 1, 640, 1, 50, 1, 0.4, &id)), 4376);
  EXPECT_EQ(id, -1);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM material_speed_list WHERE material_id = %1").arg(m)),
            QStringLiteral("1"));
  // With no tolerance only the same three values collide: the band's bounds are inside it.
  const int d = curve(m, 10.05, 640, 50);
  takeEvents();
  ASSERT_EQ(store->GetCurveIDOfParameters(m, 10.05, 0, 640, 0, 50, 0, &id), S_OK);
  EXPECT_EQ(id, d);
  EXPECT_EQ(failure(store->GetCurveIDOfParameters(m, 11, 1, 640, 1, 50, 1, &id)), 4375);
  EXPECT_EQ(id, -1);
  // Values: stored as "v1,...,vn"; a trailing comma adds none, an empty text is one 0.
  const std::vector<unsigned short> three = {0, 65535, 7};
  ASSERT_EQ(store->SetMaterialCurve(c, three.data(), 3), S_OK);
  EXPECT_EQ(q(QStringLiteral("SELECT graph_values FROM material_graph_values WHERE material_curve_id = %1").arg(c)),
            QStringLiteral("0,65535,7"));
  EXPECT_EQ(values(c), three);
  EXPECT_TRUE(values(d).empty());
  q(QStringLiteral("UPDATE material_graph_values SET graph_values = '5,70000,' WHERE material_curve_id = %1").arg(c));
  EXPECT_EQ(values(c), (std::vector<unsigned short>{5, 4464}));
  ASSERT_EQ(store->SetMaterialCurve(c, nullptr, 0), S_OK);
  EXPECT_EQ(values(c), std::vector<unsigned short>{0});
  // Samples replace one another, in one write.
  const std::vector<unsigned short> samples = {3, 1, 2};
  ASSERT_EQ(store->SetSamplePositions(c, samples.data(), 3), S_OK);
  unsigned short* got = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(store->GetSamplePositions(c, &got, &n), S_OK);
  EXPECT_EQ(std::vector<unsigned short>(got, got + n), samples);
  CoTaskMemFree(got);
  ASSERT_EQ(store->SetSamplePositions(c, nullptr, 0), S_OK);
  ASSERT_EQ(store->GetSamplePositions(c, &got, &n), S_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(takeEvents().empty());
  // A missing curve's fields read 0.
  double v = 9;
  ASSERT_EQ(store->GetMaxDepthOfCurve(987654, &v), S_OK);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(store->UpdateMaterialCurve(m, d, 12, 700, 60, 0.7), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_MaterialCurveChanged});
  double* speeds = nullptr;
  double* circumferences = nullptr;
  double* resolutions = nullptr;
  ASSERT_EQ(store->GetParametersOfMaterialCurves(m, &speeds, &circumferences, &resolutions, &n), S_OK);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(speeds[1], 12);
  EXPECT_EQ(circumferences[1], 700);
  EXPECT_EQ(resolutions[1], 60);
  for (double* p : {speeds, circumferences, resolutions}) CoTaskMemFree(p);
  // Removing the material takes every row that hung on it.
  ASSERT_EQ(store->SetSamplePositions(d, samples.data(), 3), S_OK);
  ASSERT_EQ(store->RemoveMaterial(QStringLiteral("Sleeve")), S_OK);
  ASSERT_EQ(store->GetParametersOfMaterialCurves(m, &speeds, &circumferences, &resolutions, &n), S_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM material_sample_distribution")), QStringLiteral("0"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM material_graph_values g LEFT JOIN material_speed_list s ON "
                             "s.material_curve_id = g.material_curve_id WHERE s.material_curve_id IS NULL")),
            QStringLiteral("0"));
  if (!onServer()) {
    EXPECT_EQ(q(QStringLiteral("PRAGMA foreign_key_check")), QString());
  }
  // Values for a curve that is not there are refused by the reference.
  EXPECT_NE(store->SetMaterialCurve(d, three.data(), 3), S_OK);
}

// A time half without a value is an unexpected error when it is asked for.
TEST_F(FlexoTest, ANullTimeHalfIsRefusedWhenAskedFor) {
  ASSERT_EQ(save(calibrator.Get(), Calibration()), S_OK);
  q(QStringLiteral("UPDATE prod_processes SET cmyk_profile_file_timehigh = NULL"));
  long low = 5, high = 5;
  QString file;
  EXPECT_EQ(calibrator->GetCMYKProfileData(QStringLiteral("Acme"), QStringLiteral("Cotton 80"), &file, &low, nullptr, 0,
                                           nullptr, nullptr),
            S_OK);
  EXPECT_EQ(failure(calibrator->GetCMYKProfileData(QStringLiteral("Acme"), QStringLiteral("Cotton 80"), &file, &low,
                                                   &high, 0, nullptr, nullptr)),
            3);
}

}  // namespace
