/*
 * Adds a flexo store to the calibrator fixture by asking the base fixture's calibrator for its
 * second interface, so both pointers lead to one database. The helpers create materials and curves
 * through the store and read failures from the calibrator's error record.
 */
#pragma once
// The flexo material store of a calibration database on the test's system database.
#include <vector>

#include "framework/interfaces/flexo_material_store.h"
#include "testsupport/calibrator_fixture.h"

namespace veyra::calibration::test {

class FlexoTest : public CalibratorTest {
 protected:
  void SetUp() override {
    CalibratorTest::SetUp();
    // A fatal assertion or a skip in the base SetUp returns only from that function, so it has to
    // be checked here before calibrator is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(calibrator->QueryInterface(iid_of<IDovovIdazurator>(),
                                         reinterpret_cast<void**>(store.ReleaseAndGetAddressOf())),
              S_OK);
  }
  void TearDown() override {
    // Drops the store's reference first, so that it does not outlive the base fixture's teardown.
    store = nullptr;
    CalibratorTest::TearDown();
  }
  // Success gives 0 without reading the record, so an error left by an earlier call is not
  // reported.
  int failure(HRESULT hr) { return SUCCEEDED(hr) ? 0 : newestError(calibrator.Get()); }
  int material(const QString& name, double thickness = 1.5) {
    EXPECT_EQ(store->AddMaterial(name, thickness), S_OK);
    int id = -1;
    EXPECT_EQ(store->GetMaterialID(name, &id), S_OK);
    return id;
  }
  // Without values the curve is only added and its points are never set. A failed add leaves id at
  // -1 unless the store wrote it.
  int curve(int material, double speed, double circumference, double resolution,
            const std::vector<unsigned short>& values = {}, double maxDepth = 0.5) {
    int id = -1;
    EXPECT_EQ(store->AddMaterialCurve(material, speed, 0, circumference, 0, resolution, 0, maxDepth, &id), S_OK)
        << speed << " " << circumference << " " << resolution << ": " << newestError(calibrator.Get());
    if (!values.empty()) {
      EXPECT_EQ(store->SetMaterialCurve(id, values.data(), static_cast<unsigned int>(values.size())), S_OK);
    }
    return id;
  }
  std::vector<unsigned short> values(int curveId) {
    unsigned short* v = nullptr;
    unsigned int n = 99;
    EXPECT_EQ(store->GetMaterialCurve(curveId, &v, &n), S_OK);
    std::vector<unsigned short> out(v, v + n);
    // The caller owns the returned buffer, so it is freed here, after its values are copied.
    CoTaskMemFree(v);
    return out;
  }

  ComPtr<IDovovIdazurator> store;
};

}  // namespace veyra::calibration::test
