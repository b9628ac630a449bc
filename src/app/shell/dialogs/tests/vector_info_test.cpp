// The vector information: the row order of group trees against the tree walk worked out by
// hand, the selection requests of sphere clicks with and without Shift across folded groups,
// and the window over a real design with test vector objects, its cells clicked in the real
// list: folds, spheres, focus, package and events, also over 10,000 objects.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <thread>

#include "app/shell/dialogs/vector_info_dialog.h"
#include "app/shell/dialogs/vector_rows.h"
#include "app/shell/frame/commands/command_target.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/workspace/workspace_menus.h"
#include "framework/interfaces/cell_items.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/vector_selection_request.h"
#include "framework/observer_events.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "testsupport/group_tree_fake.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/test_design.h"
#include "ui/controls/item_lists/grid_ctrl.h"
#include "ui/controls/item_lists/grid_parts.h"
#include "ui/items/rows/cell_factories.h"
#include "ui/items/rows/vector_list_cell.h"

namespace vector_info_test {

using namespace veyra;
using namespace veyra::app::shelldialogs;

namespace {

constexpr unsigned int N = kNoIndex;

using test::group;
using test::Groups;
using test::tree;

// A row as "G<level>" for a group, "<object>" for an object, "*" after a clip mark.
std::string describe(const std::vector<VectorRowSpec>& rows) {
  std::string out;
  for (const VectorRowSpec& r : rows) {
    if (!out.empty()) out += ' ';
    out += r.group ? "G" + std::to_string(r.level) : std::to_string(r.object);
    if (r.clip) out += '*';
  }
  return out;
}

TEST(VectorRows, OrderOfGroupTrees) {
  // A: objects 0..5 with sub-groups s1 (1..2) and s2 (4, unfolded); object 3 between them.
  auto nested = [](bool s1Open) { return tree({group(0, 5, true, {group(1, 2, s1Open), group(4, 4, true)})}); };
  struct Case {
    const char* what;
    ComPtr<Groups> top;
    std::string rows;
  };
  const Case cases[] = {
      {"no objects", tree({group(N, N, true), group(N, N, false)}), "G1 G1"},
      {"folded", tree({group(0, 2, false)}), "G1"},
      {"plain", tree({group(0, 2, true), group(3, 3, true)}), "G1 0 1 2 G1 3"},
      {"clipped", tree({group(0, 2, true, {}, true)}), "G1 0* 1 2"},
      {"before, between, after", nested(false), "G1 0 G2 3 G2 4 5"},
      {"an unfolded sub-group", nested(true), "G1 0 G2 1 2 3 G2 4 5"},
      {"empty sub-group range", tree({group(N, N, true, {group(N, N, true)})}), "G1"},
      {"a sub-group at the start", tree({group(0, 3, true, {group(0, 1, false)})}), "G1 G2 2 3"},
  };
  for (const Case& c : cases) {
    int selected = -7;
    EXPECT_EQ(describe(vectorRows(c.top.Get(), N, &selected)), c.rows) << c.what;
    EXPECT_EQ(selected, -7) << c.what;
  }
}

TEST(VectorRows, TheTargetObjectSelectsItsRowOnlyWhereTheWalkLooks) {
  struct Case {
    unsigned int target;
    int selected;  // -7: unchanged
  };
  // Rows: G1 0 G2(1..2) 3 G2(4) 4 5.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{4, 4}, Case{3, -7}, Case{5, -7}, Case{2, -7}}) {
    auto top = tree({group(0, 5, true, {group(1, 2, false), group(4, 4, true)})});
    int selected = -7;
    vectorRows(top.Get(), c.target, &selected);
    EXPECT_EQ(selected, c.selected) << c.target;
  }
  auto plain = tree({group(0, 2, true)});
  int selected = -7;
  vectorRows(plain.Get(), 1, &selected);
  EXPECT_EQ(selected, -7) << "objects of a group without sub-groups never match";
}

using controls::harrowgate::CGridCell;
using controls::harrowgate::CVeyra2DListCtrl;

// The cells of a tree in a list, with row `selected` selected.
void fill(CVeyra2DListCtrl& list, IVectorGrpList* top, int selected) {
  int none = -1;
  std::vector<I2DItem*> cells;
  for (const VectorRowSpec& r : vectorRows(top, N, &none))
    cells.push_back(items::CreateVectorList2DItem(
        nullptr, nullptr, r.group ? r.list.Get() : nullptr, r.group ? r.groupIndex : N, nullptr,
        r.group ? unsigned(r.level) : r.object, unsigned(cells.size()), 0, r.group, r.expanded, 0, 0, 0));
  list.AddItems(cells.data(), int(cells.size()));
  if (selected >= 0) list.Select(selected);
}

int rowsOf(CVeyra2DListCtrl* list) {
  short n = 0;
  list->GetNrOfItems(&n);
  return n;
}

// The object of a row; N for a group row.
unsigned int objectOf(CVeyra2DListCtrl* list, int row) {
  unsigned int index = N;
  if (IVectorList2DItem* c = CVectorInfoDlg::cellAt(list, row)) c->GetIndex(&index);
  return index;
}

bool selectedRow(CVeyra2DListCtrl* list, int row) {
  I2DItem* item = nullptr;
  char on = 0;
  return SUCCEEDED(list->GetItem(unsigned(row), &item)) && item && SUCCEEDED(item->IsSelected(&on)) && on;
}

// The shown cell widget of a row (null while it is scrolled away).
CGridCell* shownCell(CVeyra2DListCtrl* list, int row) {
  for (CGridCell* c : list->cells())
    if (c->position() == row && c->isVisibleTo(list)) return c;
  return nullptr;
}

// A click on the sphere, or on a level-1 group's triangle, of a row's cell (30 pixels high).
void clickSphere(CVeyra2DListCtrl* list, int row, Qt::KeyboardModifiers held = Qt::NoModifier) {
  CGridCell* c = shownCell(list, row);
  ASSERT_NE(c, nullptr) << row;
  QTest::mouseClick(c, Qt::LeftButton, held, QPoint(c->width() - 14, 15));
}
void clickTriangle(CVeyra2DListCtrl* list, int row) {
  CGridCell* c = shownCell(list, row);
  ASSERT_NE(c, nullptr) << row;
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(14, 16));
}

