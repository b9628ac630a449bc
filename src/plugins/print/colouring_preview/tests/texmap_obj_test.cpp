// The texture-map object with the test scene: the picture fitted to the scene's aspect ratio,
// the last scene of the design used, one render per re-render flag with 100 reported at every
// draw, and the placeholder without a design.
#include <gtest/gtest.h>

#include <cmath>

#include "plugins/print/colouring_preview/print_texmap_obj.h"
#include "qualmont_fixture.h"
#include "testsupport/texmap_scene_fake.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

TEST(TexMapFit, ThePictureKeepsTheScenesRatioInsideTheRectangle) {
  struct Case {
    int cx, cy;
    double ratio;
    QSize size;
  };
  const Case cases[] = {
      {300, 100, 2.0, {200, 100}},      {150, 100, 2.0, {150, 75}},   {100, 300, 0.5, {100, 200}},
      {300, 100, 0.0, {300, 100}},      {300, 100, -1.0, {300, 100}}, {300, 100, std::nan(""), {300, 100}},
      {300, 100, INFINITY, {300, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(CPrintTexMapObj::FitSize(c.cx, c.cy, c.ratio), c.size) << c.ratio;
}

class TexMap : public QualmontTest {
 protected:
  void SetUp() override {
    QualmontTest::SetUp();
    list->objects = {first, second};
    design->embedded = list;
  }
  ComPtr<TestScene> first = makeComObject<TestScene>();
  ComPtr<TestScene> second = makeComObject<TestScene>();
  ComPtr<TestEmbeddedList> list = makeComObject<TestEmbeddedList>();
};

TEST_F(TexMap, TheLastSceneOfTheDesignIsDrawnTopLeftAtTheRatio) {
  CPrintTexMapObj object(0, design.Get());
  place(object, 0, 0, 50, 50);
  object.Draw(dc.get(), 10, 20, 300, 100, 1.0, &progress);
  EXPECT_EQ(first->renders, 0);
  EXPECT_EQ(second->renders, 1);
  EXPECT_EQ(object.GetScene(), static_cast<ITexMapScene*>(second.Get()));
  EXPECT_EQ(second->lastFirst, QStringLiteral("Fabric 0"));
  EXPECT_EQ(second->lastSecond, QStringLiteral("View 0"));
  EXPECT_EQ(QSize(second->lastWidth, second->lastHeight), QSize(200, 100));
  EXPECT_EQ(canvas.pixel(10, 20), 0xFF336699u);
  EXPECT_EQ(canvas.pixel(209, 119), 0xFF336699u);
  EXPECT_EQ(canvas.pixel(210, 20), 0xFFFFFFFFu);
}

TEST_F(TexMap, ItRendersOnceAndReports100AtEveryDraw) {
  CPrintTexMapObj object(0, design.Get());
  place(object, 0, 0, 50, 50);
  object.Draw(dc.get(), 0, 0, 150, 100, 1.0, &progress);
  object.Draw(dc.get(), 0, 0, 150, 100, 1.0, &progress);
  EXPECT_EQ(second->renders, 1);
  // The scene's own progress, then 100 after each draw.
  EXPECT_EQ(progress.steps, std::vector<int>({50, 100, 100, 100}));
  EXPECT_EQ(progress.shows, std::vector<bool>({true}));
  object.SetReRender(true);
  object.Draw(dc.get(), 0, 0, 150, 100, 1.0, &progress);
  EXPECT_EQ(second->renders, 2);
}

TEST_F(TexMap, WithoutADesignARedFrameAndThePlaceholderText) {
  CPrintTexMapObj object(0, nullptr);
  place(object, 0, 0, 50, 50);
  EXPECT_EQ(object.GetName(), QStringLiteral("Texture map 1"));
  object.Draw(dc.get(), 40, 30, 200, 100, 1.0, &progress);
  EXPECT_EQ(canvas.pixel(40, 30), 0xFFFF0000u);
  EXPECT_EQ(canvas.pixel(239, 129), 0xFFFF0000u);  // the frame keeps inside (x, y, x + cx, y + cy)
  EXPECT_EQ(canvas.pixel(240, 130), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.pixel(140, 30), 0xFFFF0000u);
  // The caption starts 5 pixels inside the corner.
  QRect ink;
  for (int y = 31; y < 129; ++y)
    for (int x = 41; x < 239; ++x)
      if (canvas.pixel(x, y) != 0xFFFFFFFFu) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.left(), 45);
  EXPECT_LE(ink.left(), 48);
  EXPECT_GE(ink.top(), 35);
  EXPECT_TRUE(progress.steps.empty());
}

}  // namespace
}  // namespace veyra::test
