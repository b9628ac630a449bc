// The annotation base: what it answers, what it leaves unsupported, its events and its
// end, and drawing through the class's routine.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/object_handler.h"
#include "plugins/edit/annotations/ann_line.h"
#include "plugins/edit/annotations/ann_note.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/test_design.h"

namespace veyra::annotations {
namespace {

using test::Owned;

const vector::VectorClassInfo kProbeClass{
    "Probe", GUID::parse("{6E0F3C51-8E0A-4E55-9B0D-3A6B9E1C2D41}"), 4801, 5020, 20, 101, 206, 106, 107, 108, false};

// Counts what reaches the class's hooks; its event handler may run something inside.
class Probe : public CAnnotationObjImpl {
 public:
  Probe() : CAnnotationObjImpl(kProbeClass) {}
  int events = 0, renders = 0;
  std::function<void()> during;

 protected:
  std::vector<unsigned int> EventMask() override { return {256}; }
  void OnEventImpl(const _EventMSG&) override {
    ++events;
    if (during) during();
  }
  void RenderImpl(const AnnotationTile&) override { ++renders; }
  void ModifyObjectImpl(unsigned int) override {}
  std::uint64_t BodyBytes() override { return 0; }
  void SaveBody(CBinFileArchiver*) override {}
  void LoadBody(CBinFileArchiver*, std::uint64_t) override {}
};

class AnnotationBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
};

TEST_F(AnnotationBase, AnswersItsSevenInterfacesAndNoneOfTheEditingOnes) {
  Owned<CVeyraAnnLine> line;
  const IID answered[] = {iid_of<IUnknown>(),      iid_of<IPlugIn>(),    iid_of<IVectorObj>(), iid_of<ITagObject>(),
                          iid_of<IObserverSink>(), iid_of<IObserving>(), iid_of<IQVError>(),   iid_of<IFinalDestroy>()};
  for (const IID& iid : answered) {
    ComPtr<IUnknown> p;
    EXPECT_EQ(line->QueryInterface(iid, reinterpret_cast<void**>(p.ReleaseAndGetAddressOf())), S_OK);
  }
  const IID refused[] = {iid_of<IPolygonHandlerSink>(), iid_of<IEditPlugIn>(), iid_of<IVectorObjUIHelper>(),
                         iid_of<IObjectHandlerSink>()};
  for (const IID& iid : refused) {
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(line->QueryInterface(iid, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
  }
}

TEST_F(AnnotationBase, UnsupportedSlotsWriteOnlyTheirNoneOutputs) {
  Owned<CVeyraAnnNote> note;
  int joining = 7, fill = 7, dash = 7, startCap = 7, endCap = 7;
  char selected = 7;
  double width = 7, miter = 7, matrix[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(note->GetVectorJoiningMode(reinterpret_cast<_EVectorJoiningMode*>(&joining)), E_NOTIMPL);
  EXPECT_EQ(note->GetVectorFillMode(reinterpret_cast<_EVectorFillMode*>(&fill)), E_NOTIMPL);
  EXPECT_EQ(note->GetVectorDashCap(reinterpret_cast<_EVectorDashCap*>(&dash)), E_NOTIMPL);
  EXPECT_EQ(note->IsObjectSelected(&selected), E_NOTIMPL);
  EXPECT_EQ(note->GetVectorStrokeWidth(&width), E_NOTIMPL);
  EXPECT_EQ(note->GetVectorMiterLimit(&miter), E_NOTIMPL);
  EXPECT_EQ(note->GetVectorLineCap(reinterpret_cast<_EVectorLineCap*>(&startCap),
                                   reinterpret_cast<_EVectorLineCap*>(&endCap)),
            E_NOTIMPL);
  EXPECT_EQ(note->GetTransformationMatrixArray(matrix), E_NOTIMPL);
  EXPECT_EQ((std::vector<int>{joining, fill, dash, selected, startCap, endCap}), std::vector<int>(6, 0));
  EXPECT_EQ(width, 0.0);
  EXPECT_EQ(miter, 0.0);
  for (const double m : matrix) EXPECT_EQ(m, 0.0);

  double *xs = reinterpret_cast<double*>(8), *ys = reinterpret_cast<double*>(8);
  unsigned int points = 8;
  EXPECT_EQ(note->GetVectorPolygon(&xs, &ys, &points), E_NOTIMPL);
  EXPECT_EQ(xs, nullptr);
  EXPECT_EQ(ys, nullptr);
  EXPECT_EQ(points, 0u);

  // The colour lists: the count 0, the three arrays as they were.
  unsigned short count = 9, *models = reinterpret_cast<unsigned short*>(8);
  unsigned int *types = reinterpret_cast<unsigned int*>(8), *values = reinterpret_cast<unsigned int*>(8);
  EXPECT_EQ(note->GetStrokeColor(&count, &models, &types, &values), E_NOTIMPL);
  EXPECT_EQ(count, 0);
  count = 9;
  EXPECT_EQ(note->GetFillColor(&count, &models, &types, &values), E_NOTIMPL);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(models, reinterpret_cast<unsigned short*>(8));
  EXPECT_EQ(types, reinterpret_cast<unsigned int*>(8));
  EXPECT_EQ(values, reinterpret_cast<unsigned int*>(8));

  // No outputs written at all.
  unsigned int opacity = 9;
  unsigned short package = 9;
  EXPECT_EQ(note->GetOpacity(&opacity), E_NOTIMPL);
  EXPECT_EQ(note->GetPackageNr(&package), E_NOTIMPL);
  EXPECT_EQ(opacity, 9u);
  EXPECT_EQ(package, 9);
  EXPECT_EQ(note->SetVectorStrokeWidth(2.0), E_NOTIMPL);
  EXPECT_EQ(note->SetOpacity(50), E_NOTIMPL);
  EXPECT_EQ(note->RenderIntoModels(), E_NOTIMPL);

  // An annotation lies in no model: an empty list is an answer.
  for (const bool fillModels : {false, true}) {
    count = 9;
    models = reinterpret_cast<unsigned short*>(8);
    EXPECT_EQ(fillModels ? note->GetSelectedFillModels(&count, &models) : note->GetSelectedModels(&count, &models),
              S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(models, nullptr);
  }
  for (HRESULT hr : {note->PrepareForUndo(), note->PrepareForRedo(), note->UndoRender(), note->RedoRender()})
    EXPECT_EQ(hr, S_OK);
  char threadsafe = 1;
  EXPECT_EQ(note->IsThreadsafe(&threadsafe), S_OK);
  EXPECT_EQ(threadsafe, 0);
}

TEST_F(AnnotationBase, TheLineAsksForKeyDownAndLeftButtonDownTheNoteForNothing) {
  Owned<CVeyraAnnLine> line;
  Owned<CVeyraAnnNote> note;
  unsigned int* mask = reinterpret_cast<unsigned int*>(8);
  unsigned int count = 9;
  ASSERT_EQ(note->GetEventMask(&mask, &count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(mask, nullptr);
  ASSERT_EQ(line->GetEventMask(&mask, &count), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(mask[0], 256u);
  EXPECT_EQ(mask[1], 513u);
  CoTaskMemFree(mask);
}

QByteArray eventBytes(int inParam) {
  _EventMSG e;
  e.uiMessage = 256;
  e.inParam = inParam;
  return QByteArray(reinterpret_cast<const char*>(&e), sizeof e);
}

HRESULT send(IObserverSink* sink, _EObserverEvent reason, QByteArray bytes) {
  return sink->InformedAction(0, reason, reinterpret_cast<unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()));
}

TEST_F(AnnotationBase, OnlyWholeInputEventsWithoutAParameterReachTheClassAndNestedOnesAreDropped) {
  Owned<Probe> probe;
  IObserverSink* sink = probe.obj;
  EXPECT_EQ(send(sink, ObserverEvent_SendEventFromHandler, eventBytes(0)), S_OK);
  EXPECT_EQ(probe->events, 1);
  EXPECT_EQ(send(sink, ObserverEvent_SendEventFromHandler, eventBytes(1)), S_OK);
  EXPECT_EQ(send(sink, ObserverEvent_SendEventFromHandler, eventBytes(0).left(40)), S_OK);
  EXPECT_EQ(send(sink, ObserverEvent_CurrentPackageChanged, eventBytes(0)), S_OK);
  EXPECT_EQ(probe->events, 1);
  // An event while another is being handled is dropped; the object takes the next one.
  probe->during = [&] { EXPECT_EQ(send(sink, ObserverEvent_SendEventFromHandler, eventBytes(0)), S_OK); };
  EXPECT_EQ(send(sink, ObserverEvent_SendEventFromHandler, eventBytes(0)), S_OK);
  EXPECT_EQ(probe->events, 2);
  probe->during = nullptr;
  EXPECT_EQ(send(sink, ObserverEvent_SendEventFromHandler, eventBytes(0)), S_OK);
  EXPECT_EQ(probe->events, 3);
}

struct DestroyCounter : ComObject<DestroyCounter, IObserverSink> {
  int destroys = 0;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e == ObserverEvent_Destroy) ++destroys;
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override { return *id = 4242, S_OK; }
};

TEST_F(AnnotationBase, FiveSelfReferencesKeepItAliveAndItsObserversHearOneDestroy) {
  auto* line = new CVeyraAnnLine;
  const auto counter = makeComObject<DestroyCounter>();
  ASSERT_EQ(static_cast<IObserving*>(line)->AddObserver(counter.Get()), S_OK);
  EXPECT_EQ(static_cast<IVectorObj*>(line)->AddRef(), 6u);
  EXPECT_EQ(static_cast<IVectorObj*>(line)->Release(), 5u);
  EXPECT_EQ(line->Destroy(), S_OK);
  EXPECT_EQ(counter->destroys, 1);
  EXPECT_EQ(line->FinalDestroy(), S_OK);
  EXPECT_EQ(counter->destroys, 1);
}

TEST_F(AnnotationBase, RendersFetchTheRepeaterOnceAndAnUnboundObjectDrawsNothing) {
  Owned<Probe> probe;
  std::vector<std::uint32_t> tile(16 * 16, 0);
  const auto render = [&] {
    return probe->Render(nullptr, 0, tile.data(), 0, 0, 16, 16, 16, 16, 0, 0, 16, 16, 0, 0, 400, 200, 0, DropKind_None,
                         1.0, 1.0, 0, nullptr);
  };
  EXPECT_EQ(render(), S_OK);
  EXPECT_EQ(probe->renders, 0);
  const auto design = makeComObject<test::Design>();
  ASSERT_EQ(probe->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr),
            S_OK);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(render(), S_OK);
  EXPECT_EQ(probe->renders, 5);
  EXPECT_EQ(design->repeaterFetches, 1);
}

TEST_F(AnnotationBase, TheTagVersionCannotBeNegativeAndUnknownSaveVersionsWriteNothing) {
  Owned<CVeyraAnnNote> note;
  EXPECT_EQ(note->SetVersion_COM(-5), E_FAIL);
  int error = 0;
  note->GetError(&error);
  EXPECT_EQ(error, 4130);
  std::uint64_t size = 77;
  EXPECT_EQ(note->GetDeepSavedBytes_COM(&size, static_cast<_EVersionToSave>(5)), S_OK);
  EXPECT_EQ(size, 77u);
}

}  // namespace
}  // namespace veyra::annotations
