// The stages that draw over the composed tile: the texture stage against its formula in RGB
// and Lab and where it must leave the tile alone, the annotation and hook stages with fake
// objects, and every class of the library created by class id and ProgID.
#include <vector>

#include "engines/rendering/concurrent_tiles_p.h"
#include "engines/rendering/tests/render_fixture.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/hook_renderer.h"
#include "framework/interfaces/overlay_calc_copy.h"
#include "framework/interfaces/rendering_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "platform/class_table.h"
#include "testsupport/blend_oracle.h"
#include "testsupport/vector_obj_list_stub.h"
#include "testsupport/vector_obj_stub.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

// Recorded by a failing fake object and looked for in the stage's error record, which proves that
// the stage passed on the object's own error.
constexpr int kStageFailure = 4242;

// Larger than the default 13 x 11 tile of render(), so that a write beyond the tile but inside the
// buffer can be seen.
constexpr int kTileW = 16, kTileH = 16;

// What the drawing objects were asked to do, in order.
struct DrawLog {
  // The four vectors grow together in Drawing::draw, so entry i of each belongs to the same call.
  // All objects of a test share one log, which makes the order between objects visible.
  std::vector<int> drawn;
  std::vector<RenderCall> calls;
  std::vector<_EDropKind> kinds;
  std::vector<void*> data;
};

// The parameter names matter: VEYRA_RENDER_CALL_VALUES takes no arguments and picks the values up
// by name, and the Render bodies below use kind and data directly.
#define OBJECT_RENDER_ARGS                                                                                           \
  void **BlendBuffers, int NrOfBuffers, void *ResultBuffer, int posx, int posy, int w, int h, int TileWidth,         \
      int TileHeight, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int FileStartX, int FileStartY, \
      int FileWidth, int FileHeight, unsigned int FileDrop, _EDropKind kind, double ZoomX, double ZoomY, int DibNr,  \
      void *data

// An object that logs each Render and answers as it is told (a failure with error kStageFailure).
class Drawing : public CQVErrorImpl {
 public:
  // The log is held by reference and must exist whenever Render may be called; the tests pass the
  // fixture's member.
  Drawing(DrawLog& log, int id, HRESULT answer) : log_(log), id_(id), answer_(answer) {}
  // The call is logged before the answer is given, so a failing object still appears in drawn.
  // E_FAIL leaves an error record, while other answers such as E_NOTIMPL are returned without one.
  HRESULT draw(const RenderCall& c, _EDropKind kind, void* data) {
    log_.drawn.push_back(id_);
    log_.calls.push_back(c);
    log_.kinds.push_back(kind);
    log_.data.push_back(data);
    if (answer_ == E_FAIL) AddError(kStageFailure, __LINE__, __FILE__);
    return answer_;
  }

 private:
  DrawLog& log_;
  int id_;
  HRESULT answer_;
};

class FakeAnnotation : public ComObject<FakeAnnotation, VectorObjStub, Drawing> {
 public:
  FakeAnnotation(DrawLog& log, int id, bool shown, HRESULT answer = S_OK) : ComObject(log, id, answer), shown_(shown) {}
  // The comma expression sets the flag and then yields S_OK. Render does not look at shown_, so a
  // hidden annotation that is asked to draw anyway would show up in the log.
  HRESULT GetDisplayObject(char* d) override { return *d = shown_ ? 1 : 0, S_OK; }
  HRESULT Render(OBJECT_RENDER_ARGS) override { return draw(VEYRA_RENDER_CALL_VALUES, kind, data); }

 private:
  bool shown_;
};

// Has no display flag, unlike FakeAnnotation: a listed object is expected to be drawn, and a null
// entry in the list is the one thing to skip.
class FakeHooked : public ComObject<FakeHooked, IRenderingObj, Drawing> {
 public:
  FakeHooked(DrawLog& log, int id, HRESULT answer = S_OK) : ComObject(log, id, answer) {}
  HRESULT Render(OBJECT_RENDER_ARGS) override { return draw(VEYRA_RENDER_CALL_VALUES, kind, data); }
};

