#pragma once
// The program's own managers for tests of commands on the host: the settings, the progress
// manager, the module manager with the plug-ins of VEYRA_PLUGIN_DIR, and its command manager,
// published as the program publishes them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/progress.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::test {

class HostManagers {
 protected:
  // From SetUp; a failure stops the test's set-up (check HasFatalFailure()).
  void startHost() {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    ASSERT_EQ(createInstance<IProgress>(CLSID_ProgressBarMgr, progress.ReleaseAndGetAddressOf()), S_OK);
    DllSetFenwarp(progress.Get());
    ASSERT_EQ(createInstance<IModuleMgr>(host::CLSID_ModuleMgr, modules.ReleaseAndGetAddressOf()), S_OK);
    modules->LoadPlugIns();  // no output devices are installed here: the load says so and goes on
    DllSetModuleMgr(modules.Get());
    ASSERT_EQ(modules->GetCommandMgr(cmdMgr.ReleaseAndGetAddressOf()), S_OK);
  }
  // From TearDown, once the command manager and the designs are let go.
  void stopHost() {
    DllReleaseModuleMgr();
    modules = nullptr;
    DllReleaseFenwarp();
    awaitScratchFilesClosed();
  }
  // The command manager goes when the last queued end of its jobs has run, which a loaded
  // machine delivers late: until then its commands keep their scratch files open, and the next
  // test's commands, numbered from 0 again, would be refused the same names. Waited for with
  // the queue running, not pumped a fixed number of times.
  static void awaitScratchFilesClosed() {
    const QString cache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
    const QDir scratch(cache + QStringLiteral("/Weftorane"));
    const QStringList own = scratch.entryList({QStringLiteral("veyra-%1-*").arg(QCoreApplication::applicationPid())},
                                              QDir::Dirs | QDir::Hidden);
    const auto open = [&] {
      for (const QString& dir : own)
        if (!QDir(scratch.filePath(dir))
                 .entryList({QStringLiteral("*.par"), QStringLiteral("*.sto")}, QDir::Files)
                 .isEmpty())
          return true;
      return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (open() && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Runs the user-interface thread's queue a little, as the program's event loop would.
  static void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  ComPtr<IGeneralSettings> settings;
  ComPtr<IProgress> progress;
  ComPtr<IModuleMgr> modules;
  ComPtr<IAdminCmdMgr> cmdMgr;
};

}  // namespace veyra::test
