// Previews of a command: the source areas by preview mode, the preview copies its jobs work
// on, and what the design and the view see of them.
#include <functional>
#include <tuple>

#include "command_fixture.h"
#include "document/pattern/pattern_apartment.h"
#include "framework/interfaces/raw_data.h"
#include "host/commands/preview_areas_p.h"

namespace veyra::commands::test {
namespace {

void expectArea(const PreviewArea& a, const PreviewArea& e, const char* what) {
  EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height, a.previewWidth, a.previewHeight),
            std::tie(e.x, e.y, e.width, e.height, e.previewWidth, e.previewHeight))
      << what;
}

// A window of 200 by 100, a source of 50 by 40 at (10, 20); the main design 400 by 300 at 2
// and 4 pixels a millimetre, an additional one 100 by 80 at 1 by 1.
TEST(PreviewAreas, EachModeScalesTheMainAndTheAdditionalDesignsByTheirOwnResolutions) {
  const PreviewGeometry g{200, 100, 50, 40, 10, 20};
  const PreviewDesign main{2, 4, 400, 300}, other{1, 1, 100, 80};
  const struct {
    _EPreviewMode mode;
    PreviewArea main, other;
    const char* what;
  } cases[] = {
      {PreviewMode_Repeat, {0, 0, 400, 300, 200, 150}, {0, 0, 200, 75, 100, 37}, "repeat"},
      {PreviewMode_RepeatAndNoAdaptAddPatterns, {0, 0, 400, 300, 200, 150}, {0, 0, 100, 80, 50, 40}, "repeat, whole"},
      {PreviewMode_Zoom1, {10, 20, 200, 200, 200, 200}, {10, 20, 200, 100, 200, 100}, "zoom 1"},
      {PreviewMode_Zoom1MoreDest, {10, 20, 200, 200, 200, 200}, {10, 20, 200, 100, 200, 100}, "zoom 1, more"},
      {PreviewMode_AnyZoom, {10, 20, 50, 50, 200, 200}, {10, 20, 80, 40, 200, 100}, "any zoom"},
      {PreviewMode_AnyZoomMoreDest, {10, 20, 50, 50, 200, 200}, {10, 20, 80, 40, 200, 100}, "any zoom, more"},
      {PreviewMode_AnyZoomAndNoAdaptAddPatterns, {10, 20, 50, 50, 200, 200}, {0, 0, 100, 80, 800, 1280}, "any, whole"},
  };
  for (const auto& c : cases) {
    const PreviewArea m = mainPreviewArea(c.mode, g, main);
    expectArea(m, c.main, c.what);
    expectArea(additionalPreviewArea(c.mode, g, main, m, other), c.other, c.what);
  }
}

TEST(PreviewAreas, ASizeNoIntegerHoldsIsRefused) {
  const PreviewGeometry g{200, 100, 50, 40, 10, 20};
  const PreviewDesign main{2, 4, 400, 300};
  const PreviewArea empty{0, 0, 0, 0, 0, 0};
  EXPECT_THROW(additionalPreviewArea(PreviewMode_RepeatAndNoAdaptAddPatterns, g, main, empty, {1, 1, 100, 80}),
               CVeyraException);
  EXPECT_THROW(mainPreviewArea(PreviewMode_Zoom1, g, {1e-300, 4, 400, 300}), CVeyraException);
}

class CommandPreview : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ComPtr<IRawData> raw;
    ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    raw->GetResX(&resX);
    raw->GetResY(&resY);
    ASSERT_EQ(resX, resY) << "the scale below assumes square pixels";
    pixelCmd->setPreviewMode(PreviewMode_Repeat);
  }

  // Runs the preview the call starts under the dialog's current id and waits for its end.
  PixelPreview preview(const std::function<HRESULT()>& start) {
    const unsigned int id = pixelCmd->handle().uiCmdID;
    EXPECT_EQ(start(), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_TRUE(waitForEnd(id));
    _QVComError failure{};
    cmdMgr->GetJobError(id, &failure);
    EXPECT_EQ(pixelCmd->lastTerminatedError(), 0)
        << failure.inErrNumber << " " << failure.szSourceFileName << ":" << failure.inSourceLineNumber;
    const PixelPreview seen = pixelCmd->lastPreview();
    EXPECT_EQ(seen.jobId, id);
    return seen;
  }

  std::vector<_EPreviewInform> informs() {
    std::vector<_EPreviewInform> out;
    for (const auto& [inform, index] : view->previews())
      if (inform == PreviewInform_Init || inform == PreviewInform_Reset) {
        EXPECT_EQ(index, moduleIndex);
        out.push_back(inform);
      }
    return out;
  }

  double resX = 0, resY = 0;
};

