// Shut-down while a command's worker runs: the job is ended before any service goes, so
// the worker never meets a withdrawn service (run under the sanitizers as well).
#include <QCoreApplication>
#include <QElapsedTimer>

#include "app_fixture.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/plugin_registrar.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/plugins/pixel_command.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace exit_during_command_test {

using namespace veyra;
using namespace veyra::shelltest;

namespace {

// Parsed at compile time from an identifier that the build passes in.
constexpr CLSID kPixelCommand = GUID::parse(HOSTTEST_PIXEL_COMMAND_CLSID);

using ExitDuringCommand = AppTest;

TEST_F(ExitDuringCommand, TheRunningJobEndsBeforeTheServicesAreWithdrawn) {
  // Scanned before the application starts, since the module index and the command object asked for
  // below come from this plug-in.
  PluginRegistrar::instance().scan(QStringLiteral(SHELLTEST_COMMAND_DIR));
  ASSERT_TRUE(start()) << noted.join(u'\n').toStdString();
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ASSERT_TRUE(modules);
  ComPtr<IAdminCmdMgr> commands;
  ASSERT_EQ(modules->GetCommandMgr(commands.ReleaseAndGetAddressOf()), S_OK);
  int index = -1;
  ASSERT_EQ(modules->GetModuleIndex(kHostTestPixelCommandNr, &index), S_OK);
  ASSERT_GE(index, 0);

  ComPtr<IPattern> design = test::buildDesign(test::freshDir(QStringLiteral("exit")) + QStringLiteral("/D.ziz"),
                                              {.width = 24, .height = 16, .minimal = true});
  ASSERT_TRUE(design);
  ComPtr<test::TestView> view = makeComObject<test::TestView>();
  ComPtr<IVeyraCommand> command;
  ASSERT_EQ(createInstance<IVeyraCommand>(kPixelCommand, command.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ITestPixelCommand> pixel;
  ASSERT_EQ(command.As(&pixel), S_OK);
  int connection = -1;
  ASSERT_EQ(modules->ConnectPlugIn(command.Get(), &connection), S_OK);
  int started = 0;
  ASSERT_EQ(commands->StartCommand(command.Get(), index, connection, kHostTestPixelCommandNr, design.Get(), view.Get(),
                                   0, nullptr, nullptr, CmdMode_Background, &started),
            S_OK);
  // Set before OK is pressed. In this mode the worker waits to be aborted, so the job cannot
  // finish by itself before stop() is called.
  pixel->setMode(PixelCommandMode_WaitForAbort);
  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixel->pressOk(CmdMode_Background, &job), S_OK);
  // The job may not run yet when pressOk returns, so events are handled until it does, for at most
  // 5 seconds; the ASSERT after the loop reports a job that never started.
  QElapsedTimer t;
  t.start();
  while (!commands->IsJobRunning(job) && t.elapsed() < 5000) QCoreApplication::processEvents();
  ASSERT_TRUE(commands->IsJobRunning(job));

  stop();  // returns only once the job has ended
  EXPECT_FALSE(commands->IsJobRunning(job));
  // The test's own reference keeps the command manager alive after the shut-down, so the job's
  // result can still be asked for.
  _QVComError error{};
  ASSERT_EQ(commands->GetJobError(job, &error), S_OK);
  EXPECT_NE(error.inErrNumber, 0);  // aborted, not finished
  EXPECT_TRUE(lineWith(log(), QStringLiteral("--- Weftorane terminated successfully")) >= 0);

  // Released by hand to fix the order: the command goes before the managers it was connected to,
  // and the design is destroyed before its last reference is dropped.
  pixel = nullptr;
  command = nullptr;
  commands = nullptr;
  modules = nullptr;
  design->Destroy();
  design = nullptr;
}

}  // namespace

}  // namespace exit_during_command_test
