/*
 * Checks that DllGetSimulation gives a simulation for the remission method, none for alpha blend,
 * and the same one on each repeat. The test puts a fake factory into the global class table, and
 * g_factories counts how often it is built.
 */
#include <gtest/gtest.h>

#include "framework/interfaces/simulation.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace {

int g_factories = 0;

class CFakeSimulation : public ComObject<CFakeSimulation, ICOMSimulation> {};

class CFakeFactory : public ComObject<CFakeFactory, ICOMOverlithFactory> {
 public:
  CFakeFactory() { ++g_factories; }
  HRESULT createSimulation(const QString& name, ICOMSimulation** out) override {
    if (!out) return S_OK;
    *out = nullptr;
    if (name != "simple") return S_OK;
    // Made on the first request for "simple" and then reused, so the factory hands out one
    // address, which the comparison of a and b relies on.
    if (!simple) simple = makeComObject<CFakeSimulation>();
    *out = simple.Get();  // no reference for the caller: the factory keeps it
    return S_OK;
  }
  ComPtr<CFakeSimulation> simple;
};

}  // namespace

TEST(SimulationShortcut, OnlyRemissionGivesTheOneSimulation) {
  auto& table = veyra::ClassTable::instance();
  table.registerClass({CLSID_COMOverlithFactory,
                       "Test.OverlithFactory.1",
                       "",
                       "",
                       [](REFIID riid, void** ppv) { return createComObject<CFakeFactory>(riid, ppv); },
                       {}});
  // Comes before the remission calls, so that the count of 1 below can only stem from this call.
  EXPECT_EQ(DllGetSimulation(OverlayCalcMethod_AlphaBlend), nullptr);
  EXPECT_EQ(g_factories, 1) << "the factory is made on the first call, whatever the method";
  ICOMSimulation* a = DllGetSimulation(OverlayCalcMethod_XYZ_Remission);
  ICOMSimulation* b = DllGetSimulation(OverlayCalcMethod_XYZ_Remission);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(g_factories, 1);
  // After the release, the next call is still expected to give the earlier address.
  DllReleaseSimulation();
  EXPECT_EQ(DllGetSimulation(OverlayCalcMethod_XYZ_Remission), a);
}
