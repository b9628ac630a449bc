// The transformer's commands with the real command manager, list and group tree: each makes
// exactly one call with the tool's identification and the selection's indexes (a recording
// wrapper around the real manager), and the list's record and group tree come back byte for
// byte on undo and go forward again on redo. Beside them: a design locked by a command, the
// mirror cycle, duplicates with and without the grid, the group name asked and cancelled, the
// rename without a focus group, the move into the repeat, and stroke widths after a mirror.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/vector_grp_list.h"
#include "funclib/pixel_maths/repeat.h"
#include "plugins/edit/vector_tools/transformer/group_name_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_input.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_view.h"
#include "testsupport/transformer_host.h"
#include "tool_design.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::vector_tools {
namespace {

// The real manager, with every call written down: its name, the tool's identification and the
// indexes it names.
class RecordingManager : public ComObject<RecordingManager, ICommandMgrForVecObjs> {
 public:
  // An entry is written before the call is passed on, so a call the real manager refuses is
  // recorded too. commandName is filled for a modification only, groupName for grouping and
  // renaming only; elsewhere both stay empty.
  struct Call {
    std::string name;
    unsigned int cmdId, pluginIndex;
    int pluginId;
    std::vector<unsigned int> indexes;
    QString groupName = {};
    QString commandName = {};  // the controlling tool's name for the undo list, during the call
  };
  // The tool is given this wrapper, while the fixture's undo and redo go straight to the real
  // manager and so leave no entry in calls.
  explicit RecordingManager(ComPtr<ICommandMgrForVecObjs> real) : real_(std::move(real)) {}
  std::vector<Call> calls;

  HRESULT OnAddObject(IVeyraView* v, IPattern* p, IVectorObj* o, unsigned int n, IVectorObj** objs, unsigned int id,
                      unsigned int pi, int pid, unsigned int* sel, unsigned int nSel) override {
    // For an add the recorded indexes are the selection passed along with the call, not places of
    // the n new objects. The two counts can differ: the grid test hands over 4 objects while 2 are
    // selected.
    calls.push_back({"add", id, pi, pid, std::vector<unsigned int>(sel, sel + nSel)});
    added = n;
    return real_->OnAddObject(v, p, o, n, objs, id, pi, pid, sel, nSel);
  }
  HRESULT OnModifyObject(IVeyraView* v, IPattern* p, IVectorObj* o, unsigned int n, IVectorObj** objs,
                         unsigned int* idx, unsigned int id, unsigned int pi, int pid) override {
    QString name;
    unsigned int nameId = 0;
    // Asked before the call is forwarded, so the recorded name belongs to this change and not to
    // whatever the tool would answer once the command is finished.
    o->GetCommandNameAndID(&name, &nameId);
    calls.push_back({"modify", id, pi, pid, std::vector<unsigned int>(idx, idx + n), {}, name});
    return real_->OnModifyObject(v, p, o, n, objs, idx, id, pi, pid);
  }
  HRESULT OnRemoveObject(IVeyraView* v, IPattern* p, IVectorObj* o, unsigned int n, IVectorObj** objs,
                         unsigned int* idx, unsigned int id, unsigned int pi, int pid) override {
    calls.push_back({"remove", id, pi, pid, std::vector<unsigned int>(idx, idx + n)});
    return real_->OnRemoveObject(v, p, o, n, objs, idx, id, pi, pid);
  }
  HRESULT OnModifyObjectZOrder(IVeyraView* v, IPattern* p, IVectorObj* o, unsigned int n, IVectorObj** objs,
                               unsigned int* idx, _EModifyZOrder mode, unsigned int id, unsigned int pi,
                               int pid) override {
    calls.push_back({"zorder", id, pi, pid, std::vector<unsigned int>(idx, idx + n)});
    return real_->OnModifyObjectZOrder(v, p, o, n, objs, idx, mode, id, pi, pid);
  }
  HRESULT OnGroupObject(IVeyraView* v, IPattern* p, IVectorObj* o, unsigned int n, IVectorObj** objs, unsigned int* idx,
                        char clip, const QString& name, unsigned int id, unsigned int pi, int pid) override {
    // One method serves both kinds of group, so the flag picks the recorded name: nonzero gives
    // "clip", zero gives "group". OnUnGroupObject does the same with its release flag.
    calls.push_back({clip ? "clip" : "group", id, pi, pid, std::vector<unsigned int>(idx, idx + n), name});
    return real_->OnGroupObject(v, p, o, n, objs, idx, clip, name, id, pi, pid);
  }
  HRESULT OnUnGroupObject(IVeyraView* v, IPattern* p, IVectorObj* o, unsigned int n, IVectorObj** objs,
                          unsigned int* idx, char release, unsigned int id, unsigned int pi, int pid) override {
    calls.push_back({release ? "release" : "ungroup", id, pi, pid, std::vector<unsigned int>(idx, idx + n)});
    return real_->OnUnGroupObject(v, p, o, n, objs, idx, release, id, pi, pid);
  }
  HRESULT OnRenameGroup(IVeyraView* v, IPattern* p, IVectorObj* o, const QString& name, unsigned int id,
                        unsigned int pi, int pid) override {
    // A rename is given no objects, so its index list stays empty and the new name is all there is
    // to compare.
    calls.push_back({"rename", id, pi, pid, {}, name});
    return real_->OnRenameGroup(v, p, o, name, id, pi, pid);
  }
  // Overwritten by each add and not reset when a test clears calls, so it is meaningful only right
  // after an add.
  unsigned int added = 0;

