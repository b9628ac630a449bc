// The colour information and the vector-editing host as the command tests load them.
#include <array>
#include <atomic>
#include <mutex>

#include "framework/interfaces/edit_basic_module.h"
#include "host_commands.h"
#include "testsupport/plugins/plugin_kit.h"

namespace veyra::cmdtest {

// Records what a command's dialog is asked, so that a test can read it back through
// ITestHostCommand. InitCommand stores the handle and DoUI counts the jobs by kind; both answer
// S_OK and do nothing else. The two classes below add their module description, and the second
// also names a fixed tool.
template <class Derived, class... More>
class HostCommand : public hosttest::TestCommand<Derived, ITestHostCommand, More...> {
 public:
  HRESULT InitCommand(_CmdHandle* h, _EJobKind) override {
    std::lock_guard g(lock_);
    handle_ = *h;
    return S_OK;
  }
  HRESULT DoUI(_EUIJob job) override {
    // The modulo keeps the index within the nine counters, so values nine apart share one: 1 and
    // 10 both count in slot 1. uiJobCount must use the same modulo.
    ++uiJobs_[std::size_t(job) % uiJobs_.size()];
    return S_OK;
  }
  int uiJobCount(_EUIJob job) override { return uiJobs_[std::size_t(job) % uiJobs_.size()]; }
  _CmdHandle handle() override {
    std::lock_guard g(lock_);
    return handle_;
  }

 private:
  std::mutex lock_;
  // Holds kNoCmdID until the first InitCommand; each later call replaces it.
  _CmdHandle handle_{kNoCmdID, 0};
  // Atomic, so counting needs no lock_.
  std::array<std::atomic<int>, 9> uiJobs_{};
};

class CTestColorInfo : public HostCommand<CTestColorInfo> {
 public:
  static constexpr hosttest::ModuleDesc kDesc{
      kCmdTestColorInfoNr, "Colour information", "NONE", "Colour information", "Shows the colours of a design", 90};
};

class CTestEditHost : public HostCommand<CTestEditHost, IEditBasicModule> {
 public:
  static constexpr hosttest::ModuleDesc kDesc{kCmdTestEditHostNr,     "&Vector", "NONE", "Vector editing",
                                              "Edits vector objects", 91};
  // Answers 4709 whether or not the command was started; id must point to valid storage.
  HRESULT GetActPluginID(unsigned int* id) override {
    *id = kCmdTestEditHostTool;
    return S_OK;
  }
};

}  // namespace veyra::cmdtest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::cmdtest::CTestColorInfo, CMDTEST_COLOR_INFO_CLSID, "CmdTest.ColorInfo.1",
                                        "CmdTest.ColorInfo", "Function"),
                     VEYRA_PLUGIN_CLASS(veyra::cmdtest::CTestEditHost, CMDTEST_EDIT_HOST_CLSID, "CmdTest.EditHost.1",
                                        "CmdTest.EditHost", "Function"))
