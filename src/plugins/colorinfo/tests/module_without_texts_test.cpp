// The command's library without its texts: the module manager logs the failed description,
// goes on without the command, and the command itself says which resource is missing.
#include <gtest/gtest.h>

#include <QImage>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/module_mgr.h"
#include "host/error_numbers.h"
#include "platform/class_table.h"
#include "plugins/base/error_numbers.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"

namespace veyra::colorinfo::test {
namespace module_without_texts_test {
namespace {

constexpr CLSID kColorInfoClass = GUID::parse("{607A3360-B962-11D4-82BE-00508B03223A}");

class ColorInfoModuleWithoutTexts : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(TINTWISE_BARE_PLUGIN_DIR)); }
  void TearDown() override {
    cmdMgr = nullptr;
    stopHost();
  }
};

TEST_F(ColorInfoModuleWithoutTexts, TheDescriptionFailsWithTheMissingTextAndTheProgramGoesOn) {
  startHost();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(veyra::test::errorNumber(modules.Get()), host::err::PlugInsFailed);
  char flags = 1;
  ASSERT_EQ(modules->GetModuleFlags(4113, &flags), S_OK);
  EXPECT_FALSE(flags & 1);  // not loaded: the frame greys its entry

  CFinalDestroyPtr<IVeyraCommand> cmd;
  {
    ComPtr<IVeyraCommand> made;
    ASSERT_EQ(createInstance<IVeyraCommand>(kColorInfoClass, made.ReleaseAndGetAddressOf()), S_OK);
    cmd.reset(std::move(made));
  }
  QImage icon;
  QString menu, toolbar, tip, status;
  int sequence = 0;
  EXPECT_TRUE(FAILED(cmd->GetModuleDesc(&icon, &menu, &toolbar, &tip, &status, &sequence)));
  EXPECT_EQ(veyra::test::errorNumber(cmd.Get()), plugin::err::TextMissing);
}

}  // namespace
}  // namespace module_without_texts_test
}  // namespace veyra::colorinfo::test
