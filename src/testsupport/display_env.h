#pragma once
// Display colour conversions on colord's real sRGB profile, which new base colours need to
// be white in the display's colour space.
#include <gtest/gtest.h>
#include <lcms2.h>

#include "funclib/colour_conversion/colour_conv_init.h"

namespace veyra::test {

inline void initDisplayOnSrgb() {
  CCM_ReleaseAll();
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
  s.renderingIntent = INTENT_RELATIVE_COLORIMETRIC;
  CCM_Initialize(s);
}

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { initDisplayOnSrgb(); }
  void TearDown() override { CCM_ReleaseAll(); }
};

}  // namespace veyra::test
