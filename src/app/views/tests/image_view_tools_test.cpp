// The image view's edit tools, its preparation for commands and the quick mask, over a real
// design with its real quick mask manager: a small edit tool made through the class table that
// records the calls it gets, a frame that keeps the colour-information start records it is
// handed, and a polygon handler that records what the view asks of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <climits>
#include <string>

#include "app/views/image_view.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/color_info_start.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/input_handler_fakes.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/render_pipeline_stub.h"
#include "testsupport/test_design.h"
#include "testsupport/vector_obj_list_stub.h"
#include "testsupport/vector_obj_stub.h"

using namespace veyra;
using namespace veyra::views;

namespace {

// The initialiser runs before main, so the environment is registered before any test starts.
// Googletest owns the object from then on and deletes it; nothing here may do so.
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// GetEditPlugInIndex knows the first three numbers. For kUnknownTool it gives -1, which
// IsEditPlugInAvailable turns into "not available".
constexpr int kTool = 4801, kOtherTool = 4802, kBrokenTool = 4803, kUnknownTool = 4805;
constexpr int kToolSetUpError = 4444;  // the broken tool's error number
// The link between the two fakes: ToolModules answers with these IDs and g_registered enters a
// factory for them, so the view reaches the tools by the normal way of number, index, class ID and
// class table.
constexpr CLSID CLSID_RecordingTool = GUID::parse("{3C0D7E52-1F4A-4B8E-9C61-7A2B5D4E8F10}");
constexpr CLSID CLSID_BrokenTool = GUID::parse("{3C0D7E52-1F4A-4B8E-9C61-7A2B5D4E8F11}");

// What every tool made in a test was asked, in order; and how many live.
std::vector<std::string> g_toolCalls;
// Raised by the constructor and lowered by the destructor. SetUp clears g_toolCalls but not this
// count, so a test has to let go of its tools or the totals expected in later tests shift.
int g_liveTools = 0;

// An edit tool: a vector object with the plug-in's calls, recording each.
class RecordingTool
    : public ComObject<RecordingTool, veyra::test::VectorObjStub, IPlugInModule, IFinalDestroy, CQVErrorImpl> {
 public:
  RecordingTool() { ++g_liveTools; }
  ~RecordingTool() override { --g_liveTools; }
  // Asked at run time from SetCallBackInterfaces, not from the constructor, so the answer of a
  // derived tool takes effect.
  virtual bool broken() const { return false; }
  HRESULT Destroy() override { return note("Destroy"); }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT FinalDestroy() override { return note("FinalDestroy"); }
  HRESULT InitCommand(_CmdHandle*, _EJobKind) override { return note("InitCommand"); }
  HRESULT SetParentHwnd(QWidget*) override { return note("SetParentHwnd"); }
  // Whatever job is not UIJob_Create is recorded as DoUI(Hide); the entry proves no more than
  // that.
  HRESULT DoUI(_EUIJob job) override { return note(job == UIJob_Create ? "DoUI(Create)" : "DoUI(Hide)"); }
  HRESULT SetObjRenderMode(_EObjRenderMode mode) override {
    return note(mode == ObjRenderMode_Annotation ? "SetObjRenderMode(Annotation)" : "SetObjRenderMode");
  }
  // The call is recorded before it can fail, so it is in the list for a broken tool too. The entry
  // also tells whether a view was handed over. The error number set here is the one the view is
  // expected to show.
  HRESULT SetCallBackInterfaces(IVeyraView* view, IPattern*, IUnknown*, IPolygonHandler*, IEventHandler*,
                                IEditBasicDialog*, IEditBasicModule*, IUndoRedoStorage*,
                                ICommandMgrForVecObjs*) override {
    note(view ? "SetCallBackInterfaces" : "SetCallBackInterfaces(no view)");
    if (!broken()) return S_OK;
    AddError(kToolSetUpError, __LINE__, "RecordingTool");
    return E_FAIL;
  }
  HRESULT ModifyObject(unsigned int index) override { return note("ModifyObject(" + std::to_string(index) + ")"); }
  // The message number becomes part of the entry, so a test can tell one event from another, as in
  // "OnEvent(1304)".
  HRESULT OnEvent(_EventMSG* e) override { return note("OnEvent(" + std::to_string(e->uiMessage) + ")"); }
  // The comma expression stores the number and then yields S_OK. Tools started as kOtherTool or
  // kBrokenTool answer kTool as well, so this number does not tell them apart.
  HRESULT GetModuleNr(int* nr) override { return *nr = kTool, S_OK; }
  HRESULT GetModuleDesc(QImage*, QString*, QString*, QString*, QString*, int*) override { return E_NOTIMPL; }
  HRESULT GetModuleContextMenu(QMenu**) override { return E_NOTIMPL; }

 private:
  // Returns S_OK so that an override can record its call and succeed in a single expression.
  HRESULT note(const std::string& call) {
    g_toolCalls.push_back(call);
    return S_OK;
  }
};

// Differs from its base in broken() alone: set-up goes the same way up to SetCallBackInterfaces,
// which then fails with kToolSetUpError.
class BrokenTool : public RecordingTool {
 public:
  bool broken() const override { return true; }
};

// The lambda runs during static initialisation, so both classes can be created by the time a test
// starts. The flag itself carries no information; it gives the lambda a variable to initialise.
const bool g_registered = [] {
  ClassTable::instance().registerClass(
      {CLSID_RecordingTool,
       QStringLiteral("ViewTest.Tool.1"),
       {},
       {},
       [](REFIID riid, void** ppv) { return createComObject<RecordingTool>(riid, ppv); },
       {}});
  ClassTable::instance().registerClass({CLSID_BrokenTool,
                                        QStringLiteral("ViewTest.BrokenTool.1"),
                                        {},
                                        {},
                                        [](REFIID riid, void** ppv) { return createComObject<BrokenTool>(riid, ppv); },
                                        {}});
  return true;
}();

// Stands in for the command manager under both of its interfaces. The window and the module number
// are plain fields a test may set; a null window and module 0 are the defaults.
class ToolCmdMgr : public ComObject<ToolCmdMgr, IAdminCmdMgr, ICommandMgrForVecObjs, CQVErrorImpl> {
 public:
  int endedPlugIns = 0;
  unsigned int nextId = 70;
  QWidget* plugInWindow = nullptr;
  int moduleOfView = 0;
  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }
  HRESULT EndActivePlugIn(IPattern*) override { return ++endedPlugIns, S_OK; }
  // Hands out 70, then 71 and so on, so no two commands of a test share an ID.
  HRESULT GetNewCmdID(unsigned int* id) override { return *id = nextId++, S_OK; }
  // Succeeds with a null storage, so a caller has to look at the pointer and not just at the
  // result.
  HRESULT GetUndoRedoStorage(IUndoRedoStorage** s) override { return *s = nullptr, S_OK; }
  QWidget* GetPlugInHwnd(IVeyraView*) override { return plugInWindow; }
  int GetModuleNrOfView(IVeyraView*) override { return moduleOfView; }
};