TEST(VectorSelection, TicksWithoutShiftCtrlAndShiftAcrossFoldedGroups) {
  // Rows: 0 G1(0..1, folded) | 1 G1(2..4, unfolded) | 2 obj 2 | 3 obj 3 | 4 obj 4 | 5 G1(5..6, folded)
  auto top = tree({group(0, 1, false), group(2, 4, true), group(5, 6, false)});
  struct Case {
    const char* what;
    int selectedRow, first, last, row;
    Qt::KeyboardModifiers held;
    std::vector<int> indexes;
    bool range;
    unsigned char modifiers;
  };
  const Case cases[] = {
      {"one object", -1, 3, 3, 3, Qt::NoModifier, {3}, false, 0},
      {"a group's range", -1, 2, 4, 1, Qt::NoModifier, {2, 4}, true, 0},
      {"with Ctrl", -1, 3, 3, 3, Qt::ControlModifier, {3}, false, VectorSelectionRequest::kCtrl},
      {"Shift without a selected row", -1, 3, 3, 3, Qt::ShiftModifier, {3}, false, VectorSelectionRequest::kShift},
      {"Shift down across a folded group", 0, 3, 3, 3, Qt::ShiftModifier, {-1, 0, 1, -1, 2, 3}, false, 2},
      {"Shift up across a folded group", 5, 2, 4, 1, Qt::ShiftModifier, {5, 6, -1, 4, 3, 2, -1, -1, -1}, false, 2},
  };
  for (const Case& c : cases) {
    CVeyra2DListCtrl list;
    fill(list, top.Get(), c.selectedRow);
    const VectorSelectionRequest r =
        CVectorInfoDlg::selectionRequest(&list, unsigned(c.first), unsigned(c.last), 1, c.row, c.held);
    EXPECT_EQ(r.indexes, c.indexes) << c.what;
    EXPECT_EQ(r.range, c.range) << c.what;
    EXPECT_TRUE(r.select) << c.what;
    EXPECT_EQ(r.modifiers, c.modifiers) << c.what;
  }
}

