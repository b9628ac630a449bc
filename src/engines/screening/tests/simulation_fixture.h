/*
 * Creates the named simulation through its factory before a test and remembers the calculators
 * made by the helpers so that teardown can give them back. A test derives from the fixture, asks
 * for inks and overlays, and uses the raw pointers without releasing them. The factory member must
 * stay alive until teardown has run, because the simulation pointer is only borrowed from it.
 */
#pragma once
// The real overprint simulation of the process: its factory by class id, the "simple"
// simulation, and its calculators given back when a test ends.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/simulation.h"
#include "framework/qv_error.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"

namespace veyra::screening::test {

// Yields 0 for a null object or one without IQVError, the same as for no recorded error.
inline int lastErrorOf(IUnknown* object) {
  ComPtr<IQVError> errors;
  int n = 0;
  if (object &&
      SUCCEEDED(object->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(errors.ReleaseAndGetAddressOf()))))
    errors->GetError(&n);
  return n;
}

class Simulation : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = createInstance<ICOMOverlithFactory>(CLSID_COMOverlithFactory);
    ASSERT_TRUE(factory);
    ASSERT_EQ(factory->createSimulation(QStringLiteral("simple"), &simulation), S_OK);
    ASSERT_TRUE(simulation);
  }
  void TearDown() override {
    // The simulation drops the calculator while the test still holds its reference; Release then
    // gives that up.
    for (ICOMOverlay* o : overlays) {
      simulation->destroyOverlay(o);
      o->Release();
    }
    for (ICOMHalftone* h : halftones) {
      simulation->destroyHalftone(h);
      h->Release();
    }
  }
  ICOMHalftone* ink(float x, float y, float z) {
    ICOMHalftone* h = nullptr;
    EXPECT_EQ(simulation->createHalftone(&h), S_OK);
    const float xyz[3] = {x, y, z};
    EXPECT_EQ(h->setXYZ(xyz), S_OK);
    halftones.push_back(h);
    return h;
  }
  ICOMOverlay* overlay() {
    ICOMOverlay* o = nullptr;
    EXPECT_EQ(simulation->createOverlay(&o), S_OK);
    overlays.push_back(o);
    return o;
  }
  // The call wants the address of a pointer, so p is a local aimed at the array.
  static std::array<float, 3> labOf(ICOMHalftone* h, int density) {
    std::array<float, 3> lab{};
    float* p = lab.data();
    EXPECT_EQ(h->toCIELab(density, &p), S_OK);
    return lab;
  }
  // Scales by 327.68 units to one: 32768 becomes 100 and 16384 becomes 50.
  static std::array<float, 3> labOf16(const unsigned short* xyz16) {
    const float xyz[3] = {xyz16[0] / 327.68f, xyz16[1] / 327.68f, xyz16[2] / 327.68f};
    std::array<float, 3> lab{};
    XYZToLab(xyz, lab.data());
    return lab;
  }

  ComPtr<ICOMOverlithFactory> factory;
  ICOMSimulation* simulation = nullptr;  // lent by the factory
  std::vector<ICOMHalftone*> halftones;
  std::vector<ICOMOverlay*> overlays;
};

}  // namespace veyra::screening::test