class ToolModules : public ComObject<ToolModules, IModuleMgr, IModuleMgrCmdRelease> {
 public:
  ComPtr<ToolCmdMgr> commands = makeComObject<ToolCmdMgr>();
  // The temporary ComPtr takes a reference and Detach passes it to the caller, who must release
  // it. Handing out commands.Get() alone would let that release use up the reference this object
  // holds.
  HRESULT GetCommandMgr(IAdminCmdMgr** out) override {
    *out = ComPtr<IAdminCmdMgr>(commands.Get()).Detach();
    return S_OK;
  }
  HRESULT ReleaseCmd(unsigned int) override { return S_OK; }
  // Returns S_OK for an unknown module as well; the index -1 is what says that there is no such
  // tool.
  HRESULT GetEditPlugInIndex(int module, int* index) override {
    *index = module == kTool ? 0 : module == kOtherTool ? 1 : module == kBrokenTool ? 2 : -1;
    return S_OK;
  }
  // Index 2 gives the broken tool and any other value, -1 included, the recording one. An unknown
  // module therefore has to be turned away by its index or its availability before this call.
  HRESULT GetEditPlugInCLSID(int index, GUID* clsid) override {
    *clsid = index == 2 ? CLSID_BrokenTool : CLSID_RecordingTool;
    return S_OK;
  }
  // Derived from the index so that the two answers cannot disagree: kBrokenTool has index 2 and is
  // available, kUnknownTool has -1 and is not.
  HRESULT IsEditPlugInAvailable(int module, char* available) override {
    int index = -1;
    GetEditPlugInIndex(module, &index);
    return *available = index >= 0, S_OK;
  }
};

// The frame as the view sees it: the images it shows, the commands it starts with a copy of
// each start record, the hints and the selection options the test sets.
struct StartRecord {
  int module, startMode, cmdMode;
  // Held by value, so a test can still read it after StartCommand has returned, whatever becomes
  // of the caller's record.
  colorinfo::ColorInfoStartRecord record;
};
struct ToolFrame : ViewFrame {
  // Grows with each change and is never overwritten; image() looks up the latest entry for a
  // button.
  std::vector<std::pair<int, int>> images;  // (button command, image command)
  std::vector<StartRecord> starts;
  std::vector<long long> hints;
  std::vector<bool> toolOptions;
  SelectionOptions options;
  void SetSuppressedHotKeys(const unsigned int*, const unsigned int*, unsigned short) override {}
  void UpdateZoomCombo(BaseView*, double, bool) override {}
  void SelectZoomComboItem(int) override {}
  unsigned int SoftBorderDistance() override { return 0; }
  void ShowPopupMenu(int, int, QPoint, QWidget*) override {}
  // Keeps message 0x509 and drops the others. The value arrives unsigned; going through intptr_t
  // first restores the sign, so a hint of -1 is kept as -1 and not as a huge positive number.
  void ViewMessage(unsigned int message, std::uintptr_t wParam) override {
    if (message == 0x509) hints.push_back(static_cast<long long>(static_cast<std::intptr_t>(wParam)));
  }
  // The parameter is cast without a check, so a command started through this frame must bring a
  // ColorInfoStartRecord. A test that leads the view to start another kind of command needs its
  // own handling here.
  int StartCommand(int module, int startMode, void* parameter, int cmdMode) override {
    starts.push_back({module, startMode, cmdMode, *static_cast<colorinfo::ColorInfoStartRecord*>(parameter)});
    return 900;
  }
  void ShowCommandImage(int command, int image) override { images.emplace_back(command, image); }
  void EnableSelectionOptionsForTool(bool enable) override { toolOptions.push_back(enable); }
  SelectionOptions selectionOptions() override { return options; }
  // Searches from the end, so the last image given to the button wins. 0 means that the button
  // never got one.
  int image(int command) const {
    for (auto it = images.rbegin(); it != images.rend(); ++it)
      if (it->first == command) return it->second;
    return 0;
  }
};

