// The transformer as the view's tool, with the real vector object handler, list and group
// tree: clicks as the view's events bring them (cycling over a stack, group drill-down,
// Ctrl+click, ignore-group), the rubber band, Ctrl+A, the right double click, a drag that
// becomes one change for the command manager, and hiding the tool.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <set>

#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_selection_request.h"
#include "platform/com_object.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/edit_basic_dialog_stub.h"
#include "testsupport/error_record.h"
#include "testsupport/recording_text_manager.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

// A view that shows everything at zoom 1 and keeps the keys it was asked to leave alone.
class ToolView : public ComObject<ToolView, IVeyraView> {
 public:
  HRESULT GetZoom(double* x, double* y) override {
    *x = *y = 1.0;
    return S_OK;
  }
  char IsObjectVisible(ICoordPolygon*) override { return 1; }
  HRESULT GetZoomMode(_EZoomMode* mode) override {
    *mode = zoomMode;
    return S_OK;
  }
  // Keeps a copy of the keys from the latest call and drops the earlier ones; the modifiers are
  // not kept. A call with a count of zero therefore leaves the list empty, which is how a test
  // sees that the tool has given its keys back.
  HRESULT SuppressHotKeys(unsigned int* keys, unsigned int*, unsigned short count) override {
    hotKeys.assign(keys, keys + count);
    return S_OK;
  }
  // Answers that no object has the focus: a null list and the index 0xFFFFFFFF, yet S_OK. The
  // context menu test builds on this when it expects no rename without a focus group.
  HRESULT GetVectorFocusInfo(IVectorGrpList** list, unsigned int* index) override {
    *list = nullptr;
    *index = 0xFFFFFFFF;
    return S_OK;
  }
  // Success with a null pointer: the tool has to cope with a view that has no pipeline to offer.
  // GetHwnd below does the same for the widget.
  HRESULT GetRenderPipeline(IRenderPipeline** p) override {
    *p = nullptr;
    return S_OK;
  }
  HRESULT GetHwnd(QWidget** w) override {
    *w = nullptr;
    return S_OK;
  }
  // Hands the coordinates back unchanged, so a distance in pixels is the same before and after the
  // call. That fits the drag test, which reckons its ten pixels as 10 / resolution() millimetres.
  HRESULT FPToVP(int x, int y, int* vx, int* vy, char) override {
    *vx = x, *vy = y;
    return S_OK;
  }
  HRESULT ViewInvalidate() override { return S_OK; }
  HRESULT ViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT UpdateViewPart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT SimpleViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT SelectionIsFetched(char) override { return S_OK; }
  HRESULT AllowContextMenu(long) override { return S_OK; }
  HRESULT SetCursorText(const QString&) override { return S_OK; }
  std::vector<unsigned int> hotKeys;
  // Read anew at each GetZoomMode call, so a test can switch to the repeat view after start() and
  // the tool sees it the next time it asks.
  _EZoomMode zoomMode = ZoomMode_Zoom;
};

// The host's edit dialog: the tool's page and the keys it leaves to the tool.
class ToolDialog : public ComObject<ToolDialog, veyra::test::EditBasicDialogStub> {
 public:
  // The pages form a set, so a page added twice counts once. The check of the module number fails
  // the running test but lets the tool go on.
  HRESULT AddDialogToTab(QWidget* page, int module, unsigned int) override {
    pages.insert(page);
    EXPECT_EQ(module, kTransformerModuleNr);
    return S_OK;
  }
  HRESULT RemoveDialogFromTab(QWidget* page) override {
    pages.erase(page);
    return S_OK;
  }
  // Notes just how many keys came with the latest call; which keys they are is checked on the view
  // and in the key table's tests.
  HRESULT SuppressHotKeys(unsigned int*, unsigned int*, unsigned short count) override {
    hotKeys = count;
    return S_OK;
  }
  std::set<QWidget*> pages;
  unsigned short hotKeys = 0;
};

// The command manager: each modification with its indexes and the copies' matrices.
class RecordingCommands : public ComObject<RecordingCommands, ICommandMgrForVecObjs> {
 public:
  // Takes everything out of the arrays during the call, because the pointers belong to the caller.
  // The matrices are read at that moment too, so a later edit of the same objects does not alter a
  // change already recorded.
  HRESULT OnModifyObject(IVeyraView*, IPattern*, IVectorObj* tool, unsigned int n, IVectorObj** objects,
                         unsigned int* indexes, unsigned int, unsigned int pluginIndex, int pluginId) override {
    EXPECT_NE(tool, nullptr);
    EXPECT_EQ(pluginIndex, 0xFFFFFFFFu);
    EXPECT_EQ(pluginId, kTransformerModuleNr);
    Change c;
    for (unsigned int i = 0; i < n; ++i) {
      c.indexes.push_back(indexes[i]);
      double m[6];
      objects[i]->GetTransformationMatrixArray(m);
      // Element 4 of the six is the shift in x, in millimetres: a drag from x = 12 to x = 15 would
      // be recorded here as 3.
      c.dx.push_back(m[4]);
    }
    changes.push_back(c);
    return S_OK;
  }
  // One call of OnModifyObject. The two vectors run in parallel: dx[i] belongs to the object with
  // the index indexes[i].
  struct Change {
    std::vector<unsigned int> indexes;
    std::vector<double> dx;
  };
  std::vector<Change> changes;
};

