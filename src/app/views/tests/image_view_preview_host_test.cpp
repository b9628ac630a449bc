// A real command through the real host previews in the image view: the test's pixel command
// (it inverts the design's first screen) is opened on a design in the view, its preview
// switched on; the host makes the preview copy, runs the preview job and tells the view,
// which shows the window and draws the source and the inverted result into it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/views/image_view.h"
#include "app/views/tests/test_preview.h"
#include "framework/interfaces/veyra_command.h"
#include "pixel_command.h"
#include "testsupport/host_managers.h"
#include "testsupport/image_view_design.h"
#include "testsupport/test_design.h"

namespace image_view_preview_host_test {

using namespace veyra;
using namespace veyra::views;
using veyra::views::test::registerPreview;
using veyra::views::test::TestPreview;

namespace {

constexpr CLSID kPixelCommand = GUID::parse(HOSTTEST_PIXEL_COMMAND_CLSID);

class HostPreview : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(VIEWTEST_PLUGIN_DIR)); }
  void SetUp() override {
    registerPreview(true);
    startHost();
    if (HasFatalFailure()) return;
    QString error;
    design = veyra::test::makeViewDesign(dir.filePath(QStringLiteral("host.ziz")), {60, 40, 0, DropKind_None}, &error);
    ASSERT_TRUE(design) << error.toStdString();
    view = std::make_unique<CImageView>();
    view->setPattern(design.Get());
    view->resize(120, 80);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
    ASSERT_EQ(createInstance<IVeyraCommand>(kPixelCommand, command.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(command.As(&pixel), S_OK);
    pixel->setPreviewMode(PreviewMode_AnyZoom);
    int index = -1, connection = -1, started = 0;
    ASSERT_EQ(modules->GetModuleIndex(kHostTestPixelCommandNr, &index), S_OK);
    ASSERT_EQ(modules->ConnectPlugIn(command.Get(), &connection), S_OK);
    ASSERT_EQ(cmdMgr->StartCommand(command.Get(), index, connection, kHostTestPixelCommandNr, design.Get(),
                                   &view->identity(), 0, nullptr, nullptr, CmdMode_Background, &started),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
  }
  void TearDown() override {
    if (cmdMgr && design) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    // As the program shuts down: the windows close, then the jobs still running end (an
    // aborted preview job may still be telling its view of its end).
    view.reset();
    if (cmdMgr) {
      EXPECT_EQ(cmdMgr->EndAllJobs(), S_OK);
    }
    pixel = nullptr;
    command = nullptr;
    cmdMgr = nullptr;
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
    stopHost();
    registerPreview(false);
  }
  // Runs the event loop until the preview window shows the first result (its slider put at 100).
  bool waitForResult() {
    QElapsedTimer t;
    t.start();
    while (!(TestPreview::last && TestPreview::last->slider == 100) && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return TestPreview::last && TestPreview::last->slider == 100;
  }
  // The preview window's image with the slider at the position.
  static QImage windowAt(int slider) {
    TestPreview& p = *TestPreview::last;
    p.slider = slider;
    p.tell(ObserverEvent_UpdatePreviewSlider, slider);
    return p.surface.copy();
  }
  // The pixels of the design in a preview window image that differ from the view's rendering
  // of the design. The preview copy holds the design at minus the source rectangle's corner,
  // at zoom 1; the view at zoom 1 from the origin shows it in its own bottom-left corner.
  int unlikeTheView(const QImage& window) {
    const PixelPreview seen = pixel->lastPreview();
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    EXPECT_EQ(view->identity().UpdateView(), S_OK);
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int top = shown.height() - 40;
    int unlike = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x)
        unlike += (window.pixel(x - seen.x, y - seen.y) & 0xFFFFFF) != (shown.pixel(x, top + y) & 0xFFFFFF);
    return unlike;
  }

  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<CImageView> view;
  ComPtr<IVeyraCommand> command;
  ComPtr<ITestPixelCommand> pixel;
};

TEST_F(HostPreview, TheHostsPreviewShowsTheWindowBesideTheDialogAndTheDesignInIt) {
  ASSERT_EQ(pixel->switchPreview(1), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  // The preview job's end reaches the view as its update: the slider goes to 100.
  ASSERT_TRUE(waitForResult());
  TestPreview& p = *TestPreview::last;
  int index = -1;
  ASSERT_EQ(view->identity().GetPreviewPluginIndex(&index), S_OK);
  EXPECT_GE(index, 0);
  EXPECT_EQ(p.sliderEnabled, 1);
  // Beside the dialog the pixel command places: its window 200 wide, its client area at (4, 22).
  EXPECT_EQ(p.x, 200 - 4);
  EXPECT_EQ(p.y, -22);
  EXPECT_EQ(view->identity().IsPreviewRenderPipelinePrepared(), S_OK);
  // The whole window as the source (slider at 0).
  EXPECT_EQ(unlikeTheView(windowAt(0)), 0);
  // Switching the preview off ends the window.
  ASSERT_EQ(pixel->switchPreview(0), S_OK);
  drain();
  EXPECT_EQ(view->identity().IsPreviewRenderPipelinePrepared(), S_FALSE);
  EXPECT_EQ(view->identity().GetPreviewPluginIndex(&index), S_OK);
  EXPECT_EQ(index, -1);
}

// The result side shows what the command makes of the design: the same image as the view
// once the command has run on the design itself.
TEST_F(HostPreview, TheResultSideShowsTheCommandsResult) {
  ASSERT_EQ(pixel->switchPreview(1), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  ASSERT_TRUE(waitForResult());
  const QImage source = windowAt(0), result = windowAt(300);
  EXPECT_EQ(unlikeTheView(source), 0);
  unsigned int fired = 0;
  ASSERT_EQ(pixel->pressOk(CmdMode_Background, &fired), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  QElapsedTimer t;
  t.start();
  while (pixel->lastTerminatedId() != fired && t.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(pixel->lastTerminatedId(), fired);
  EXPECT_EQ(pixel->lastTerminatedError(), 0);
  EXPECT_EQ(unlikeTheView(result), 0);
  EXPECT_EQ(unlikeTheView(source), 60 * 40);  // the inversion changed every pixel
}

}  // namespace

}  // namespace image_view_preview_host_test