// What the view asks of the selection's polygon handler.
class SelectionHandler : public veyra::test::FakePolygonHandler {
 public:
  // Plain pointers without a reference, kept to be compared with the view's sink and not to be
  // called.
  std::vector<IPolygonHandlerSink*> fetches;
  int releases = 0;
  HRESULT FetchPolygon(IPolygonHandlerSink* sink, std::int64_t) override { return fetches.push_back(sink), S_OK; }
  HRESULT ReleaseSink() override { return ++releases, S_OK; }
};

// A pipeline whose screen is the design (no zoom, no scroll).
class FlatPipeline : public ComObject<FlatPipeline, veyra::test::RenderPipelineStub> {
 public:
  HRESULT RemoveAllRendererFromPipeline() override { return S_OK; }
  // Leaves both coordinates as they came and reports success, so a pick at screen point (12, 8)
  // means design point (12, 8).
  HRESULT TransformScreenToFile(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return S_OK;
  }
};

class FetchWatcher : public ComObject<FetchWatcher, IObserverSink> {
 public:
  // Counts the one event the tests care about; other notifications are accepted and ignored. A
  // test sets it back to 0 to measure a single action.
  int changes = 0;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e == ObserverEvent_GlobalFetchingStatusChanged) ++changes;
    return S_OK;
  }
  // The object's address serves as its ID, so two watchers alive at the same time cannot clash.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

// Makes members of CImageView reachable for the tests and changes no behaviour, so what runs is
// the real view.
class ToolView : public CImageView {
 public:
  using CImageView::m_boAnnotationMode;
  using CImageView::m_boAnnotationsVisible;
  using CImageView::m_boFetchStatus;
  using CImageView::m_boMagicSelection;
  using CImageView::m_boPolygonIdle;
  using CImageView::m_boRenderReady;
  using CImageView::m_boShiftAtPolygonReady;
  using CImageView::m_boUseQuickMask;
  using CImageView::m_inEditToolFunction;
  using CImageView::m_inSelectionMode;
  using CImageView::m_inVectorToolIndex;
  using CImageView::m_pEventHandler;
  using CImageView::m_pPolygonHandler;
  using CImageView::m_pRenderPipeline;
  using CImageView::m_pSelectionPolygon;
  using CImageView::m_pSelectSink;
  using CImageView::m_pVectorTool;
  using CImageView::ResumeQuickMask;
  using CImageView::RunFirstDisplayChecks;
};