// The second argument fills the same field for both kinds of event: the held buttons and modifiers
// for a mouse message, the virtual key for a key message. The place is given in millimetres.
_EventMSG event(unsigned int message, unsigned int keys, double x = 0, double y = 0) {
  _EventMSG e;
  e.uiMessage = message;
  e.uiKeyCode = keys;
  e.dbXMM = x;
  e.dbYMM = y;
  return e;
}

// The design is open before the test body runs, but the tool is not there until start(). Tests
// first append their objects and groups and then call start(), so the tool meets a finished list.
class TransformerTool : public ::testing::Test {
 protected:
  void SetUp() override { d.open(QStringLiteral("transformer_tool")); }
  // Also runs after a failed assertion in the test body. The tool goes first, while the design it
  // was given is still open.
  void TearDown() override {
    end();
    d.close();
  }
  // Three boxes over (1.5, 1.5), then whatever the test appended, and the tool on them.
  void start() {
    // newShape returns the base class; the downcast holds because kTransformer is the class asked
    // for.
    tool = static_cast<CVectorTransformer*>(newShape(kTransformer));
    // The interfaces are handed over before UIJob_Create, and once that job is done the object
    // handler has to exist. Those the tests have no use for are null.
    ASSERT_EQ(tool->SetCallBackInterfaces(view.Get(), d.design.Get(), nullptr, nullptr, nullptr, dialog.Get(), nullptr,
                                          nullptr, commands.Get()),
              S_OK);
    // Sets a known starting point: a click takes the whole group unless the test itself turns the
    // option on.
    tool->setIgnoreGroupSelection(false);
    ASSERT_EQ(tool->DoUI(UIJob_Create), S_OK);
    ASSERT_NE(tool->objectHandler(), nullptr);
  }
  // Does nothing without a tool, so it can follow a start() that was never called. A test that has
  // hidden the tool itself gets a second UIJob_Hide here, which must do no harm.
  void end() {
    if (!tool) return;
    tool->DoUI(UIJob_Hide);
    tool->Destroy();
    tool->FinalDestroy();
    tool = nullptr;
  }
  // OnEvent wants a pointer it may write through, so it gets a copy and the caller's event stays
  // as it was. A failed ASSERT leaves this helper, not the test that called it.
  void send(const _EventMSG& e) {
    _EventMSG copy = e;
    ASSERT_EQ(tool->OnEvent(&copy), S_OK) << veyra::test::errorText(static_cast<IVectorObj*>(tool)).toStdString();
  }
  // The release carries the modifiers but not MK_LButton, since on Windows the button no longer
  // counts as held in its own up message.
  void click(double x, double y, unsigned int extra = 0) {
    send(event(msg::LButtonDown, msg::MK_LButton | extra, x, y));
    send(event(msg::LButtonUp, extra, x, y));
  }
  // Positions in the design's object list. The tests compare whole vectors, so they fix the order
  // of the indexes as well as their values.
  std::vector<std::uint32_t> selected() const { return tool->selection().Indexes(); }
  // Pixels per millimetre, taken from x and used for both axes by the tests. Clicks are given in
  // millimetres, but OnSelectionReady takes pixels, so band coordinates are multiplied by this
  // value.
  double resolution() {
    ComPtr<IRawData> raw;
    d.design->GetRawData(raw.ReleaseAndGetAddressOf());
    double res = 0;
    raw->GetResX(&res);
    return res;
  }

  test::ToolDesign d;
  ComPtr<ToolView> view = makeComObject<ToolView>();
  ComPtr<ToolDialog> dialog = makeComObject<ToolDialog>();
  ComPtr<RecordingCommands> commands = makeComObject<RecordingCommands>();
  // Not owned by a smart pointer: end() must destroy it.
  CVectorTransformer* tool = nullptr;
};

