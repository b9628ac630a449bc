// A plug-in with two classes of one kind and one malformed entry.
#include "platform/plugin_entry.h"
#include "test_plugin_iface.h"

namespace {

// Answers 7 where CSecond answers 8, so a caller can tell which class an id or ProgID created.
class CGreeter : public ComObject<CGreeter, ITestPluginGreeter> {
 public:
  int Greet() override { return 7; }
};

class CSecond : public ComObject<CSecond, ITestPluginGreeter> {
 public:
  int Greet() override { return 8; }
};

}  // namespace

// The second entry has only a versioned ProgID. The third offers CSecond again under the null
// class id, which the registrar has to refuse while keeping the other two.
VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(CGreeter, TEST_PLUGIN_GREETER_CLSID, "Test.PluginGreeter.1",
                                        "Test.PluginGreeter", "Test greeting"),
                     VEYRA_PLUGIN_CLASS(CSecond, TEST_PLUGIN_SECOND_CLSID, "Test.PluginSecond.1", "", "Test greeting"),
                     VEYRA_PLUGIN_CLASS(CSecond, TEST_PLUGIN_NULL_CLSID, "Test.NullId.1", "", "Test greeting"))