// The vector host with a tool of the test's choice.
class Host : public ComObject<Host, IEditBasicModule> {
 public:
  explicit Host(unsigned int tool) : tool_(tool) {}
  HRESULT GetActPluginID(unsigned int* id) override {
    *id = tool_;
    return S_OK;
  }

 private:
  unsigned int tool_;
};

TEST(VectorSelection, ATickStartsTheTransformationToolUnlessTheHostRunsIt) {
  const auto transform = makeComObject<Host>(CVectorInfoDlg::kTransformTool), pen = makeComObject<Host>(4711);
  struct Case {
    int running;
    IEditBasicModule* host;
    bool start;
  };
  for (const Case c :
       {Case{0, nullptr, true}, Case{4130, nullptr, true}, Case{CVectorInfoDlg::kVectorHost, pen.Get(), true},
        Case{CVectorInfoDlg::kVectorHost, transform.Get(), false}, Case{CVectorInfoDlg::kVectorHost, nullptr, false}})
    EXPECT_EQ(CVectorInfoDlg::needsTransformTool(c.running, c.host), c.start) << c.running;
}

// The right click's menu: the tool's own (or the host's tool's in place of the host), and
// none while the plug-in suppresses it.
TEST(VectorSelection, ARightClickOffersOnlyTheTransformationToolsMenu) {
  const auto transform = makeComObject<Host>(CVectorInfoDlg::kTransformTool), pen = makeComObject<Host>(4711);
  const int host = CVectorInfoDlg::kVectorHost, tool = CVectorInfoDlg::kTransformTool;
  struct Case {
    int running;
    bool suppressed;
    IEditBasicModule* host;
    int menu;
  };
  for (const Case c :
       {Case{tool, false, nullptr, tool}, Case{tool, true, nullptr, -1}, Case{0, true, nullptr, -1},
        Case{4130, false, nullptr, -1}, Case{host, false, transform.Get(), tool}, Case{host, false, pen.Get(), -1},
        Case{host, true, transform.Get(), -1}, Case{host, false, nullptr, -1}})
    EXPECT_EQ(CVectorInfoDlg::contextMenuModule(c.running, c.suppressed, c.host), c.menu)
        << c.running << ' ' << c.suppressed;
}

// A design view that records the commands its context menu sends and decides their state.
class MenuView : public shell::CVeyraView, public shell::CommandTarget {
 public:
  IVeyraView* veyraView() override { return nullptr; }
  IPattern* pattern() override { return nullptr; }
  bool handlesCommand(int id) const override { return id == 6954 || id == 6955; }
  void onCommand(int id) override { ran.push_back(id); }
  bool updateCommand(int id, shell::CommandState& state) override {
    if (id != 6955) return false;
    state.enabled = false;
    return true;
  }
  std::vector<int> ran;
};

// The command manager as the right click asks it.
class Commands : public ComObject<Commands, IAdminCmdMgr> {
 public:
  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }
  int GetModuleNrOfView(IVeyraView*) override { return running; }
  char SuppressPlugInContextMenu(IVeyraView*) override { return suppressed; }
  int running = CVectorInfoDlg::kTransformTool;
  char suppressed = 0;
};

// The workspace's menu of a module opens for its owner with the owner's states, and a chosen
// entry reaches the owner; a suppressed menu (-1) and a module without one open nothing.
TEST(WorkspaceMenus, AModulesMenuOpensForItsOwnerAndRunsItsCommands) {
  QMenu plugInMenu;
  plugInMenu.addAction(QStringLiteral("Duplicate"))->setData(6954);
  plugInMenu.addAction(QStringLiteral("Delete"))->setData(6955);
  shell::WorkspaceMenus::add(CVectorInfoDlg::kTransformTool, &plugInMenu);
  MenuView view;
  EXPECT_EQ(shell::WorkspaceMenus::show(-1, {}, &view), nullptr);
  EXPECT_EQ(shell::WorkspaceMenus::show(4711, {}, &view), nullptr);
  QMenu* popup = shell::WorkspaceMenus::show(CVectorInfoDlg::kTransformTool, {10, 10}, &view);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->actions().size(), 2);
  EXPECT_TRUE(popup->actions()[0]->isEnabled());
  EXPECT_FALSE(popup->actions()[1]->isEnabled()) << "the owner's update rule";
  popup->actions()[0]->trigger();
  EXPECT_EQ(view.ran, std::vector<int>{6954});
  popup->close();
  shell::WorkspaceMenus::clear();
}