TEST_F(TransformerTool, ClicksInPlaceCycleDownTheStackAndWrap) {
  // The boxes span 0..2, 0.5..2.5 and 1..3 in both directions, so the point (1.5, 1.5) lies in all
  // three. The first click takes the topmost, index 2, and the fourth wraps round from 0 to 2.
  for (int i = 0; i < 3; ++i) d.appendBox(i * 0.5, i * 0.5, 2, 2);
  start();
  std::vector<std::uint32_t> hits;
  for (int i = 0; i < 5; ++i) {
    click(1.5, 1.5);
    ASSERT_EQ(selected().size(), 1u);
    hits.push_back(selected()[0]);
  }
  EXPECT_EQ(hits, (std::vector<std::uint32_t>{2, 1, 0, 2, 1}));
  // A click on empty paper keeps the selection; a right double click drops it.
  click(20, 20);
  EXPECT_EQ(selected().size(), 1u);
  send(event(msg::RButtonDblClk, msg::MK_RButton, 20, 20));
  EXPECT_TRUE(selected().empty());
}

TEST_F(TransformerTool, CtrlClickTogglesAndIgnoreGroupSelectsTheObjectAlone) {
  d.appendBox(0, 0, 2, 2);
  d.appendBox(5, 0, 2, 2);
  d.appendBox(10, 0, 2, 2);
  // Boxes 1 and 2 form the group, box 0 stays outside. The click at (6, 1) touches just box 1 and
  // still has to bring in box 2.
  test::group(d.root().Get(), {1, 2});
  start();
  click(1, 1);
  click(6, 1, msg::MK_Control);
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{0, 1, 2})) << "a group joins whole";
  click(1, 1, msg::MK_Control);
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{1, 2})) << "Ctrl+click on a selected object takes it out";
  click(11, 1);
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{1, 2})) << "a plain click on a selected object changes nothing";
  // The selection is emptied first: as shown above, a plain click on a selected object changes
  // nothing, so the option would otherwise have no visible effect.
  send(event(msg::RButtonDblClk, msg::MK_RButton, 20, 20));
  tool->setIgnoreGroupSelection(true);
  click(11, 1);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{2});
  for (std::uint32_t k = 0; k < 3; ++k) {
    // Starts at a value other than 0, so an answer that was not written fails for the two objects
    // that must be unmarked.
    char marked = 9;
    ASSERT_EQ(d.at(k)->IsObjectSelected(&marked), S_OK);
    EXPECT_EQ(marked != 0, k == 2) << k;
  }
}

TEST_F(TransformerTool, RepeatedClicksDrillFromTheDeepestGroupToTheTopAndRound) {
  for (int i = 0; i < 5; ++i) d.appendBox(i * 3.0, 0, 2, 2);
  // Built from the inside out: {1, 2} lies within {1, 2, 3}, which lies within {0, 1, 2, 3}.
  // Object 4 belongs to none of them and must not turn up in a selection.
  test::group(d.root().Get(), {1, 2});
  test::markWhole(d.root().Get(), 1);
  test::group(d.root().Get(), {1, 2, 3});
  test::markWhole(d.root().Get(), 3);
  test::group(d.root().Get(), {0, 1, 2, 3});
  start();
  tool->setIgnoreGroupSelection(false);
  std::vector<std::vector<std::uint32_t>> seen;
  // Box 1 covers x from 3 to 5. Each click at the same place goes one group further out; the
  // fourth finds no larger group and starts again at {1, 2}.
  for (int i = 0; i < 4; ++i) {
    click(4, 1);  // object 1
    seen.push_back(selected());
  }
  EXPECT_EQ(seen, (std::vector<std::vector<std::uint32_t>>{{1, 2}, {1, 2, 3}, {0, 1, 2, 3}, {1, 2}}));
}

TEST_F(TransformerTool, RubberBandTakesWhatItTouchesAndAFlatLineWithinHalfItsPen) {
  d.appendBox(0, 0, 2, 2);
  d.appendBox(10, 10, 2, 2);
  d.appendBox(0, 20, 8, 0, 0.4);  // a line at y 20, pen 0.4
  start();
  const double r = resolution();
  // From just inside the first box's corner (2, 2) to (5, 5).
  ASSERT_EQ(tool->OnSelectionReady(1.99 * r, 1.99 * r, 3 * r, 3 * r), S_OK);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0});
  // The pen of 0.4 reaches 0.2 mm to each side, so the line covers 19.8..20.2. A band from 20.15
  // to 22.15 overlaps it by 0.05 mm. Object 0 stays selected, since a band adds to the selection.
  ASSERT_EQ(tool->OnSelectionReady(1 * r, 20.15 * r, 1 * r, 2 * r), S_OK);
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{0, 2})) << "crossing 0.15 mm above the line";
  ASSERT_EQ(tool->OnSelectionReady(1 * r, 20.25 * r, 1 * r, 2 * r), S_OK);
  ASSERT_EQ(tool->OnSelectionReady(0, 0, 0, 100 * r), S_OK);
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{0, 2})) << "beyond half the pen, and a band of no width";
}

