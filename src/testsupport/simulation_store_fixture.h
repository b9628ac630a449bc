/*
 * Gives each test a fresh store object on the database that DatabaseStoreTest sets up. A test
 * saves a Sim with save(), reads it back with read() and compares the fields; id() and failure()
 * turn a lookup and a failed call into plain numbers to check.
 */
#pragma once
// The simulation-process store on a system database of the test's own (SQLite, or the run's
// PostgreSQL server), with the observer events it sends.
#include <gtest/gtest.h>

#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/database_store_fixture.h"
#include "testsupport/error_record.h"
#include "testsupport/published_observer.h"
#include "testsupport/qstring_print.h"
#include "testsupport/service_fakes.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"

namespace veyra::production::test {

// One simulation as the save takes it; tests change the fields they look at.
struct Sim {
  QString customer = QStringLiteral("Acme");
  QString name = QStringLiteral("Proof 1");
  QString description = QStringLiteral("matt paper");
  QString device = QStringLiteral("Proofer");
  QString deviceName = QStringLiteral("Proofer 2");
  // The fractions here and below are exact in binary, so they can be compared for equality after a
  // round trip through the database.
  float angle = 37.5f, size = 0.25f;
  _ERasterMode mode = RasterMode_2Level;
  unsigned char level = 128;
  float res = 720.5f;
  int pointSize = 3;
  char approved = 1, structure = 1;
  int randomLow = 2, randomHigh = 9;
  char contour = 1;
  float widening = 0.125f;
  // Holds both ends of the unsigned short range, 0 and 65535.
  std::vector<unsigned short> curve = {0, 100, 4000, 65535};
};

inline HRESULT save(ISimulatorAccess* s, const Sim& k) {
  return s->SaveSimulation(k.customer, k.name, k.description, k.device, k.deviceName, k.angle, k.size, k.mode, k.level,
                           k.res, k.pointSize, k.approved, k.structure, k.randomLow, k.randomHigh, k.contour,
                           k.widening, k.curve.data(), static_cast<unsigned int>(k.curve.size()));
}

class SimulationTest : public veyra::test::DatabaseStoreTest {
 protected:
  SimulationTest() : DatabaseStoreTest("simulations") {}
  void SetUp() override {
    DatabaseStoreTest::SetUp();
    // A skip or fatal failure in the base only returns from its own SetUp(), so it has to be
    // checked here before the store is created.
    if (IsSkipped() || HasFatalFailure()) return;
    store = createInstance<ISimulatorAccess>(CLSID_SimulatorAccess);
    ASSERT_TRUE(store);
  }
  void TearDown() override {
    // The store is let go before the base class takes its database down.
    store = nullptr;
    DatabaseStoreTest::TearDown();
  }
  int failure(HRESULT hr) { return SUCCEEDED(hr) ? 0 : veyra::test::newestError(store.Get()); }
  int id(const QString& customer, const QString& name) {
    // A start value that shows up in the test if the call leaves the id unset.
    int k = -9;
    EXPECT_EQ(store->GetSimulationId(customer, name, &k), S_OK);
    return k;
  }
  // A simulation's stored values, read back through the store.
  Sim read(const QString& customer, const QString& name, HRESULT* hr = nullptr) {
    Sim k;
    k.customer = customer;
    k.name = name;
    unsigned short* curve = nullptr;
    unsigned n = 0;
    const HRESULT r = store->GetPropertiesOfSimulation(
        customer, name, &k.device, &k.deviceName, &k.res, &k.pointSize, &k.approved, &k.structure, &k.randomLow,
        &k.randomHigh, &k.contour, &k.widening, &k.angle, &k.size, &k.mode, &k.level, &curve, &n);
    // Outputs the call did not write keep Sim's defaults, so a test that expects a failure should
    // look at hr and not at the fields.
    if (hr) *hr = r;
    k.curve.assign(curve, curve + n);
    // The store allocates the curve and the caller frees it; a null curve with n at 0 passes
    // through both lines unharmed.
    CoTaskMemFree(curve);
    return k;
  }

  ComPtr<ISimulatorAccess> store;
};

}  // namespace veyra::production::test
