// The vector-editing host started by the real module and command managers on a design with
// boxes, with Shapewright from the same plug-in folder: its tool bar and tabs, the transformer
// active after the start, a hot key typed into the dialog reaching the tool, a switch of tools
// that ends the transformer the framework's way, a start in mode 6 with a module number, and
// the dialog closed and shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "testsupport/plain_command_host.h"
#include "testsupport/temp_env.h"

namespace edit_host_test {

namespace {

// The fixture opens the host command on a new design with two boxes, and the tests then drive it
// by key events, tool bar actions and StartCmd. Results are read from outside the host: the active
// number through its interface, the pages through the tab widget, and the selection from the
// design's object list. The view keeps a single event handler, so events a test puts in arrive
// where the host has bound the tool. Tool changes by Ctrl+A are queued and show only after the
// event loop has run.
constexpr CLSID kEditHost = GUID::parse("{BB7E3864-8AC8-409F-9EFE-CF18D07B0052}");
constexpr CLSID kVectorBox = GUID::parse("{CB7A26C3-C9ED-465C-8F4E-9B93093894DE}");
constexpr int kEditHostNr = 4116, kTransformerNr = 4709, kLineNr = 4701;

// The view as a tool sees it: its event handler, zoom 1, everything visible.
class HostView : public veyra::test::TestView {
 public:
  HRESULT GetEventHandler(IEventHandler** out) override {
    // Created at the first request and reused afterwards. A new handler per call would cut the
    // tests' events off from the tool, which was bound to an earlier one.
    if (!events_ && FAILED(createInstance<IEventHandler>(CLSID_EventHandler, events_.ReleaseAndGetAddressOf())))
      return E_FAIL;
    *out = ComPtr<IEventHandler>(events_).Detach();
    // The caller got a reference of its own through Detach; the view keeps the other.
    return S_OK;
  }
  HRESULT GetZoom(double* x, double* y) override {
    *x = *y = 1.0;
    return S_OK;
  }
  char IsObjectVisible(ICoordPolygon*) override { return 1; }
  HRESULT SuppressHotKeys(unsigned int*, unsigned int*, unsigned short) override { return S_OK; }
  HRESULT SetCursorText(const QString&) override { return S_OK; }
  HRESULT ViewInvalidate() override { return S_OK; }
  HRESULT ViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  // View and design coordinates are the same here, in keeping with the zoom of 1.
  HRESULT FPToVP(int x, int y, int* vx, int* vy, char) override {
    *vx = x, *vy = y;
    return S_OK;
  }
  HRESULT SelectionIsFetched(char) override { return S_OK; }
  HRESULT AllowContextMenu(long) override { return S_OK; }
  // Succeeds with a null pipeline: this view has nothing to draw with.
  HRESULT GetRenderPipeline(IRenderPipeline** p) override {
    *p = nullptr;
    return S_OK;
  }
  HRESULT GetHwnd(QWidget** w) override {
    *w = nullptr;
    return S_OK;
  }