// What the design's observers were told.
class Recorder : public ComObject<Recorder, IObserverSink> {
 public:
  std::vector<int> events;
  std::vector<VectorSelectionRequest> requests;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    events.push_back(e);
    if (e == ObserverEvent_VectorObjShouldBeSelected)
      if (auto r = VectorSelectionRequest::fromRecord(data, size)) requests.push_back(*r);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

class VectorInfoWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  void SetUp() override {
    design = test::buildDesign(dir.filePath(QStringLiteral("v.ziz")), {.width = 40, .height = 30});
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(design.Get(), &observing), S_OK);
    ASSERT_EQ(observing->AddObserver(recorder.Get()), S_OK);
    dlg = std::make_unique<CVectorInfoDlg>(design.Get(), nullptr);
    dlg->OnInitDialog();
    dlg->resize(300, 420);
    dlg->activeView = [] { return reinterpret_cast<shell::CVeyraView*>(1); };
    dlg->startTransformTool = [this](shell::CVeyraView*) { ++hostStarts; };
    dlg->commandManager = [] { return ComPtr<IAdminCmdMgr>(); };
  }
  void TearDown() override {
    dlg.reset();
    ComPtr<IObserving> observing;
    queryInterface(design.Get(), &observing);
    observing->RemoveObserver(recorder.Get());
    design->CloseFile(0);
    design->Destroy();
  }
  std::vector<int> eventsOf(int event) const {
    std::vector<int> out;
    for (int e : recorder->events)
      if (e == event) out.push_back(e);
    return out;
  }
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<Recorder> recorder = makeComObject<Recorder>();
  std::unique_ptr<CVectorInfoDlg> dlg;
  int hostStarts = 0;
};

TEST_F(VectorInfoWindow, RowsComeWithTheFirstShowAndFoldingRebuildsThem) {
  EXPECT_EQ(rowsOf(dlg->list()), 0) << "no rows while hidden";
  IVectorGrpList* list = nullptr;
  unsigned int index = 0;
  dlg->GetFocusInfo(&list, &index);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(index, N);
  dlg->show();
  const int folded = rowsOf(dlg->list());
  ASSERT_GE(folded, 1);
  // A package's row: text 57, a colon and the package's name, which ends at its first zero.
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short package = 0;
  QString packageName;
  header->GetPackageFromPosition(0, &package);
  header->GetPackageName(package, &packageName);
  packageName.truncate(packageName.indexOf(QChar(0)) < 0 ? packageName.size() : packageName.indexOf(QChar(0)));
  const QString rowName = static_cast<items::CVectorList2DItem*>(CVectorInfoDlg::cellAt(dlg->list(), 0))->name();
  EXPECT_TRUE(rowName.endsWith(QStringLiteral(": ") + packageName)) << rowName.toStdString();
  EXPECT_FALSE(rowName.contains(QChar(0)));
  dlg->OnExpandAll();
  EXPECT_EQ(rowsOf(dlg->list()), folded + 2) << "the two test objects below their package";
  dlg->OnCollapseAll();
  EXPECT_EQ(rowsOf(dlg->list()), folded);
  QApplication::processEvents();
  clickTriangle(dlg->list(), 0);
  EXPECT_EQ(rowsOf(dlg->list()), folded) << "the rebuild waits for the click to end";
  QApplication::processEvents();
  EXPECT_GT(rowsOf(dlg->list()), folded);
  char expanded = 0;
  CVectorInfoDlg::cellAt(dlg->list(), 0)->GetExpanded(&expanded);
  EXPECT_EQ(expanded, 1) << "the new row shows the group unfolded";
  EXPECT_TRUE(selectedRow(dlg->list(), 0)) << "the clicked row stays the list's selected row";
}

