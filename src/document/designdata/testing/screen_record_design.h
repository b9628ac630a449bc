#pragma once
// The design a screen record's output parameter sets are created with in the record tests:
// a 200 x 64 mm raw data at 10 pixels per millimetre, without colour information.
#include "document/designdata/testing/colorway_fake_design.h"

namespace designdata_test {

inline IPattern* screenRecordDesign() {
  static ComPtr<FakeDesign> design = [] {
    ComPtr<FakeDesign> d(new FakeDesign);
    d->withColorInfo = false;
    return d;
  }();
  return design.Get();
}

}  // namespace designdata_test