 private:
  ComPtr<IEventHandler> events_;
};

// Each test gets its own design, view and opened command. Between SetUp and TearDown, list refers
// to the vector objects of that design.
class EditHost : public ::testing::Test, protected veyra::test::PlainCommandHost {
 protected:
  // Runs once, before the first test, so the plug-in folder is known by the time a host is
  // started.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(EDITHOSTTEST_PLUGIN_DIR)); }
  void SetUp() override {
    // The view must exist before the command is opened, because the host asks for it when it binds
    // its first tool.
    view = makeComObject<HostView>();
    veyra::test::prepareDesignProcess();
    startHost();
    // A fatal assertion inside a helper leaves just that helper, so SetUp has to stop by itself.
    if (HasFatalFailure()) return;
    const QString path = veyra::test::freshDir(QStringLiteral("edit_host")) + QStringLiteral("/d.ziz");
    ComPtr<IPattern> made = veyra::test::buildDesign(path, {.minimal = true});
    ASSERT_EQ(made->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
    // The boxes reach from 0 to 2 and from 5 to 7 in x, so they do not touch. They are added
    // before the command opens, and selecting all must give 2.
    for (double x : {0.0, 5.0}) addBox(x);
    openCommand(kEditHost, kEditHostNr, made.Get());
  }
  void TearDown() override {
    // The fixture's reference to the design's list goes first, so none is left while the command
    // is being closed.
    list = nullptr;
    closeCommand();
  }
  void addBox(double x) {
    ComPtr<IPlugIn> plugIn;
    ASSERT_EQ(createInstance<IPlugIn>(kVectorBox, plugIn.ReleaseAndGetAddressOf()), S_OK);
    // Ends the plug-in when the function is left, also when a later assertion returns early.
    veyra::CFinalDestroyPtr<IPlugIn> owned(plugIn);
    ComPtr<IVectorObj> box;
    ASSERT_EQ(queryInterface(plugIn.Get(), box.ReleaseAndGetAddressOf()), S_OK);
    // Corners in order round the square: x = 5 gives (5,0), (7,0), (7,2), (5,2).
    const double xs[] = {x, x + 2, x + 2, x}, ys[] = {0, 0, 2, 2};
    ASSERT_EQ(box->SetVectorPolygon(xs, ys, 4), S_OK);
    ASSERT_EQ(list->AppendObject(box.Get()), S_OK);
  }
  // Uses EXPECT because ASSERT needs a function returning void. A result of 0 means no active
  // tool.
  unsigned int activeTool() {
    ComPtr<IEditBasicModule> module;
    EXPECT_EQ(queryInterface(command.Get(), module.ReleaseAndGetAddressOf()), S_OK);
    unsigned int nr = 0;
    EXPECT_EQ(module->GetActPluginID(&nr), S_OK);
    return nr;
  }
  QTabWidget* tabs() const { return dialog->findChild<QTabWidget*>(); }
  // Pages are told apart by object name, since the tab titles are texts from the resources.
  QStringList pages() const {
    QStringList names;
    for (int i = 0; i < tabs()->count(); ++i) names << tabs()->widget(i)->objectName();
    return names;
  }
  // Counts in the design's list and not in the tool, so it also works after the tool has ended. An
  // object that cannot be read counts as not selected.
  int selectedObjects() {
    unsigned int n = 0;
    list->GetNrOfObjects(&n);
    int marked = 0;
    for (unsigned int i = 0; i < n; ++i) {
      ComPtr<IVectorObj> o;
      char on = 0;
      if (SUCCEEDED(list->GetObject(i, o.ReleaseAndGetAddressOf())) && SUCCEEDED(o->IsObjectSelected(&on)) && on)
        ++marked;
    }
    return marked;
  }
  // sendEvent delivers at once and passes the application's event filters first, so the dialog's
  // filter sees the key before the widget does. No ShortcutOverride comes before it, unlike with a
  // real key press.
  void press(QWidget* at, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(at, &e);
  }

  ComPtr<IVectorObjList> list;
};

TEST_F(EditHost, AStartActivatesTheTransformerWithItsPageBesideTheParameters) {
  EXPECT_EQ(activeTool(), unsigned(kTransformerNr));
  // The host inserts a tool's page before the last tab, so the parameters stay at the end.
  EXPECT_EQ(pages(), (QStringList{QStringLiteral("213"), QStringLiteral("parameters")}));
  EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Transformer"));
  auto* bar = dialog->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> actions = bar->actions();
  // The separator and the drawing colour are also actions of the bar, so only the checkable ones
  // are counted.
  EXPECT_EQ(std::count_if(actions.begin(), actions.end(), [](QAction* a) { return a->isCheckable(); }), 12)
      << "the twelve vector tools of the module";
  EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("drawingColour")), nullptr) << "the drawing colour ends the bar";
  EXPECT_TRUE(bar->actions().front()->isChecked()) << "the transformer comes first and is checked";
}

// A tool's change of algorithm takes its name from the host (the undo lists show it); an
// algorithm the host was not told of has none.
TEST_F(EditHost, TheAlgorithmNameIsTheOneTheToolLastReported) {
  ComPtr<IEditBasicDialog> host;
  ASSERT_EQ(queryInterface(command.Get(), host.ReleaseAndGetAddressOf()), S_OK);
  // A filled string shows that the host really writes the empty name and does not just leave the
  // output alone.
  QString name = QStringLiteral("stale");
  ASSERT_EQ(host->GetAlgorithmName(&name), S_OK);
  EXPECT_EQ(name, QString());
  for (const auto& [algorithm, want] :
       {std::pair{EditAlgorithm_DrawFlat, "Flat"}, std::pair{EditAlgorithm_Rubber, "Rubber"},
        std::pair{EditAlgorithm_ChangeColor, "Change colour"}}) {
    // Only the algorithm changes from round to round; the test reports it in the place of a tool.
    ASSERT_EQ(host->SetVectorObjParameter(VectorJoiningMode_Miter, VectorLineCap_Flat, VectorLineCap_Flat,
                                          VectorFillMode_Alternate, 1.0, 4.0, 100, VectorDashCap_Flat, 0, nullptr, 0,
                                          algorithm, 0),
              S_OK);
    ASSERT_EQ(host->GetAlgorithmName(&name), S_OK);
    EXPECT_EQ(name, QLatin1String(want));
  }
  EXPECT_TRUE(FAILED(host->GetAlgorithmName(nullptr)));
}

TEST_F(EditHost, AHotKeyTypedIntoTheDialogReachesTheTool) {
  // The transformer did not ask for Ctrl+B, so the filter sends it no message and nothing becomes
  // selected.
  press(tabs(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(selectedObjects(), 0) << "a key the tool did not ask for";
  // Sent to the tool's page, a child of the tabs, to show that the filter covers nested widgets.
  // The transformer is already active, so the key is forwarded directly and the event loop need
  // not run.
  press(tabs()->widget(0), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selectedObjects(), 2) << "Ctrl+A selects all";
}

TEST_F(EditHost, ASwitchEndsTheToolAndAStartInModeSixActivatesTheOneNamed) {
  // A selection is needed first, or the later count of 0 would prove nothing.
  press(tabs(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(selectedObjects(), 2);
  auto* bar = dialog->findChild<QToolBar*>();
  QAction* line = nullptr;
  for (QAction* a : bar->actions())
    if (a->data().toInt() == kLineNr) line = a;
  ASSERT_NE(line, nullptr);
  // The action's handler switches directly, not queued, so the results can be read on the next
  // line.
  line->trigger();
  EXPECT_EQ(activeTool(), unsigned(kLineNr));
  EXPECT_EQ(selectedObjects(), 0) << "hiding the transformer dropped its selection";
  EXPECT_FALSE(pages().contains(QStringLiteral("213"))) << "its page left the tabs";
  // StartCmd reads the module number through a pointer to int, so it needs a variable.
  int nr = kTransformerNr;
  // kNoCmdID is the success answer; a failure would come back as the code of the caught exception.
  EXPECT_EQ(command->StartCmd(nullptr, CmdMode_Foreground, &nr), static_cast<int>(kNoCmdID));
  EXPECT_EQ(activeTool(), unsigned(kTransformerNr));
  EXPECT_TRUE(pages().contains(QStringLiteral("213")));
}

// Ctrl+A selects all whatever tool is chosen, typed into the dialog or into the view: the tool
// gives way to the transformer, which selects every object. Every tool of the bar.
TEST_F(EditHost, CtrlASelectsAllWithEveryTool) {
  auto* bar = dialog->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<QAction*> tools;
  for (QAction* a : bar->actions())
    if (a->isCheckable() && a->data().toInt() != kTransformerNr) tools.push_back(a);
  // The twelve tools less the transformer; the check keeps the loops below from passing on an
  // empty list.
  ASSERT_EQ(tools.size(), 11u);
  for (const bool intoTheView : {false, true}) {
    for (QAction* tool : tools) {
      SCOPED_TRACE((intoTheView ? "the view, tool " : "the dialog, tool ") + std::to_string(tool->data().toInt()));
      // The round before left the transformer active with both boxes selected, so this is a real
      // switch, and the selection must fall back to 0 before Ctrl+A is tried.
      tool->trigger();
      ASSERT_EQ(activeTool(), unsigned(tool->data().toInt()));
      ASSERT_EQ(selectedObjects(), 0);
      if (intoTheView) {
        ComPtr<IEventHandler> events;
        // The same handler that the host gave the tool when binding it.
        ASSERT_EQ(view->GetEventHandler(events.ReleaseAndGetAddressOf()), S_OK);
        // Control has to go down before A, as in ForwardHotKey; a lone A would be a different key.
        for (const unsigned int key : {0x11u, unsigned('A')}) {
          _EventMSG e;
          e.uiMessage = 256;  // Control, then A, down: the view's key messages
          e.uiKeyCode = key;
          ASSERT_EQ(events->SetEvent(e), S_OK);
        }
      } else {
        press(tabs(), Qt::Key_A, Qt::ControlModifier);
      }
      // Runs the queued switch to the transformer and the forwarded Ctrl+A. Without it the tool
      // triggered above would still be active.
      QCoreApplication::processEvents();
      EXPECT_EQ(activeTool(), unsigned(kTransformerNr));
      EXPECT_EQ(selectedObjects(), 2);
    }
  }
}

TEST_F(EditHost, ClosingTheDialogEndsTheToolAndTheNextShowActivatesItAgain) {
  press(tabs(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(selectedObjects(), 2);
  ComPtr<IPlugIn> plugIn;
  ASSERT_EQ(queryInterface(command.Get(), plugIn.ReleaseAndGetAddressOf()), S_OK);
  // Escape has no modifier and is no letter or digit, so the host's filter leaves it to the
  // dialog, whose cancel ends the tool.
  press(dialog, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(activeTool(), 0u);
  EXPECT_EQ(selectedObjects(), 0) << "no frame stays in the view";
  // The tool's page is gone, while the parameters page belongs to the dialog and stays.
  EXPECT_EQ(pages(), QStringList{QStringLiteral("parameters")});
  // The dialog still exists and no tool is active, so Show starts the remembered one, here the
  // transformer.
  ASSERT_EQ(plugIn->DoUI(UIJob_Show), S_OK);
  EXPECT_EQ(activeTool(), unsigned(kTransformerNr));
  EXPECT_TRUE(pages().contains(QStringLiteral("213")));
}

}  // namespace

}  // namespace edit_host_test