TEST_F(VectorInfoWindow, ASphereClickAsksTheDesignToSelectAfterStartingTheTool) {
  dlg->show();
  dlg->OnExpandAll();
  QApplication::processEvents();
  int object = -1;
  for (int r = 0; r < rowsOf(dlg->list()) && object < 0; ++r)
    if (objectOf(dlg->list(), r) != N) object = r;
  ASSERT_GE(object, 0);
  clickSphere(dlg->list(), object);
  QApplication::processEvents();
  EXPECT_EQ(hostStarts, 1);
  ASSERT_EQ(recorder->requests.size(), 1u);
  EXPECT_EQ(recorder->requests[0].indexes, std::vector<int>{int(objectOf(dlg->list(), object))});
  EXPECT_TRUE(recorder->requests[0].select);
  EXPECT_TRUE(eventsOf(ObserverEvent_VectorObjShouldBeSelected).size() == 1u) << "no undo entry: an event only";
  dlg->OnItemChecked(N, N, 1, 0);  // a group without objects
  EXPECT_EQ(recorder->requests.size(), 1u);
}

TEST_F(VectorInfoWindow, FocusOnARowTellsTheDesignAndHiddenHidesIt) {
  dlg->show();
  dlg->OnExpandAll();
  const unsigned int object = objectOf(dlg->list(), 1);
  ASSERT_NE(object, N);
  dlg->list()->Select(1);
  EXPECT_EQ(eventsOf(ObserverEvent_VectorInfoFocusChanged).size(), 1u) << "the cell told the dialog";
  EXPECT_EQ(dlg->focusRow(), 1);
  IVectorGrpList* list = nullptr;
  unsigned int index = 0;
  dlg->GetFocusInfo(&list, &index);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(index, object);
  dlg->hide();
  dlg->GetFocusInfo(&list, &index);
  EXPECT_EQ(index, N) << "hidden";
}

TEST_F(VectorInfoWindow, AGroupingEventSelectsItsTargetAndShortRecordsAreIgnored) {
  dlg->show();
  dlg->OnExpandAll();
  unsigned int target = 0;
  unsigned char shortRecord[2] = {1, 0};
  EXPECT_EQ(dlg->InformedAction(0, ObserverEvent_VectorObjGroupingChanged, shortRecord, 2), S_OK);
  EXPECT_EQ(dlg->InformedAction(0, ObserverEvent_VectorObjGroupingChanged, reinterpret_cast<unsigned char*>(&target),
                                int(sizeof(target))),
            S_OK);
  // Object 0 is the first of its package's group, which has no sub-groups: not matched, the
  // kept selection (none) stays.
  int selected = 0;
  dlg->list()->GetSelection(&selected);
  EXPECT_EQ(selected, -1);
  dlg->list()->Select(0);
  EXPECT_EQ(dlg->InformedAction(0, ObserverEvent_VectorGroupNameChanged, nullptr, 0), S_OK);
  dlg->list()->GetSelection(&selected);
  EXPECT_EQ(selected, 0) << "kept across the rebuild";
}