class FakeAnnotationList : public ComObject<FakeAnnotationList, VectorObjListStub> {
 public:
  std::vector<ComPtr<IVectorObj>> objects;
  HRESULT GetNrOfObjects(unsigned int* n) override { return *n = static_cast<unsigned>(objects.size()), S_OK; }
  // The caller gets a reference of its own and has to release it; an index past the end leaves the
  // output untouched.
  HRESULT GetObject(unsigned int i, IVectorObj** o) override {
    if (i >= objects.size()) return E_INVALIDARG;
    *o = objects[i].Get();
    (*o)->AddRef();
    return S_OK;
  }
};

// The fixture's design with a ground opacity, annotations and rendering objects of its own.
class OverDesign : public RenderDesign {
 public:
  // The design is 7 x 5 with no drop pixels but with DropKind_Head, the kind the drawing objects
  // must find in their calls.
  OverDesign() : RenderDesign(7, 5, 0, DropKind_Head) {}
  unsigned short groundOpacity = 255;
  // Makes the colorway answer with no overlay records at all, as opposed to records with opacity
  // 0.
  bool noRecords = false;
  ComPtr<FakeAnnotationList> annotations = makeComObject<FakeAnnotationList>();
  std::vector<ComPtr<IRenderingObj>> hooked;  // null for an empty slot

  // Lets the base class build the copy and then changes that copy, so the rest of the records
  // stays as the fixture makes it. Record 0 is the ground.
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                             IUnknown** o) override {
    const HRESULT hr = RenderDesign::GetOverlayStructForCurrentColorway(entire, screen, picture, mask, s, o);
    if (noRecords) {
      // The release needs the count in entire, so it has to come before the counts are set to 0.
      releaseOverlayCalcCopy(*s, *entire);
      *s = nullptr;
      *entire = *screen = *picture = *mask = 0;
    } else {
      (*s)[0].usModelOpacity = groundOpacity;
    }
    return hr;
  }
  HRESULT GetAnnotationObjList(IVectorObjList** l) override {
    *l = annotations.Get();
    (*l)->AddRef();
    return S_OK;
  }
  // The count includes empty slots, which stay null in the array. The array and a reference to
  // each object in it pass to the caller.
  HRESULT GetRenderingObjList(unsigned int* n, IRenderingObj*** objs) override {
    *n = static_cast<unsigned>(hooked.size());
    *objs = static_cast<IRenderingObj**>(CoTaskMemAlloc(sizeof(IRenderingObj*) * (hooked.size() + 1)));
    for (std::size_t i = 0; i < hooked.size(); ++i) {
      (*objs)[i] = hooked[i].Get();
      if ((*objs)[i]) (*objs)[i]->AddRef();
    }
    return S_OK;
  }
};

class OverStageTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The fixture's own design is ended before over takes its place. Slot 0 then gets one byte per
    // pixel, the form in which the texture stage expects its ground.
    design->end();
    design = over;
    store.allocate(-1, 4, kTileW, kTileH, 0);
    store.allocate(0, 1, kTileW, kTileH, 0);
  }
  void TearDown() override {
    // Tests that work through the pipeline never create a stage here, hence the check. The stage
    // is let go before the base class takes down what it set up.
    if (stage) stage->ReleaseAll();
    stage = nullptr;
    RenderTest::TearDown();
  }
  // ReleaseAndGetAddressOf drops the former stage, so a loop can call this once per case and start
  // fresh.
  void create(const CLSID& clsid) {
    ASSERT_EQ(createInstance<IInnerRenderer>(clsid, stage.ReleaseAndGetAddressOf()), S_OK);
  }
  // The use is set before the design is bound. Binding is also the moment at which a stage takes
  // over the design's settings and object lists, so tests call this again after changing them.
  void bind(_ERenderUse use = RenderUse_Normal) {
    ASSERT_EQ(stage->SetUse(use), S_OK);
    ASSERT_EQ(stage->SetPattern(over.Get(), -1, 0, nullptr), S_OK) << lastError(stage.Get());
  }
  // A tile of w x h in the 16 x 16 buffers, with a distinct value in every other argument.
  HRESULT render(int w = 13, int h = 11, void** buffers = nullptr, void* result = nullptr) {
    // A null argument selects the store's own table or result. A tile with a null result therefore
    // cannot be asked for here and needs a direct call of Render.
    return stage->Render(buffers ? buffers : store.table(), 1, result ? result : store.result(), 3, 4, w, h, kTileW,
                         kTileH, 5, 6, 700, 400, 7, 8, 70, 50, 9, 1.5, 2.5, 2);
  }
  std::uint32_t* result() { return static_cast<std::uint32_t*>(store.result()); }
  std::uint8_t* ground() { return static_cast<std::uint8_t*>(store.table()[0]); }
  // Every texture value over the tile, and colours with marks in the extra byte under it.
  std::vector<std::uint32_t> paint() {
    for (int i = 0; i < kTileW * kTileH; ++i) {
      // Skipped when the ground slot is empty or holds colours. As 7 is odd, i * 7 takes each byte
      // value once over the 256 pixels; pixel 37 gets 259 - 256 = 3.
      if (store.slot(0).pixelBytes == 1) ground()[i] = static_cast<std::uint8_t>(i * 7);
      // The multiplier is odd, so no two pixels get the same value and a misplaced pixel is
      // noticed.
      result()[i] = (static_cast<std::uint32_t>(i) * 0x9E3779B1u) ^ 0x00A0B0C0u;
    }
    return {result(), result() + kTileW * kTileH};
  }
  // Takes the whole 16 x 16 buffer, so comparing it with the result of paint() also covers the
  // pixels outside the tile.
  std::vector<std::uint32_t> tile() { return {result(), result() + kTileW * kTileH}; }

  ComPtr<OverDesign> over = makeComObject<OverDesign>();
  TileBufferStore store;
  ComPtr<IInnerRenderer> stage;
  DrawLog log;
};