class ImageViewTools : public ::testing::Test {
 protected:
  // The module and text managers are installed before the design and the view are made, and
  // TearDown removes them after both are finished with, so neither has to work without them.
  void SetUp() override {
    g_toolCalls.clear();
    DllSetModuleMgr(modules.Get());
    DllSetLexivar(texts.Get());
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(dir.filePath(QStringLiteral("tools.ziz"))), S_OK);
    // The design is 40 wide and 30 high. Coordinates thus run from 0 to 39 and from 0 to 29, which
    // makes x = 40 the first column outside; a later test picks exactly there.
    ASSERT_EQ(design->NewFile(40, 30, 0, DropKind_Side, 2, 2, 0x00A0C0E0, HalftoneMode_256, CompressMode_Compressed, 0),
              S_OK)
        << test::errorText(design.Get()).toStdString();
    view = std::make_unique<ToolView>();
    view->setPattern(design.Get());
    view->setFrame(&frame);
    // The fake handler has to be in place before SetSinkForSelect below, so that what the view
    // asks of it lands in the recording one.
    view->m_pPolygonHandler = handler;
    view->m_pEventHandler = makeComObject<veyra::test::FakeEventHandler>();
    ASSERT_EQ(createInstance<ICoordPolygon>(CLSID_CoordPolygon, view->m_pSelectionPolygon.ReleaseAndGetAddressOf()),
              S_OK);
    view->m_boRenderReady = true;
    view->setDesignGeometry(40, 30, 0, DropKind_Side, 2, 2);
    view->m_boAnnotationsVisible = true;
    // Null stands for the view's own sink, as TheViewAnswersForItsOwnSelectionSink confirms, so
    // each test starts with that sink in place.
    ASSERT_EQ(view->SetSinkForSelect(nullptr, 0, 0), S_OK);
  }
  // The view goes first because it still works on the design, then the design is closed and
  // destroyed, and the two managers go last.
  void TearDown() override {
    view.reset();
    design->CloseFile(0);
    design->Destroy();
    DllReleaseLexivar();
    DllReleaseModuleMgr();
  }
  // A failed ASSERT in a helper returns from the helper only; the test that called it carries on
  // and may then fail at a later line for the same cause.
  void addQuickMask() {
    ComPtr<IColorInfo> info;
    ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(info->AddMask(ModelType_QuickMask, 0, -1, 0), S_OK) << test::errorText(info.Get()).toStdString();
  }
  // Reads the toggle from the design and not from the view's flag, so a test can compare the two.
  // The way leads from the quick mask's position in the model container through the mask header to
  // the mask number, and from there to the status. Call addQuickMask first. The checks are EXPECTs
  // because ASSERT cannot be used in a function that returns a value.
  _ESelectStatus quickMaskToggle() {
    ComPtr<IImageModelContainer> c;
    ComPtr<IImageModel> model;
    short index = -1;
    ComPtr<IMaskInfo> masks;
    ComPtr<IMaskInfoHeader> header;
    short mask = -1;
    _ESelectStatus status = SelectStatus_Off;
    EXPECT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(c->GetQuickMask(model.ReleaseAndGetAddressOf(), &index), S_OK);
    EXPECT_EQ(design->GetMaskInfo(masks.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(header->GetMaskNrFromPosition(static_cast<unsigned short>(index), 0, &mask), S_OK);
    EXPECT_EQ(masks->GetToggleStatusForMask(static_cast<unsigned short>(mask), &status), S_OK);
    return status;
  }
  // Puts three corners straight into the view's polygon without going through the handler. For the
  // view this is a selection that already exists.
  void addPoints() {
    for (auto [x, y] : {std::pair{2, 2}, {20, 2}, {20, 20}}) {
      ComPtr<ICoordPair> p;
      DllGetCoordPair(p.ReleaseAndGetAddressOf(), __FILE__, __LINE__);
      ASSERT_EQ(p->SetFP(x, y), S_OK);
      ASSERT_EQ(view->m_pSelectionPolygon->AddPoint(p.Get()), S_OK);
    }
  }
  // sendEvent delivers at once, so the view has handled the key on return. The event carries no
  // modifier flags even for Alt and Shift, so the results come from the presses and releases
  // themselves.
  void key(QEvent::Type type, Qt::Key k) {
    QKeyEvent e(type, k, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &e);
  }
  // Also checks that the view answers for the command at all; otherwise the default state would be
  // returned and look like an answer.
  shell::CommandState state(int id) {
    shell::CommandState s;
    EXPECT_TRUE(view->updateCommand(id, s)) << id;
    return s;
  }
  // The numbers of the messages shown so far of one kind, such as "error" or "warning".
  std::vector<int> shown(const char* kind) const { return texts->numbers(QString::fromLatin1(kind)); }
  ToolCmdMgr& commands() { return *modules->commands.Get(); }

  // Declared first and so destroyed last, which keeps the directory there until the other members
  // are gone.
  QTemporaryDir dir;
  ComPtr<ToolModules> modules = makeComObject<ToolModules>();
  ComPtr<test::RecordingTextManager> texts{new test::RecordingTextManager};
  ComPtr<IPattern> design;
  ComPtr<SelectionHandler> handler = makeComObject<SelectionHandler>();
  ToolFrame frame;
  // Declared last, so it is destroyed before the frame, to which it was given a plain pointer,
  // even if TearDown did not reset it.
  std::unique_ptr<ToolView> view;
};

TEST_F(ImageViewTools, EachEditCommandLeavesItsButtonImageAndRepeatFunction) {
  struct Step {
    int command;
    // The function is 0 for a tool, 1 for the pick mode and 2 for the display switch; the image is
    // what button 32920 shows afterwards.
    int image, function;
    bool pickMode, annotationsShown;
  };
  // From the start (annotation display), through a tool, pick mode and the display switch;
  // the edit-tool button repeats whichever came last.
  for (const Step& s :
       {Step{kTool, kTool, 0, false, true}, Step{32922, 32922, 1, true, true}, Step{32920, 32922, 1, false, true},
        Step{32921, 32921, 2, false, false}, Step{32920, 32921, 2, false, true},
        Step{kOtherTool, kOtherTool, 0, false, true}, Step{32920, kOtherTool, 0, false, true}}) {
    ASSERT_TRUE(view->handlesCommand(s.command));
    view->onCommand(s.command);
    EXPECT_EQ(frame.image(32920), s.image) << s.command;
    EXPECT_EQ(view->m_inEditToolFunction, s.function) << s.command;
    EXPECT_EQ(view->m_boAnnotationMode, s.pickMode) << s.command;
    EXPECT_EQ(view->m_boAnnotationsVisible, s.annotationsShown) << s.command;
    // A repeated tool never checks the button. With function 1 it follows the pick mode, with
    // function 2 the display: after 32921 has hidden the annotations it is unchecked, and the
    // following 32920 shows them again and checks it.
    EXPECT_EQ(state(32920).checked, s.function == 1 ? s.pickMode : s.function == 2 && s.annotationsShown) << s.command;
  }
  EXPECT_TRUE(shown("error").empty());
  for (const int id : {32920, 32921}) {
    shell::CommandState greyed{false, false};  // as the frame left it while no view was open
    ASSERT_TRUE(view->updateCommand(id, greyed));
    EXPECT_TRUE(greyed.enabled) << id << ": a command the view carries out is offered";
  }
  ASSERT_TRUE(view->m_pVectorTool);
  // By now tools were started three times, by kTool, by kOtherTool and by the repeat of
  // kOtherTool.
  EXPECT_EQ(g_liveTools, 1) << "each tool ends the one before";
  view->EndVectorTool();
  EXPECT_EQ(g_liveTools, 0);
}

// The whole list is compared, so an extra, missing or swapped call fails the test. The user
// interface is hidden before Destroy, and FinalDestroy comes last.
TEST_F(ImageViewTools, AToolIsSetUpInOrderAndEndedWithTheFinalDestroy) {
  view->onCommand(kTool);
  view->EndVectorTool();
  EXPECT_EQ(g_toolCalls, (std::vector<std::string>{"InitCommand", "SetParentHwnd", "SetObjRenderMode(Annotation)",
                                                   "SetCallBackInterfaces", "DoUI(Create)", "DoUI(Hide)", "Destroy",
                                                   "FinalDestroy"}));
  EXPECT_EQ(commands().endedPlugIns, 1);
  EXPECT_EQ(view->m_inVectorToolIndex, -1);
  EXPECT_EQ(state(kTool).enabled, true);
  EXPECT_EQ(state(kUnknownTool).enabled, false);
  // Set directly and not through command 32921, so that nothing but the flag differs from the
  // check before.
  view->m_boAnnotationsVisible = false;
  EXPECT_EQ(state(kTool).enabled, false) << "hidden annotations take no tool";
}

TEST_F(ImageViewTools, AnUnknownToolWarnsAndTheButtonFallsBackToTheDisplaySwitch) {
  view->onCommand(kTool);
  // The call returns the tool number to repeat. kUnknownTool never becomes that number, so the
  // result is still kTool, although the running tool has been ended.
  EXPECT_EQ(view->StartVectorTool(kUnknownTool, false, -1), kTool) << "the last tool stays the one to repeat";
  EXPECT_EQ(shown("warning"), std::vector<int>{28});
  EXPECT_EQ(view->m_inEditToolFunction, 2);
  EXPECT_EQ(frame.image(32920), 32921);
  EXPECT_FALSE(view->m_pVectorTool);
}

TEST_F(ImageViewTools, AToolThatFailsItsSetUpIsEndedAtOnceAndTheErrorShown) {
  view->onCommand(kBrokenTool);
  EXPECT_EQ(shown("error"), std::vector<int>{kToolSetUpError});
  EXPECT_FALSE(view->m_pVectorTool);
  EXPECT_EQ(view->m_inVectorToolIndex, -1);
  EXPECT_EQ(g_liveTools, 0);
  // Guards the iterator arithmetic below: going three back from the end is undefined with fewer
  // entries. Just the tail is compared, since the point here is how a failed tool is ended.
  ASSERT_GE(g_toolCalls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(g_toolCalls.end() - 3, g_toolCalls.end()),
            (std::vector<std::string>{"DoUI(Hide)", "Destroy", "FinalDestroy"}));
}

TEST_F(ImageViewTools, HidingTheAnnotationsEndsTheToolsEditingFirst) {
  view->onCommand(kTool);
  view->onCommand(32921);
  // Being the last entry, it also shows that hiding tells the tool to finish its editing but does
  // not destroy it.
  EXPECT_EQ(g_toolCalls.back(), "OnEvent(1304)");
  // Starts at 1, so the 0 expected below must come from the design.
  char status = 1;
  EXPECT_EQ(design->GetAnnotationStatus(&status), S_OK);
  EXPECT_EQ(status, 0);
}

// Annotations that report their rectangles, in a design of their own.
class Annotation : public ComObject<Annotation, veyra::test::VectorObjStub, IPlugInModule> {
 public:
  // The corners are kept as given, in any order, so sorting them is left to the view.
  Annotation(int x1, int y1, int x2, int y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
  HRESULT GetObjectRect(ICoordPair* a, ICoordPair* b) override {
    a->SetFP(x1_, y1_);
    b->SetFP(x2_, y2_);
    return S_OK;
  }
  // Leads the view back to kTool, so opening an annotation creates a RecordingTool whose calls can
  // be checked.
  HRESULT GetModuleNr(int* nr) override { return *nr = kTool, S_OK; }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT GetModuleDesc(QImage*, QString*, QString*, QString*, QString*, int*) override { return E_NOTIMPL; }
  HRESULT GetModuleContextMenu(QMenu**) override { return E_NOTIMPL; }

 private:
  int x1_, y1_, x2_, y2_;
};

class AnnotationList : public ComObject<AnnotationList, veyra::test::VectorObjListStub> {
 public:
  std::vector<ComPtr<IVectorObj>> objects;
  HRESULT GetNrOfObjects(unsigned int* n) override { return *n = unsigned(objects.size()), S_OK; }
  // at() throws for an index past the end, so a view that runs beyond GetNrOfObjects fails the
  // test instead of reading stray memory. The caller gets a reference of its own.
  HRESULT GetObject(unsigned int i, IVectorObj** out) override {
    *out = ComPtr<IVectorObj>(objects.at(i)).Detach();
    return S_OK;
  }
};

// Supplies the annotation list; everything else is left to PatternStub.
class AnnotatedDesign : public ComObject<AnnotatedDesign, veyra::test::PatternStub> {
 public:
  ComPtr<AnnotationList> list = makeComObject<AnnotationList>();
  HRESULT GetAnnotationObjList(IVectorObjList** out) override {
    *out = ComPtr<IVectorObjList>(list.Get()).Detach();
    return S_OK;
  }
};

TEST_F(ImageViewTools, APickOpensTheFirstAnnotationWhoseRectangleHoldsThePointWithoutItsLargerEdges) {
  const auto annotated = makeComObject<AnnotatedDesign>();
  // Index 1 lies over index 0 on (10..20); the corners come in any order.
  annotated->list->objects = {ComPtr<IVectorObj>(new Annotation(20, 20, 10, 10)),
                              ComPtr<IVectorObj>(new Annotation(5, 5, 30, 30))};
  view->setPattern(annotated.Get());
  struct Case {
    int x, y;
    const char* opened;  // nullptr: nothing
  };
  // Sorted, index 0 covers 10 up to but not including 20, and index 1 covers 5 up to 30. (15, 15)
  // lies in both and the lower index wins; (10, 10) is on the smaller edge and counts; at x = 20
  // index 0 no longer holds the point, so index 1 opens; x = 30 and (4, 4) hit nothing.
  for (const Case& c :
       {Case{15, 15, "ModifyObject(0)"}, Case{10, 10, "ModifyObject(0)"}, Case{20, 15, "ModifyObject(1)"},
        Case{15, 20, "ModifyObject(1)"}, Case{30, 12, nullptr}, Case{4, 4, nullptr}}) {
    g_toolCalls.clear();
    // Needed in each round, because a hit in the round before has left the pick mode.
    view->SetAnnotationMode(true);
    view->PickAnnotation(c.x, c.y);
    if (!c.opened) {
      EXPECT_TRUE(g_toolCalls.empty()) << c.x << "," << c.y;
      EXPECT_TRUE(view->m_boAnnotationMode);
      continue;
    }
    ASSERT_FALSE(g_toolCalls.empty()) << c.x << "," << c.y;
    EXPECT_EQ(g_toolCalls.back(), c.opened) << c.x << "," << c.y;
    EXPECT_FALSE(view->m_boAnnotationMode) << "picking leaves the pick mode";
    EXPECT_EQ(view->m_inEditToolFunction, 2) << "modifying keeps what the button repeats";
  }
  // The local design goes at the end of this test while the view lives on until TearDown, so the
  // tool is ended and the fixture's design put back first.
  view->EndVectorTool();
  view->setPattern(design.Get());
}

TEST_F(ImageViewTools, PickModeEndsTheGlobalSelectionWithOneAnnouncement) {
  const auto watcher = makeComObject<FetchWatcher>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(view->veyraView(), observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observing->AddObserver(watcher.Get()), S_OK);
  view->onCommand(32915);  // the polygon selection
  ASSERT_TRUE(view->m_boFetchStatus);
  addPoints();
  // Starting the polygon selection may itself be announced; the reset leaves just what the pick
  // mode causes.
  watcher->changes = 0;
  view->onCommand(32922);
  EXPECT_TRUE(view->m_boAnnotationMode);
  EXPECT_FALSE(view->m_boFetchStatus);
  EXPECT_EQ(watcher->changes, 1);
  // Starts at -1, so an unanswered call cannot pass for an empty polygon.
  int points = -1;
  view->m_pSelectionPolygon->GetNrOfPoints(&points);
  EXPECT_EQ(points, 0);
  view->SetObjectMode(true);
  EXPECT_FALSE(view->m_boAnnotationMode) << "the selection ends the pick mode in turn";
  // The watcher is local, so it is taken off the view's list before the test ends and the view is
  // torn down.
  ASSERT_EQ(observing->RemoveObserver(watcher.Get()), S_OK);
}

TEST_F(ImageViewTools, PreparingForACommandKeepsOrDropsTheSelectionSink) {
  addQuickMask();
  view->onCommand(35028);  // quick mask on: the view's own sink fetches
  ASSERT_TRUE(view->m_boUseQuickMask);
  // Taken without a reference, to check later that the sink is the same object and not merely some
  // sink.
  IPolygonHandlerSink* own = view->m_pSelectSink.Get();
  ASSERT_TRUE(own);
  EXPECT_TRUE(view->PrepareForCommand(4113, 0));
  EXPECT_EQ(view->m_pSelectSink.Get(), own) << "the colour information keeps the sink";
  EXPECT_TRUE(view->IsSelectionSinkActive());
  view->onCommand(kTool);
  ASSERT_TRUE(view->m_pVectorTool);
  ASSERT_EQ(view->SetSinkForSelect(nullptr, 0, 1), S_OK);
  ASSERT_TRUE(view->m_boFetchStatus);
  // Set by hand so that the check below sees the preparation clear it.
  view->m_boMagicSelection = 1;
  EXPECT_TRUE(view->PrepareForCommand(4126, 0));
  EXPECT_FALSE(view->m_pVectorTool) << "a command ends the edit tool";
  EXPECT_FALSE(view->m_pSelectSink) << "the paint module takes the selection";
  EXPECT_FALSE(view->m_boMagicSelection);
  EXPECT_EQ(frame.toolOptions.back(), false);
  EXPECT_TRUE(view->m_boFetchStatus) << "and the fetch status comes back after it";
  // The two answers side by side: module 4109 does not let the selection stay, module 4200 does.
  EXPECT_FALSE(view->KeepsSelectionForModule(4109));
  EXPECT_TRUE(view->KeepsSelectionForModule(4200));
}

TEST_F(ImageViewTools, TheQuickMaskSwitchesTheDesignsToggleAndTheOwnSelection) {
  addQuickMask();
  view->onCommand(35028);
  EXPECT_TRUE(view->m_boUseQuickMask);
  EXPECT_EQ(quickMaskToggle(), SelectStatus_On);
  ASSERT_FALSE(handler->fetches.empty());
  EXPECT_EQ(handler->fetches.back(), view->m_pSelectSink.Get()) << "the own sink fetches under the quick mask";
  EXPECT_TRUE(view->m_boFetchStatus);
  EXPECT_TRUE(state(35032).enabled);
  view->onCommand(35032);  // magic selection
  EXPECT_TRUE(view->m_boMagicSelection);
  EXPECT_FALSE(view->m_boFetchStatus) << "magic selection stops the polygon tool";
  EXPECT_EQ(frame.image(32901), 35032);
  // The same command switches the quick mask off again, this time with the magic selection active.
  view->onCommand(35028);
  EXPECT_FALSE(view->m_boUseQuickMask);
  EXPECT_FALSE(view->m_boMagicSelection) << "the quick mask takes the magic selection with it";
  EXPECT_EQ(quickMaskToggle(), SelectStatus_Off);
  EXPECT_EQ(frame.image(32901), 32915);
  EXPECT_FALSE(state(35033).enabled);
  // The polygon has no points here, so switching on and off needs no command; with a selection the
  // switch does start one, as TheSwitchWithASelectionHandsItToTheQuickMaskFirst shows.
  EXPECT_TRUE(frame.starts.empty());
}

TEST_F(ImageViewTools, AtTheFirstDisplayADesignSavedQuickMaskedShowsItsQuickMask) {
  view->RunFirstDisplayChecks();
  EXPECT_TRUE(texts->messages.empty()) << "a sound design shows no message";
  view->ResumeQuickMask();
  EXPECT_FALSE(view->m_boUseQuickMask) << "no quick mask";
  addQuickMask();
  ComPtr<IQuickMaskMgr> manager;
  ASSERT_EQ(design->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(manager->BindToQuickMaskOfPattern(design.Get()), S_OK);
  // Changes the design behind the view's back: the toggle is on while the view's flag is still
  // off. That is the difference ResumeQuickMask has to settle.
  ASSERT_EQ(manager->SetQuickMaskToggleStatus(SelectStatus_On, 1), S_OK);
  view->ResumeQuickMask();
  EXPECT_TRUE(view->m_boUseQuickMask);
  EXPECT_EQ(quickMaskToggle(), SelectStatus_On);
  EXPECT_TRUE(view->m_boFetchStatus) << "the own sink fetches under the quick mask";
}

TEST_F(ImageViewTools, AQuickMaskThatACommandMakesLaterGoesOffWithTheSwitch) {
  view->onCommand(35028);  // on while the design has no quick mask yet
  ASSERT_TRUE(view->m_boUseQuickMask);
  addQuickMask();  // as the colour information makes it, shown
  ComPtr<IQuickMaskMgr> manager;
  ASSERT_EQ(design->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), S_OK);
  // The view is not told about the new mask; its flag was already on, and the design now agrees
  // with it.
  ASSERT_EQ(manager->SetQuickMaskToggleStatus(SelectStatus_On, 1), S_OK);
  ASSERT_EQ(quickMaskToggle(), SelectStatus_On);
  // Has to switch off a mask that did not exist when the view's flag went on, so the view must
  // look for it now and not rely on what it found then.
  view->onCommand(35028);
  EXPECT_FALSE(view->m_boUseQuickMask);
  EXPECT_EQ(quickMaskToggle(), SelectStatus_Off);
}

TEST_F(ImageViewTools, TheSwitchWithASelectionHandsItToTheQuickMaskFirst) {
  addQuickMask();
  addPoints();
  // A value other than 0, so that its arrival in the record's mode can be recognised below.
  view->m_inSelectionMode = 2;
  view->onCommand(35028);
  ASSERT_EQ(frame.starts.size(), 1u);
  const StartRecord& s = frame.starts[0];
  EXPECT_EQ(s.module, 4113);
  EXPECT_EQ(s.startMode, 6);
  EXPECT_EQ(s.cmdMode, CmdMode_Background_NoAbort);
  EXPECT_EQ(s.record.kind, 0);
  EXPECT_EQ(s.record.mode, 2);
  EXPECT_TRUE(view->m_boUseQuickMask);
}

TEST_F(ImageViewTools, EachSelectionActionStartsTheColourInformationWithItsRecord) {
  addQuickMask();
  view->onCommand(35028);
  frame.starts.clear();
  view->m_pRenderPipeline = makeComObject<FlatPipeline>();
  view->m_inSelectionMode = 1;
  // The three options differ, so each can be followed into the record: 7 becomes the value, 3 the
  // tolerance and 5 the distance, which grow passes as 5 and shrink as -5.
  frame.options.value = 7;
  frame.options.option = 3;
  frame.options.distance = 5;
  struct Case {
    const char* what;
    std::function<void()> act;
    int kind, mode, value, cmdMode;
    unsigned int colour;
  };
  const int bg = CmdMode_Background_NoAbort, fg = CmdMode_Foreground;
  // Rows take the mode from m_inSelectionMode, which is 1, except deselect with its fixed 4. The
  // message row needs processEvents, since the request is posted and would otherwise not have
  // arrived. The last row turns frame.options.checked on and nothing turns it off, so a pick added
  // after it would run in the file too.
  for (const Case& c : {
           Case{"invert", [&] { view->onCommand(35033); }, 2, 1, 7, bg, 0xFFFFFFFF},
           Case{"deselect", [&] { view->onCommand(35031); }, 0, 4, 7, bg, 0xFFFFFFFF},
           Case{"grow", [&] { view->onCommand(35066); }, 3, 1, 5, bg, 0},
           Case{"shrink", [&] { view->onCommand(35067); }, 3, 1, -5, bg, 0},
           Case{"message", [&] { CImageView::PostGrowShrink(view.get(), 9), QApplication::processEvents(); }, 3, 1, 9,
                bg, 0},
           // Nothing is painted on the new design: the pick takes its white ground.
           Case{"pick a colour", [&] { view->PickMagicSelectionColor(3, 4); }, 1, 1, 7, bg, 0x00FFFFFF},
           Case{"pick in the file", [&] { frame.options.checked = true, view->PickMagicSelectionColor(12, 8); }, 1, 1,
                7, fg, 0},
       }) {
    frame.starts.clear();
    c.act();
    ASSERT_EQ(frame.starts.size(), 1u) << c.what;
    const colorinfo::ColorInfoStartRecord& r = frame.starts[0].record;
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.mode, c.mode) << c.what;
    EXPECT_EQ(r.value, c.value) << c.what;
    EXPECT_EQ(frame.starts[0].cmdMode, c.cmdMode) << c.what;
    // For grow and shrink the colour in the table is a filler and is not compared.
    if (c.kind != 3) {
      EXPECT_EQ(r.fillColour, c.colour) << c.what;
    }
  }
  // The list is cleared at the start of a round and not at its end, so it still holds the record
  // of the last row, the pick in the file.
  const colorinfo::ColorInfoStartRecord& pick = frame.starts[0].record;
  EXPECT_EQ(pick.tolerance, 3u);
  EXPECT_EQ(pick.fillInFile, 1);
  EXPECT_EQ(pick.seedX, 12);
  EXPECT_EQ(pick.seedY, 8);
}

TEST_F(ImageViewTools, NothingStartsForAZeroDistanceOrAPickOffTheDesignAndFarShrinksAreClamped) {
  view->m_pRenderPipeline = makeComObject<FlatPipeline>();
  frame.options.checked = true;
  // Three requests that must start nothing: a distance of 0, x = 40 just beyond the last column
  // 39, and a negative x.
  view->StartColorInfoGrowShrink(0);
  view->PickMagicSelectionColor(40, 3);
  view->PickMagicSelectionColor(-1, 3);
  EXPECT_TRUE(frame.starts.empty());
  // Shrinking negates the distance, and 2147483648 does not fit into an int; the result expected
  // is the largest int, 2147483647.
  frame.options.distance = INT_MIN;
  view->onCommand(35067);
  ASSERT_EQ(frame.starts.size(), 1u);
  EXPECT_EQ(frame.starts[0].record.value, INT_MAX);
  EXPECT_TRUE(shown("error").empty());
}

TEST_F(ImageViewTools, AltAndShiftSteerTheCombineModeWhileTheQuickMaskWaits) {
  addQuickMask();
  view->onCommand(35028);
  // A precondition of the steps below: the keys are tried while no polygon is being drawn.
  ASSERT_TRUE(view->m_boPolygonIdle);
  frame.options.mode = 0;
  struct Step {
    QEvent::Type type;
    Qt::Key key;
    int mode;
  };
  // Shift counts 1 and Alt 2. Alt alone gives 2, adding Shift gives 3, letting go of Alt leaves 1,
  // and letting go of Shift brings back the 0 set in the options.
  for (const Step& s : {Step{QEvent::KeyPress, Qt::Key_Alt, 2}, Step{QEvent::KeyPress, Qt::Key_Shift, 3},
                        Step{QEvent::KeyRelease, Qt::Key_Alt, 1}, Step{QEvent::KeyRelease, Qt::Key_Shift, 0}}) {
    key(s.type, s.key);
    EXPECT_EQ(view->m_inSelectionMode, s.mode) << s.key << " " << s.type;
  }
  // Shift held as the last polygon ended: the keys leave the mode alone.
  view->m_boShiftAtPolygonReady = true;
  key(QEvent::KeyPress, Qt::Key_Alt);
  EXPECT_EQ(view->m_inSelectionMode, 0);
  view->m_boShiftAtPolygonReady = false;
  key(QEvent::KeyPress, Qt::Key_Alt);
  EXPECT_EQ(view->m_inSelectionMode, 2);
  // The focus goes while Alt is held: its release goes elsewhere, the mode returns.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(view.get(), &out);
  EXPECT_EQ(view->m_inSelectionMode, 0);
  key(QEvent::KeyPress, Qt::Key_Shift);
  // The mode would be 3 if the Alt press from before the focus change still counted.
  EXPECT_EQ(view->m_inSelectionMode, 1) << "Alt is no longer counted as held";
}

TEST_F(ImageViewTools, TheViewAnswersForItsOwnSelectionSink) {
  ComPtr<IPolygonHandlerSink> sink;
  ASSERT_EQ(queryInterface(view->veyraView(), sink.ReleaseAndGetAddressOf()), S_OK);
  // The sink is reached through the view's own interface, so asking the view for it gives the very
  // pointer that SetUp left in m_pSelectSink.
  EXPECT_EQ(sink.Get(), view->m_pSelectSink.Get());
  EXPECT_EQ(sink->OnSinkChanged(), S_OK);
}

TEST_F(ImageViewTools, ToolHintsReachTheStatusBarAndTheSelectModeTheButton) {
  // The hints are posted and reach the frame when processEvents runs, in the order of posting.
  // Modules 4599, 4604 and 4701 have a text of their own; the other three values give -1.
  for (int module : {4599, 4604, 4701, 4600, 4702, -1}) CImageView::PostToolHint(view.get(), module);
  ASSERT_EQ(view->SetModeForSelect(PolyHdlMode_Circle, 0), S_OK);
  QApplication::processEvents();
  EXPECT_EQ(frame.hints, (std::vector<long long>{57348, 57347, 57350, -1, -1, -1}));
  EXPECT_EQ(frame.image(32901), 32914);
}

}  // namespace