// The repeat view shows every object in every copy of the repeat: a click or a band in any copy
// takes the object; the zoom view shows it once, where it lies.
TEST_F(TransformerTool, InTheRepeatViewAClickOrABandInAnyCopyTakesTheObject) {
  // OnSelectionReady works in pixels and clicks in millimetres, so the repeat is turned into
  // millimetres here. The first box then covers 0.1 to 0.3 of a repeat and the second 0.6 to 0.8,
  // in both directions.
  const double r = resolution(), W = 48 / r, H = 32 / r;  // the test design's repeat, 48 x 32 pixels
  d.appendBox(0.1 * W, 0.1 * H, 0.2 * W, 0.2 * H);
  d.appendBox(0.6 * W, 0.6 * H, 0.2 * W, 0.2 * H);
  start();
  // The middle of the first box, moved by two whole repeats in x and by minus one in y.
  click(0.2 * W + 2 * W, 0.2 * H - H);
  EXPECT_TRUE(selected().empty()) << "the zoom view shows no copy there";
  view->zoomMode = ZoomMode_Repeat;
  for (const auto& [cx, cy] : {std::pair{2, -1}, std::pair{-3, 0}, std::pair{0, 4}, std::pair{0, 0}}) {
    // Empties the selection before each click, so that every copy has to deliver the object anew
    // and the result of the previous round cannot stand in for it.
    send(event(msg::RButtonDblClk, msg::MK_RButton, 0, 0));
    click(0.2 * W + cx * W, 0.2 * H + cy * H);
    EXPECT_EQ(selected(), std::vector<std::uint32_t>{0}) << "copy " << cx << ", " << cy;
  }
  // Half a repeat lies between the first box, which ends at 0.3, and the second, which begins at
  // 0.6. As on empty paper, the selection is kept.
  click(0.5 * W + 5 * W, 0.5 * H);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0}) << "between the copies nothing is hit";
  // A band over the second box's copy one repeat left and two up, in design pixels.
  ASSERT_EQ(tool->OnSelectionReady((0.55 - 1) * W * r, (0.55 + 2) * H * r, 0.1 * W * r, 0.1 * H * r), S_OK);
  // The band runs from 0.55 to 0.65 of a repeat both ways and so covers a corner of the second
  // box, which begins at 0.6. Object 0 is still selected from the clicks before.
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(TransformerTool, CtrlASelectsAllAndTheHotKeysAreLeftToTheTool) {
  for (int i = 0; i < 4; ++i) d.appendBox(i * 3.0, 0, 2, 2);
  start();
  EXPECT_EQ(view->hotKeys.size(), 9u);
  EXPECT_EQ(dialog->hotKeys, 9);
  EXPECT_EQ(tool->SuppressModuleContextMenu(), 1) << "no menu over nothing selected";
  // Ctrl arrives as a key of its own. The event for A holds nothing but its key code, so the tool
  // has to remember between the events that Ctrl is down, and forget it at the KeyUp.
  send(event(msg::KeyDown, kVkControl));
  send(event(msg::KeyDown, 'A'));
  send(event(msg::KeyUp, kVkControl));
  EXPECT_EQ(selected(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(tool->SuppressModuleContextMenu(), 0);
  send(event(msg::KeyDown, 'A'));
  EXPECT_EQ(selected().size(), 4u) << "A alone selects nothing new";
}

TEST_F(TransformerTool, ADragBecomesOneChangeOfTheSelectedObjects) {
  d.appendBox(0, 0, 40, 40);
  d.appendBox(60, 0, 40, 40);
  start();
  // Away from the frame's handles and its centre, which move the rotation centre.
  click(12, 25);
  ASSERT_EQ(selected(), std::vector<std::uint32_t>{0});
  // The click before has selected the object; this second press on it begins the drag.
  send(event(msg::LButtonDown, msg::MK_LButton, 12, 25));
  // Beyond the handler's dead zone of five screen pixels.
  const double far = 12 + 10 / resolution();
  // Three moves, but a single change is expected: the moves alone report nothing to the command
  // manager.
  for (double x : {12.5, (12 + far) / 2, far}) send(event(msg::MouseMove, msg::MK_LButton, x, 25));
  send(event(msg::LButtonUp, 0, far, 25));
  ASSERT_EQ(commands->changes.size(), 1u);
  EXPECT_EQ(commands->changes[0].indexes, std::vector<unsigned int>{0});
  // The whole way of ten pixels counts. The dead zone delays the start of the drag but is not
  // taken off the distance.
  EXPECT_NEAR(commands->changes[0].dx[0], far - 12, 1e-4);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0}) << "the moved object stays selected";
}