using TextureStage = OverStageTest;

TEST_F(TextureStage, EachPixelMovesTowardBlackByTextureTimesGroundOpacity) {
  // Set before bind, since a bound stage does not look at the toggle again for each tile.
  over->renderHeader->bkgShown = 1;
  // The expected values depend on which blend arithmetic is in use; the oracle is told, so that
  // the comparison can be exact.
  const bool packed = veyra::pixel_maths::IsMMX();
  struct Case {
    _ERenderingColorSpace space;
    unsigned short opacity;
    std::uint32_t black;
  } cases[] = {
      {RenderingColorSpace_RGB, 255, 0}, {RenderingColorSpace_RGB, 170, 0}, {RenderingColorSpace_LAB, 200, 0x7F7F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "space " << c.space << " opacity " << c.opacity);
    // Colour space and opacity are set before the stage is created and bound, which gives each
    // case a stage that has seen no other values.
    published.settings->space = c.space;
    over->groundOpacity = c.opacity;
    create(CLSID_TextureRenderer);
    bind();
    const std::vector<std::uint32_t> before = paint();
    ASSERT_EQ(render(), S_OK) << lastError(stage.Get());
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) {
        // Rows are 16 pixels apart although the tile is 13 wide: (2, 3) is pixel 50, whose texture
        // value is 350 - 256 = 94. Pixels with x from 13 or y from 11 must keep their colour.
        const int i = y * kTileW + x;
        const std::uint32_t d = before[static_cast<std::size_t>(i)];
        const std::uint32_t expected =
            x < 13 && y < 11 ? blend::mixTrc(packed, d, c.black, blend::alphaOf(packed, c.opacity, ground()[i])) : d;
        ASSERT_EQ(result()[i], expected) << x << "," << y << " texture " << int(ground()[i]);
      }
  }
}

TEST_F(TextureStage, LeavesTheTileAsItIsWhereNoStructureIsShown) {
  struct Case {
    const char* what;
    char shown;
    unsigned short opacity;
    _ERenderUse use;
    bool noRecords;
    int groundBytes;  // 0: no ground buffer
  } cases[] = {
      {"hidden structure", 0, 255, RenderUse_Normal, false, 1},
      {"ground opacity 0", 1, 0, RenderUse_Normal, false, 1},
      {"pipette", 1, 255, RenderUse_Pipette, false, 1},
      {"preview", 1, 255, RenderUse_Preview, false, 1},
      {"colorway without records", 1, 255, RenderUse_Normal, true, 1},
      {"no ground buffer", 1, 255, RenderUse_Normal, false, 0},
      {"a ground of colours, made before the structure was shown", 1, 255, RenderUse_Normal, false, 4},
  };
  // Apart from the cases about the ground buffer, each row differs from a drawing setup in a
  // single value. All settings are written anew per case, so nothing carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    over->renderHeader->bkgShown = c.shown;
    over->groundOpacity = c.opacity;
    over->noRecords = c.noRecords;
    // Zero bytes per pixel leaves the slot without a buffer, and 4 makes it a ground of colours,
    // which must not be read as texture values.
    store.allocate(0, c.groundBytes, kTileW, kTileH, 0x123456);
    create(CLSID_TextureRenderer);
    bind(c.use);
    const std::vector<std::uint32_t> before = paint();
    EXPECT_EQ(render(), S_OK);
    EXPECT_EQ(tile(), before);
  }
  // The stage is still bound from the last case, with the structure shown and full opacity; this
  // time the table itself has a null entry for the ground.
  void* none[1] = {nullptr};
  const std::vector<std::uint32_t> before = tile();
  EXPECT_EQ(render(13, 11, none), S_OK) << "a table without a ground";
  EXPECT_EQ(tile(), before);
}

