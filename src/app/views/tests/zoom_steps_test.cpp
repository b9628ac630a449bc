// The zoom steps of a print-simulation display and the zoom boxes' list.
#include <gtest/gtest.h>

#include "app/views/view_geometry.h"
#include "app/views/zoom_steps.h"

namespace veyra::views {
namespace {

TEST(ZoomSteps, SimulationStepsOfBaseOne) {
  const struct {
    double zoom;
    double expected;
  } cases[] = {
      {0.7, 0.5},
      {0.76, 1.0},
      {0.3, 1.0 / 3},
      {2.4, 2.0},
      {0.1, 0.125},
      {0.2, 0.2},
      {0.16, 1.0 / 6},
      {0.15, 1.0 / 7},
      {31.4, 31.0},
      // One step back from 32 and beyond, but never above the largest zoom.
      {32.0, 31.0},
      {40.0, 32.0},
      {1000.0, 32.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SimulationZoomStep(c.zoom, 1.0), c.expected) << c.zoom;
}

TEST(ZoomSteps, SimulationStepsStayWithinTheZoomRange) {
  for (const double base : {0.37, 3.0, 7.5, 12.0, 40.0, 300.0})
    for (const double zoom : {0.01, 0.2, 1.0, 5.0, 31.9, 32.0, 64.0, 500.0})
      EXPECT_LE(SimulationZoomStep(zoom, base), kMaxZoom) << base << " " << zoom;
  EXPECT_DOUBLE_EQ(SimulationZoomStep(50.0, 40.0), 20.0);  // the base itself is too large
  EXPECT_DOUBLE_EQ(SimulationZoomStep(50.0, 3.0), 30.0);
}

TEST(ZoomSteps, BaseFromThePrinter) {
  EXPECT_DOUBLE_EQ(simulationBase(0.0, 0, 10.0), 1.0);  // no printer data: the design's own
  EXPECT_DOUBLE_EQ(simulationBase(508.0, 2, 10.0), 1.0);
  EXPECT_DOUBLE_EQ(simulationBase(1016.0, 1, 10.0), 4.0);
}

TEST(ZoomSteps, ZoomListOfBaseOneHundred) {
  EXPECT_EQ(BuildZoomList(100.0, kMinZoom),
            QStringLiteral("400.0#300.0#200.0#100.0#50.0#33.3#25.0#20.0#16.7#14.3#12.5#"));
}

TEST(ZoomSteps, ZoomListKeepsWithinTheZoomRange) {
  // 4B, 3B above 3200 are left out; eighths below the smallest zoom (3.125 %) too.
  EXPECT_EQ(BuildZoomList(1000.0, kMinZoom),
            QStringLiteral("3000.0#2000.0#1000.0#500.0#333.3#250.0#200.0#166.7#142.9#125.0#"));
  EXPECT_EQ(BuildZoomList(10.0, kMinZoom), QStringLiteral("40.0#30.0#20.0#10.0#5.0#3.3#"));
}

}  // namespace
}  // namespace veyra::views
