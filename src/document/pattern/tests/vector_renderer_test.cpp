// The vector renderer over a fake design whose list holds test vector objects: tiles
// against reference drawings, the repeat, clipping groups, the additional list, the
// per-render data, the cull of the objects a tile cannot show and tiles on several threads.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <initializer_list>
#include <thread>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_renderer.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/vector_obj_list_stub.h"
#include "testsupport/vector_obj_stub.h"

namespace {

// Stands for "no object" in a group's range; a group with this at both ends covers nothing in the
// list.
constexpr unsigned int kNone = 0xFFFFFFFF;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Both ends of the range are inclusive indices into the whole object list, so {0, 1} covers two
// objects. Subgroups use the same list-wide indices: {1, 2} inside {0, 3} means objects 1 and 2 of
// the list, not positions within the parent.
struct Group {
  Group(unsigned int s = kNone, unsigned int e = kNone, bool c = false, std::vector<Group> subs = {})
      : start(s), end(e), clipped(c), subgroups(std::move(subs)) {}
  unsigned int start, end;
  bool clipped;
  std::vector<Group> subgroups;
};

// One level of a group tree.
class CFakeGroups : public ComObject<CFakeGroups, IVectorGrpList> {
 public:
  explicit CFakeGroups(const std::vector<Group>& groups) : groups_(groups) {}

  HRESULT GetNrOfGroups(unsigned int* n) override {
    *n = static_cast<unsigned int>(groups_.size());
    return S_OK;
  }
  // An index past the end fails and leaves info untouched. A level with subgroups is wrapped in a
  // new CFakeGroups on each call, so two calls for the same group give different list objects with
  // equal content; a group without subgroups gives null.
  HRESULT GetGroupInfo(unsigned int k, _SimpleGroupInfo* info) override {
    if (k >= groups_.size()) return E_INVALIDARG;
    const Group& g = groups_[k];
    info->m_uiStartIdx = g.start;
    info->m_uiEndIdx = g.end;
    info->m_boClippedGroup = g.clipped;
    info->m_pVectorGroupList = g.subgroups.empty() ? nullptr : ComPtr<IVectorGrpList>(new CFakeGroups(g.subgroups));
    return S_OK;
  }

