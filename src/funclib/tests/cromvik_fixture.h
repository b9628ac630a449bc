#pragma once
// The display transforms on a real monitor profile for the colour tests.
#include <gtest/gtest.h>

#include "funclib/cromvik/colour_conv_init.h"

namespace cromvik_test {

inline const char* const kSrgb = "/usr/share/color/icc/colord/sRGB.icc";
inline const char* const kAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    CCM_ReleaseAll();
    CCM_DisplaySettings s;
    s.monitorProfile = QString::fromUtf8(profile());
    s.renderingIntent = 1;
    CCM_Initialize(s);
  }
  void TearDown() override { CCM_ReleaseAll(); }
  virtual const char* profile() const { return kSrgb; }
};

}  // namespace cromvik_test
