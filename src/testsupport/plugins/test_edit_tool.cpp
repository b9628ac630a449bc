// An edit tool (a vector pen).
#include "plugin_kit.h"
#include "test_plugin_ids.h"

namespace veyra::hosttest {

// Built on TestModule directly, so the pen has neither the command answers nor the outgoing
// connection points that TestCommand adds.
class CTestPen : public TestModule<CTestPen, IPlugInModule> {
 public:
  static constexpr ModuleDesc kDesc{kHostTestEditToolNr, "", "", "Pen", "Draws vector lines", 5};
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestPen, HOSTTEST_EDIT_TOOL_CLSID, "HostTest.Pen.1", "",
                                        "EditPlugIn"))