 private:
  ComPtr<ICommandMgrForVecObjs> real_;
};

// Each object's outline corners in millimetres, as the design shows it.
using Corners = std::vector<std::pair<double, double>>;

// Two tests call TearDown() and SetUp() themselves, once per case, so both must be able to run
// several times on one fixture object, also when start() has not run in between.
class TransformerCommands : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  // Runs once, before the suite's first startHost(). The variable is set for the whole process and
  // stays set between the tests.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(SHAPEWRIGHT_PLUGIN_DIR)); }
  void SetUp() override {
    d.open(QStringLiteral("transformer_commands"));
    startHost();
    // A fatal assertion inside a helper ends just that helper. Without this check SetUp would go
    // on and use a command manager that may not be there.
    if (HasFatalFailure()) return;
    ComPtr<ICommandMgrForVecObjs> real;
    // A second interface of the same manager: object commands go in through it and the wrapper,
    // undo and redo through cmdMgr, and both work on one undo history.
    ASSERT_EQ(cmdMgr.As(&real), S_OK);
    manager = makeComObject<RecordingManager>(real);
    ASSERT_EQ(queryInterface(plugin::settingsStore().Get(), editSettings.ReleaseAndGetAddressOf()), S_OK);
    // With the question on, GroupSelection() would open a modal dialog and wait for an answer. The
    // test of the cancelled name turns it on again for itself.
    ASSERT_EQ(editSettings->SetAskForGroupName(0), S_OK);
  }
  void TearDown() override {
    // The tool is still null if start() was not called. Setting it to null after the three closing
    // steps lets a repeated TearDown skip them instead of touching a finished tool.
    if (tool) {
      tool->DoUI(UIJob_Hide);
      tool->Destroy();
      tool->FinalDestroy();
      tool = nullptr;
    }
    // The wrapper holds a reference to the real manager, so the wrapper and cmdMgr both have to
    // let go before the host is stopped.
    manager = nullptr;
    cmdMgr = nullptr;
    d.close();
    drain();
    stopHost();
  }
  // Three boxes side by side, 2 mm each, then the tool on them. The group tree goes through
  // its record once, as an undo takes it back from there (the package's layer group named).
  void start() {
    // Box i covers x from 1 + 3i to 3 + 3i and y from 1 to 3. Its index equals i only if the
    // design was empty; a box appended before start() takes index 0 and moves these to 1, 2 and 3.
    for (double x : {1.0, 4.0, 7.0}) d.appendBox(x, 1, 2, 2);
    reloadTree();
    tool = static_cast<CVectorTransformer*>(newShape(kTransformer));
    _CmdHandle handle{};
    // The tool's own command id comes from the real manager directly and therefore does not show
    // up among the recorded calls.
    ASSERT_EQ(cmdMgr->GetNewVectorCmdID(&handle.uiCmdID), S_OK);
    ASSERT_EQ(tool->InitCommand(&handle, JobKind_UI), S_OK);
    // The last argument is the recording wrapper in place of the real manager; this is where the
    // tool's object commands become visible to the tests.
    ASSERT_EQ(tool->SetCallBackInterfaces(view.Get(), d.design.Get(), nullptr, nullptr, nullptr, host.Get(), nullptr,
                                          nullptr, manager.Get()),
              S_OK);
    ASSERT_EQ(tool->DoUI(UIJob_Create), S_OK) << veyra::test::errorText(static_cast<IVectorObj*>(tool)).toStdString();
  }
  // Replaces the selection by the given boxes and works only with the layout start() makes in an
  // empty design. An index listed twice would be toggled off again and fail the count at the end.
  void select(std::vector<unsigned int> indexes) {
    tool->DeselectAll(false);
    ComPtr<IVectorObjList> list = d.list;
    for (unsigned int i : indexes) {
      // Through the click's own path would need coordinates; the toggle is the same step.
      tool->SelectAtPoint(2.0 + 3.0 * i, 2.0, true);
    }
    ASSERT_EQ(tool->selection().Count(), indexes.size());
  }
  // The list's record and its group tree, as they would be saved.
  QByteArray bytes() {
    // Record and group tree are written one after the other into a single file, so one comparison
    // of the result covers both. A fresh directory per call keeps an earlier snapshot out of the
    // new one.
    const QString p = veyra::test::freshDir(QStringLiteral("record")) + QStringLiteral("/list.tag");
    {
      // The archive lives in its own block and is closed there, so that everything is on disk
      // before the file is read back below.
      CBinFileArchiver a;
      a.Open(p, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
      ComPtr<ITagObject> t;
      EXPECT_EQ(queryInterface(d.list.Get(), t.ReleaseAndGetAddressOf()), S_OK);
      EXPECT_EQ(t->SaveTagObj_COM(&a, VersionToSave_Current), S_OK);
      ComPtr<IUnknown> raw;
      EXPECT_EQ(d.list->GetGroupTreeTagObject(raw.ReleaseAndGetAddressOf()), S_OK);
      ComPtr<ITagObject> tree;
      EXPECT_EQ(raw.As(&tree), S_OK);
      EXPECT_EQ(tree->SaveTagObj_COM(&a, VersionToSave_Current), S_OK);
      a.Close();
    }
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // Saves the group tree and loads the file into the very same tree object. The writing archive is
  // closed before the second one opens the path for reading.
  void reloadTree() {
    const QString p = veyra::test::freshDir(QStringLiteral("tree")) + QStringLiteral("/tree.tag");
    ComPtr<IUnknown> raw;
    ASSERT_EQ(d.list->GetGroupTreeTagObject(raw.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ITagObject> tree;
    ASSERT_EQ(raw.As(&tree), S_OK);
    {
      CBinFileArchiver a;
      a.Open(p, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
      ASSERT_EQ(tree->SaveTagObj_COM(&a, VersionToSave_Current), S_OK);
      a.Close();
    }
    CBinFileArchiver a;
    a.Open(p, FileService_File64, CFile::modeRead);
    ASSERT_EQ(tree->LoadTagObj_COM(&a), S_OK);
  }
  // Takes the id from a recorded call. The count of 1 goes with the address of the local
  // parameter, which serves as an array of one element.
  HRESULT undo(unsigned int id) { return cmdMgr->UndoCmds(1, &id, view.Get(), d.design.Get(), 0); }
  HRESULT redo(unsigned int id) { return cmdMgr->RedoCmds(1, &id, view.Get(), d.design.Get()); }
  unsigned int objects() {
    unsigned int n = 0;
    d.list->GetNrOfObjects(&n);
    return n;
  }
  // Measured without the pen, so a stroke width does not move the corners. They are returned as
  // {x, y} and {x + w, y + h}, unsorted; the mirror test orders them itself.
  Corners corners(IVectorObj* o) {
    ComPtr<IVectorObjUIHelper> helper;
    EXPECT_EQ(queryInterface(o, helper.ReleaseAndGetAddressOf()), S_OK);
    double x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(helper->GetBoundingRectWithoutPen(&x, &y, &w, &h), S_OK);
    return {{x, y}, {x + w, y + h}};
  }
  // Six values, with 1, 0, 0, 1, 0, 0 for an untouched object. The mirror test reads the signs of
  // elements 0 and 3 as the directions of x and y.
  std::vector<double> matrix(IVectorObj* o) {
    std::vector<double> m(6);
    o->GetTransformationMatrixArray(m.data());
    return m;
  }
  // Dereferences the tool and its dialog, so it may be used only after start() has succeeded.
  CTransformerDlg& page() { return *tool->dialog(); }

  test::ToolDesign d;
  ComPtr<test::HostView> view = makeComObject<test::HostView>();
  ComPtr<test::PageHost> host = makeComObject<test::PageHost>();
  ComPtr<RecordingManager> manager;
  ComPtr<IEditSettings> editSettings;
  // A plain pointer with no reference held here; its life ends through Destroy() and
  // FinalDestroy() in TearDown().
  CVectorTransformer* tool = nullptr;
};

TEST_F(TransformerCommands, EachCommandIsOneCallAndUndoAndRedoGiveTheBytesBackAndForth) {
  // The selected indexes serve twice: select() clicks them, and the recorded call has to name the
  // same ones in the same order. undoName stays empty for the rest because the wrapper asks for a
  // name in OnModifyObject only.
  struct Case {
    const char* name;
    std::vector<unsigned int> selected;
    std::function<void(CVectorTransformer&)> run;
    std::string call;
    const char* undoName = "";  // a modification names its change after the tool
  };
  // Each selection is chosen so that its command really changes the list. Moving object 0 to the
  // top and object 2 one step down alters the order; the other way round there would be nothing to
  // move and the comparison of the bytes would fail.
  const std::vector<Case> cases{
      {"commit a typed move", {0, 2}, [](CVectorTransformer& t) { t.SetMoveX(3.0); }, "modify", "Transformer (move)"},
      {"a typed rotation", {1}, [](CVectorTransformer& t) { t.SetRotation(30); }, "modify", "Transformer (rotation)"},
      {"a typed scale", {1}, [](CVectorTransformer& t) { t.SetScaleXY(2, 2); }, "modify", "Transformer (scale)"},
      {"delete", {1}, [](CVectorTransformer& t) { t.DeleteSelection(); }, "remove"},
      {"duplicate", {0, 1}, [](CVectorTransformer& t) { t.DuplicateSelection(); }, "add"},
      {"to the top", {0}, [](CVectorTransformer& t) { t.ReorderSelection(ModifyZOrder_Top); }, "zorder"},
      {"one step down", {2}, [](CVectorTransformer& t) { t.ReorderSelection(ModifyZOrder_Down); }, "zorder"},
      {"group", {0, 1}, [](CVectorTransformer& t) { t.GroupSelection(); }, "group"},
      {"clipping group", {1, 2}, [](CVectorTransformer& t) { t.ClipSelection(); }, "clip"},
      {"mirror both", {0, 1}, [](CVectorTransformer& t) { t.Mirror(-1, -1); }, "modify", "Transformer (mirror)"},
      {"a stroke width",
       {2},
       [](CVectorTransformer& t) { t.SetVectorStrokeWidth(1.5); },
       "modify",
       "Transformer (attributes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework prepares the fixture once per test, not per case. Rebuilding host, design and
    // tool here keeps the objects and the undo history of one case out of the next.
    TearDown();
    SetUp();
    start();
    select(c.selected);
    const QByteArray before = bytes();
    // Whatever was recorded while the tool started and the boxes were selected is dropped, so the
    // count of one below belongs to the command alone.
    manager->calls.clear();
    c.run(*tool);
    // Has to be fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(manager->calls.size(), 1u);
    const RecordingManager::Call call = manager->calls.front();
    EXPECT_EQ(call.name, c.call);
    EXPECT_EQ(call.pluginIndex, 0xFFFFFFFFu);
    EXPECT_EQ(call.pluginId, kTransformerModuleNr);
    EXPECT_EQ(call.indexes, c.selected);
    EXPECT_EQ(call.commandName, QString::fromUtf8(c.undoName));
    const QByteArray after = bytes();
    // Without this a command that changed nothing would pass: undo and redo would trivially give
    // equal bytes.
    EXPECT_NE(after, before);
    ASSERT_EQ(undo(call.cmdId), S_OK);
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(redo(call.cmdId), S_OK);
    EXPECT_EQ(bytes(), after);
  }
}

// The menu commands run one after another on the same three boxes, then the keys on what is left
// of them.
TEST_F(TransformerCommands, TheContextMenuAndTheKeysRunTheirCommands) {
  start();
  select({0, 1});
  // The assertion inside ends the lambda only; a refused key is reported, and the remaining keys
  // are still sent.
  const auto key = [&](unsigned int message, unsigned int code) {
    _EventMSG e;
    e.uiMessage = message;
    e.uiKeyCode = code;
    ASSERT_EQ(tool->OnEvent(&e), S_OK);
  };
  // The order of the entries matters, as each one finds the state its predecessor left: the group
  // is made before it is taken apart, the clipping group before its release, and the duplicates
  // before they are removed.
  const struct {
    unsigned int id;
    std::string call;
  } menu[] = {{6956, "zorder"},  {6963, "group"},  {6964, "ungroup"}, {6961, "clip"},
              {6962, "release"}, {6968, "modify"}, {6954, "add"},     {6955, "remove"}};
  for (const auto& m : menu) {
    manager->calls.clear();
    // Asked just before the command runs, since the answer depends on the state reached so far;
    // ungrouping, for one, needs the group made by the entry before it.
    ASSERT_TRUE(tool->IsModuleContextMenuCmdEnabled(m.id, nullptr)) << m.id;
    ASSERT_EQ(tool->OnModuleContextMenuCmd(m.id), S_OK) << m.id;
    ASSERT_EQ(manager->calls.size(), 1u) << m.id;
    EXPECT_EQ(manager->calls[0].name, m.call) << m.id;
  }
  EXPECT_EQ(tool->selection().Count(), 0u) << "the duplicates were deleted";
  // Removing the duplicates left the selection empty, so the keys need a new one: 3 boxes + 2
  // duplicates - 2 removed = 3 objects.
  tool->SelectAll();
  manager->calls.clear();
  // Ctrl is sent as a key of its own and released again, so the 5 and the C that follow are not
  // taken as Ctrl combinations. The C comes as a system key message, the kind Windows sends while
  // Alt is held.
  key(msg::KeyDown, kVkControl), key(msg::KeyDown, 'G'), key(msg::KeyUp, kVkControl);
  key(msg::KeyDown, '5');
  key(msg::SysKeyDown, 'C');
  std::vector<std::string> names;
  for (const auto& c : manager->calls) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"group", "modify", "add"})) << "Ctrl+G, 5, Alt+C";
}

TEST_F(TransformerCommands, GroupingIsUndoneByUngroupingAndTheSelectionFollowsTheOrder) {
  start();
  select({0, 2});
  // Boxes 0 and 2 go to the bottom together and land at 0 and 1, which pushes the unselected box
  // up to 2. A selection that kept its old indexes would now point at the wrong box.
  tool->ReorderSelection(ModifyZOrder_Bottom);
  EXPECT_EQ(tool->selection().Indexes(), (std::vector<std::uint32_t>{0, 1})) << "read anew after the reorder";
  tool->GroupSelection();
  // The grouped state is the reference: undoing the ungrouping has to bring back the group with
  // all its saved data, not just the objects.
  const QByteArray grouped = bytes();
  manager->calls.clear();
  tool->UngroupSelection();
  ASSERT_EQ(manager->calls.size(), 1u);
  EXPECT_EQ(manager->calls[0].name, "ungroup");
  EXPECT_NE(bytes(), grouped);
  ASSERT_EQ(undo(manager->calls[0].cmdId), S_OK);
  EXPECT_EQ(bytes(), grouped);
}

TEST_F(TransformerCommands, AModificationWhileACommandHoldsTheDesignRecordsNothing) {
  start();
  select({0});
  ComPtr<IPatternCmds> cmds;
  ASSERT_EQ(d.design.As(&cmds), S_OK);
  // The number only identifies the holder of the lock; the same one has to be given to end it,
  // which the test does before the teardown.
  ASSERT_EQ(cmds->LockByCmd(77), S_OK);
  const QByteArray before = bytes();
  tool->SetMoveX(5.0);
  EXPECT_TRUE(manager->calls.empty());
  // An empty call list alone would not do, since the tool could have moved the object without any
  // command.
  EXPECT_EQ(bytes(), before);
  ASSERT_EQ(cmds->TerminateLocking(77), S_OK);
}

TEST_F(TransformerCommands, FiveFourTimesMirrorsHorizontallyVerticallyBothAndBack) {
  start();
  select({0, 1});
  // Boxes 1..3 and 4..6 in x, 1..3 in y: the frame's centre (3.5, 2).
  const auto mirrored = [](double sx, double sy) {
    // Each corner is written as its distance from the centre times the sign. With sx = -1 box 0
    // runs from 3.5 + 2.5 = 6 to 3.5 + 0.5 = 4, which is the place of box 1.
    return std::vector<Corners>{{{3.5 + sx * -2.5, 2 + sy * -1}, {3.5 + sx * -0.5, 2 + sy * 1}},
                                {{3.5 + sx * 0.5, 2 + sy * -1}, {3.5 + sx * 2.5, 2 + sy * 1}}};
  };
  const auto shown = [&] {
    std::vector<Corners> out;
    for (unsigned int i : {0u, 1u}) {
      Corners c = corners(d.at(i).Get());
      // A mirror swaps which corner is which: ordered by value.
      if (c[0].first > c[1].first) std::swap(c[0].first, c[1].first);
      if (c[0].second > c[1].second) std::swap(c[0].second, c[1].second);
      out.push_back(c);
    }
    return out;
  };
  // Compares position by position, so both lists must be ordered the same way and b must be at
  // least as long as a.
  const auto near = [](const std::vector<Corners>& a, const std::vector<Corners>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
      for (std::size_t k = 0; k < 2; ++k)
        if (std::fabs(a[i][k].first - b[i][k].first) > 1e-4 || std::fabs(a[i][k].second - b[i][k].second) > 1e-4)
          return false;
    return true;
  };
  const auto sortedMirror = [&](double sx, double sy) {
    std::vector<Corners> m = mirrored(sx, sy);
    for (Corners& c : m) {
      if (c[0].first > c[1].first) std::swap(c[0].first, c[1].first);
      if (c[0].second > c[1].second) std::swap(c[0].second, c[1].second);
    }
    // Mirrored in x the two boxes trade places.
    if (m[0][0].first > m[1][0].first) std::swap(m[0], m[1]);
    return m;
  };
  // The same ordering by x as for the expected boxes. It hides which object stands where, so the
  // signs of the matrix are checked separately.
  const auto byX = [&] {
    std::vector<Corners> s = shown();
    if (s[0][0].first > s[1][0].first) std::swap(s[0], s[1]);
    return s;
  };
  // Read together with signs, step by step: state 2 mirrors x, 1 mirrors y, 3 both and 0 neither.
  // The signs are relative to the start, so the step from 2 to 1 flips both axes at once.
  const std::vector<int> states{2, 1, 3, 0};
  const std::vector<std::pair<double, double>> signs{{-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
  // The matrices tell a mirror apart where the corners cannot (the boxes are symmetric).
  const auto signOf = [&](unsigned int i) {
    const std::vector<double> m = matrix(d.at(i).Get());
    return std::pair<double, double>{m[0] < 0 ? -1 : 1, m[3] < 0 ? -1 : 1};
  };
  for (std::size_t step = 0; step < 4; ++step) {
    tool->MirrorCycleStep();
    EXPECT_EQ(tool->mirrorState(), states[step]) << step;
    EXPECT_TRUE(near(byX(), sortedMirror(signs[step].first, signs[step].second))) << step;
    EXPECT_EQ(signOf(0), signs[step]) << step;
  }
  EXPECT_EQ(manager->calls.size(), 4u) << "one commit a step";
  for (unsigned int i : {0u, 1u}) {
    // Elements 4 and 5 are compared as well, so an offset left behind by the four mirrors would
    // show even though the signs are right again.
    const std::vector<double> m = matrix(d.at(i).Get()), identity{1, 0, 0, 1, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(m[k], identity[k], 1e-5) << "four steps are no mirror at all";
  }
  // One more step brings the state back to 2; after four it is 0, and a restart could not be seen.
  tool->MirrorCycleStep();
  ASSERT_EQ(tool->mirrorState(), 2);
  tool->ReorderSelection(ModifyZOrder_Up);
  EXPECT_EQ(tool->mirrorState(), 0) << "a reorder restarts the cycle";
}

TEST_F(TransformerCommands, DuplicatesBecomeTheSelectionUnlessTheGridMadeThem) {
  start();
  select({0, 1});
  tool->DuplicateSelection();
  // 3 boxes and 2 duplicates. The new objects are appended, hence the indexes 3 and 4.
  EXPECT_EQ(objects(), 5u);
  EXPECT_EQ(tool->selection().Indexes(), (std::vector<std::uint32_t>{3, 4})) << "the duplicates";
  page().findChild<QCheckBox*>("209")->click();
  auto* columns = page().findChild<widgets::CVeyraEdit*>("210");
  columns->SetValue(3);
  // The copies are built anew for three columns before they are counted.
  tool->RefreshSelectionDisplay(true);
  // 2 selected objects times 3 columns by 1 row, less the cell the originals stand in, gives 4
  // copies.
  ASSERT_EQ(tool->selection().RepeatCopies().size(), 2u * (3 * 1 - 1));
  manager->calls.clear();
  tool->DuplicateSelection();
  // 5 objects and the 4 copies; a further pair on top of the originals would make it 11.
  EXPECT_EQ(objects(), 9u) << "only the grid's copies";
  EXPECT_EQ(manager->added, 4u);
  EXPECT_EQ(tool->selection().Indexes(), (std::vector<std::uint32_t>{3, 4})) << "the selection stays";
}

TEST_F(TransformerCommands, ACancelledNameStillGroupsWithTheDefaultNameAndNoFocusGroupRenamesNothing) {
  veyra::test::PublishedRecorder texts;
  start();
  select({0, 1});
  ASSERT_EQ(editSettings->SetAskForGroupName(1), S_OK);
  // Queued before GroupSelection(), which does not return until the dialog is closed; the timer
  // fires inside the dialog's own event loop. Name and visibility are tested so that no other
  // top-level window is answered.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* ask = qobject_cast<QDialog*>(w); ask && ask->objectName() == "207" && ask->isVisible())
        ask->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  tool->GroupSelection();
  ASSERT_EQ(manager->calls.size(), 1u);
  // The text recorder in place here gives a text as its number in brackets, so the default name is
  // recognised whatever its wording.
  EXPECT_EQ(manager->calls[0].groupName, "[450]");
  manager->calls.clear();
  tool->RenameFocusGroup();
  EXPECT_TRUE(manager->calls.empty()) << "the view has no focus group";
}

TEST_F(TransformerCommands, MoveIntoRepeatPutsEveryCentreWhereTheRepeatHoldsItInOneCommand) {
  ComPtr<IRawData> raw;
  ASSERT_EQ(d.design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  double width = 0, height = 0;
  raw->GetWidthmm(&width), raw->GetHeightmm(&height);
  for (_EDropKind kind : {DropKind_Side, DropKind_Head, DropKind_None}) {
    SCOPED_TRACE(int(kind));
    TearDown();
    SetUp();
    // The teardown closed the design, so the raw data has to be fetched again; the reference taken
    // before the loop belongs to the earlier one.
    ASSERT_EQ(d.design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetDropKind(kind), S_OK);
    ASSERT_EQ(raw->SetDropmm(kind == DropKind_None ? 0.0 : width / 3), S_OK);
    double drop = 0;
    // Read back so that the expected centres are computed from the drop the design really holds,
    // whatever it made of the value set.
    raw->GetDropmm(&drop);
    // Its centre is (width + 2, height + 1), beyond the repeat in both directions, so at least one
    // object has to move. Appended before start(), it has index 0.
    d.appendBox(width + 1.5, height + 0.5, 1, 1);
    start();
    std::vector<std::pair<double, double>> expected;
    for (unsigned int i = 0; i < objects(); ++i) {
      const Corners c = corners(d.at(i).Get());
      double x = 0, y = 0;
      // Computed from the centres before the move, since afterwards the original places are gone.
      pixel_maths::SetInRappMM((c[0].first + c[1].first) / 2, (c[0].second + c[1].second) / 2, width, height, drop,
                               kind, &x, &y);
      expected.push_back({x, y});
    }
    manager->calls.clear();
    tool->MoveIntoRepeat();
    ASSERT_EQ(manager->calls.size(), 1u);
    EXPECT_EQ(manager->calls[0].indexes, (std::vector<unsigned int>{0, 1, 2, 3})) << "moved or not";
    EXPECT_EQ(manager->calls[0].commandName, QStringLiteral("Transformer (move into the repeat)"));
    for (unsigned int i = 0; i < objects(); ++i) {
      const Corners c = corners(d.at(i).Get());
      EXPECT_NEAR((c[0].first + c[1].first) / 2, expected[i].first, 1e-6) << i;
      EXPECT_NEAR((c[0].second + c[1].second) / 2, expected[i].second, 1e-6) << i;
    }
  }
}

TEST_F(TransformerCommands, StrokeWidthsFollowTheScaleBySizeAlsoMirrored) {
  start();
  select({0});
  // Switched on before the scaling, so that the stroke follows it. The mirror then turns the x
  // factor into -2, and the width must still be 0.2 * 2 = 0.4: the size of the factor counts, not
  // its sign.
  page().findChild<QCheckBox*>("225")->click();
  tool->SetScaleXY(2.0, 1.0);
  tool->Mirror(-1, 1);
  double width = 0;
  ASSERT_EQ(d.at(0)->GetVectorStrokeWidth(&width), S_OK);
  EXPECT_NEAR(width, 0.4, 1e-9) << "0.2 mm times the larger size, 2";
}

}  // namespace
}  // namespace veyra::vector_tools