TEST_F(TextureStage, TheStructureToggleIsReadAgainOnPackageEventsOnly) {
  create(CLSID_TextureRenderer);
  // Bound before the toggle is set, so the stage starts out with the structure hidden.
  bind();
  over->renderHeader->bkgShown = 1;
  std::vector<std::uint32_t> before = paint();
  ASSERT_EQ(stage->UpdateForEvent(ObserverEvent_ColorwayChanged), S_OK);
  ASSERT_EQ(render(), S_OK);
  EXPECT_EQ(tile(), before);
  ASSERT_EQ(stage->UpdateForEvent(ObserverEvent_AddPackageForBkgStructure), S_OK);
  ASSERT_EQ(render(), S_OK);
  // No new paint() is needed: the render after the colorway event changed nothing, so before still
  // describes the tile.
  EXPECT_NE(tile(), before);
}

TEST_F(TextureStage, ATileLargerThanItsBuffersIsError7AndWritesNothing) {
  over->renderHeader->bkgShown = 1;
  create(CLSID_TextureRenderer);
  bind();
  const std::vector<std::uint32_t> before = paint();
  // One column more than the buffers hold, 17 against 16.
  EXPECT_EQ(render(kTileW + 1, 11), E_FAIL);
  EXPECT_EQ(lastError(stage.Get()), 7);
  // Has the size of the tile's result, so the address alone must be what the stage objects to.
  std::vector<std::uint32_t> foreign(kTileW * kTileH);
  EXPECT_EQ(render(13, 11, nullptr, foreign.data()), E_FAIL) << "a result buffer that is not the tile's";
  EXPECT_EQ(lastError(stage.Get()), 7);
  // Compared after both refusals, so neither may have written before it failed.
  EXPECT_EQ(tile(), before);
}

using AnnotationStage = OverStageTest;

TEST_F(AnnotationStage, ShownAnnotationsDrawInListOrderWithTheTileAndTheDropKind) {
  // The third object answers E_NOTIMPL, and the fourth must be drawn all the same.
  over->annotations->objects = {
      makeComObject<FakeAnnotation>(log, 1, true), makeComObject<FakeAnnotation>(log, 2, false),
      makeComObject<FakeAnnotation>(log, 3, true, E_NOTIMPL), makeComObject<FakeAnnotation>(log, 4, true)};
  create(CLSID_AnnotationRenderer);
  bind();
  ASSERT_EQ(render(), S_OK) << lastError(stage.Get());
  EXPECT_EQ(log.drawn, (std::vector<int>{1, 3, 4})) << "a hidden annotation is not asked; E_NOTIMPL is no failure";
  for (std::size_t i = 0; i < log.calls.size(); ++i) {
    const RenderCall& c = log.calls[i];
    EXPECT_EQ(c.buffers, store.table());
    EXPECT_EQ(c.result, store.result());
    // Everything is turned into double so that one comparison covers integers and zooms. The
    // expected numbers are those render() passes, in the order of its arguments.
    EXPECT_EQ((std::vector<double>{double(c.nrOfBuffers), double(c.posx), double(c.posy), double(c.w), double(c.h),
                                   double(c.tileWidth), double(c.tileHeight), double(c.viewStartX),
                                   double(c.viewStartY), double(c.viewWidth), double(c.viewHeight),
                                   double(c.fileStartX), double(c.fileStartY), double(c.fileWidth),
                                   double(c.fileHeight), double(c.fileDrop), c.zoomX, c.zoomY, double(c.dibNr)}),
              (std::vector<double>{1, 3, 4, 13, 11, 16, 16, 5, 6, 700, 400, 7, 8, 70, 50, 9, 1.5, 2.5, 2}));
    // The kind is not an argument of the stage's own Render; it comes from the bound design.
    EXPECT_EQ(log.kinds[i], DropKind_Head);
    EXPECT_EQ(log.data[i], nullptr);
  }
}