TEST_F(TransformerTool, HidingReleasesTheHandlerAndClearsEveryMark) {
  for (int i = 0; i < 3; ++i) d.appendBox(i * 3.0, 0, 2, 2);
  start();
  ASSERT_EQ(dialog->pages.size(), 1u);
  ASSERT_EQ((*dialog->pages.begin())->objectName(), QStringLiteral("213"));
  // Without a selection the checks below would hold even if hiding cleared nothing.
  tool->SelectAll();
  ASSERT_EQ(tool->DoUI(UIJob_Hide), S_OK);
  EXPECT_EQ(tool->objectHandler(), nullptr);
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(dialog->pages.empty());
  // The list starts to be filled in start(), and nothing but a call with a count of zero empties
  // it, so hiding must have made that call.
  EXPECT_TRUE(view->hotKeys.empty());
  for (std::uint32_t k = 0; k < 3; ++k) {
    char marked = 9;
    ASSERT_EQ(d.at(k)->IsObjectSelected(&marked), S_OK);
    EXPECT_EQ(marked, 0) << k;
  }
}

TEST_F(TransformerTool, TheContextMenuEnablesWhatOneObjectAllows) {
  d.appendBox(0, 0, 2, 2);
  start();
  tool->SelectAll();
  QMenu* menu = nullptr;
  ASSERT_EQ(tool->GetModuleContextMenu(&menu), S_OK);
  ASSERT_NE(menu, nullptr);
  std::vector<unsigned int> ids;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) ids.push_back(a->data().toUInt());
  // The menu belongs to the caller. The ids are copied out before this, because the actions can go
  // with the menu.
  delete menu;
  // Separators are not counted. The first 17 entries run from 6954 to 6970, where 6954 + 16 =
  // 6970, and the three point editing commands 6950 to 6952 close the menu.
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.front(), 6954u);
  EXPECT_EQ(ids[16], 6970u);
  EXPECT_EQ(std::vector<unsigned int>(ids.begin() + 17, ids.end()), (std::vector<unsigned int>{6950, 6951, 6952}));
  char check = 7;
  // One object: no groups, no rename without a focus group, no point editing of a box.
  const std::set<unsigned int> greyed{6961, 6962, 6963, 6964, 6967, 6950, 6951, 6952};
  // An id in the set must answer 0 and any other 1, so an entry that becomes enabled or disabled
  // by a change fails here under its own number.
  for (unsigned int id : ids)
    EXPECT_EQ(tool->IsModuleContextMenuCmdEnabled(id, &check), greyed.count(id) ? 0 : 1) << id;
}

TEST_F(TransformerTool, AnUndoOfTheDesignMovesTheWorkingCopiesAndTheFrameWithIt) {
  d.appendBox(0, 0, 2, 2);
  start();
  click(1, 1);
  ASSERT_EQ(selected(), std::vector<std::uint32_t>{0});
  // The undo puts the object back where it was before a move: 10 mm to the right.
  const double xs[] = {10, 12, 12, 10}, ys[] = {0, 0, 2, 2};
  // Changes the object in the list directly. The working copy made by the click still has the old
  // points until the event below tells the tool.
  ASSERT_EQ(d.at(0)->SetVectorPolygon(xs, ys, 4), S_OK);
  ComPtr<IObserving> design;
  ASSERT_EQ(queryInterface(d.design.Get(), design.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->InformObservers(ObserverEvent_EditUndo, nullptr, 0), S_OK);
  // Lets queued Qt events run before the result is read, in case the tool answers the design's
  // event by way of the event loop.
  QCoreApplication::processEvents();
  double *x = nullptr, *y = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(tool->selection().WorkCopies().at(0)->GetVectorPolygon(&x, &y, &n), S_OK);
  // Must hold before x[0] is read; the arrays come from the callee and are given back with
  // CoTaskMemFree below.
  ASSERT_EQ(n, 4u);
  EXPECT_DOUBLE_EQ(x[0], 10.0) << "the working copy took the object's data again";
  CoTaskMemFree(x);
  CoTaskMemFree(y);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0}) << "the selection stays";
  click(11, 1);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0}) << "the object is hit where it now is";
}

// A polygon or spline of the real classes, its points in millimetres.
void appendCurve(test::ToolDesign& d, ShapeClass c, const std::vector<double>& xs, const std::vector<double>& ys) {
  CFinalDestroyPtr<IPlugInModule> owned(test::makeTool(c));
  ComPtr<IVectorObj> v;
  ASSERT_EQ(queryInterface(owned.Get(), &v), S_OK);
  // The count comes from xs alone, so ys must hold at least as many values.
  ASSERT_EQ(v->SetVectorPolygon(xs.data(), ys.data(), static_cast<unsigned int>(xs.size())), S_OK);
  ASSERT_EQ(d.list->AppendObject(v.Get()), S_OK);
}

