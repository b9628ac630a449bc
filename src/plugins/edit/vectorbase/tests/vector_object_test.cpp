// The shared body of the vector objects against a fake design: the setters' rules, the
// models it deselects and lies in, the touch-fit screens, the events it follows and the
// handler data it hands to another object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <thread>

#include "platform/class_table.h"
#include "platform/global_interface_table.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vectorbase/handler_stream.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/edit_basic_dialog_stub.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/image_model_stub.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace veyra::vector {
namespace {

// Checks CVectorObject on its own and bound to fakes. BoundObject creates the object, binds it to
// a Design and an EditModule and ends it in its destructor; in between, a test sets models and
// screens, sends observer events and reads the state back. The Design's public fields are its
// answers, so a test changes a field first and sends the matching event after it. The fakes share
// one rule, screen number = model number + 1, and the expected touch-fit screens follow from it.
constexpr VectorClassInfo kToolClass{
    "VectorTest", GUID::parse("{D16009D5-652A-4D3F-8BC4-45CAD90CD680}"), 4999, 1310, 10, 100, 202, 102, 101, 103, true};

// 400 by 200 pixels at 4 pixels a millimetre, which makes 100 by 50 mm. The update rectangle test
// turns its millimetres into pixels with this resolution.
struct Raw : ComObject<Raw, test::RawDataStub> {
  HRESULT GetResX(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = 400, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = 200, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0.0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
};

// Model n of the package is a screen when it is below 10 (its screen number n + 1), else a picture.
struct Model : ComObject<Model, test::ImageModelStub> {
  _EModelType type = ModelType_Screen;
  HRESULT GetModelType(_EModelType* t) override { return *t = type, S_OK; }
};
struct Container : ComObject<Container, test::ImageModelContainerStub> {
  // A new Model is made for each query, so nothing set on one lasts until the next.
  HRESULT GetImageModel(IImageModel** out, unsigned short i) override {
    auto m = makeComObject<Model>();
    m->type = i < 10 ? ModelType_Screen : ModelType_Picture;
    *out = m.Detach();
    return S_OK;
  }
};
struct Header : ComObject<Header, test::ScreenInfoHeaderStub> {
  // The inverse of Screens::GetImageModelPosition: model 1 gives screen 2, and screen 2 gives
  // model 1 again. The two have to be changed together.
  HRESULT GetScreenNrFromPosition(unsigned short model, unsigned short, short* screen) override {
    return *screen = static_cast<short>(model + 1), S_OK;
  }
};
struct Screens : ComObject<Screens, test::ScreenInfoStub> {
  HRESULT GetImageModelPosition(unsigned short s, unsigned short, short* model) override {
    return *model = static_cast<short>(s - 1), S_OK;
  }
};

// The design as the object sees it. Its fields hold the answers to the object's queries, and sinks
// shows whether the object is registered at the moment.
struct Design : ComObject<Design, test::PatternStub, test::ObservingStub> {
  unsigned short package = 0;
  _EBrushGroupMode mode = BrushGroupMode_Both;
  // The 3 expected in the edge-to-edge test is this default.
  short focus = 3;
  std::vector<unsigned short> selected{4, 5};
  std::function<void()> during;       // runs inside the selection query
  std::vector<IObserverSink*> sinks;  // registered with the design
  HRESULT removeAnswer = S_OK;        // what removing a sink that is not registered answers
  HRESULT AddObserver(IObserverSink* s) override { return sinks.push_back(s), S_OK; }
  // A registered sink is erased with S_OK whatever removeAnswer holds; that answer is for a sink
  // that is not in the list.
  HRESULT TryRemoveObserver(IObserverSink* s) override {
    const auto at = std::find(sinks.begin(), sinks.end(), s);
    if (at == sinks.end()) return removeAnswer;
    sinks.erase(at);
    return S_OK;
  }
  HRESULT GetVectorObjList(IVectorObjList** out) override { return *out = nullptr, S_OK; }
  HRESULT GetRawData(IRawData** out) override { return *out = makeComObject<Raw>().Detach(), S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = package, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = mode, S_OK; }
  HRESULT GetTouchFitFocus(unsigned short, short* s) override { return *s = focus, S_OK; }
  HRESULT IsValid(char* v) override { return *v = 1, S_OK; }
  // Models 0 to 4 are on and 5 is off, so the toggle event takes model 5 out of an object that has
  // it.
  std::vector<char> shown{1, 1, 1, 1, 1, 0};  // by model number
  // The states are a copy in task memory that the caller frees.
  HRESULT GetUIStates(unsigned short, unsigned short* count, char** states) override {
    *count = static_cast<unsigned short>(shown.size());
    *states = static_cast<char*>(CoTaskMemAlloc(shown.size()));
    std::copy(shown.begin(), shown.end(), *states);
    return S_OK;
  }
  HRESULT GetMultiplyVectorObjs(char* v) override { return *v = 0, S_OK; }
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer** out) override {
    return *out = makeComObject<Container>().Detach(), S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** out) override {
    return *out = makeComObject<Header>().Detach(), S_OK;
  }
  HRESULT GetScreenInfo(IScreenInfo** out) override { return *out = makeComObject<Screens>().Detach(), S_OK; }
  // Hands out three parallel arrays of task memory, which the caller frees. The spare bytes keep
  // the requests above zero when selected is empty.
  HRESULT GetSelectedModelProperties(unsigned short* pkg, unsigned short** nrs, unsigned int** values,
                                     _EPixmapType** types, unsigned short* count, short*, unsigned short*,
                                     char) override {
    // Runs before anything is filled in, so an event sent from here meets the object in the middle
    // of its own refresh.
    if (during) during();
    *pkg = package;
    *count = static_cast<unsigned short>(selected.size());
    *nrs = static_cast<unsigned short*>(CoTaskMemAlloc(2 * selected.size() + 2));
    *values = static_cast<unsigned int*>(CoTaskMemAlloc(4 * selected.size() + 4));
    *types = static_cast<_EPixmapType*>(CoTaskMemAlloc(4 * selected.size() + 4));
    for (std::size_t i = 0; i < selected.size(); ++i) {
      (*nrs)[i] = selected[i];
      (*values)[i] = 0x40;
      (*types)[i] = PixmapType_L08Expanded;
    }
    return S_OK;
  }
};

// The host's edit module: it refuses to remove an observer it does not have (4351).
struct EditModule : ComObject<EditModule, IEditBasicModule, test::ObservingStub, IObserverSink, CQVErrorImpl> {
  HRESULT RemoveObserver(IObserverSink*) override {
    AddError(ObserverError_NotRegistered, __LINE__, "edit module");
    return E_FAIL;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  // The id by which the object can tell this module's end from that of another sender; the test of
  // the module's end sends 12 for a stranger and 77 for this one.
  HRESULT GetObserverID(unsigned long* id) override { return *id = 77, S_OK; }
};

// Owns the object for the length of a test and keeps the design and the module it is bound to. The
// destructor body runs before the members go, so both are still there while the object ends.
struct BoundObject {
  CVectorObject* obj = new CVectorObject(kToolClass);
  ComPtr<Design> design = makeComObject<Design>();
  ComPtr<EditModule> module = makeComObject<EditModule>();
  // The dialog is optional, and services without a fake are passed as null, so the tests also
  // cover an object that has no view.
  explicit BoundObject(IEditBasicDialog* dialog = nullptr) {
    EXPECT_EQ(obj->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, dialog, module.Get(),
                                         nullptr, nullptr),
              S_OK);
  }
  // A test may already have called Destroy itself, so a second Destroy has to be tolerated.
  ~BoundObject() {
    obj->Destroy();
    obj->FinalDestroy();
  }
  CVectorObject* operator->() const { return obj; }
  // The types and values have 8 entries, so a list may name at most 8 models. An empty list goes
  // in as a count of 0 and clears that side.
  void models(std::vector<unsigned short> stroke, std::vector<unsigned short> fill) {
    std::vector<unsigned int> types(8, 1), values(8, 0);
    obj->SetStrokeColor(static_cast<unsigned short>(stroke.size()), stroke.data(), types.data(), values.data());
    obj->SetFillColor(static_cast<unsigned short>(fill.size()), fill.data(), types.data(), values.data());
  }
  // Copies the numbers and then frees the three arrays. For an empty list, null with a count of 0
  // still makes a valid empty range.
  std::vector<unsigned short> stroke() {
    unsigned short n = 0, *m = nullptr;
    unsigned int *t = nullptr, *v = nullptr;
    obj->GetStrokeColor(&n, &m, &t, &v);
    std::vector<unsigned short> out(m, m + n);
    CoTaskMemFree(m), CoTaskMemFree(t), CoTaskMemFree(v);
    return out;
  }
};

TEST(VectorObjectFields, TheSettersKeepTheirRules) {
  CVectorObject* obj = new CVectorObject(kToolClass);
  double width = 0;
  // Too wide a pen is not refused: 750 is brought down to 500 and the call succeeds.
  EXPECT_EQ(obj->SetVectorStrokeWidth(750.0), S_OK);
  obj->GetVectorStrokeWidth(&width);
  EXPECT_EQ(width, 500.0);
  // The pattern ends at the zero: of 3, 2, 0, 5 the first two lengths stay, and the 5 behind the
  // zero is lost.
  const float dashes[] = {3.0f, 2.0f, 0.0f, 5.0f};
  EXPECT_EQ(obj->SetDashPattern(1.0f, dashes, 4), S_OK);
  float offset = 0, *lengths = nullptr;
  int n = 0;
  obj->GetDashPattern(&offset, &lengths, &n);
  EXPECT_EQ(n, 2);
  CoTaskMemFree(lengths);
  // The outputs start with values that cannot be right, so the nulls and the 0 have to be written
  // by the call.
  double *x = reinterpret_cast<double*>(1), *y = reinterpret_cast<double*>(1);
  unsigned int points = 9;
  EXPECT_EQ(obj->GetVectorPolygon(&x, &y, &points), S_OK);
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(y, nullptr);
  EXPECT_EQ(points, 0u);
  ComPtr<IVectorObj> clone;
  // Success does not promise a clone here: the result is S_OK and the pointer stays null, so a
  // caller has to look at both.
  EXPECT_EQ(obj->CloneForList(0, clone.ReleaseAndGetAddressOf(), nullptr), S_OK);
  EXPECT_FALSE(clone);
  int nr = 0;
  EXPECT_EQ(obj->GetModuleNr(&nr), S_OK);
  EXPECT_EQ(nr, 4999);
  EXPECT_EQ(obj->GetModuleNr(nullptr), E_POINTER);
  // Filled in beforehand, so the test sees that the call clears the outputs instead of leaving
  // them alone.
  QString tab = QStringLiteral("x");
  unsigned int resource = 3;
  void* instance = &resource;
  EXPECT_EQ(obj->GetModuleSetupDlg(&tab, &resource, &instance), S_OK);  // no setup page
  EXPECT_TRUE(tab.isNull());
  EXPECT_EQ(resource, 0u);
  EXPECT_EQ(instance, nullptr);
  // This object was not bound to anything and is ended by FinalDestroy without a Destroy before
  // it.
  obj->FinalDestroy();
}

TEST(VectorObjectFields, AToolWithoutItsBitmapRecordsErrorSeven) {
  CVectorObject* obj = new CVectorObject(kToolClass);
  QImage icon;
  QString a, b, c, d;
  int sequence = 0;
  // The call itself answers a plain E_FAIL; which resource was missing shows in the recorded
  // number, err::BitmapMissing here.
  EXPECT_EQ(obj->GetModuleDesc(&icon, &a, &b, &c, &d, &sequence), E_FAIL);
  int error = 0;
  obj->GetError(&error);
  EXPECT_EQ(error, 7);
  obj->FinalDestroy();
}

TEST(VectorObjectFields, AToolWithoutItsTextsRecordsError4572) {
  VectorClassInfo info = kToolClass;
  // Nothing but the module number differs from the test before, yet the call gets past the bitmap
  // and stops at err::TextMissing.
  info.moduleNr = 4998;
  CVectorObject* obj = new CVectorObject(info);
  QImage icon;
  QString a, b, c, d;
  int sequence = 0;
  EXPECT_EQ(obj->GetModuleDesc(&icon, &a, &b, &c, &d, &sequence), E_FAIL);
  int error = 0;
  obj->GetError(&error);
  EXPECT_EQ(error, 4572);
  obj->FinalDestroy();
}

// A host without names for its algorithms (as the edit host is) still lets the algorithm change.
TEST(VectorObjectFields, AnAlgorithmChangesUnderAHostThatNamesNone) {
  struct Dialog : ComObject<Dialog, test::EditBasicDialogStub> {};
  const ComPtr<Dialog> dialog = makeComObject<Dialog>();
  BoundObject o(dialog.Get());
  EXPECT_EQ(static_cast<IEditPlugIn*>(o.obj)->SetAlgorithm(EditAlgorithm_Rubber), S_OK);
  // Starts at another value, so reading Rubber back shows that the change arrived.
  _EEditAlgorithm now = EditAlgorithm_Last;
  ASSERT_EQ(static_cast<IEditPlugIn*>(o.obj)->GetAlgorithm(&now), S_OK);
  EXPECT_EQ(now, EditAlgorithm_Rubber);
}

// The area the view repaints for a changed object is where it lies now, pen included, before
// anything has drawn it: a working copy whose point moved, or an object just undone.
TEST(VectorObjectHost, TheUpdateRectangleFollowsTheOutlineWithItsPen) {
  const ComPtr<ICoordPool> pool = createInstance<ICoordPool>(CLSID_CoordPool);
  ASSERT_TRUE(pool);
  DllSetCoordPool(pool.Get());
  BoundObject o;
  o.models({1}, {});
  ASSERT_EQ(o->SetVectorStrokeWidth(2.0), S_OK);
  // Returns the rectangle as low x, low y, high x, high y in pixels. The mode starts at None, so
  // Rect has to come from the call.
  const auto rect = [&] {
    const ComPtr<ICoordPair> low = plugin::coordPair(), high = plugin::coordPair();
    _EUpdateMode mode = UpdateMode_None;
    EXPECT_EQ(o->GetUpdateRect(low.Get(), high.Get(), &mode), S_OK);
    EXPECT_EQ(mode, UpdateMode_Rect);
    std::array<int, 4> r{};
    low->GetFP(&r[0], &r[1]);
    high->GetFP(&r[2], &r[3]);
    return r;
  };
  const double x[] = {2, 10, 10}, y[] = {2, 2, 6};
  ASSERT_EQ(o->SetVectorPolygon(x, y, 3), S_OK);
  std::array<int, 4> r = rect();  // 4 pixels a millimetre, half the pen 1 mm
  // The outline spans 2 to 10 mm across and 2 to 6 mm down. With 1 mm of pen around it that is 1
  // to 11 and 1 to 7 mm, or pixels 4 to 44 and 4 to 28. The checks are one-sided, so a somewhat
  // larger rectangle passes as well.
  EXPECT_LE(r[0], 4);
  EXPECT_LE(r[1], 4);
  EXPECT_GE(r[2], 44);
  EXPECT_GE(r[3], 28);
  const double moved[] = {2, 20, 20};
  ASSERT_EQ(o->SetVectorPolygon(moved, y, 3), S_OK);
  r = rect();
  EXPECT_LE(r[0], 4);
  // The far edge is now 20 + 1 = 21 mm, which is pixel 84. Nothing was drawn in between, so a
  // rectangle kept from the first outline would end too early.
  EXPECT_GE(r[2], 84);
}

TEST(VectorObjectModels, DeselectingAModelShrinksTheListsAndTheTouchFitScreens) {
  struct Case {
    const char* name;
    std::vector<unsigned short> stroke, fill;
    short touchFill, touchStroke;
    unsigned short model;
    // found tells whether the model was in a list. multiple is 0 once the only model is gone, and
    // also when the touch-fit screen the object rested on goes, even though model 3 is still
    // listed in that case.
    char found, multiple;
    short afterFill, afterStroke;
  };
  // A screen of -2 means none. Deselecting model 1 takes screen 2 away: 5 and 6 move down to 4 and
  // 5, while a fill on 2 with the stroke at 0 leaves no screen and both become -2. Deselecting
  // model 3 takes screen 4 away: the fill that was on it becomes 0, because the stroke still has
  // screen 2, which lies below and stays.
  const Case cases[] = {
      {"the only stroke model, fill left", {2}, {6}, -2, -2, 2, 1, 1, -2, -2},
      {"the only model", {2}, {}, -2, -2, 2, 1, 0, -2, -2},
      {"not there", {2}, {}, -2, -2, 7, 0, 1, -2, -2},
      {"screens above shift down", {1, 2}, {}, 5, 6, 1, 1, 1, 4, 5},
      {"the fill rested on the screen", {1, 3}, {}, 2, 0, 1, 1, 0, -2, -2},
      {"a side left below zero becomes zero", {3, 4}, {}, 4, 2, 3, 1, 1, 0, 2},
      {"a picture's -1 becomes none", {12, 3}, {}, -1, 5, 12, 1, 1, -2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundObject o;
    o.models(c.stroke, c.fill);
    o->SetTouchFitScreen(c.touchFill, c.touchStroke);
    // 9 is neither of the two answers, so an output that was not written shows up.
    char found = 9, multiple = 9;
    ASSERT_EQ(o->DeselectModel(c.model, &found, &multiple), S_OK);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(multiple, c.multiple);
    short fill = 0, stroke = 0;
    o->GetTouchFitScreen(&fill, &stroke);
    EXPECT_EQ(fill, c.afterFill);
    EXPECT_EQ(stroke, c.afterStroke);
  }
}

TEST(VectorObjectModels, WhetherTheObjectLiesInAModel) {
  struct Case {
    const char* name;
    std::vector<unsigned short> stroke, fill;
    short touchFill, touchStroke;
    unsigned short model, package;
    char found, multiple, touchFit;
  };
  // Model 1 is screen 2, so touchFit is 1 when a side holds 2 and the other holds 0 or 2, and 0
  // for screens 3 and 4. multiple looks at both lists together: one model in the stroke and
  // another in the fill give 1. In the first case model and screen would match, but package 1 is
  // not the object's 0, so the three answers are 0.
  const Case cases[] = {
      {"another package asks nothing", {1}, {}, 2, 0, 1, 1, 0, 0, 0},
      {"not among the models", {1}, {}, -2, -2, 4, 0, 0, 0, 0},
      {"one model", {1}, {}, -2, -2, 1, 0, 1, 0, 0},
      {"stroke and fill differ", {1}, {2}, -2, -2, 2, 0, 1, 1, 0},
      {"the fill's screen with the stroke at zero", {1}, {}, 2, 0, 1, 0, 1, 0, 1},
      {"the stroke's screen with the fill at zero", {1}, {}, 0, 2, 1, 0, 1, 0, 1},
      {"both screens on the model", {1}, {}, 2, 2, 1, 0, 1, 0, 1},
      {"screens on other models", {1}, {}, 3, 4, 1, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundObject o;
    o.models(c.stroke, c.fill);
    o->SetTouchFitScreen(c.touchFill, c.touchStroke);
    char found = 9, multiple = 9, touchFit = 9;
    ASSERT_EQ(o->IsThisVectorInModel(c.model, c.package, &found, &multiple, &touchFit), S_OK);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(multiple, c.multiple);
    EXPECT_EQ(touchFit, c.touchFit);
  }
}

TEST(VectorObjectModels, EdgeToEdgeTakesTheTouchFitFocusByTheBrushGroupMode) {
  struct Case {
    _EBrushGroupMode mode;
    short fillBefore;
    short fill, stroke;
  };
  // In Both mode a fill screen that is already set wins over the focus: 1 stays and the stroke
  // gets 1 too, while -2 is replaced by the focus 3. In Fill mode the focus replaces even the 1.
  for (const Case& c : {Case{BrushGroupMode_Stroke, -2, 3, 3}, Case{BrushGroupMode_Both, 1, 1, 1},
                        Case{BrushGroupMode_Both, -2, 3, 3}, Case{BrushGroupMode_Fill, 1, 3, 3}}) {
    SCOPED_TRACE(c.mode);
    BoundObject o;
    o.design->mode = c.mode;
    // Lets the object follow the mode just set in the design before edge-to-edge is switched on.
    o->InformedAction(0, ObserverEvent_BrushGroupChanged, nullptr, 0);
    o->SetTouchFitScreen(c.fillBefore, -2);
    ASSERT_EQ(o->SetEdgeToEdge(1), S_OK);
    short fill = 0, stroke = 0;
    o->GetTouchFitScreen(&fill, &stroke);
    EXPECT_EQ(fill, c.fill);
    EXPECT_EQ(stroke, c.stroke);
    // Switching it off clears both screens to none; the fill screen from before is not brought
    // back.
    ASSERT_EQ(o->SetEdgeToEdge(0), S_OK);
    o->GetTouchFitScreen(&fill, &stroke);
    EXPECT_EQ(fill, -2);
    EXPECT_EQ(stroke, -2);
  }
}

TEST(VectorObjectEvents, TheObjectFollowsTheDesignsEvents) {
  BoundObject o;
  o.models({1}, {});
  // A refresh of the selection takes the design's selected models.
  o->InformedAction(0, ObserverEvent_MultipleSelectModel, nullptr, 0);
  EXPECT_EQ(o.stroke(), (std::vector<unsigned short>{4, 5}));
  // The second 16-bit value names the model to deselect; a short payload is ignored.
  std::uint16_t payload[] = {0, 4};
  // Two bytes hold just the first value and end before the model number, so the object must not
  // read on.
  o->InformedAction(0, ObserverEvent_RemoveModel, reinterpret_cast<unsigned char*>(payload), 2);
  EXPECT_EQ(o.stroke(), (std::vector<unsigned short>{4, 5}));
  // Model 4 goes and 5 stays, which is the model the design has switched off for the next step.
  o->InformedAction(0, ObserverEvent_RemoveModel, reinterpret_cast<unsigned char*>(payload), 4);
  EXPECT_EQ(o.stroke(), (std::vector<unsigned short>{5}));
  // A model switched off in the design leaves the object.
  o->InformedAction(0, ObserverEvent_MultipleToggleModel, nullptr, 0);
  EXPECT_TRUE(o.stroke().empty());
  // The package follows the design's current one.
  o.design->package = 2;
  o->InformedAction(0, ObserverEvent_CurrentPackageChanged, nullptr, 0);
  unsigned short package = 0;
  o->GetPackageNr(&package);
  EXPECT_EQ(package, 2);
  // The touch-fit focus reaches both screens in the Both mode.
  o.design->focus = 6;
  o->InformedAction(0, ObserverEvent_TouchFitFocusChanged, nullptr, 0);
  short fill = 0, stroke = 0;
  o->GetTouchFitScreen(&fill, &stroke);
  EXPECT_EQ(fill, 6);
  EXPECT_EQ(stroke, 6);
}

TEST(VectorObjectEvents, TheEditModulesEndReleasesItAndANestedEventIsDropped) {
  BoundObject o;
  // Counted after binding, so the object's own reference is included.
  const ULONG held = o.module->refCount();
  // 12 is not the module's id: another sender's end must not cost the object its module.
  EXPECT_EQ(o->InformedAction(12, ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(o.module->refCount(), held);
  // With the module's own id the object lets go of exactly one reference.
  EXPECT_EQ(o->InformedAction(77, ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(o.module->refCount(), held - 1);
  // A selection refresh whose design informs the object again while it runs.
  int nested = 0;
  o.design->during = [&] {
    // An event that was not dropped would query the selection again and come back here without
    // end; a count of 1 shows that the design was asked once.
    ++nested;
    o->InformedAction(0, ObserverEvent_MultipleSelectModel, nullptr, 0);
  };
  EXPECT_EQ(o->InformedAction(0, ObserverEvent_MultipleSelectModel, nullptr, 0), S_OK);
  EXPECT_EQ(nested, 1);
}

TEST(VectorObjectEvents, AnEventFromAnotherThreadIsHandledOnTheObjectsThread) {
  BoundObject o;
  o.models({1}, {});
  // join waits until the call has returned, so the unchanged {1} below means that the event was
  // put off and not handled on the other thread.
  std::thread([&] { o->InformedAction(0, ObserverEvent_MultipleSelectModel, nullptr, 0); }).join();
  EXPECT_EQ(o.stroke(), (std::vector<unsigned short>{1}));
  // Delivers the waiting event on this thread, where the object was made; before this the design's
  // selection does not show.
  QCoreApplication::processEvents();
  EXPECT_EQ(o.stroke(), (std::vector<unsigned short>{4, 5}));
}

TEST(VectorObjectHost, EndingUnregistersFromTheDesignAndReportsOnlyRealFailures) {
  // A bound object registered with its design and leaves it when it ends.
  {
    BoundObject o;
    ASSERT_EQ(o.design->sinks.size(), 1u);
    EXPECT_EQ(o.design->sinks[0], static_cast<IObserverSink*>(o.obj));
    EXPECT_EQ(o->Destroy(), S_OK);
    EXPECT_TRUE(o.design->sinks.empty());
  }
  // A clone is bound to the design without registering: ending it is quiet unless the
  // design fails for a reason of its own.
  struct Case {
    HRESULT answer;
    bool fails;
  };
  // S_FALSE is a success code, so a sink the design does not know ends quietly. E_OUTOFMEMORY is a
  // real failure: Destroy passes it on and an error number is left behind.
  for (const Case c : {Case{S_FALSE, false}, Case{E_OUTOFMEMORY, true}}) {
    const ComPtr<Design> design = makeComObject<Design>();
    design->removeAnswer = c.answer;
    CVectorObject* clone = new CVectorObject(kToolClass);
    ASSERT_EQ(clone->SetVectorObjDataForCloneForList(VecObjCopyMode_SavedDataAndPtrs, design.Get(), nullptr), S_OK);
    EXPECT_TRUE(design->sinks.empty());
    EXPECT_EQ(FAILED(clone->Destroy()), c.fails) << std::hex << c.answer;
    int error = 0;
    clone->GetError(&error);
    EXPECT_EQ(error != 0, c.fails);
    clone->FinalDestroy();
  }
}

TEST(VectorObjectStream, HandlerDataReachesAnotherObjectAndItsCookieIsRevoked) {
  BoundObject source;
  source.models({1, 2}, {3});
  const double x[] = {1.0, 2.0}, y[] = {3.0, 4.0};
  source->SetVectorPolygon(x, y, 2);
  source->SetAlgorithmName(QStringLiteral("Flat"));
  source->SetOpacity(33);
  // The baseline for the counts below, taken while the source already holds the design.
  const ULONG designRefs = source.design->refCount();

  CVectorObject* target = new CVectorObject(kToolClass);
  ASSERT_EQ(source->CopyVecObjHandlerDataTo(target), S_OK);
  EXPECT_EQ(target->refCount(), 5u);
  unsigned int opacity = 0;
  target->GetOpacity(&opacity);
  EXPECT_EQ(opacity, 33u);
  unsigned short n = 0;
  unsigned short* models = nullptr;
  target->GetSelectedModels(&n, &models);
  EXPECT_EQ(n, 2);
  CoTaskMemFree(models);
  // The target holds the design; the table holds nothing more.
  EXPECT_EQ(source.design->refCount(), designRefs + 1);
  target->Destroy();
  target->FinalDestroy();
  // Ending the target brings the count back to the baseline; a registration left in the interface
  // table would keep it higher.
  EXPECT_EQ(source.design->refCount(), designRefs);

  // A stream never read gives its cookie back when it goes.
  DWORD cookie = 0;
  {
    const ComPtr<HandlerDataStream> stream = makeComObject<HandlerDataStream>();
    ASSERT_EQ(source->SetVecObjHandlerDataIntoStream(stream.Get()), S_OK);
    // The design's cookie lies behind 68 bytes of other values, so a field added or resized ahead
    // of it moves this position. Reading it as plain bytes instead of through ReadInterface leaves
    // the cookie pending in the stream.
    ASSERT_EQ(stream->Seek(68), S_OK);
    ASSERT_EQ(stream->Read(&cookie, 4), S_OK);
    EXPECT_NE(cookie, 0u);
    // The extra reference belongs to the table's registration, as no other object has taken the
    // design from this stream.
    EXPECT_EQ(source.design->refCount(), designRefs + 1);
  }
  // The stream went at the end of the block and its destructor revoked the pending cookie.
  EXPECT_EQ(source.design->refCount(), designRefs);
  ComPtr<IPattern> gone;
  // The number is still known here but its registration is gone, so the table has to refuse it.
  EXPECT_EQ(globalInterfaceTable()->GetInterfaceFromGlobal(cookie, iid_of<IPattern>(),
                                                           reinterpret_cast<void**>(gone.ReleaseAndGetAddressOf())),
            E_INVALIDARG);
}

TEST(VectorObjectStream, AStreamThatEndsEarlyFailsTheRead) {
  const ComPtr<HandlerDataStream> stream = makeComObject<HandlerDataStream>();
  const char few[10] = {};
  // Ten bytes are fewer than the 68 in front of the cookie, so the reading object runs out of data
  // on the way.
  stream->Write(few, sizeof few);
  // Writing moved the shared position to 10. Going back to 0 makes the target start on real bytes
  // and fail when they run out, not on an empty rest.
  stream->Seek(0);
  CVectorObject* target = new CVectorObject(kToolClass);
  EXPECT_EQ(target->GetVecObjHandlerDataFromStream(stream.Get()), E_FAIL);
  target->FinalDestroy();
}

}  // namespace
}  // namespace veyra::vector
