// A function command that also offers the start-up interface.
#include "plugin_kit.h"
#include "test_plugin_ids.h"

namespace veyra::hosttest {

// IStartupModule travels through TestCommand and TestModule into ComObject's interface list,
// beside the command interface.
class CTestSharpen : public TestCommand<CTestSharpen, IStartupModule> {
 public:
  static constexpr ModuleDesc kDesc{kHostTestCommandNr, "&Sharpen", "&Filters", "Sharpen", "Sharpens the design", 20};
  HRESULT RunStartup() override { return S_OK; }
  // The answer is in the flag; S_OK only says that the question was answered.
  HRESULT IsStartupInterface(char* startup) override {
    *startup = 1;
    return S_OK;
  }
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestSharpen, HOSTTEST_COMMAND_CLSID, "HostTest.Sharpen.1",
                                        "HostTest.Sharpen", "Function"))