// The package of a focused row becomes current; a package change from elsewhere drops a focus
// that lies outside it, and always one on a package group without objects.
TEST_F(VectorInfoWindow, FocusAndTheCurrentPackage) {
  ComPtr<IVectorObjList> objects;
  ASSERT_EQ(design->GetVectorObjList(objects.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IVectorObj> first;
  ASSERT_EQ(objects->GetObject(0, first.ReleaseAndGetAddressOf()), S_OK);
  unsigned short objectPackage = 0, other = 0, count = 0;
  ASSERT_EQ(first->GetPackageNr(&objectPackage), S_OK);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(header->GetNrOfPackages(&count), S_OK);
  ASSERT_GE(count, 2) << "the test design has several packages";
  for (unsigned short at = 0; at < count && other == objectPackage; ++at) header->GetPackageFromPosition(at, &other);
  ASSERT_EQ(design->SetCurrentPackage(other, 1), S_OK);

  dlg->show();
  dlg->OnExpandAll();
  QApplication::processEvents();
  int row = -1;
  for (int r = 0; r < rowsOf(dlg->list()); ++r)
    if (objectOf(dlg->list(), r) == 0) row = r;
  ASSERT_GE(row, 0);
  const std::size_t packageEvents = eventsOf(ObserverEvent_CurrentPackageChanged).size();
  QTest::mouseClick(shownCell(dlg->list(), row), Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));  // the name
  unsigned short current = 0;
  design->GetCurrentPackage(&current);
  EXPECT_EQ(current, objectPackage) << "the focused object's package became current";
  EXPECT_EQ(eventsOf(ObserverEvent_CurrentPackageChanged).size(), packageEvents + 1);
  EXPECT_EQ(dlg->focusRow(), row) << "its own package change is not handled again";

  ASSERT_EQ(design->SetCurrentPackage(other, 1), S_OK);
  EXPECT_EQ(dlg->focusRow(), -1);
  EXPECT_FALSE(selectedRow(dlg->list(), row));

  // A package group: the top-level row of a package without objects keeps no focus.
  int empty = -1;
  for (int r = 0; r < rowsOf(dlg->list()); ++r) {
    unsigned int start = 0, end = 0;
    IVectorList2DItem* c = CVectorInfoDlg::cellAt(dlg->list(), r);
    c->GetStartEndForGroup(&start, &end);
    if (objectOf(dlg->list(), r) == N && start == N) empty = r;
  }
  ASSERT_GE(empty, 0);
  dlg->list()->Select(empty);
  ASSERT_EQ(dlg->focusRow(), empty);
  design->GetCurrentPackage(&current);
  ASSERT_EQ(design->SetCurrentPackage(current == other ? objectPackage : other, 1), S_OK);
  EXPECT_EQ(dlg->focusRow(), -1) << "whichever package is current";
}

// A right click on a row opens the tool's menu for the active view, at the cursor.
TEST_F(VectorInfoWindow, ARightClickOnARowOpensTheToolsMenuForTheView) {
  QMenu plugInMenu;
  plugInMenu.addAction(QStringLiteral("Duplicate"))->setData(6954);
  shell::WorkspaceMenus::add(CVectorInfoDlg::kTransformTool, &plugInMenu);
  MenuView view;
  const auto commands = makeComObject<Commands>();
  dlg->activeView = [&view] { return &view; };
  dlg->commandManager = [commands] { return ComPtr<IAdminCmdMgr>(commands); };
  dlg->show();
  QApplication::processEvents();
  ASSERT_GE(rowsOf(dlg->list()), 1);
  const auto popups = [&view] { return view.findChildren<QMenu*>(QStringLiteral("ModuleContextMenu")).size(); };
  commands->suppressed = 1;
  dlg->OnItemRButton(0);
  EXPECT_EQ(popups(), 0) << "suppressed";
  commands->suppressed = 0;
  dlg->OnItemRButton(-1);
  EXPECT_EQ(popups(), 0) << "no row";
  QTest::mouseClick(shownCell(dlg->list(), 0), Qt::RightButton, Qt::NoModifier, QPoint(40, 15));
  QApplication::processEvents();
  ASSERT_EQ(popups(), 1);
  view.findChild<QMenu*>(QStringLiteral("ModuleContextMenu"))->actions()[0]->trigger();
  EXPECT_EQ(view.ran, std::vector<int>{6954});
  shell::WorkspaceMenus::clear();
}

// A failing event leaves the dialog open to the next event: the busy flag goes with the throw.
TEST_F(VectorInfoWindow, AnEventThatThrowsLeavesTheDialogNotBusy) {
  dlg->show();
  dlg->OnExpandAll();
  int row = -1;
  for (int r = 0; r < rowsOf(dlg->list()) && row < 0; ++r)
    if (objectOf(dlg->list(), r) != N) row = r;
  ASSERT_GE(row, 0);
  dlg->list()->Select(row);
  ASSERT_EQ(dlg->focusRow(), row);
  // The focused object goes while the dialog is busy, so it keeps its focus: its package can
  // no longer be read.
  ComPtr<IVectorObjList> objects;
  ASSERT_EQ(design->GetVectorObjList(objects.ReleaseAndGetAddressOf()), S_OK);
  {
    CVectorInfoDlg::InformedActionGuard busy(*dlg);
    ASSERT_EQ(objects->RemoveAllVectorObjects(), S_OK);
  }
  ASSERT_EQ(dlg->focusRow(), row);
  EXPECT_TRUE(FAILED(dlg->InformedAction(0, ObserverEvent_CurrentPackageChanged, nullptr, 0)));
  EXPECT_FALSE(dlg->isInInformedAction());
  EXPECT_TRUE(FAILED(dlg->InformedAction(0, ObserverEvent_CurrentPackageChanged, nullptr, 0)))
      << "handled again, not ignored as busy";
}

}  // namespace

