// Smaller pieces of start-up: the plug-ins' context menus, the mouse hook's requests, and a
// background job that waits for the interactive instance.
#include <QCoreApplication>
#include <QMenu>
#include <thread>

#include "app/shell/startup/instance_lock.h"
#include "app/shell/startup/mouse_hook.h"
#include "app_fixture.h"
#include "testsupport/plugins/plugin_kit.h"

namespace startup_pieces_test {

using namespace veyra;
using namespace veyra::shelltest;
using namespace std::chrono_literals;

namespace {

// A command whose context menu cannot be given.
class CMenuless : public hosttest::TestCommand<CMenuless> {
 public:
  static constexpr hosttest::ModuleDesc kDesc{20500, "Menuless", "NONE", "", "", 1};
  HRESULT GetModuleContextMenu(QMenu**) override { return E_FAIL; }
};

using StartUpPieces = AppTest;

TEST_F(StartUpPieces, AContextMenuThatFailsIsLoggedAndStartUpGoesOn) {
  // Put in place before start(), because the context menus are asked for during start-up. The
  // failure may cost the menu and a log entry, but not the result of start().
  ReplacedClass menuless(
      GUID::parse("{6A1D1000-5B2E-4C1F-9E0D-3C4B5A697801}"),
      [](REFIID riid, void** ppv) { return createComObject<CMenuless>(riid, ppv); }, QStringLiteral("Function"));
  ASSERT_TRUE(start()) << noted.join(u'\n').toStdString();
  EXPECT_TRUE(noted_contains(QStringLiteral("Error: Failed to load plugin context menu !")));
}

TEST_F(StartUpPieces, ABackgroundJobWaitsWhileTheInteractiveInstanceRuns) {
  // Held through a pointer so that the other thread can give up the lock by destroying it while
  // this one is inside start().
  auto running = std::make_unique<app::InstanceLock>();
  ASSERT_TRUE(running->tryTake());
  std::thread ends([&] {
    std::this_thread::sleep_for(200ms);
    running.reset();
  });
  app::StartOptions job;
  job.backgroundJob = true;
  // The lock is held for about 200 ms, so a job that gave up after a single wait of 10 ms would
  // fail this test.
  job.instanceWait = 10ms;
  const auto t0 = std::chrono::steady_clock::now();
  const bool started = start(job);
  const auto waited = std::chrono::steady_clock::now() - t0;
  // Joined before the first assertion that can leave the test: destroying a std::thread that is
  // still joinable terminates the process.
  ends.join();
  ASSERT_TRUE(started) << noted.join(u'\n').toStdString();
  EXPECT_GE(waited, 200ms);
  EXPECT_FALSE(app->mainWindow()->isVisible());  // a background job shows no window
}

TEST(MouseHook, InstallsAndRemovesItsFilterAndRecordsBlocksOnRequest) {
  app::MouseHook hook;
  // postEvent takes ownership of the event, which is why nothing deletes it. Processing the queue
  // at once lets the next expectation see the effect of the request.
  const auto post = [&](app::MouseHookRequest r) {
    QCoreApplication::postEvent(&hook, new QEvent(app::mouseHookEventType(r)));
    QCoreApplication::processEvents();
  };
  post(app::MouseHookRequest::Install);
  EXPECT_TRUE(hook.installed());
  post(app::MouseHookRequest::StartBlockRecording);
  EXPECT_TRUE(hook.recording());
  post(app::MouseHookRequest::EndBlockRecording);
  EXPECT_FALSE(hook.recording());
  post(app::MouseHookRequest::Remove);
  EXPECT_FALSE(hook.installed());
}

}  // namespace

}  // namespace startup_pieces_test
