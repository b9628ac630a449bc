// Three broken libraries: BROKEN_NO_ENTRY exports no class table, BROKEN_FACTORY lists a
// command whose factory fails, UNKNOWN_KIND a class of a kind no host asks for.
#include "platform/com_object.h"
#include "plugin_kit.h"
#include "test_plugin_ids.h"

#ifdef BROKEN_NO_ENTRY
extern "C" __attribute__((visibility("default"))) int hosttest_not_a_plugin() { return 0; }
#elif defined(BROKEN_FACTORY)
namespace veyra::hosttest {

class CTestFailing : public TestCommand<CTestFailing> {
 public:
  static constexpr ModuleDesc kDesc{4170, "Failing", "NONE", "", "", 0};
  CTestFailing() { throw std::runtime_error("the test command refuses to be created"); }
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestFailing, HOSTTEST_FAILING_CLSID, "HostTest.Failing.1", "",
                                        "Function"))
#else
namespace veyra::hosttest {

class CTestGadget : public ComObject<CTestGadget, IUnknown> {};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestGadget, HOSTTEST_UNKNOWN_KIND_CLSID, "HostTest.Gadget.1",
                                        "", "Gadget"))
#endif