// Copies the points and frees the two arrays, so callers have nothing to release. The check is an
// EXPECT because a fatal gtest assertion needs a function that returns void. If the call fails
// without touching its outputs, n is 0 and the result is empty.
std::vector<std::pair<double, double>> pointsOf(IVectorObj* obj) {
  double *x = nullptr, *y = nullptr;
  unsigned int n = 0;
  EXPECT_EQ(obj->GetVectorPolygon(&x, &y, &n), S_OK);
  std::vector<std::pair<double, double>> out;
  for (unsigned int i = 0; i < n; ++i) out.emplace_back(x[i], y[i]);
  CoTaskMemFree(x);
  CoTaskMemFree(y);
  return out;
}

using Points = std::vector<std::pair<double, double>>;

// The information messages the program shows, written down instead.
class InfoTexts : public ComObject<InfoTexts, veyra::test::TextManagerStub> {
 public:
  HRESULT SetInfoDialog(int n) override { return infos.push_back(n), S_OK; }
  std::vector<int> infos;
};

// Selecting the curve from the menu, then clicks and a drag on its points: the tool keeps its
// one selected object while the handler edits the points, and each change is one command.
TEST_F(TransformerTool, PointEditingFromTheMenuSelectsDragsAndDeletesThePointsOfOnePolygon) {
  appendCurve(d, kPolygon, {0, 20, 20, 10, 0}, {0, 0, 20, 30, 20});
  d.appendBox(40, 0, 5, 5);
  start();
  click(10, 0);
  ASSERT_EQ(selected(), std::vector<std::uint32_t>{0});
  char check = 0;
  EXPECT_EQ(tool->IsModuleContextMenuCmdEnabled(6950, &check), 0) << "no point selected yet";
  ASSERT_EQ(tool->IsModuleContextMenuCmdEnabled(6952, &check), 1);
  // Command 6952 turns on the choosing of single points: from here a click on a point goes to the
  // handler and not to the selection of objects.
  ASSERT_EQ(tool->OnModuleContextMenuCmd(6952), S_OK);
  click(20, 20);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0}) << "a click on a point selects no object anew";
  EXPECT_EQ(tool->IsModuleContextMenuCmdEnabled(6950, &check), 1);
  // The selected point dragged 2 mm to the right.
  send(event(msg::LButtonDown, msg::MK_LButton, 20, 20));
  for (double x : {20.5, 21.0, 22.0}) send(event(msg::MouseMove, msg::MK_LButton, x, 20));
  send(event(msg::LButtonUp, 0, 22, 20));
  ASSERT_EQ(commands->changes.size(), 1u);
  // A plain pointer without a reference of its own. It is good for as long as object 0 stays
  // selected, which holds up to the click on the other box.
  IVectorObj* copy = tool->selection().WorkCopies().at(0).Get();
  EXPECT_EQ(pointsOf(copy), (Points{{0, 0}, {20, 0}, {22, 20}, {10, 30}, {0, 20}}));
  // Shift adds the point (10, 30) to the dragged one, which is still selected at (22, 20). Command
  // 6950 then removes both in one change, and three of the five points remain.
  click(10, 30, msg::MK_Shift);
  ASSERT_EQ(tool->OnModuleContextMenuCmd(6950), S_OK);
  ASSERT_EQ(commands->changes.size(), 2u);
  EXPECT_EQ(pointsOf(copy), (Points{{0, 0}, {20, 0}, {0, 20}}));
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{0});
  EXPECT_EQ(tool->IsModuleContextMenuCmdEnabled(6950, &check), 0) << "the deleted points are no longer selected";
  // A click on the other object selects it and ends the mode.
  click(42, 2);
  EXPECT_EQ(selected(), std::vector<std::uint32_t>{1});
  EXPECT_EQ(tool->IsModuleContextMenuCmdEnabled(6951, &check), 0) << "a box has no points to edit";
}

