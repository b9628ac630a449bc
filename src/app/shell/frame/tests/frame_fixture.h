#pragma once
// A main frame over the real module manager with the frame's test commands, the colour
// information and the vector-editing host of the command tests, and the real command manager
// seen through a recorder; design views are small test views over real designs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <utility>
#include <vector>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/text_manager_stub.h"

namespace veyra::shell::test {

// What the user was told.
class ShownMessages : public ComObject<ShownMessages, veyra::test::TextManagerStub> {
 public:
  std::vector<_QVComError> errors;
  std::vector<int> warnings;
  HRESULT SetErrorDialogExt(const _QVComError& e) override {
    errors.push_back(e);
    return S_OK;
  }
  HRESULT SetWarningDialog(int n) override {
    warnings.push_back(n);
    return S_OK;
  }
  std::vector<int> errorNumbers;  // errors told by number only
  HRESULT SetErrorDialog(int n) override {
    errorNumbers.push_back(n);
    return S_OK;
  }
  HRESULT GetString(int n, QString* s) override {
    *s = QStringLiteral("[%1]").arg(n);
    return S_OK;
  }
  std::size_t count() const { return errors.size() + warnings.size(); }
  // For failure output: the errors as "number (file:line)".
  std::string describe() const {
    std::string out;
    for (const _QVComError& e : errors)
      out += std::to_string(e.inErrNumber) + " " + e.bstrLangIndependant.toStdString() + " (" + e.szSourceFileName +
             ":" + std::to_string(e.inSourceLineNumber) + ") ";
    return out;
  }
};

// A view's IVeyraView: it counts the clearing of its preview modes.
class ViewItf : public ComObject<ViewItf, IVeyraView, CQVErrorImpl, CObserverImpl<ViewItf>> {
 public:
  ViewItf() : ComObject(true) {}
  int previewModesCleared = 0;
  int dockingShown = 0;
  HRESULT RegisterPreviewModes(const QString& modes, int) override {
    if (modes.isNull()) ++previewModesCleared;
    return S_OK;
  }
  HRESULT DisplayCIDockingWindow(char show) override {
    dockingShown += show ? 1 : 0;
    return S_OK;
  }
  HRESULT InformPreview(_EPreviewInform, char, _EPreviewMode, int) override { return S_OK; }
  char IsSelectionFetched() override { return selectionFetched; }
  HRESULT GetPolygonHandler(IPolygonHandler** out) override {
    *out = nullptr;  // the view has none: the print dialog is handed null
    return S_OK;
  }
  char selectionFetched = 0;
  HRESULT PlugInClosed() override { return S_OK; }
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) override {
    informed.push_back({event, std::vector<unsigned char>(data, data + (data ? size : 0))});
    return S_OK;
  }
  std::vector<std::pair<_EObserverEvent, std::vector<unsigned char>>> informed;  // as an observer
};

class TestDesignView : public CVeyraView {
 public:
  explicit TestDesignView(ComPtr<IPattern> design) : design_(std::move(design)) {}
  IVeyraView* veyraView() override { return itf.Get(); }
  IPattern* pattern() override { return design_.Get(); }
  bool PrepareForCommand(int moduleNr, int) override {
    prepared.push_back(moduleNr);
    return prepareAnswer;
  }
  bool IsInitialized() override { return true; }
  bool IsDesignReady() override { return designReady; }
  bool CanCopySelection() override { return canCopy; }
  void RefreshVectorInfo() override { ++vectorInfoRefreshed; }

  ComPtr<ViewItf> itf = makeComObject<ViewItf>();
  std::vector<int> prepared;
  bool prepareAnswer = true;
  bool canCopy = true;
  bool designReady = true;
  int vectorInfoRefreshed = 0;

 private:
  ComPtr<IPattern> design_;
};

// The real command manager, with every start written down.
class RecordingCmdMgr : public ComObject<RecordingCmdMgr, IAdminCmdMgr, IQVError> {
 public:
  struct Start {
    int moduleNr;
    int plugInModuleNr;  // the module number of the plug-in's class; 0 without a plug-in
    int startMode;
    int parameter;
    bool withView;
  };
  explicit RecordingCmdMgr(ComPtr<IAdminCmdMgr> real) : real_(std::move(real)) {}
  std::vector<Start> starts;
  std::vector<std::string> calls;
  std::function<void()> insideStart;  // runs as the start is inside the command manager

