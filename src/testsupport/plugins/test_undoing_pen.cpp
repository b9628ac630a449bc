// An edit tool that takes back its own vector changes (see undoing_pen.h). Its undo and
// redo only say that they were asked: the test checks that the command manager left the
// change to the tool and ended each instance it made.
#include <mutex>
#include <utility>

#include "plugin_kit.h"
#include "testsupport/vector_obj_stub.h"
#include "undoing_pen.h"

namespace veyra::hosttest {
namespace {

std::mutex callsLock;
QStringList calls;

void note(const QString& call) {
  const std::lock_guard held(callsLock);
  calls << call;
}

}  // namespace

// Its vector object answers are the stub's: the tool is never placed in a list.
class CTestUndoingPen : public TestModule<CTestUndoingPen, IPlugInModule, veyra::test::VectorObjStub, ITestUndoingPen> {
 public:
  static constexpr ModuleDesc kDesc{kHostTestUndoingPenNr, "", "", "Undoing pen", "Takes back its own lines", 6};

  QStringList TakeCalls() override {
    const std::lock_guard held(callsLock);
    return std::exchange(calls, {});
  }

  HRESULT InitCommand(_CmdHandle* handle, _EJobKind kind) override {
    if (!handle) return E_POINTER;
    started_ = true;
    note(QStringLiteral("init %1").arg(int(kind)));
    return S_OK;
  }
  HRESULT FinalDestroy() override {
    if (started_) note(QStringLiteral("end"));
    return S_OK;
  }

  HRESULT GetUndoMode(_EUndoMode* mode) override {
    if (!mode) return E_POINTER;
    *mode = UndoMode_All;
    return S_OK;
  }
  // What the host hands over: which of view, design, editing host, storage and recorder came.
  HRESULT SetCallBackInterfaces(IVeyraView* view, IPattern* design, IUnknown*, IPolygonHandler*, IEventHandler*,
                                IEditBasicDialog*, IEditBasicModule* editHost, IUndoRedoStorage* storage,
                                ICommandMgrForVecObjs* recorder) override {
    QStringList given;
    for (const auto& [name, there] :
         {std::pair{"view", view != nullptr}, std::pair{"design", design != nullptr},
          std::pair{"edit host", editHost != nullptr}, std::pair{"storage", storage != nullptr},
          std::pair{"recorder", recorder != nullptr}})
      if (there) given << QString::fromLatin1(name);
    note(QStringLiteral("callbacks (%1)").arg(given.join(QStringLiteral(" "))));
    return S_OK;
  }
  HRESULT PrepareForRedo() override { return noted("prepare redo"); }
  HRESULT UndoRender() override { return noted("undo"); }
  HRESULT RedoRender() override { return noted("redo"); }

 private:
  HRESULT noted(const char* call) {
    note(QString::fromLatin1(call));
    return S_OK;
  }

  bool started_ = false;
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestUndoingPen, HOSTTEST_UNDOING_PEN_CLSID,
                                        "HostTest.UndoingPen.1", "", "EditPlugIn"))
