// Two libraries are built from this file, each claiming the same module number.
#include "plugin_kit.h"
#include "test_plugin_ids.h"

namespace veyra::hosttest {

class CTestTwin : public TestCommand<CTestTwin> {
 public:
  static constexpr ModuleDesc kDesc{kHostTestTwinNr, "Twin", "NONE", TWIN_NAME, "", 30};
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestTwin, TWIN_CLSID, "HostTest." TWIN_NAME ".1", "",
                                        "Function"))
