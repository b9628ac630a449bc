// The display stage shows what the chain renders: a grabbed view equals the block rendered for
// a caller, at the screen's pixel ratio (the suite also runs at ratio 2).
#include <QDir>

#include "engines/rendering/tests/gdi_renderer_fixture.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

using ScreenDisplay = ScreenTest;

TEST_F(ScreenDisplay, GrabbedViewEqualsTheRenderedBlock) {
  showView(150, 110);
  const int w = viewWidth(), h = viewHeight();
  ASSERT_EQ(w, static_cast<int>(150 * view->devicePixelRatioF()));
  struct Case {
    int vsx, vsy;
    double zoom;
  };
  for (const Case c : {Case{0, 0, 1.0}, Case{-37, 23, 1.0}, Case{11, -5, 3.0}, Case{123, 77, 2.5}}) {
    ASSERT_EQ(renderView(c.vsx, c.vsy, c.zoom), S_OK);
    const QImage shown = grabbed();
    EXPECT_EQ(differences(shown, block(c.vsx, c.vsy, w, h, c.zoom), w, h), 0)
        << "start " << c.vsx << ", " << c.vsy << " zoom " << c.zoom;
    if (c.vsx == -37 && qEnvironmentVariableIsSet("VEYRA_SCREEN_PNG"))
      shown.save(qEnvironmentVariable("VEYRA_SCREEN_PNG"));
  }
}

}  // namespace
