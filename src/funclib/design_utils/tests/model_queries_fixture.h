#pragma once
// The full test design for the Motivo queries and helpers, a listener that keeps what the
// design announces, and short ways to reach the design's parts.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::design_utils::test {

struct Heard {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

class CDesignListener : public ComObject<CDesignListener, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;
  std::vector<Heard> of(_EObserverEvent e) const;
  std::vector<Heard> heard;
};

// Package 0: background screen 0, an 8-bit screen 1, a 12-bit screen 2, a mask and a
// picture; package 1 ("Motif"): its picture and screen 3; three colorways.
class MotivoDesign : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void listen();

  ComPtr<IColorInfo> info();
  ComPtr<IColorwayHeader> colorway(unsigned short nr);
  ComPtr<IColorwayColor> colours(unsigned short nr);
  ComPtr<IScreenInfo> screens();
  ComPtr<IImageModelContainer> package(unsigned short nr);
  ComPtr<IImageModel> model(unsigned short package, short position);
  short pictureOf(unsigned short package);
  short modelOf(unsigned short package, unsigned short screen);
  // A new 8-bit screen of package 0, its model virtual when asked; its number.
  unsigned short addScreen(bool isVirtual);

  _ESelectStatus pictureShown(unsigned short package);
  _ESelectStatus screenShown(unsigned short colorway, unsigned short package, unsigned short screen);
  _ESelectStatus pictureSelected(unsigned short package);
  _ESelectStatus screenSelected(unsigned short package, unsigned short screen);

  ComPtr<IPattern> d;
  ComPtr<CDesignListener> sink;
  ComPtr<IObserving> observing;
};

}  // namespace veyra::design_utils::test
