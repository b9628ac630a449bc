// The editing flow of a vector object against recording fakes: the outline handler's reports
// become additions, modifications and removals at the command manager; the first addition
// brings the view's vector stage before its blend stage; a design locked by a command holds
// the changes back until the lock goes.
#include <gtest/gtest.h>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/memory.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "testsupport/edit_basic_dialog_stub.h"
#include "testsupport/error_record.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/vector_obj_list_stub.h"
#include "ui/dialogs/edit_plugin_dlg.h"

namespace veyra::vector::events_test {
namespace {

// Drives a CVectorObject through outline reports, setters and events and compares what reaches the
// recording fakes. SetUp binds the object to a design, a view and a command manager. The object
// learns its list index from Commands::OnAddObject, which informs it while the addition runs, and
// the indices expected of later modifications and removals rest on that. Tests steer the flow by
// changing the design's selected, locked and list fields between calls.
constexpr VectorClassInfo kClass{
    "VectorTest", GUID::parse("{D16009D5-652A-4D3F-8BC4-45CAD90CD680}"), 4700, 1310, 10, 100, 202, 102, 101, 103, true};

// Fixed geometry: 400 by 400 pixels, the same resolution both ways and no drop, so nothing here
// shifts or distorts an outline.
struct Raw : ComObject<Raw, test::RawDataStub> {
  HRESULT GetResX(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = 400, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = 400, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
};

// count and objects are set apart: Commands raises count without storing an object, so GetObject
// can refuse an index that count already covers.
struct List : ComObject<List, test::VectorObjListStub> {
  unsigned int count = 0;
  std::vector<ComPtr<IVectorObj>> objects;  // what GetObject hands out, when set
  HRESULT GetNrOfObjects(unsigned int* n) override { return *n = count, S_OK; }
  // The caller gets a reference of its own. A null entry must not be asked for, since AddRef is
  // called on whatever the entry holds.
  HRESULT GetObject(unsigned int i, IVectorObj** out) override {
    if (i >= objects.size()) return E_INVALIDARG;
    *out = objects[i].Get();
    (*out)->AddRef();
    return S_OK;
  }
};

struct Commands;

// Plays the design and its command state in one object. An empty selected means that no model is
// chosen, and a non-zero locked means that a command holds the design. Apart from the lock query,
// the command calls answer E_NOTIMPL.
struct Design : ComObject<Design, test::PatternStub, test::ObservingStub, IPatternCmds> {
  ComPtr<List> list = makeComObject<List>();
  std::vector<unsigned short> selected{3};
  char locked = 0;
  HRESULT GetVectorObjList(IVectorObjList** out) override {
    *out = list.Get();
    list->AddRef();
    return S_OK;
  }
  // The caller gets a fresh Raw, and Detach moves its reference over without a further AddRef.
  HRESULT GetRawData(IRawData** out) override { return *out = makeComObject<Raw>().Detach(), S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = BrushGroupMode_Both, S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
  // The three arrays are task memory that the caller frees. The spare bytes keep the requests
  // above zero for an empty selection: no models ask for 0 + 2 bytes of numbers, one model for 2 +
  // 2.
  HRESULT GetSelectedModelProperties(unsigned short* pkg, unsigned short** nrs, unsigned int** values,
                                     _EPixmapType** types, unsigned short* count, short*, unsigned short*,
                                     char) override {
    *pkg = 0;
    *count = static_cast<unsigned short>(selected.size());
    *nrs = static_cast<unsigned short*>(CoTaskMemAlloc(2 * selected.size() + 2));
    *values = static_cast<unsigned int*>(CoTaskMemAlloc(4 * selected.size() + 4));
    *types = static_cast<_EPixmapType*>(CoTaskMemAlloc(4 * selected.size() + 4));
    for (std::size_t i = 0; i < selected.size(); ++i)
      (*nrs)[i] = selected[i], (*values)[i] = 0x80, (*types)[i] = PixmapType_L08Expanded;
    return S_OK;
  }
  // IPatternCmds
  HRESULT IsLockedByCmd(char* v) override { return *v = locked, S_OK; }
  HRESULT AddCmdEntry(const QString&, unsigned int) override { return E_NOTIMPL; }
  HRESULT TerminateLocking(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetLastDoneToUndone(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetLastUndoneToDone(unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveLastDone() override { return E_NOTIMPL; }
  HRESULT GetNrOfDoneEntries(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetNrOfUnDoneEntries(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetNameOfDoneEntry(unsigned int, QString*) override { return E_NOTIMPL; }
  HRESULT GetNameOfUnDoneEntry(unsigned int, QString*) override { return E_NOTIMPL; }
  HRESULT LockByCmd(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetLastDoneCmdID(unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetLastUndoneCmdID(unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT ResetCmdEntries() override { return E_NOTIMPL; }
  HRESULT RemoveOldestDone() override { return E_NOTIMPL; }
};

// The command manager: it writes each notification down and, like the design's list, names
// the new object's index while an addition runs.
struct Commands : ComObject<Commands, ICommandMgrForVecObjs> {
  // Additions are noted with -1, because OnAddObject is handed no list index; modifications and
  // removals are noted with the first entry of their index array.
  std::vector<std::pair<std::string, int>> calls;  // name and index
  // A plain pointer without a reference; SetUp sets it, and the object has to be alive whenever an
  // addition is reported.
  IObserverSink* object = nullptr;
  ComPtr<Design> design;
  HRESULT OnAddObject(IVeyraView*, IPattern*, IVectorObj*, unsigned int n, IVectorObj**, unsigned int,
                      unsigned int plugInIndex, int plugInId, unsigned int*, unsigned int) override {
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(plugInIndex, 0xFFFFFFFFu);
    // The number comes from kClass, so an addition has to name the tool class it was built with.
    EXPECT_EQ(plugInId, 4700);
    // The old count becomes the index and the list grows by one: an empty list gives 0, a list of
    // two gives 2.
    std::uint32_t index = design->list->count++;
    // The payload points at a local variable, so the receiver has to copy the four bytes before it
    // returns.
    object->InformedAction(0, ObserverEvent_VectorObjIdxChanged, reinterpret_cast<unsigned char*>(&index), 4);
    calls.emplace_back("add", -1);
    return S_OK;
  }
  HRESULT OnModifyObject(IVeyraView*, IPattern*, IVectorObj*, unsigned int, IVectorObj**, unsigned int* index,
                         unsigned int, unsigned int, int) override {
    calls.emplace_back("modify", static_cast<int>(*index));
    return S_OK;
  }
  HRESULT OnRemoveObject(IVeyraView*, IPattern*, IVectorObj*, unsigned int, IVectorObj**, unsigned int* index,
                         unsigned int, unsigned int, int) override {
    calls.emplace_back("remove", static_cast<int>(*index));
    return S_OK;
  }
};

// The view's pipeline: start, blend, screen; the vector stage goes where it is put.
struct View : ComObject<View, IVeyraView> {
  std::vector<_ERenderType> pipeline{RenderType_Start, RenderType_Blend, RenderType_GDI};
  int releases = 0;
  // A stage that is not in the pipeline is reported as -1 with S_OK, so the index has to be looked
  // at and not just the result.
  HRESULT GetIndexOfRenderer(_ERenderType type, int from, int* index) override {
    *index = -1;
    for (int i = from; i < static_cast<int>(pipeline.size()); ++i)
      if (pipeline[i] == type) return *index = i, S_OK;
    return S_OK;
  }
  // The new stage takes the given place and pushes the rest back: at 1 it lands between start and
  // blend.
  HRESULT AddRendererToPipeline(_ERenderType type, int index) override {
    pipeline.insert(pipeline.begin() + index, type);
    return S_OK;
  }
  HRESULT ReleaseCapturing() override { return ++releases, S_OK; }
};

// The vector editing host, as far as it hears of a modification's end.
struct Host : ComObject<Host, test::EditBasicDialogStub> {
  std::vector<int> modified;
  HRESULT ModifyVectorObject(int index, IVectorObj* o) override {
    // The object must be null exactly when the index is negative; the abort test expects that pair
    // once.
    EXPECT_EQ(o == nullptr, index < 0);
    return modified.push_back(index), S_OK;
  }
};

struct Texts : test::RecordingTextManager {
  // Info dialogs go into the same message list under the name info, where a test can pick out
  // their numbers.
  HRESULT SetInfoDialog(int n) override { return messages.push_back({QStringLiteral("info"), n, 0}), S_OK; }
};

class VectorEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    texts = makeComObject<Texts>();
    // Keeps the text manager set so far, so that TearDown can put it back after the recording one.
    DllGetLexivar(previousTexts.ReleaseAndGetAddressOf(), false);
    DllSetLexivar(texts.Get());
    commands->design = design;
    // Has to be set before the first outline, since OnAddObject informs the object through this
    // pointer.
    commands->object = obj;
    ASSERT_EQ(obj->SetCallBackInterfaces(view.Get(), design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         commands.Get()),
              S_OK);
  }
  void TearDown() override {
    // The object ends first, while the recording text manager is still set, and the earlier
    // manager returns after that.
    obj->Destroy();
    obj->FinalDestroy();
    DllReleaseLexivar();
    if (previousTexts) DllSetLexivar(previousTexts.Get());
  }
  HRESULT ready() { return obj->OnObjectReady(kMatrix, kPoints, 2); }

  // The identity without a shift, so kPoints keep their coordinates.
  static constexpr float kMatrix[6] = {1, 0, 0, 1, 0, 0};
  static constexpr ObjectHandlerPoint kPoints[2] = {{1, 2}, {11, 7}};
  ComPtr<Texts> texts;
  ComPtr<ITextManager> previousTexts;
  ComPtr<Design> design = makeComObject<Design>();
  ComPtr<Commands> commands = makeComObject<Commands>();
  ComPtr<View> view = makeComObject<View>();
  // Held without a ComPtr and ended by hand in TearDown.
  CVectorObject* obj = new CVectorObject(kClass);
};

using Calls = std::vector<std::pair<std::string, int>>;

// The list starts empty, so the object gets index 0, which the later modifications and the removal
// have to carry.
TEST_F(VectorEvents, TheFirstReadyAddsOnceAndBringsTheVectorStageBeforeTheBlendStage) {
  ASSERT_EQ(ready(), S_OK);
  EXPECT_EQ(commands->calls, (Calls{{"add", -1}}));
  EXPECT_EQ(view->pipeline, (std::vector{RenderType_Start, RenderType_EditVector, RenderType_Blend, RenderType_GDI}));
  // Further outlines of the added object are modifications of its index; the stage stays one.
  ASSERT_EQ(obj->OnObjectModified(kMatrix, kPoints, 2), S_OK);
  // A change of the pen on an added object is reported in the same way as a new outline.
  ASSERT_EQ(obj->SetVectorStrokeWidth(2.5), S_OK);
  ASSERT_EQ(obj->OnObjectDeleted(), S_OK);
  EXPECT_EQ(commands->calls, (Calls{{"add", -1}, {"modify", 0}, {"modify", 0}, {"remove", 0}}));
  // Still the four stages from the addition: neither the modifications nor the removal changed the
  // pipeline.
  EXPECT_EQ(view->pipeline.size(), 4u);
}

// Two objects counted beforehand give the new one index 2. The pipeline then keeps its three
// stages, and the removal names 2.
TEST_F(VectorEvents, AnotherObjectOfTheDesignBringsNoStage) {
  design->list->count = 2;
  ASSERT_EQ(ready(), S_OK);
  EXPECT_EQ(view->pipeline.size(), 3u);
  ASSERT_EQ(obj->OnObjectDeleted(), S_OK);
  EXPECT_EQ(commands->calls.back(), (std::pair<std::string, int>{"remove", 2}));
}

TEST_F(VectorEvents, WithoutModelsTheUserIsToldAndNothingIsAdded) {
  design->selected.clear();
  // Missing models are no failure of the call. It answers S_OK, shows info 13 and releases the
  // capture, and the outline is kept for the key press below.
  ASSERT_EQ(ready(), S_OK);
  EXPECT_TRUE(commands->calls.empty());
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{13});
  EXPECT_EQ(view->releases, 1);
  // Return finishes it once models are there.
  design->selected = {3};
  _EventMSG key;
  key.uiMessage = msg::KeyDown;
  key.uiKeyCode = 13;
  ASSERT_EQ(obj->OnEvent(&key), S_OK);
  EXPECT_EQ(commands->calls, (Calls{{"add", -1}}));
}

TEST_F(VectorEvents, ALockedDesignHoldsTheChangeUntilTheLockGoes) {
  ASSERT_EQ(ready(), S_OK);
  design->locked = 1;
  // The setter succeeds under the lock; the value is taken and its report waits.
  ASSERT_EQ(obj->SetVectorStrokeWidth(3.0), S_OK);
  // The event by itself is not enough. The design still answers that it is locked, so the addition
  // stays the one call noted.
  obj->InformedAction(0, ObserverEvent_PatternLockChanged, nullptr, 0);
  EXPECT_EQ(commands->calls.size(), 1u);
  design->locked = 0;
  obj->InformedAction(0, ObserverEvent_PatternLockChanged, nullptr, 0);
  EXPECT_EQ(commands->calls, (Calls{{"add", -1}, {"modify", 0}}));
}

TEST_F(VectorEvents, AbortClearsTheObjectAndUndoMakesItNotAdded) {
  ASSERT_EQ(ready(), S_OK);
  // The abort is not reported to the command manager although the object had been added. It also
  // forgets the addition, so the deletion below is not reported either.
  ASSERT_EQ(obj->OnObjectAborted(), S_OK);
  double *x = nullptr, *y = nullptr;
  // Starts at 9, so the 0 below has to come from the call.
  unsigned int n = 9;
  obj->GetVectorPolygon(&x, &y, &n);
  EXPECT_EQ(n, 0u);
  ASSERT_EQ(obj->OnObjectDeleted(), S_OK);
  EXPECT_EQ(commands->calls.size(), 1u);
  // Undone: the next outline is a new addition.
  ASSERT_EQ(ready(), S_OK);
  // The object counts as not added after this, so OnObjectModified, which gives a modify for an
  // added object, gives an add here.
  ASSERT_EQ(obj->UndoRender(), S_OK);
  ASSERT_EQ(obj->OnObjectModified(kMatrix, kPoints, 2), S_OK);
  EXPECT_EQ(commands->calls, (Calls{{"add", -1}, {"add", -1}, {"add", -1}}));
  // An event meant for someone else changes nothing.
  _EventMSG key;
  key.uiMessage = msg::KeyDown;
  key.uiKeyCode = 13;
  // This value is what sets the event apart from the Return press that finished the outline in the
  // test without models.
  key.inParam = 1;
  ASSERT_EQ(obj->OnEvent(&key), S_OK);
  EXPECT_EQ(commands->calls.size(), 3u);
}

// A listed object handed back to its tool: no second addition, its outline's changes go to its
// index, it is selected while the tool holds it, and an abort shows and deselects it again and
// tells the host the modification ended.
TEST_F(VectorEvents, ATakenOverObjectIsModifiedByItsIndexAndLetGoOnAnAbort) {
  ComPtr<Host> host = makeComObject<Host>();
  // Without a view: its redraw asks the application's coordinate pool.
  ASSERT_EQ(obj->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, host.Get(), nullptr, nullptr,
                                       commands.Get()),
            S_OK);
  ComPtr<CVectorObject> listed(new CVectorObject(kClass));
  // Hidden beforehand, so the shown flag of 1 after the abort has to come from the object that
  // took it over.
  ASSERT_EQ(listed->SetDisplayObject(0), S_OK);
  design->list->objects = {nullptr, listed};
  design->list->count = 2;
  // Index 2 lies behind the two entries of the list. The next call names a valid index but counts
  // two points without giving them. Both have to fail before anything is reported.
  EXPECT_NE(obj->ReInitVectorObject(2, kMatrix, kPoints, 2), S_OK);
  EXPECT_NE(obj->ReInitVectorObject(1, kMatrix, nullptr, 2), S_OK);

  ASSERT_EQ(obj->ReInitVectorObject(1, kMatrix, kPoints, 2), S_OK);
  // Taking an object over is no change in itself; reports start with the outline and the pen
  // below.
  EXPECT_TRUE(commands->calls.empty());
  char selected = 0, shown = 0;
  listed->IsObjectSelected(&selected);
  EXPECT_EQ(selected, 1);
  ASSERT_EQ(obj->OnObjectModified(kMatrix, kPoints, 2), S_OK);
  ASSERT_EQ(obj->SetVectorStrokeWidth(2.5), S_OK);
  EXPECT_EQ(commands->calls, (Calls{{"modify", 1}, {"modify", 1}}));

  ASSERT_EQ(obj->OnObjectAborted(), S_OK) << test::errorText(static_cast<IVectorObj*>(obj)).toStdString();
  listed->IsObjectSelected(&selected);
  listed->GetDisplayObject(&shown);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(host->modified, std::vector<int>{-1});
  // The next outline is a new object again.
  ASSERT_EQ(ready(), S_OK);
  EXPECT_EQ(commands->calls.back(), (std::pair<std::string, int>{"add", -1}));
  listed->Destroy();
  listed->FinalDestroy();
}

// A tool with its parameter page: the page hears each hand-over of the tool's parameters.
struct Page : dialogs::CEditPlugInDlg {
  Page() : CEditPlugInDlg(100) {}
  // One entry for each hand-over, in order; true is what SetParameterToUI is expected to pass.
  std::vector<bool> updates;
  void UpdateParameterFromPlugin(bool fromPlugin) override { updates.push_back(fromPlugin); }
};

// Lifts setEventReceiver to public access, so the test can put a page in place and take it away.
struct ToolWithPage : CVectorObject {
  using CVectorObject::CVectorObject;
  using CVectorObject::setEventReceiver;
};

TEST(VectorParametersToUI, TheOpenPageTakesThemOverAndWithoutAPageNothingHappens) {
  auto* tool = new ToolWithPage(kClass);
  EXPECT_EQ(tool->SetParameterToUI(), S_OK);
  Page page;
  tool->setEventReceiver(&page);
  EXPECT_EQ(tool->SetParameterToUI(), S_OK);
  EXPECT_EQ(page.updates, std::vector<bool>{true});
  // Takes the page away again: the next call still succeeds, and updates stays at one entry.
  tool->setEventReceiver(nullptr);
  EXPECT_EQ(tool->SetParameterToUI(), S_OK);
  EXPECT_EQ(page.updates.size(), 1u);
  tool->Destroy();
  tool->FinalDestroy();
}

}  // namespace
}  // namespace veyra::vector::events_test