namespace {

// A command's worker reorders the packages (an undo of a reorder does the same): the rows are
// made again on the window's thread, after the worker's call returned.
TEST_F(VectorInfoWindow, EventsOfAWorkerRebuildTheRowsOnTheWindowsThread) {
  dlg->show();
  dlg->OnExpandAll();
  const int rows = rowsOf(dlg->list());
  ASSERT_GT(rows, 0);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  for (int round = 0; round < 2; ++round) {
    HRESULT hr = E_FAIL;
    std::thread worker([&] { hr = header->ChangePackageSequence(0, 1); });
    worker.join();
    ASSERT_EQ(hr, S_OK);
    QApplication::processEvents();
    EXPECT_EQ(rowsOf(dlg->list()), rows) << round;
  }
}

// Appends n copies of one test vector object (the list keeps copies).
void appendTestObjects(IPattern* design, unsigned int n) {
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ITestVectorObj> obj;
  ASSERT_EQ(createInstance<ITestVectorObj>(CLSID_TestVectorObj, obj.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IVectorObj> v;
  ASSERT_EQ(queryInterface(obj.Get(), &v), S_OK);
  unsigned short models[] = {1};
  v->SetSelectedModels(1, models);
  for (unsigned int i = 0; i < n; ++i) ASSERT_EQ(list->AppendObject(v.Get()), S_OK);
  ComPtr<IPlugIn> plugIn;
  ASSERT_EQ(queryInterface(obj.Get(), &plugIn), S_OK);
  finalDestroy(plugIn);
}

// 10,000 objects in one package: every row made, the last reached with End, the sphere of the
// last object row and everything folded again.
TEST_F(VectorInfoWindow, TenThousandObjects) {
  ComPtr<IVectorObjList> objects;
  ASSERT_EQ(design->GetVectorObjList(objects.ReleaseAndGetAddressOf()), S_OK);
  unsigned int before = 0;
  objects->GetNrOfObjects(&before);
  appendTestObjects(design.Get(), 10000 - before);
  unsigned int n = 0;
  objects->GetNrOfObjects(&n);
  ASSERT_EQ(n, 10000u);
  dlg->show();
  dlg->OnExpandAll();
  QApplication::processEvents();
  const int rows = rowsOf(dlg->list());
  EXPECT_GE(rows, 10000);
  dlg->list()->setFocus();
  dlg->list()->key(Qt::Key_End);
  QApplication::processEvents();
  EXPECT_EQ(dlg->focusRow(), rows - 1);
  int last = rows - 1;
  while (last > 0 && objectOf(dlg->list(), last) == N) --last;  // the package groups after it
  ASSERT_NE(shownCell(dlg->list(), last), nullptr) << "scrolled into view";
  shownCell(dlg->list(), last)->repaint();  // the cell measures clicks against its last drawing
  clickSphere(dlg->list(), last);
  QApplication::processEvents();
  ASSERT_EQ(recorder->requests.size(), 1u);
  EXPECT_EQ(recorder->requests[0].indexes, std::vector<int>{int(objectOf(dlg->list(), last))});
  dlg->OnCollapseAll();
  EXPECT_LT(rowsOf(dlg->list()), 10);
}

}  // namespace

}  // namespace vector_info_test