TEST_F(AnnotationStage, AFailingAnnotationEndsTheTileWithItsRecord) {
  over->annotations->objects = {makeComObject<FakeAnnotation>(log, 1, true),
                                makeComObject<FakeAnnotation>(log, 2, true, E_FAIL),
                                makeComObject<FakeAnnotation>(log, 3, true)};
  create(CLSID_AnnotationRenderer);
  bind();
  // The second object fails: the tile fails with it, and the third is no longer asked.
  EXPECT_EQ(render(), E_FAIL);
  EXPECT_EQ(lastError(stage.Get()), kStageFailure);
  EXPECT_EQ(log.drawn, (std::vector<int>{1, 2}));
}

TEST_F(AnnotationStage, NothingIsDrawnForAPipetteNorIntoATileWithoutPixels) {
  over->annotations->objects = {makeComObject<FakeAnnotation>(log, 1, true)};
  create(CLSID_AnnotationRenderer);
  bind(RenderUse_Pipette);
  EXPECT_EQ(render(), S_OK);
  // Bound again for normal use, so that the calls below are skipped for their missing pixels and
  // not for the use.
  bind();
  EXPECT_EQ(
      stage->Render(store.table(), 1, nullptr, 0, 0, 13, 11, kTileW, kTileH, 0, 0, 70, 50, 0, 0, 7, 5, 0, 1, 1, 0),
      S_OK);
  EXPECT_EQ(render(0, 11), S_OK);
  EXPECT_EQ(render(13, 0), S_OK);
  EXPECT_TRUE(log.drawn.empty());
  // An ordinary tile is drawn at last, which shows that the stage had its list all along and that
  // the empty log above means skipping.
  EXPECT_EQ(render(), S_OK);
  EXPECT_EQ(log.drawn, std::vector<int>{1});
}

// The hook stage as the pipeline makes it: in its mode, so that the chain finds it by type.
TEST_F(OverStageTest, TheHookStageDrawsTheObjectsTheDesignListedWhenItWasSet) {
  auto first = makeComObject<FakeHooked>(log, 1), second = makeComObject<FakeHooked>(log, 2);
  // The empty slot lies between two objects, so the stage has to step over it and go on.
  over->hooked = {first, nullptr, second};
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_PasteRender, 1), S_OK) << lastError(pipeline.Get());
  int at = -1;
  ASSERT_EQ(pipeline->GetIndexOfRenderer(RenderType_PasteRender, 0, &at), S_OK);
  EXPECT_EQ(at, 1);
  // Taken after the list was filled and before the design is bound, so the difference is what the
  // stage holds.
  const ULONG held = first->refCount();
  ASSERT_EQ(pipeline->SetPattern(over.Get(), -1, 0, nullptr), S_OK);
  EXPECT_EQ(first->refCount(), held + 1) << "the stage keeps the reference the list came with";
  std::uint32_t out[7 * 5] = {};
  const auto renderBlock = [&] {
    // The objects keep a reference to log, and assigning to it empties it in place, so each block
    // starts with a clean record.
    log = {};
    return pipeline->RenderBlockToBufferFP(0, 0, out, RenderBufferType_RGB, 7, 5, 7, 5, 7, 5, 0, 1, 1);
  };
  ASSERT_EQ(renderBlock(), S_OK) << lastError(pipeline.Get());
  // Each number appears once, as the 7 x 5 block is rendered in a single tile.
  EXPECT_EQ(log.drawn, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.kinds, (std::vector<_EDropKind>{DropKind_Head, DropKind_Head}));
  // Listed later: shown after the next binding only.
  over->hooked.push_back(makeComObject<FakeHooked>(log, 3));
  // The design now lists three objects, yet two are drawn: the stage works from the list it took
  // at the binding.
  ASSERT_EQ(renderBlock(), S_OK);
  EXPECT_EQ(log.drawn, (std::vector<int>{1, 2}));
  ASSERT_EQ(pipeline->SetPattern(over.Get(), -1, 0, nullptr), S_OK);
  ASSERT_EQ(renderBlock(), S_OK);
  EXPECT_EQ(log.drawn, (std::vector<int>{1, 2, 3}));
  pipeline->RemoveAllRendererFromPipeline();
  // Removing the stages gives back the references they took, including those of the second
  // binding.
  EXPECT_EQ(first->refCount(), held);
}