  HRESULT StartCommand(IVeyraCommand* cmd, int index, long connection, int moduleNr, IPattern* design, IVeyraView* view,
                       int mode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode, int* id) override {
    int plugInNr = 0;
    if (cmd) cmd->GetModuleNr(&plugInNr);
    starts.push_back({moduleNr, plugInNr, mode, parameter ? *static_cast<int*>(parameter) : -1, view != nullptr});
    calls.push_back("start " + std::to_string(moduleNr));
    if (insideStart) std::exchange(insideStart, nullptr)();
    return real_->StartCommand(cmd, index, connection, moduleNr, design, view, mode, parameter, sink, cmdMode, id);
  }
  std::function<long(QEvent*)> preTranslate;  // the running plug-ins' dialogs, asked for keys
  long PreTranslateMessage(QEvent* msg) override { return preTranslate ? preTranslate(msg) : 0; }
  HRESULT IsColorInfoKept(IPattern* design, char* kept) override { return real_->IsColorInfoKept(design, kept); }
  HRESULT EndActivePlugIn(IPattern* design) override {
    calls.push_back("end");
    return real_->EndActivePlugIn(design);
  }
  HRESULT EndCmdOfPattern(IPattern* design) override { return real_->EndCmdOfPattern(design); }
  HRESULT GetModuleIndexOfCmd(unsigned int id, int* index) override { return real_->GetModuleIndexOfCmd(id, index); }
  int GetModuleNrOfView(IVeyraView* view) override { return real_->GetModuleNrOfView(view); }
  // Its failures are the real command manager's records.
  HRESULT GetError(int* n) override { return errors()->GetError(n); }
  HRESULT GetAllInfo(_QVComError* e) override { return errors()->GetAllInfo(e); }

 private:
  ComPtr<IQVError> errors() {
    ComPtr<IQVError> e;
    queryInterface(real_.Get(), e.ReleaseAndGetAddressOf());
    return e;
  }
  ComPtr<IAdminCmdMgr> real_;
};

// A readable image file for the frame's user images, as the settings name it.
inline void useFreshUserImages(IGeneralSettings* settings) {
  const QString path = veyra::test::freshDir(QStringLiteral("images")) + QStringLiteral("/UserImages.bmp");
  settings->SetUserImageFile(path);
  QImage(32, 15, QImage::Format_RGB32).save(path, "BMP");
}

// A design view over a new small design in a child frame of its own, made the active one.
inline TestDesignView* openTestView(CMainFrame& frame, std::vector<ComPtr<IPattern>>& designs) {
  designs.push_back(veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("frame")) + QStringLiteral("/D.ziz"),
                                             {.width = 24, .height = 16, .minimal = true}));
  auto* view = new TestDesignView(designs.back());
  QMdiSubWindow* child = frame.mdiArea()->addSubWindow(view);
  child->show();
  frame.mdiArea()->setActiveSubWindow(child);
  return view;
}

class FrameFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(FRAMETEST_PLUGIN_DIR)); }

  void SetUp() override {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    settings->SetUserImageFile(veyra::test::freshDir(QStringLiteral("images")) + QStringLiteral("/UserImages.bmp"));
    writeUserImages();
    DllSetLexivar(shown.Get());
    ASSERT_EQ(createInstance<IModuleMgr>(host::CLSID_ModuleMgr, modules.ReleaseAndGetAddressOf()), S_OK);
    modules->LoadPlugIns();  // no output devices here: the load says so and goes on
    DllSetModuleMgr(modules.Get());
    ComPtr<IAdminCmdMgr> real;
    ASSERT_EQ(modules->GetCommandMgr(real.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(real);
    cmdMgr = makeComObject<RecordingCmdMgr>(real);
    frame = std::make_unique<CMainFrame>(
        CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = [this] { return now; }});
    frame->resize(1600, 700);
    ASSERT_TRUE(frame->create());
    shown->errors.clear();
    shown->warnings.clear();
  }

  void TearDown() override {
    for (const ComPtr<IPattern>& d : designs) cmdMgr->EndCmdOfPattern(d.Get());
    cmdMgr->EndCmdOfPattern(nullptr);
    frame.reset();
    drain();
    for (ComPtr<IPattern>& d : designs) d->Destroy();
    designs.clear();
    cmdMgr = nullptr;
    DllReleaseModuleMgr();
    modules = nullptr;
    DllReleaseLexivar();
  }

  void writeUserImages() {
    QString path;
    settings->GetUserImageFile(&path);
    QImage(32, 15, QImage::Format_RGB32).save(path, "BMP");
  }

  TestDesignView* openView() { return openTestView(*frame, designs); }

  // The frame made again over the test's printer manager (the fixture's frame has none).
  void makeFrameWithPrinters(std::function<IPrinterMgr*()> printers) {
    frame = std::make_unique<CMainFrame>(CMainFrame::Options{
        .modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}, .printers = std::move(printers)});
    ASSERT_TRUE(frame->create());
  }

  bool frameEnabled() const {
    if (!frame->menuBar()->isEnabled() || !frame->mdiArea()->isEnabled()) return false;
    for (QAction* title : frame->menuBar()->actions())  // each menu follows the bar
      if (!title->isEnabled()) return false;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
      if (!bar->isEnabled()) return false;
    return true;
  }

  void lock(IPattern* design, bool on) {
    ComPtr<IPatternCmds> cmds;
    ASSERT_EQ(queryInterface(design, cmds.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(cmds->LockByCmd(on ? 77u : kNoCmdID), S_OK);
  }

  static void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::int64_t now = 5'000'000;
  ComPtr<IGeneralSettings> settings;
  ComPtr<ShownMessages> shown = makeComObject<ShownMessages>();
  ComPtr<IModuleMgr> modules;
  ComPtr<RecordingCmdMgr> cmdMgr;
  std::unique_ptr<CMainFrame> frame;
  std::vector<ComPtr<IPattern>> designs;
};

}  // namespace veyra::shell::test