// A closed polygon's outline repeats its first point, a spline's holds three path points per
// point: the anchors are the objects' own points, once each.
TEST_F(TransformerTool, SelectAllKeepsAFourPointPolygonWholeAndASplineLosesTheClickedPoint) {
  appendCurve(d, kPolygon, {0, 20, 20, 0}, {0, 0, 20, 20});
  appendCurve(d, kSpline, {40, 60, 60, 40}, {0, 0, 20, 20});
  start();
  const veyra::test::PublishedRecorder restores;  // the program's texts come back at the end
  const ComPtr<InfoTexts> texts = makeComObject<InfoTexts>();
  DllSetLexivar(texts.Get());
  click(10, 0);
  // Command 6951 selects the polygon's points and 6950 deletes what is selected. With its first
  // point repeated the outline has five entries: one removal would leave four, a second is
  // refused. The refusal covers the whole command, so no point is lost and no change is recorded.
  ASSERT_EQ(tool->OnModuleContextMenuCmd(6951), S_OK);
  ASSERT_EQ(tool->OnModuleContextMenuCmd(6950), S_OK);
  EXPECT_EQ(pointsOf(tool->selection().WorkCopies().at(0).Get()).size(), 4u)
      << "four are the least: refused before the second removal";
  // The user is told once, not once for each point.
  EXPECT_EQ(texts->infos, std::vector<int>{49});
  EXPECT_TRUE(commands->changes.empty());
  click(40, 10);
  ASSERT_EQ(selected(), std::vector<std::uint32_t>{1});
  ASSERT_EQ(tool->OnModuleContextMenuCmd(6952), S_OK);
  click(60, 20);
  ASSERT_EQ(tool->OnModuleContextMenuCmd(6950), S_OK);
  // Just the clicked point (60, 20) is gone, and the others keep their order. The anchors are
  // counted as the spline's own points here, not as entries of its path.
  EXPECT_EQ(pointsOf(tool->selection().WorkCopies().at(0).Get()), (Points{{40, 0}, {60, 0}, {40, 20}}));
  EXPECT_EQ(commands->changes.size(), 1u);
}

TEST(TransformerClickStart, ALastHitTheListNoLongerReachesStartsAtTheTop) {
  // Valid indexes in a list of three are 0 to 2. A last hit of 5, or of 3 just past the end, falls
  // back to the top, 2; a last hit of 2 is still valid and the search begins one below it.
  EXPECT_EQ(ClickStartIndex(3, 5, true), 2);
  EXPECT_EQ(ClickStartIndex(3, 3, true), 2);
  EXPECT_EQ(ClickStartIndex(3, 2, true), 1);
}

}  // namespace
}  // namespace veyra::vector_tools