TEST_F(OverStageTest, AHookStageWithoutItsModeHasNoTypeAndDrawsNothing) {
  over->hooked = {makeComObject<FakeHooked>(log, 1)};
  create(CLSID_HookRenderer);
  _ERenderType type = RenderType_Start;
  EXPECT_EQ(stage->GetType(&type), E_NOTIMPL);
  // Without a mode the binding succeeds but brings no objects, so the render has nothing to call.
  bind();
  EXPECT_EQ(render(), S_OK);
  ComPtr<IHookRenderer> hook = stage.As<IHookRenderer>();
  ASSERT_TRUE(hook);
  ASSERT_EQ(hook->SetHookMode(HookMode_PasteRender), S_OK);
  EXPECT_EQ(render(), S_OK) << "the list comes with the next binding";
  EXPECT_TRUE(log.drawn.empty());
  // With the mode now set, this binding fetches the list and the same tile reaches the object.
  bind();
  EXPECT_EQ(render(), S_OK);
  EXPECT_EQ(log.drawn, std::vector<int>{1});
}

TEST_F(OverStageTest, AFailingRenderingObjectEndsTheTileWithItsRecord) {
  over->hooked = {makeComObject<FakeHooked>(log, 1, E_FAIL), makeComObject<FakeHooked>(log, 2)};
  create(CLSID_HookRenderer);
  // The mode comes before bind, because the list is fetched while binding and only for a stage
  // that has a mode.
  ASSERT_EQ(stage.As<IHookRenderer>()->SetHookMode(HookMode_PasteRender), S_OK);
  bind();
  EXPECT_EQ(render(), E_FAIL);
  EXPECT_EQ(lastError(stage.Get()), kStageFailure);
  // The first object's failure stops the tile, so the second is not called.
  EXPECT_EQ(log.drawn, std::vector<int>{1});
}

// Every class of the library by its class id and both ProgIDs; the stages that call outside
// objects keep a view's tiles on the calling thread, the texture stage does not.
TEST(RenderingModule, EveryClassIsCreatedByClassIdAndByBothProgIds) {
  PublishedRenderSettings published;
  const struct {
    CLSID clsid;
    const char* progId;
  } classes[] = {
      {CLSID_RenderPipeline, "Rendering.RenderPipeline"},         {CLSID_StartRenderer, "Rendering.StartRenderer"},
      {CLSID_TextureRenderer, "Rendering.TextureRenderer"},       {CLSID_GDIRenderer, "Rendering.GDIRenderer"},
      {CLSID_BlendRenderer, "Rendering.BlendRenderer"},           {CLSID_BlockRenderer, "Rendering.BlockRenderer"},
      {CLSID_AnnotationRenderer, "Rendering.AnnotationRenderer"}, {CLSID_HookRenderer, "Rendering.HookRenderer"},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.progId);
    // The second name carries the version suffix; both must lead to the same class id.
    for (const QString& id : {QString::fromLatin1(c.progId), QString::fromLatin1(c.progId) + QStringLiteral(".1")}) {
      CLSID found{};
      EXPECT_EQ(CLSIDFromProgID(id, &found), S_OK);
      EXPECT_EQ(found, c.clsid);
    }
    ComPtr<IUnknown> made;
    EXPECT_EQ(createInstance<IUnknown>(c.clsid, made.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(made);
  }
  const auto onThreads = [](const CLSID& clsid) {
    // A class that does not offer ConcurrentTiles gives a null cast and counts as staying on the
    // calling thread, just like one that offers it and answers false.
    ComPtr<IRenderer> stage = createInstance<IRenderer>(clsid);
    const auto* tiles = dynamic_cast<const veyra::rendering::ConcurrentTiles*>(stage.Get());
    return tiles && tiles->rendersTilesConcurrently();
  };
  EXPECT_TRUE(onThreads(CLSID_TextureRenderer));
  EXPECT_FALSE(onThreads(CLSID_AnnotationRenderer));
  EXPECT_FALSE(onThreads(CLSID_HookRenderer));
}

}  // namespace
