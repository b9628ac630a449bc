#pragma once
// The full test design for the models' rules that reach the design's other objects (its
// screens, colorways and packages), with short ways to its parts.
#include <gtest/gtest.h>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/com_ptr.h"
#include "testsupport/test_design.h"

namespace veyra::models::test {

// Package 0: background screen 0, an 8-bit screen 1 of 256 shades, a 12-bit screen 2, a mask
// and a picture; package 1 ("Motif"): its picture and screen 3; three colorways.
class RealDesign : public ::testing::Test {
 protected:
  void SetUp() override { build(veyra::test::DesignSpec{}); }
  void TearDown() override;
  void build(const veyra::test::DesignSpec& spec);

  ComPtr<IColorInfo> info();
  ComPtr<IScreenInfo> screens();
  ComPtr<IImageModelContainerHeader> header();
  ComPtr<IImageModelContainer> package(unsigned short nr);
  ComPtr<IColorwayColor> colours(unsigned short colorway);
  unsigned short colorways();
  // A new compressed 8-bit screen with its model in the package (and a virtual one in
  // package 0 when the package is another); its number.
  unsigned short addScreen(_EHalftoneMode shades, unsigned short package = 0, _ECMYKProperty cmyk = CMYKProperty_None);
  short modelOf(unsigned short package, unsigned short screen);
  short pictureOf(unsigned short package);
  ComPtr<IImageModel> model(unsigned short package, short position);
  unsigned short opacityOf(unsigned short package, short position);
  _ESelectStatus screenShown(unsigned short colorway, unsigned short package, unsigned short screen);
  _ESelectStatus pictureShown(unsigned short package);
  QString packageName(unsigned short package);

  QString dir;
  ComPtr<IPattern> d;
};

}  // namespace veyra::models::test
