// The vector-editing stage on a real design: the design's own vector list drawn into a
// tile, with the design's overlay structure handed to every object.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/vector_renderer.h"
#include "platform/class_table.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/test_design.h"

namespace veyra::pattern::test {
namespace pattern_vector_render_test {
namespace {

using DesignVectors = FullDesign;

TEST_F(DesignVectors, TheDesignsVectorObjectsAreDrawnAcrossItsRepeatWithItsOverlay) {
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(d->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  unsigned int count = 0;
  ASSERT_EQ(list->GetNrOfObjects(&count), S_OK);
  ASSERT_EQ(count, 2u);
  // The first object crosses the design's right edge (it is 48 pixels wide).
  const QRect shapes[2] = {{40, 4, 16, 6}, {10, 20, 8, 8}};
  const QRgb colours[2] = {0xFF0000, 0x0000FF};
  std::vector<ComPtr<ITestVectorObj>> objs;
  int overlayEntries = -1;
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IVectorObj> o;
    ASSERT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ITestVectorObj> t;
    ASSERT_EQ(queryInterface(o.Get(), &t), S_OK);
    const QRect& r = shapes[i];
    t->SetShape(r.x(), r.y(), r.width(), r.height(), colours[i]);
    t->SetRenderHook([&](const void* data) {
      const auto* rd = static_cast<const _VectorRenderData*>(data);
      overlayEntries = rd->pusModelNrs ? 1 : 0;
    });
    objs.push_back(t);
  }
  ASSERT_EQ(d->SetBlendOpacity(5, 1), S_OK);
  ComPtr<IInnerRenderer> renderer = createInstance<IInnerRenderer>(CLSID_VectorRenderer);
  ASSERT_TRUE(renderer);
  ASSERT_EQ(renderer->SetPattern(d.Get(), -1, 0, nullptr), S_OK)
      << veyra::test::errorText(renderer.Get()).toStdString();

  // Two repeats side by side.
  QImage img(96, 32, QImage::Format_RGB32);
  img.fill(0xFFFFFFFF);
  ASSERT_EQ(renderer->Render(nullptr, 0, img.bits(), 0, 0, 96, 32, 96, 32, 0, 0, 96, 32, 0, 0, 48, 32, 0, 1, 1, 0),
            S_OK)
      << veyra::test::errorText(renderer.Get()).toStdString();
  for (const auto& o : objs) EXPECT_EQ(o->GetRenderCount(), 1u);
  EXPECT_EQ(overlayEntries, 1);
  auto at = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(44, 6), 0xFF0000u);  // inside the first repeat
  EXPECT_EQ(at(2, 6), 0xFF0000u);   // its part beyond the edge, at the left of the first repeat
  EXPECT_EQ(at(92, 6), 0xFF0000u);  // and in the second repeat
  EXPECT_EQ(at(50, 6), 0xFF0000u);
  EXPECT_EQ(at(12, 22), 0x0000FFu);
  EXPECT_EQ(at(60, 22), 0x0000FFu);
  EXPECT_EQ(at(30, 6), 0xFFFFFFu);
}

}  // namespace
}  // namespace pattern_vector_render_test
}  // namespace veyra::pattern::test
