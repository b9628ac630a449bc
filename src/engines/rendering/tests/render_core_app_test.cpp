// A process with a plain QCoreApplication (a background job, a tool that saves a design) has
// no palette and no screens: the render pipeline is still made there, its ground the default
// palette's button face.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

#include "engines/rendering/render_settings_p.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "testsupport/temp_env.h"

namespace {

TEST(RenderCoreApplication, ThePipelineIsMadeAndItsGroundIsTheDefaultButtonFace) {
  ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
  ComPtr<IRenderPipeline> pipeline;
  ASSERT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf()), S_OK);
  const QColor face = QPalette().color(QPalette::Button);
  EXPECT_EQ(veyra::rendering::backgroundColour(RenderingColorSpace_RGB),
            static_cast<std::uint32_t>(face.red()) << 16 | static_cast<std::uint32_t>(face.green()) << 8 |
                static_cast<std::uint32_t>(face.blue()));
}

}  // namespace

int main(int argc, char** argv) {
  veyra::test::usePrivateFolders();
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