namespace veyra::vector_tools {
namespace {

// The design's own events, as the design sends them.
void inform(IPattern* design, _EObserverEvent e, QByteArray data = {}) {
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(design, observing.ReleaseAndGetAddressOf()), S_OK);
  // The payload is this function's own copy, so its buffer can be written to and stays alive until
  // the queued events below have run.
  ASSERT_EQ(observing->InformObservers(e, reinterpret_cast<unsigned char*>(data.data()), int(data.size())), S_OK);
  QCoreApplication::processEvents();
}

// The mode goes into the modifiers field. As the cases at the end show, 0 replaces the selection,
// 1 toggles the indexes and 2 clears the selection before it adds.
QByteArray request(std::vector<int> indexes, bool range, unsigned char mode) {
  VectorSelectionRequest r;
  r.indexes = std::move(indexes);
  r.range = range;
  r.modifiers = mode;
  return r.toRecord();
}

TEST_F(TransformerTool, ADestroyedObjectLeavesTheSelectionAndTheOthersStay) {
  for (int i = 0; i < 3; ++i) d.appendBox(i * 3.0, 0, 2, 2);
  start();
  tool->SelectAll();
  ASSERT_EQ(selected(), (std::vector<std::uint32_t>{0, 1, 2}));
  // The undo of its add takes the object from the list and ends it.
  const ComPtr<IVectorObj> gone = d.at(1);
  // The reference held in gone keeps the object alive after the list has let go of it, so it can
  // still be destroyed properly and tell the tool that it ends.
  ASSERT_EQ(d.list->RemoveObject(1), S_OK);
  ComPtr<IPlugIn> plugIn;
  ASSERT_EQ(queryInterface(gone.Get(), plugIn.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(plugIn->Destroy(), S_OK);
  QCoreApplication::processEvents();
  EXPECT_EQ(tool->selection().Count(), 2u);
  // Objects and working copies are matched by position, so both lists must shrink together.
  EXPECT_EQ(tool->selection().WorkCopies().size(), 2u);
}

TEST_F(TransformerTool, RemovingAModelDeselectsItInEveryObjectAndCopy) {
  for (int i = 0; i < 2; ++i) {
    d.appendBox(i * 3.0, 0, 2, 2);
    // The colour is set before the tool starts, so that the working copies made by SelectAll
    // already carry model 0.
    unsigned short models[] = {0};
    unsigned int types[] = {0}, values[] = {0};
    ASSERT_EQ(d.at(i)->SetStrokeColor(1, models, types, values), S_OK);
  }
  start();
  tool->SelectAll();
  // Returns how many models are selected and frees the three arrays that the call allocates.
  const auto models = [](IVectorObj* o) {
    unsigned short n = 0, *m = nullptr;
    unsigned int *t = nullptr, *v = nullptr;
    EXPECT_EQ(o->GetStrokeColor(&n, &m, &t, &v), S_OK);
    CoTaskMemFree(m);
    CoTaskMemFree(t);
    CoTaskMemFree(v);
    return n;
  };
  ASSERT_EQ(models(tool->selection().Objects()[0].Get()), 1);
  ASSERT_EQ(models(tool->selection().WorkCopies()[0].Get()), 1);
  // A payload shorter than its two 16-bit fields names no model.
  inform(d.design.Get(), ObserverEvent_RemoveModel, QByteArray(3, '\0'));
  EXPECT_EQ(models(tool->selection().WorkCopies()[0].Get()), 1);
  // Four bytes fill both fields, and with zeros in them the model named is 0, the one given to
  // each box above.
  inform(d.design.Get(), ObserverEvent_RemoveModel, QByteArray(4, '\0'));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(models(tool->selection().WorkCopies()[i].Get()), 0) << i;
    EXPECT_EQ(models(tool->selection().Objects()[i].Get()), 0) << i;
  }
  EXPECT_EQ(tool->selection().Count(), 2u) << "the selection stays";
}

TEST_F(TransformerTool, AStrokeWidthOfTheToolReachesEverySelectedObjectAsOneChange) {
  d.appendBox(0, 0, 2, 2, 0.2);
  d.appendBox(3, 0, 2, 2, 0.7);
  start();
  tool->SelectAll();
  // The two boxes differ in stroke width, 0.2 and 0.7. If showing them in the dialog wrote a value
  // back, one of them would be changed merely by being selected.
  EXPECT_TRUE(commands->changes.empty()) << "filling the dialog writes nothing back";
  ASSERT_EQ(static_cast<IVectorObj*>(tool)->SetVectorStrokeWidth(2.5), S_OK);
  ASSERT_EQ(commands->changes.size(), 1u);
  EXPECT_EQ(commands->changes[0].indexes, (std::vector<unsigned int>{0, 1}));
  // The recording manager notes the call and applies nothing, so the new width is looked for in
  // the working copies.
  for (const ComPtr<IVectorObj>& c : tool->selection().WorkCopies()) {
    double w = 0;
    c->GetVectorStrokeWidth(&w);
    EXPECT_DOUBLE_EQ(w, 2.5);
  }
}

TEST_F(TransformerTool, ReloadedColourInformationDropsTheSelection) {
  d.appendBox(0, 0, 2, 2);
  start();
  tool->SelectAll();
  inform(d.design.Get(), ObserverEvent_ColorInfoLoaded);
  EXPECT_EQ(tool->selection().Count(), 0u);
}

TEST_F(TransformerTool, ListRequestsReplaceToggleAndSelectRanges) {
  for (int i = 0; i < 5; ++i) d.appendBox(i * 3.0, 0, 2, 2);
  start();
  using V = std::vector<std::uint32_t>;
  // Toggling {0, 1} with {1, 4, -1} takes 1 out, adds 4 and passes over -1, which leaves {0, 4}.
  // In {1, 3, 2} as a range, 1 to 3 are selected first; toggling 2 once more would take it out
  // again, so it is skipped.
  struct Case {
    const char* what;
    V before;
    QByteArray data;
    V after;
  } cases[] = {
      {"mode 0 replaces", {0, 1}, request({3}, false, 0), {3}},
      {"mode 1 toggles", {0, 1}, request({1, 4, -1}, false, 1), {0, 4}},
      {"mode 2 drops first, then adds", {0}, request({2, 3}, false, 2), {2, 3}},
      {"a range from first to last", {}, request({1, 3}, true, 1), {1, 2, 3}},
      {"a range given last first", {4}, request({3, 1}, true, 1), {1, 2, 3, 4}},
      {"one index with the range flag is no range", {}, request({2}, true, 1), {2}},
      {"an index the range did is skipped", {}, request({1, 3, 2}, true, 1), {1, 2, 3}},
      {"an index outside the range is selected alone", {}, request({1, 2, 4}, true, 1), {1, 2, 4}},
      {"an empty list keeps the selection", {0}, request({}, false, 1), {0}},
      {"a header cut short is ignored", {0}, request({1}, false, 1).left(6), {0}},
      {"a count past the end is ignored", {0}, request({1, 2}, false, 1).left(12), {0}},
  };
  for (const Case& c : cases) {
    tool->DeselectAll(true);
    // The starting selection is made with a toggle request on an empty selection, which simply
    // adds the indexes. For an empty start nothing is sent.
    if (!c.before.empty())
      inform(d.design.Get(), ObserverEvent_VectorObjShouldBeSelected,
             request(std::vector<int>(c.before.begin(), c.before.end()), false, 1));
    // Confirms the starting point first, so a failure after the request under test can be put down
    // to that request.
    ASSERT_EQ(selected(), c.before) << c.what;
    inform(d.design.Get(), ObserverEvent_VectorObjShouldBeSelected, c.data);
    EXPECT_EQ(selected(), c.after) << c.what;
  }
}

}  // namespace
}  // namespace veyra::vector_tools
