// Commands the main frame starts in its tests: copy and paste with their remote starts, a
// command that needs a design, one that does not, one whose dialog fails for lack of
// memory, and one whose factory throws once the module manager has loaded it.
#include <atomic>
#include <stdexcept>

#include "document/pattern/error_numbers.h"
#include "frame_test_commands.h"
#include "framework/qv_error.h"
#include "testsupport/plugins/plugin_kit.h"

namespace veyra::frametest {

template <class Derived, int Nr, bool NoSrcFile = false>
class Command : public hosttest::TestCommand<Derived, CQVErrorImpl> {
 public:
  static constexpr hosttest::ModuleDesc kDesc{Nr, "Test command", "NONE", "Test command", "Runs a test command", Nr};
  HRESULT InitCommand(_CmdHandle*, _EJobKind) override { return S_OK; }
  HRESULT SetParentHwnd(QWidget*) override { return S_OK; }
  HRESULT DoUI(_EUIJob) override { return S_OK; }
  HRESULT SupportingNoSrcFile(char* supporting) override {
    *supporting = NoSrcFile ? 1 : 0;
    return S_OK;
  }
};

class CCopy : public Command<CCopy, 4125> {
 public:
  int StartCmd(IObserverSink*, _ECmdMode, void* parameter) override {
    const int kind = parameter ? *static_cast<int*>(parameter) : -1;
    return kind == 1 ? -1 : kFrameTestCopyIdBase + kind;
  }
};

class CPaste : public Command<CPaste, 4126> {
 public:
  int StartCmd(IObserverSink*, _ECmdMode, void* parameter) override {
    return kFrameTestPasteIdBase + (parameter ? *static_cast<int*>(parameter) : -1);
  }
};

class CSharpen : public Command<CSharpen, kFrameTestSharpenNr> {};
class CJobSize : public Command<CJobSize, 4174, true> {};

class CNoMemory : public Command<CNoMemory, kFrameTestNoMemoryNr> {
 public:
  HRESULT DoUI(_EUIJob) override {
    AddError(veyra::pattern::err::PreviewSizeOutOfRange, __LINE__, "frame_test_commands.cpp");
    return E_FAIL;
  }
};

// The module manager holds one instance while it is loaded; a second one cannot be made.
std::atomic<int> g_fragileAlive{0};
class CFragile : public Command<CFragile, kFrameTestFragileNr> {
 public:
  CFragile() {
    if (g_fragileAlive++ > 0) {
      --g_fragileAlive;
      throw std::runtime_error("the fragile test command cannot be made twice");
    }
  }
  ~CFragile() override { --g_fragileAlive; }
};

}  // namespace veyra::frametest

VEYRA_PLUGIN_CLASSES(
    VEYRA_PLUGIN_CLASS(veyra::frametest::CCopy, FRAMETEST_COPY_CLSID, "FrameTest.Copy.1", "", "Function"),
    VEYRA_PLUGIN_CLASS(veyra::frametest::CPaste, FRAMETEST_PASTE_CLSID, "FrameTest.Paste.1", "", "Function"),
    VEYRA_PLUGIN_CLASS(veyra::frametest::CSharpen, FRAMETEST_SHARPEN_CLSID, "FrameTest.Sharpen.1", "", "Function"),
    VEYRA_PLUGIN_CLASS(veyra::frametest::CJobSize, FRAMETEST_JOB_SIZE_CLSID, "FrameTest.JobSize.1", "", "Function"),
    VEYRA_PLUGIN_CLASS(veyra::frametest::CNoMemory, FRAMETEST_NO_MEMORY_CLSID, "FrameTest.NoMemory.1", "", "Function"),
    VEYRA_PLUGIN_CLASS(veyra::frametest::CFragile, FRAMETEST_FRAGILE_CLSID, "FrameTest.Fragile.1", "", "Function"))
