// The command's library in a plug-in folder, loaded by the program's module manager: found by
// its module number, created by class id, described from its resources, and answering no
// success for what it cannot do yet.
#include <gtest/gtest.h>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/error_numbers.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"

namespace veyra::colorinfo::test {
namespace module_test {
namespace {

constexpr int kColorInfoNr = 4113;
constexpr CLSID kColorInfoClass = GUID::parse("{607A3360-B962-11D4-82BE-00508B03223A}");

class ColorInfoModule : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(TINTWISE_TEST_PLUGIN_DIR)); }
  void SetUp() override { startHost(); }
  void TearDown() override {
    cmdMgr = nullptr;
    stopHost();
  }
};

TEST_F(ColorInfoModule, TheModuleManagerFindsTheCommandByNumberAndDescribesItFromItsResources) {
  int index = -1;
  ASSERT_EQ(modules->GetModuleIndex(kColorInfoNr, &index), S_OK);
  GUID clsid{};
  ASSERT_EQ(modules->GetModuleCLSID(index, &clsid), S_OK);
  EXPECT_EQ(clsid, kColorInfoClass);
  QString menu;
  ASSERT_EQ(modules->GetModuleMenuName(index, &menu), S_OK);
  EXPECT_EQ(menu, QStringLiteral("Colour information"));
  char flags = 0;  // what greys the frame's fixed entry while the module is missing
  ASSERT_EQ(modules->GetModuleFlags(kColorInfoNr, &flags), S_OK);
  EXPECT_TRUE(flags & 1);
  const auto info = ClassTable::instance().find(kColorInfoClass);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->progId, QStringLiteral("Tintwise.ColorInfoModifier.1"));
  EXPECT_EQ(info->versionIndependentProgId, QStringLiteral("Tintwise.ColorInfoModifier"));
}

// The frame's Functions entry starts the command with its window docked in the view's bar;
// without a view to dock in that start fails with 4571 and keeps nothing, and a run does no
// work it could report as done.
TEST_F(ColorInfoModule, WithoutAViewTheCommandStartsNothingAndRunsNothing) {
  int index = -1;
  ASSERT_EQ(modules->GetModuleIndex(kColorInfoNr, &index), S_OK);
  ComPtr<IVeyraCommand> cmd;
  ASSERT_EQ(createInstance<IVeyraCommand>(kColorInfoClass, cmd.ReleaseAndGetAddressOf()), S_OK);
  int connection = -1;
  ASSERT_EQ(modules->ConnectPlugIn(cmd.Get(), &connection), S_OK);
  int cmdId = 0;
  const HRESULT started = cmdMgr->StartCommand(cmd.Get(), index, connection, kColorInfoNr, nullptr, nullptr, 1, nullptr,
                                               nullptr, CmdMode_Foreground, &cmdId);
  EXPECT_TRUE(FAILED(started));
  EXPECT_EQ(veyra::test::errorNumber(cmdMgr.Get()), err::DialogMissing);
  EXPECT_EQ(cmdId, -1);
  char kept = 1;
  ASSERT_EQ(cmdMgr->IsColorInfoKept(nullptr, &kept), S_OK);
  EXPECT_EQ(kept, 0);

  EXPECT_EQ(cmd->StartCmd(nullptr, CmdMode_Background, nullptr), -1);
  QString jobName;
  EXPECT_EQ(cmd->DoCmd(1, &jobName), E_NOTIMPL);
  // It works on every package of every design: the module manager's check passes.
  _EPatternAllowed allowed = PatternAllowed_False;
  EXPECT_EQ(cmd->IsPackageAllowed(3, &allowed), S_OK);
  EXPECT_EQ(allowed, PatternAllowed_True);
  allowed = PatternAllowed_False;
  EXPECT_EQ(cmd->IsThisPatternAllowed(nullptr, &allowed), S_OK);
  EXPECT_EQ(allowed, PatternAllowed_True);
  EXPECT_EQ(modules->DisconnectPlugIn(connection), S_OK);
  CFinalDestroyPtr<IVeyraCommand> end(std::move(cmd));
}

}  // namespace
}  // namespace module_test
}  // namespace veyra::colorinfo::test