TEST_F(CommandPreview, APreviewJobWorksOnAScaledCopyOfTheDesignAndLeavesTheDesignAlone) {
  const PixelPreview first = preview([&] { return pixelCmd->switchPreview(1); });
  EXPECT_EQ(std::tie(first.x, first.y, first.width, first.height), std::tuple(0, 0, 24u, 16u));
  EXPECT_EQ(std::tuple(first.copyWidth, first.copyHeight), std::tuple(300u, 200u));  // the window's 300 wide

  // Half the design's size: every preview pixel is the design's pixel at twice its place.
  const PixelPreview half = preview([&] { return cmdMgr->SetPreviewSize(view.Get(), moduleIndex, 12, 8); });
  EXPECT_EQ(std::tie(half.x, half.y, half.width, half.height), std::tuple(0, 0, 24u, 16u));
  ASSERT_EQ(std::tuple(half.copyWidth, half.copyHeight), std::tuple(12u, 8u));
  ASSERT_EQ(half.pixels.size(), 12u * 8u);
  for (unsigned int x = 0; x < 12; ++x)
    for (unsigned int y = 0; y < 8; ++y) ASSERT_EQ(half.pixels[x * 8 + y], before[2 * x * 16 + 2 * y]) << x << "," << y;

  // Each job inverted its copy; the design kept its pixels and is not locked.
  EXPECT_EQ(pixels(), before);
  EXPECT_FALSE(locked());
  EXPECT_EQ(doneEntries(), 0u);
  EXPECT_EQ(informs(), (std::vector<_EPreviewInform>{PreviewInform_Init, PreviewInform_Reset}));
}

TEST_F(CommandPreview, ANewPreviewReplacesTheOldCopiesAndFreesThem) {
  const PixelPreview first = preview([&] { return pixelCmd->switchPreview(1); });
  const long afterFirst = veyra::pattern::ModuleLockCount();
  for (int i = 0; i < 3; ++i) {
    const PixelPreview next = preview([&] { return pixelCmd->changeParameter(); });
    EXPECT_EQ(next.count, first.count + i + 1);
    EXPECT_NE(next.copy, nullptr);
    EXPECT_EQ(veyra::pattern::ModuleLockCount(), afterFirst) << "preview " << i + 2;
  }
  EXPECT_EQ(pixels(), before);
}

// A view whose preview never gets ready must not hold the worker: switching the preview
// off ends the waiting job aborted, and so does the end of all jobs (the program's end), which
// waits for it.
TEST_F(CommandPreview, APreviewWaitingForAViewThatIsNeverReadyEndsWhenAborted) {
  view->previewPrepared = S_FALSE;
  const auto started = [&] {
    const unsigned int id = pixelCmd->handle().uiCmdID;
    EXPECT_EQ(pixelCmd->switchPreview(1), S_OK);
    EXPECT_TRUE(waitUntilRunning(id));
    return id;
  };
  const unsigned int first = started();
  ASSERT_EQ(pixelCmd->switchPreview(0), S_OK);
  EXPECT_TRUE(waitForEnd(first));
  _QVComError error{};
  ASSERT_EQ(cmdMgr->GetJobError(first, &error), S_OK);
  EXPECT_EQ(error.inErrNumber, err::JobAborted);

  const unsigned int second = started();
  QElapsedTimer t;
  t.start();
  ASSERT_EQ(cmdMgr->EndAllJobs(), S_OK);
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_TRUE(waitForEnd(second));
  EXPECT_EQ(pixels(), before);
}

TEST_F(CommandPreview, APreviewOfADesignLockedByAnotherCommandFailsAndMakesNoCopy) {
  ASSERT_EQ(cmds->LockByCmd(0x7000), S_OK);
  const long objects = veyra::pattern::ModuleLockCount();
  const int previews = pixelCmd->lastPreview().count;
  EXPECT_EQ(pixelCmd->switchPreview(1), E_FAIL);
  drain();
  EXPECT_EQ(pixelCmd->lastPreview().count, previews);
  EXPECT_EQ(veyra::pattern::ModuleLockCount(), objects);
  EXPECT_TRUE(locked());  // still the other command's
  EXPECT_EQ(cmds->TerminateLocking(0x7000), S_OK);
}

}  // namespace
}  // namespace veyra::commands::test
