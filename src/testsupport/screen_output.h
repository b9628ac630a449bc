#pragma once
// The output a test gives a screen of a design (endless or finite, where and how large, whether
// it is output at all), set through the design's screen information.
#include <gtest/gtest.h>

#include "framework/interfaces/screen_info.h"

namespace veyra::test {

struct ScreenOutput {
  bool outputable = true;
  _ETypeOfOutputDevice kind = TypeOfOutputDevice_Endless;
  double start = 0, startY = 0, width = 0, length = 0;  // length: circumference or height
};

// The kind goes first: it picks the parameter set that the other values go into.
inline void setScreenOutput(IScreenInfo* info, unsigned short screen, const ScreenOutput& o) {
  ASSERT_EQ(info->SetTypeOfDevice(screen, o.kind), S_OK);
  ASSERT_EQ(info->SetOutputWidth(screen, o.width), S_OK);
  if (o.kind == TypeOfOutputDevice_Endless) {
    ASSERT_EQ(info->SetOutputCircumference(screen, o.length), S_OK);
    ASSERT_EQ(info->SetOutputStart(screen, o.start), S_OK);
  } else {
    ASSERT_EQ(info->SetOutputHeight(screen, o.length), S_OK);
    ASSERT_EQ(info->SetOutputStartPositionX(screen, o.start), S_OK);
    ASSERT_EQ(info->SetOutputStartPositionY(screen, o.startY), S_OK);
  }
  ASSERT_EQ(info->SetOutputable(screen, o.outputable), S_OK);
}

}  // namespace veyra::test