  // From here to SaveTree the fake answers E_NOTIMPL: rendering is tested with GetNrOfGroups and
  // GetGroupInfo alone, and a renderer that came to need another call would get a failure from it.
  HRESULT GroupObjects(unsigned int*, unsigned int, char, const QString&, _SimpleIndexOPRec**, unsigned int*,
                       char*) override {
    return E_NOTIMPL;
  }
  HRESULT UnGroupObjects(unsigned int*, unsigned int) override { return E_NOTIMPL; }
  HRESULT ReleaseClipping(unsigned int*, unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveGroup(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetGroupLevelOfObject(unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetGroupListAndIdxOfObject(_EGroupType, unsigned int, IVectorGrpList**, unsigned int*) override {
    return E_NOTIMPL;
  }
  HRESULT SetExpanded(unsigned int, char) override { return E_NOTIMPL; }
  HRESULT GetExpanded(unsigned int, char*) override { return E_NOTIMPL; }
  HRESULT SetSelected(unsigned int, unsigned char) override { return E_NOTIMPL; }
  HRESULT GetSelected(unsigned int, unsigned char*) override { return E_NOTIMPL; }
  HRESULT GetParentGroupInfoList(IVectorGrpList**) override { return E_NOTIMPL; }
  HRESULT GetParentGroupInfoListIdx(unsigned int*) override { return E_NOTIMPL; }
  HRESULT CopyTreeFrom(IVectorGrpList*) override { return E_NOTIMPL; }
  HRESULT CheckRepairSubGroupPointers() override { return E_NOTIMPL; }
  HRESULT SetGroupName(unsigned int, const QString&) override { return E_NOTIMPL; }
  HRESULT GetTreeSavedBytes(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT SaveTree(CBinFileArchiver*) override { return E_NOTIMPL; }

 private:
  std::vector<Group> groups_;
};

// The members are public so that a test can add objects or replace the group tree after the
// renderer is bound and see whether the next tile follows.
class CFakeList : public ComObject<CFakeList, veyra::test::VectorObjListStub> {
 public:
  HRESULT GetNrOfObjects(unsigned int* n) override {
    *n = static_cast<unsigned int>(objects.size());
    return S_OK;
  }
  // The caller gets a reference of its own and has to release it; the index is checked first, so a
  // failing call hands out nothing.
  HRESULT GetObject(unsigned int i, IVectorObj** out) override {
    if (i >= objects.size()) return E_INVALIDARG;
    *out = objects[i].Get();
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetVectorGrpList(IVectorGrpList** out) override {
    *out = root.Get();
    // A list whose root was never set answers S_OK with a null group list, which differs from a
    // root that holds no groups.
    if (*out) (*out)->AddRef();
    return S_OK;
  }
  std::vector<ComPtr<IVectorObj>> objects;
  ComPtr<IVectorGrpList> root;
};

class CFakeRawData : public ComObject<CFakeRawData, veyra::test::RawDataStub> {
 public:
  HRESULT GetDropKind(_EDropKind* kind) override {
    *kind = dropKind;
    return S_OK;
  }
  // The tests that change this bind the renderer again before they draw.
  _EDropKind dropKind = DropKind_None;
};

// Fields that do not apply to a kind stay 0: the current-colorway call records {1, 0, 0}, and only
// the alternative call fills count.
struct OverlayCall {
  int kind = 0;  // 1 current, 2 colorway, 3 alternative
  unsigned short colorway = 0, count = 0;
};

// Tells its observers what it is told, as a design does.
class CTellingObservers : public veyra::test::ObservingStub {
 public:
  HRESULT AddObserver(IObserverSink* sink) override {
    sinks.emplace_back(sink);
    return S_OK;
  }
  HRESULT RemoveObserver(IObserverSink* sink) override {
    // Compares raw pointers and drops all entries for the sink, so one that was added twice goes
    // in a single call. An unknown sink is no error.
    std::erase_if(sinks, [&](const ComPtr<IObserverSink>& s) { return s.Get() == sink; });
    return S_OK;
  }
  HRESULT InformObservers(_EObserverEvent event, unsigned char* data, int size) override {
    // Walks a copy of the list, because a sink may add or remove observers while it is being told,
    // which would invalidate an iterator over sinks. The copied pointers also keep a sink alive
    // until its call returns.
    for (const ComPtr<IObserverSink>& s : std::vector(sinks)) s->InformedAction(0, event, data, size);
    return S_OK;
  }
  std::vector<ComPtr<IObserverSink>> sinks;
};

// Plays the design for the renderer: it gives out the object list, the raw data and the overlay
// structure, records which overlay request was made, and lets a test announce changes through the
// observer base.
class CFakeDesign : public ComObject<CFakeDesign, veyra::test::PatternStub, CTellingObservers> {
 public:
  HRESULT GetVectorObjList(IVectorObjList** out) override {
    *out = list.Get();
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetRawData(IRawData** out) override {
    *out = rawData.Get();
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetOverlayStructForCurrentColorway(int* e, int* s, int* p, int* m, _structOverlayCalc** a,
                                             IUnknown** o) override {
    calls.push_back({1, 0, 0});
    return handOut(e, s, p, m, a, o);
  }
  HRESULT GetOverlayStructForColorway(unsigned short c, int* e, int* s, int* p, int* m, _structOverlayCalc** a,
                                      IUnknown** o) override {
    calls.push_back({2, c, 0});
    return handOut(e, s, p, m, a, o);
  }
  HRESULT GetAlternativeOverlayStructForColorway(unsigned short c, unsigned short n, _ModelPosition*, int* e, int* s,
                                                 int* p, int* m, _structOverlayCalc** a, IUnknown** o) override {
    calls.push_back({3, c, n});
    return handOut(e, s, p, m, a, o);
  }
  HRESULT GetMultiplyVectorObjs(char* multiply) override {
    *multiply = multiplyObjs;
    return S_OK;
  }

  // Both start out non-null, and the getters above rely on that: they add a reference without a
  // check.
  ComPtr<CFakeList> list{new CFakeList};
  ComPtr<CFakeRawData> rawData{new CFakeRawData};
  std::vector<_structOverlayCalc> overlay;
  // Handed out as they are, independent of overlay.size(). A test can thus describe more entries
  // than the two counts cover, as the per-render data test does with six entries against 4 + 1.
  int screens = 0, pictures = 0;
  char multiplyObjs = 0;
  // Requests in the order they arrived, so a test can tell which one came from SetPattern and
  // which from a later update.
  std::vector<OverlayCall> calls;

 private:
  // Answers the three overlay requests alike. The array is new for each call and belongs to the
  // caller, who must also give back the colour references and mark buffers hung on its entries.
  HRESULT handOut(int* e, int* s, int* p, int* m, _structOverlayCalc** a, IUnknown** o) {
    *e = static_cast<int>(overlay.size());
    *s = screens;
    *p = pictures;
    *m = 0;
    *a = static_cast<_structOverlayCalc*>(CoTaskMemAlloc(overlay.size() * sizeof(_structOverlayCalc)));
    // Copies the colour pointers without counting them, so the references for this array have to
    // be added entry by entry below.
    std::copy(overlay.begin(), overlay.end(), *a);
    // As a design hands it out: a reference on every colour, marks on the entries that repeat.
    for (std::size_t k = 0; k < overlay.size(); ++k) {
      // An entry without a colour gets neither a reference nor marks; the ones built by entry()
      // are like that until a test sets a colour.
      if (!(*a)[k].pIBaseColor) continue;
      (*a)[k].pIBaseColor->AddRef();
      if ((*a)[k].usRepeat != 0) (*a)[k].pboMarked = static_cast<char*>(CoTaskMemAlloc(256));
    }
    *o = nullptr;
    return S_OK;
  }
};

class Environment : public ::testing::Environment {
 public:
  // The objects and the renderer are created by class id, so the test plug-ins have to be
  // registered before the first test runs. A fatal failure here keeps GoogleTest from running the
  // tests at all.
  void SetUp() override { ASSERT_GE(veyra::PluginRegistrar::instance().scan(VEYRA_TEST_PLUGIN_DIR), 1); }
};
// The variable exists for its initialiser, which registers the environment before main starts the
// tests. GoogleTest takes ownership of the object, so it is not deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

// The size of the repeat in design pixels, its drop and one zoom for both axes. With the defaults,
// one 100 x 80 tile from (0, 0) shows exactly one repeat.
struct Geometry {
  int fileWidth = 100, fileHeight = 80;
  unsigned int drop = 0;
  double zoom = 1;
};

// The usual course of a test: add objects, describe their groups, bind the design, then draw a
// tile and compare it with a reference image. An object that is in no group is not drawn, so
// groups() matters as much as add().
class VectorRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = createInstance<IInnerRenderer>(CLSID_VectorRenderer);
    ASSERT_TRUE(renderer);
  }

  // The order of the calls fixes each object's index, which the group ranges refer to. The
  // returned interface lets a test move the object later or read its counters.
  ComPtr<ITestVectorObj> addObject(CFakeList& to, QRectF shape, QRgb rgb) {
    ComPtr<IVectorObj> o = createInstance<IVectorObj>(CLSID_TestVectorObj);
    EXPECT_TRUE(o);
    ComPtr<ITestVectorObj> t;
    queryInterface(o.Get(), &t);
    // The mask removes the alpha byte, so 0xFF00AA00 and 0x00AA00 give the same shape colour.
    t->SetShape(shape.x(), shape.y(), shape.width(), shape.height(), rgb & 0xFFFFFF);
    ComPtr<IPlugIn> plugIn;
    queryInterface(o.Get(), &plugIn);
    made_.emplace_back(plugIn);
    to.objects.push_back(o);
    return t;
  }
  ComPtr<ITestVectorObj> add(QRectF shape, QRgb rgb) { return addObject(*design->list.Get(), shape, rgb); }
  // Replaces the whole tree. It may also be called after bind(): some tests do so and expect the
  // next tile to use the new groups.
  void groups(const std::vector<Group>& top) { design->list->root = ComPtr<IVectorGrpList>(new CFakeGroups(top)); }
  // Colorway -1 with no model positions asks for the current colorway. The ASSERT leaves only this
  // helper, so a test goes on after a failed bind.
  void bind() { ASSERT_EQ(renderer->SetPattern(design.Get(), -1, 0, nullptr), S_OK); }

  // The view rectangle from (x, y) drawn as one tile, on white.
  QImage tile(int x, int y, int w, int h, const Geometry& g = {}, HRESULT expect = S_OK) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    // The target is the whole image, and the two zeros after the view size are the file start,
    // left at 0 whatever x and y are. EXPECT rather than ASSERT lets the image be returned for
    // comparison after a failure too.
    EXPECT_EQ(renderer->Render(nullptr, 0, img.bits(), 0, 0, w, h, w, h, x, y, w, h, 0, 0, g.fileWidth, g.fileHeight,
                               g.drop, g.zoom, g.zoom, 0),
              expect);
    return img;
  }
  // Rectangles are filled in the order given, so later ones cover earlier ones just as later
  // objects in the list do. An empty list gives the plain white tile.
  static QImage reference(int w, int h, std::initializer_list<std::pair<QRect, QRgb>> rects) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    for (const auto& [r, c] : rects) p.fillRect(r, QColor(c));
    return img;
  }

  ComPtr<CFakeDesign> design{new CFakeDesign};
  ComPtr<IInnerRenderer> renderer;
  // Declared last and therefore destroyed first, while the design's list still holds its objects.
  std::vector<CFinalDestroyPtr<IPlugIn>> made_;
};

TEST_F(VectorRendererTest, IsTheVectorEditingStageCreatedByClassId) {
  _ERenderType type = RenderType_Start;
  ASSERT_EQ(renderer->GetType(&type), S_OK);
  EXPECT_EQ(type, RenderType_EditVector);
  ComPtr<IVectorRenderer> vector;
  ComPtr<IQVError> errors;
  EXPECT_EQ(queryInterface(renderer.Get(), &vector), S_OK);
  EXPECT_EQ(queryInterface(renderer.Get(), &errors), S_OK);
}

// The two shapes overlap in x 30 to 40, y 20 to 30, and blue must win there because it comes later
// in the list.
TEST_F(VectorRendererTest, DrawsTheObjectsInListOrderLikeAReferenceDrawing) {
  add({10, 10, 30, 20}, 0xFF0000);
  add({30, 20, 30, 30}, 0x0000FF);
  groups({{0, 1}});
  bind();
  Geometry zoomed;
  zoomed.zoom = 2;
  // At zoom 2 from view pixel (10, 10), the blue shape lands at 30 * 2 - 10 = 50 across and 20 * 2
  // - 10 = 30 down, with its sides doubled to 60.
  EXPECT_EQ(tile(0, 0, 100, 80), reference(100, 80, {{{10, 10, 30, 20}, 0xFF0000}, {{30, 20, 30, 30}, 0x0000FF}}));
  // Twice the size, the view starting at design pixel (5, 5).
  EXPECT_EQ(tile(10, 10, 120, 100, zoomed),
            reference(120, 100, {{{10, 10, 60, 40}, 0xFF0000}, {{50, 30, 60, 60}, 0x0000FF}}));
}

// Seams show when rounding or the choice of repeats depends on where a tile starts. Zoom 1.5, a
// negative start and cuts at 97 and 64 keep the piece borders off the repeat borders, which lie
// 150 and 120 view pixels apart.
TEST_F(VectorRendererTest, TilesDrawnSeparatelyEqualOneLargeTileCutIntoPieces) {
  add({85, 60, 30, 35}, 0x00AA00);  // over the right and the bottom repeat edges
  add({20, 5, 40, 20}, 0xAA00AA);
  groups({{0, 1}});
  for (const _EDropKind kind : {DropKind_None, DropKind_Side, DropKind_Head}) {
    SCOPED_TRACE(kind);
    design->rawData->dropKind = kind;
    bind();
    Geometry g;
    g.drop = kind == DropKind_None ? 0 : 30;
    g.zoom = 1.5;
    const QImage whole = tile(-40, -30, 250, 190, g);
    for (const QRect piece :
         {QRect(0, 0, 97, 64), QRect(97, 0, 153, 64), QRect(0, 64, 97, 126), QRect(97, 64, 153, 126)}) {
      // Packs the piece's corner into one number: the piece at (97, 64) is traced as 97064.
      SCOPED_TRACE(piece.x() * 1000 + piece.y());
      EXPECT_EQ(tile(-40 + piece.x(), -30 + piece.y(), piece.width(), piece.height(), g), whole.copy(piece));
    }
  }
}

TEST_F(VectorRendererTest, AnObjectCrossingTheRepeatEdgeAppearsOnBothSides) {
  add({90, 10, 20, 20}, 0xFF0000);  // 10 pixels beyond the right edge of a 100 x 80 repeat
  groups({{0, 0}});
  struct Case {
    _EDropKind kind;
    std::vector<QRect> expected;
  };
  // The shape spans x 90 to 110, so 10 pixels wrap to x 0. With a side drop of 40 the wrapped part
  // starts at 10 - 40 = -30, and the row below, 80 further down, brings it to y 50.
  const std::vector<Case> cases{
      {DropKind_None, {{90, 10, 10, 20}, {0, 10, 10, 20}}},
      // Column -1 lies 40 pixels higher: its copy comes back from the next row.
      {DropKind_Side, {{90, 10, 10, 20}, {0, 50, 10, 20}}},
      // Rows move sideways only: within one row the copy is where it is without a drop.
      {DropKind_Head, {{90, 10, 10, 20}, {0, 10, 10, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    design->rawData->dropKind = c.kind;
    bind();
    Geometry g;
    g.drop = c.kind == DropKind_None ? 0 : 40;
    QImage expected(100, 80, QImage::Format_RGB32);
    expected.fill(kWhite);
    QPainter p(&expected);
    for (const QRect& r : c.expected) p.fillRect(r, QColor(0xFF0000));
    p.end();
    EXPECT_EQ(tile(0, 0, 100, 80, g), expected);
  }
}

TEST_F(VectorRendererTest, AClippingGroupClipsItsMembersByItsFirstObjectOnly) {
  add({20, 20, 40, 30}, 0x000000);                     // the clip path, never drawn
  const auto member = add({0, 0, 100, 80}, 0x00FF00);  // clipped to the clip path
  const auto after = add({70, 60, 10, 10}, 0x0000FF);  // after the group: unclipped
  // The outer group covers all three objects without clipping; its subgroup holds objects 0 and 1
  // and clips. Object 2 is therefore drawn from the outer group after the clip has ended.
  groups({{0, 2, false, {{0, 1, true}}}});
  bind();
  EXPECT_EQ(tile(0, 0, 100, 80), reference(100, 80, {{{20, 20, 40, 30}, 0x00FF00}, {{70, 60, 10, 10}, 0x0000FF}}));
  EXPECT_EQ(design->list->objects.size(), 3U);
  ComPtr<ITestVectorObj> clipPath;
  queryInterface(design->list->objects[0].Get(), &clipPath);
  // The path is black, so drawing it would also spoil the picture, but the counter shows that it
  // was not even asked to render.
  EXPECT_EQ(clipPath->GetRenderCount(), 0U);
  EXPECT_EQ(member->GetClippingRegionCount(), 1U);
  EXPECT_EQ(after->GetClippingRegionCount(), 0U);
  EXPECT_EQ(after->GetRenderCount(), 1U);
}

TEST_F(VectorRendererTest, NestedClipsAreTheInnerOutlineInsideTheOuterOneAndAClipGroupUsesItsLastObject) {
  add({10, 10, 50, 50}, 0x000000);  // 0: outer clip path
  add({40, 40, 50, 30}, 0x000000);  // 1: inner clip path
  add({0, 0, 100, 80}, 0xFF0000);   // 2: inner member: inside both
  add({0, 0, 30, 80}, 0x00FF00);    // 3: outer member: the outer clip only
  add({0, 0, 5, 5}, 0x000000);      // 4, 5: a clip path of two objects; the last one clips
  add({70, 0, 20, 20}, 0x000000);
  add({0, 0, 100, 80}, 0x0000FF);  // 6
  // The outer clip spans 10 to 60 both ways and the inner one starts at (40, 40), so object 2
  // keeps 40 to 60, a 20 x 20 square. Object 3 keeps x 10 to 30 and y 10 to 60. In the second
  // group the subgroup {4, 5} is the clip path, and only object 5 shapes it, which leaves object 6
  // the square at (70, 0).
  groups({{0, 3, true, {{1, 2, true}}}, {4, 6, true, {{4, 5}}}});
  bind();
  EXPECT_EQ(
      tile(0, 0, 100, 80),
      reference(100, 80, {{{40, 40, 20, 20}, 0xFF0000}, {{10, 10, 20, 50}, 0x00FF00}, {{70, 0, 20, 20}, 0x0000FF}}));
}

// None of these cases is an error: tile() expects S_OK and the buffer must keep its white.
TEST_F(VectorRendererTest, NothingIsDrawnWithoutObjectsGroupsOrPattern) {
  EXPECT_EQ(tile(0, 0, 20, 20), reference(20, 20, {}));  // no pattern
  groups({});
  bind();
  EXPECT_EQ(tile(0, 0, 20, 20), reference(20, 20, {}));  // no groups
  const auto obj = add({0, 0, 20, 20}, 0xFF0000);
  // The list now has an object, yet neither group names it, so it must be neither drawn nor asked.
  groups({{kNone, kNone}, {}});
  EXPECT_EQ(tile(0, 0, 20, 20), reference(20, 20, {}));
  EXPECT_EQ(obj->GetRenderCount(), 0U);
}

TEST_F(VectorRendererTest, TheAdditionalListIsDrawnAfterAllOfTheDesignsObjectsUnlessItIsOff) {
  add({0, 0, 40, 40}, 0xFF0000);
  add({60, 0, 40, 40}, 0x00FF00);
  groups({{0, 0}, {1, 1}});
  bind();
  ComPtr<CFakeList> extra{new CFakeList};
  addObject(*extra.Get(), {20, 0, 60, 20}, 0x0000FF);
  extra->root = ComPtr<IVectorGrpList>(new CFakeGroups(std::vector<Group>{{0, 0}}));
  ComPtr<IVectorRenderer> vector;
  ASSERT_EQ(queryInterface(renderer.Get(), &vector), S_OK);

  // 65535 switches the additional list off even though a list is passed.
  ASSERT_EQ(vector->SetAdditionalVectorObjList(65535, extra.Get()), S_OK);
  EXPECT_EQ(tile(0, 0, 100, 40), reference(100, 40, {{{0, 0, 40, 40}, 0xFF0000}, {{60, 0, 40, 40}, 0x00FF00}}));
  // After the first top-level group by its switch, yet over both of the design's objects.
  ASSERT_EQ(vector->SetAdditionalVectorObjList(0, extra.Get()), S_OK);
  EXPECT_EQ(tile(0, 0, 100, 40),
            reference(100, 40, {{{0, 0, 40, 40}, 0xFF0000}, {{60, 0, 40, 40}, 0x00FF00}, {{20, 0, 60, 20}, 0x0000FF}}));
  ASSERT_EQ(renderer->ReleaseAll(), S_OK);
  // After ReleaseAll the renderer acts as if no pattern had been set: S_OK and an untouched tile,
  // with neither the design's objects nor the additional ones.
  EXPECT_EQ(tile(0, 0, 100, 40), reference(100, 40, {}));
}

TEST_F(VectorRendererTest, AFailingObjectEndsTheTileWithAnErrorRecord) {
  add({0, 0, 10, 10}, 0xFF0000);
  const auto second = add({0, 0, 10, 10}, 0x00FF00);
  groups({{0, 1}});
  bind();
  // Called directly because tile() always passes a buffer; the null target here is what makes the
  // drawing fail. The object after the failure must not be reached.
  EXPECT_EQ(renderer->Render(nullptr, 0, nullptr, 0, 0, 10, 10, 10, 10, 0, 0, 10, 10, 0, 0, 100, 80, 0, 1, 1, 0),
            E_FAIL);
  EXPECT_EQ(second->GetRenderCount(), 0U);
  ComPtr<IQVError> errors;
  queryInterface(renderer.Get(), &errors);
  _QVComError record;
  EXPECT_EQ(errors->GetAllInfo(&record), S_OK);
}

// Value initialisation leaves the colour pointer null, so handOut adds no reference for such an
// entry unless a test sets a colour.
_structOverlayCalc entry(unsigned short package, unsigned short model, int halftone) {
  _structOverlayCalc e{};
  e.usPackageNr = package;
  e.usModelPos = model;
  e.eHalftoneMode = halftone;
  e.usRepeat = 1;
  return e;
}

TEST_F(VectorRendererTest, PerRenderDataCarriesTheOverlayModelsAndTheMultiplyFlag) {
  // Background, two screens, the blotch, one picture, a mask past the filled range.
  design->overlay = {entry(0, 0xFFFF, 2), entry(0, 3, HalftoneMode_2),
                     entry(1, 4, 256),    entry(0, 0xFFFE, 2),
                     entry(1, 7, 0),      entry(1, 9, 0)};
  // 4 + 1 makes five filled entries, so the sixth must come out as 0xFFFF in both arrays even
  // though it names model 9 in package 1.
  design->screens = 4;
  design->pictures = 1;
  const auto obj = add({0, 0, 1, 1}, 0);
  groups({{0, 0}});
  std::vector<unsigned short> models, packages;
  std::vector<unsigned char> twoLevel;
  char multiply = -1;
  // Reads the data while the object is being rendered and copies it into locals for the checks
  // below. The hook refers to those locals, so tiles may be drawn only while they exist.
  obj->SetRenderHook([&](const void* p) {
    const auto* d = static_cast<const _VectorRenderData*>(p);
    models.assign(d->pusModelNrs, d->pusModelNrs + 6);
    packages.assign(d->pusPackageNrs, d->pusPackageNrs + 6);
    twoLevel.assign(d->pbo2LevelFlags, d->pbo2LevelFlags + 6);
    multiply = d->boMultiply;
  });
  bind();
  tile(0, 0, 2, 2);
  // The background and the blotch, given as 0xFFFF and 0xFFFE, both appear as 0xFFFF, and so do
  // their packages although the entries say package 0. Only the screen with HalftoneMode_2 has its
  // two-level flag set.
  EXPECT_EQ(models, (std::vector<unsigned short>{0xFFFF, 3, 4, 0xFFFF, 7, 0xFFFF}));
  EXPECT_EQ(packages, (std::vector<unsigned short>{0xFFFF, 0, 1, 0xFFFF, 1, 0xFFFF}));
  EXPECT_EQ(twoLevel, (std::vector<unsigned char>{0, 1, 0, 0, 0, 0}));

  // displayMode -1 means that the mode is not set, and then the pattern's own flag decides. A mode
  // of 0 or 1 overrides the pattern, as in {1, 0, Normal} giving 0. The last two uses multiply
  // even when pattern and mode both say 0.
  struct Case {
    char patternMultiply, displayMode;
    _ERenderUse use;
    char expected;
  };
  ComPtr<IVectorRenderer> vector;
  queryInterface(renderer.Get(), &vector);
  for (const Case c : {Case{0, -1, RenderUse_Normal, 0}, Case{1, -1, RenderUse_Normal, 1},
                       Case{1, 0, RenderUse_Normal, 0}, Case{0, 1, RenderUse_Preview, 1},
                       Case{0, 0, RenderUse_WithoutAnnotations, 1}, Case{0, 0, RenderUse_FlattenVectorObjs, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.use) * 100 + c.patternMultiply * 10 + c.displayMode);
    design->multiplyObjs = c.patternMultiply;
    bind();
    if (c.displayMode >= 0) vector->SetVectorMultiplyDisplayMode(c.displayMode);
    renderer->SetUse(c.use);
    tile(0, 0, 2, 2);
    EXPECT_EQ(multiply, c.expected);
  }
}

class CColour : public ComObject<CColour, veyra::test::BaseColorStub> {};

TEST_F(VectorRendererTest, EveryColourOfAReplacedOrDroppedOverlayIsReleased) {
  ComPtr<CColour> colour{new CColour};
  design->overlay = {entry(0, 0xFFFF, 2), entry(0, 3, 2), entry(1, 3, 2)};
  design->overlay[1].pIBaseColor = colour.Get();
  design->overlay[2].pIBaseColor = colour.Get();
  design->overlay[2].usRepeat = 0;  // the same screen in another package
  design->screens = 3;
  groups({});
  bind();
  // Fetches a second structure, so the one from bind() has to be released with its colours. Each
  // hand-out adds two references: the count rises from 1 to 5 over both and must fall back to 1.
  ASSERT_EQ(renderer->UpdateOverlayStruct(-1, 0, nullptr), S_OK);
  renderer = nullptr;
  colour->AddRef();
  // Release returns the count that is left, so the AddRef and Release pair reads it without
  // changing it. The 1 is the local pointer; the design's overlay entries hold no reference.
  EXPECT_EQ(colour->Release(), 1U);
}

TEST_F(VectorRendererTest, TheOverlayStructureComesByColorwayAndModels) {
  EXPECT_EQ(renderer->UpdateOverlayStruct(-1, 0, nullptr), S_OK);  // no pattern yet: nothing asked
  EXPECT_TRUE(design->calls.empty());
  groups({});
  bind();
  _ModelPosition positions[2]{};
  renderer->UpdateOverlayStruct(2, 0, nullptr);
  // Model positions lead to the alternative request even without a colorway, and the -1 arrives
  // there as 0xFFFF in the unsigned short.
  renderer->UpdateOverlayStruct(-1, 2, positions);
  renderer->UpdateOverlayStruct(3, 2, positions);
  // An ASSERT, because the checks below index calls[0] to calls[3].
  ASSERT_EQ(design->calls.size(), 4U);
  EXPECT_EQ(design->calls[0].kind, 1);  // SetPattern: current colorway
  EXPECT_EQ(design->calls[1].kind, 2);
  EXPECT_EQ(design->calls[1].colorway, 2);
  EXPECT_EQ(design->calls[2].kind, 3);
  EXPECT_EQ(design->calls[2].colorway, 0xFFFF);
  EXPECT_EQ(design->calls[2].count, 2);
  EXPECT_EQ(design->calls[3].kind, 3);
  EXPECT_EQ(design->calls[3].colorway, 3);
}

TEST_F(VectorRendererTest, TheCullAsksOnlyTheObjectsATileShowsAndFollowsTheDesignsAnnouncements) {
  add({10, 10, 20, 20}, 0xFF0000);
  const auto far = add({300, 200, 20, 20}, 0x00FF00);
  groups({{0, 1}});
  bind();
  Geometry g;
  // The larger repeat keeps the second object away. In the default 100 x 80 repeat its copy would
  // lie at 300 - 3 * 100 = 0 and 200 - 2 * 80 = 40, inside the tile.
  g.fileWidth = 400;
  g.fileHeight = 300;
  EXPECT_EQ(tile(0, 0, 100, 80, g), reference(100, 80, {{{10, 10, 20, 20}, 0xFF0000}}));
  EXPECT_EQ(far->GetRenderCount(), 0U);
  // Moved into the tile: found once the design announces it.
  far->SetShape(50, 40, 20, 20, 0x00FF00);
  // SetShape does not go through the design, so this event is what tells the renderer that bounds
  // it has kept are out of date.
  design->InformObservers(ObserverEvent_VectorObjectSet, nullptr, 0);
  EXPECT_EQ(tile(0, 0, 100, 80, g), reference(100, 80, {{{10, 10, 20, 20}, 0xFF0000}, {{50, 40, 20, 20}, 0x00FF00}}));
  // An object appended: the list's length tells.
  add({0, 60, 10, 10}, 0x0000FF);
  // The new object has index 2 and needs a group that covers it; without this it would stay
  // undrawn however well the cull works.
  groups({{0, 2}});
  EXPECT_EQ(
      tile(0, 0, 100, 80, g),
      reference(100, 80, {{{10, 10, 20, 20}, 0xFF0000}, {{50, 40, 20, 20}, 0x00FF00}, {{0, 60, 10, 10}, 0x0000FF}}));
  ASSERT_EQ(renderer->ReleaseAll(), S_OK);
  // The renderer must sign off as an observer on ReleaseAll, or the design would go on informing
  // it.
  EXPECT_TRUE(design->sinks.empty());
}

TEST_F(VectorRendererTest, ACopyInARepeatFarFromTheObjectIsFound) {
  // Small beside a 400 x 300 repeat, so that a copy placed wrongly is missed.
  add({190, 140, 10, 10}, 0x00AA00);
  add({395, 295, 10, 10}, 0xAA00AA);  // over the right and the bottom repeat edges
  groups({{0, 1}});
  struct Repeat {
    int column, row;
  };
  // The file start names the design pixel the tile starts at, as the pipeline gives it.
  const auto tileAtItsDesignPlace = [&](double x, double y, const Geometry& g) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(kWhite);
    // Start points are whole design pixels and the zoom is 1 or 2, so the casts lose nothing and
    // the view start matches the file start exactly.
    const int vx = static_cast<int>(x * g.zoom), vy = static_cast<int>(y * g.zoom);
    EXPECT_EQ(renderer->Render(nullptr, 0, img.bits(), 0, 0, 40, 40, 40, 40, vx, vy, 40, 40, static_cast<int>(x),
                               static_cast<int>(y), g.fileWidth, g.fileHeight, g.drop, g.zoom, g.zoom, 0),
              S_OK);
    return img;
  };
  for (const _EDropKind kind : {DropKind_None, DropKind_Side, DropKind_Head})
    for (const double zoom : {1.0, 2.0})
      for (const Repeat r : {Repeat{5, 7}, Repeat{-3, -2}, Repeat{1, -9}})
        for (const QPointF at : {QPointF(180, 130), QPointF(380, 280)}) {
          SCOPED_TRACE(testing::Message() << kind << " zoom " << zoom << " repeat " << r.column << "," << r.row
                                          << " at " << at.x() << "," << at.y());
          design->rawData->dropKind = kind;
          bind();
          Geometry g;
          g.fileWidth = 400;
          g.fileHeight = 300;
          g.drop = kind == DropKind_None ? 0 : 150;
          g.zoom = zoom;
          // The same part of the repeat: a side drop moves each column down, a head drop each row across.
          const double dx = r.column * 400 + (kind == DropKind_Head ? r.row * 150 : 0);
          const double dy = r.row * 300 + (kind == DropKind_Side ? r.column * 150 : 0);
          const QImage base = tileAtItsDesignPlace(at.x(), at.y(), g);
          // Without this, two blank tiles would be equal and a cull that misses both copies would
          // pass.
          EXPECT_NE(base, reference(40, 40, {}));
          EXPECT_EQ(tileAtItsDesignPlace(at.x() + dx, at.y() + dy, g), base);
        }
}

// A rectangle in design pixels filled into the tile, with nothing kept between calls.
class CPlainRect : public ComObject<CPlainRect, veyra::test::VectorObjStub, IVectorObjRendering> {
 public:
  CPlainRect(QRect r, QRgb c) : rect_(r), colour_(c) {}
  HRESULT GetVectorStrokeWidth(double* w) override {
    *w = 0;
    return S_OK;
  }
  HRESULT PutGraphicsPathIntoRegion(QPainterPath* region) override {
    region->addRect(rect_);
    return S_OK;
  }
  // Ignored, since the test that uses this class has one group and it does not clip.
  HRESULT SetClippingRegion(const QPainterPath*) override { return S_OK; }
  HRESULT Render(void**, int, void* result, int posx, int posy, int w, int h, int tileWidth, int tileHeight,
                 int viewStartX, int viewStartY, int, int, int, int, int, int, unsigned int, _EDropKind, double zoomX,
                 double zoomY, int, void*) override {
    // Wraps the caller's buffer without copying it, four bytes to a pixel. Image and painter are
    // local to the call, so threads drawing the same object share only its two members, which are
    // read and never written here.
    QImage tile(static_cast<uchar*>(result), tileWidth, tileHeight, tileWidth * 4, QImage::Format_RGB32);
    QPainter painter(&tile);
    painter.setClipRect(posx, posy, w, h);
    // Design pixels are scaled and then moved by the view start: an edge at 30 with zoom 2 and a
    // view start of 10 is drawn at 50.
    painter.fillRect(QTransform(zoomX, 0, 0, zoomY, -viewStartX, -viewStartY).mapRect(QRectF(rect_)), QColor(colour_));
    return S_OK;
  }

 private:
  QRect rect_;
  QRgb colour_;
};

TEST_F(VectorRendererTest, TilesRenderedOnSeveralThreadsAtOnceEqualThoseOfOneThread) {
  // The offsets stay below 360 and 280 and the sizes at or below 39 and 27, so no rectangle
  // crosses the edge of the 400 x 400 repeat used below. Many of them overlap, which makes the
  // drawing order visible.
  for (int k = 0; k < 40; ++k)
    design->list->objects.emplace_back(
        new CPlainRect(QRect((k * 37) % 360, (k * 53) % 280, 10 + k % 30, 8 + k % 20), 0xFF000000u | (k * 0x050A0F)));
  groups({{0, 39}});
  bind();
  constexpr int kTiles = 16, kSide = 100;
  const auto render = [&](int t) {
    QImage img(kSide, kSide, QImage::Format_RGB32);
    img.fill(kWhite);
    // Lays the 16 tiles out as a 4 x 4 grid over the repeat: tile 6 starts at x 200, y 100.
    const int x = (t % 4) * kSide, y = (t / 4) * kSide;
    const HRESULT hr = renderer->Render(nullptr, 0, img.bits(), 0, 0, kSide, kSide, kSide, kSide, x, y, 4 * kSide,
                                        4 * kSide, 0, 0, 400, 400, 0, 1, 1, 0);
    // A failed render becomes a null image, which differs from any drawn tile, so the comparison
    // on the main thread reports it.
    return hr == S_OK ? img : QImage();
  };
  std::vector<QImage> alone;
  for (int t = 0; t < kTiles; ++t) alone.push_back(render(t));
  // Sized in advance so that each thread assigns only to its own row; nothing grows while the
  // threads run and no lock is needed.
  std::vector<std::vector<QImage>> together(4, std::vector<QImage>(kTiles));
  std::vector<std::thread> threads;
  // n is captured by value because the loop changes it while the threads already run.
  for (int n = 0; n < 4; ++n)
    threads.emplace_back([&, n] {
      for (int round = 0; round < 10; ++round)
        for (int t = 0; t < kTiles; ++t) together[n][(t + n * 5) % kTiles] = render((t + n * 5) % kTiles);
    });
  // The images may be read only after all threads have finished writing them.
  for (std::thread& t : threads) t.join();
  for (int n = 0; n < 4; ++n)
    for (int t = 0; t < kTiles; ++t) {
      SCOPED_TRACE(n * 100 + t);
      EXPECT_EQ(together[n][t], alone[t]);
    }
}

}  // namespace
