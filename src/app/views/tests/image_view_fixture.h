/*
 * Runs the real image view against fakes whose answers are plain public fields. A test changes a
 * field of the design, its raw data or the settings, calls the view or sends it an event, and the
 * view reads the new value back through the interface. What the view then asks of its pipeline is
 * collected as a list of blocks for the test to compare. The fixture registers settings and texts
 * for the whole process before a view exists and removes them after the view is gone. A test has
 * to call open() itself before it uses the view, since SetUp() creates none.
 */
#pragma once
// The image view on the offscreen platform over a pipeline that only counts what it is asked
// (no stage draws anything), a design that reports its size and counts its saves, and a
// settings store with the monitor, the auto-save period and the joining.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/views/image_view.h"
#include "framework/interfaces/screen_info.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/render_pipeline_stub.h"
#include "testsupport/settings_stubs.h"

namespace veyra::views::test {

using veyra::test::PatternStub;
using veyra::test::RawDataStub;

// One recorded pipeline call. The four numbers are a rectangle for the drawing calls, but "move"
// stores the destination in x, y and the source in w, h, and "joining" stores the colour in x and
// the show flag in y.
struct Block {
  std::string call;
  int x, y, w, h;
  bool operator==(const Block&) const = default;
};
// Lets GoogleTest print a block readably when a comparison fails, for example render(0, 0, 400,
// 300).
inline std::ostream& operator<<(std::ostream& o, const Block& b) {
  return o << b.call << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}

// Turns the pipeline's many parameters into short Block records; apart from the stage list it
// keeps no state that would influence the view.
class CountingPipeline : public ComObject<CountingPipeline, veyra::test::RenderPipelineStub> {
 public:
  std::vector<Block> calls;
  // Stands for the pipeline's contents: the position in the vector is the index under which the
  // stage was added.
  std::vector<_ERenderType> stages;
  std::function<void(const Block&)> onCall;  // runs inside the pipeline call
  HRESULT failAt = S_OK;                     // what adding an EditVector stage answers
  // The file position is the screen's (zoom 1 at the origin).
  HRESULT TransformScreenToFile(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return S_OK;
  }

  // The call is recorded before the callback runs, so the callback finds it in the list. It gets a
  // reference into the vector, which a further recorded call may move; a callback that re-enters
  // the pipeline must copy the block first.
  HRESULT note(const char* call, int x, int y, int w, int h) {
    calls.push_back({call, x, y, w, h});
    if (onCall) onCall(calls.back());
    return S_OK;
  }
  // Returns copies in call order, so the result stays valid when more calls come in or the list is
  // cleared.
  std::vector<Block> of(const std::string& call) const {
    std::vector<Block> out;
    for (const Block& b : calls)
      if (b.call == call) out.push_back(b);
    return out;
  }
  HRESULT RenderBlock(int x, int y, int w, int h, int, int, int, int, int, int, int, int, unsigned int, double, double,
                      _ERenderBufferType, int) override {
    return note("render", x, y, w, h);
  }
  HRESULT RenderAndDrawBlock(int x, int y, int w, int h, int, int, int, int, int, int, int, int, unsigned int, double,
                             double, _ERenderBufferType, int) override {
    return note("renderdraw", x, y, w, h);
  }
  // Both kinds of drawing arrive here; buffer 0 is recorded as "draw" and any other buffer as
  // "flash", so that tests can tell them apart.
  HRESULT DrawBlock(int x, int y, int w, int h, int, int, int, int, int, int, double, double, int buffer) override {
    return note(buffer == 0 ? "draw" : "flash", x, y, w, h);
  }
  HRESULT MoveDIB(int sx, int sy, int, int, int, int, int dx, int dy, int) override {
    return note("move", dx, dy, sx, sy);
  }
  HRESULT UpdateDisplayMode() override { return note("displaymode", 0, 0, 0, 0); }
  HRESULT SetJoining(unsigned int colour, char show) override { return note("joining", int(colour), show, 0, 0); }
  HRESULT ToggleJoining() override { return note("toggle", 0, 0, 0, 0); }
  HRESULT SetFlashDisplayMode(char) override { return S_OK; }
  // Stages can only be appended: with two stages present, index 2 is accepted and anything else
  // gets E_INVALIDARG, which exposes a gap or a wrong order. failAt is looked at first and affects
  // the EditVector stage alone.
  HRESULT AddRendererToPipeline(_ERenderType type, int index) override {
    if (type == RenderType_EditVector && FAILED(failAt)) return failAt;
    if (index != int(stages.size())) return E_INVALIDARG;
    stages.push_back(type);
    return S_OK;
  }
  HRESULT RemoveAllRendererFromPipeline() override {
    stages.clear();
    return S_OK;
  }
  HRESULT SetPattern(IPattern*, short, unsigned short, _ModelPosition*) override { return S_OK; }
  HRESULT SetViewWnd(IViewWnd*) override { return S_OK; }
  // Success with a null pointer: the view has to cope with a pipeline that has no end renderer.
  HRESULT GetEndRenderer(IEndRenderer** end) override {
    *end = nullptr;
    return S_OK;
  }
};

// The design's measurements. Changing a field notifies nobody; the test sends the matching
// observer event afterwards, and only then is the view expected to follow.
class FakeRaw : public ComObject<FakeRaw, RawDataStub> {
 public:
  unsigned int width = 100, height = 100;
  int drop = 0;
  _EDropKind kind = DropKind_Side;
  double resX = 10, resY = 10;
  HRESULT GetWidthPixel(unsigned int* w) override { return *w = width, S_OK; }
  HRESULT GetHeightPixel(unsigned int* h) override { return *h = height, S_OK; }
  HRESULT GetDropPixel(int, int* d) override { return *d = drop, S_OK; }
  HRESULT GetDropKind(_EDropKind* k) override { return *k = kind, S_OK; }
  HRESULT GetResX(double* r) override { return *r = resX, S_OK; }
  HRESULT GetResY(double* r) override { return *r = resY, S_OK; }
};

// A colorway that keeps a toggle for screen 0 of package 0 or not.
class FakeColorway : public ComObject<FakeColorway, veyra::test::ColorwayStub> {
 public:
  bool toggle = false;
  // The status is on in every case; whether a toggle exists is told by found alone, which is set
  // just for screen 0 of package 0 while toggle is true.
  HRESULT GetToggleStatusForScreen(unsigned short screen, unsigned short package, _ESelectStatus* status,
                                   char* found) override {
    *status = SelectStatus_On;
    *found = toggle && screen == 0 && package == 0;
    return S_OK;
  }
};

class FakeColorInfo : public ComObject<FakeColorInfo, veyra::test::ColorInfoStub> {
 public:
  ComPtr<FakeColorway> colorway = makeComObject<FakeColorway>();
  // The current colorway is 2 and GetColorwayHeader() knows no other, so code that assumes the
  // first colorway gets an error.
  HRESULT GetCurrentColorway(unsigned short* c) override { return *c = 2, S_OK; }
  HRESULT GetColorwayHeader(unsigned short c, IColorwayHeader** h) override {
    if (c != 2) return E_INVALIDARG;
    *h = ComPtr<IColorwayHeader>(colorway.Get()).Detach();
    return S_OK;
  }
};

// The lines of package 0 that a partly loaded design caches.
class CachedLines : public ComObject<CachedLines, veyra::test::ImageModelContainerStub> {
 public:
  unsigned int lines = 0;
  HRESULT GetCachedNrOfLines(unsigned int* n) override { return *n = lines, S_OK; }
};

// Ties the fakes together. The getters wrap the member in a temporary ComPtr and detach it, which
// gives the caller a reference of its own to release while the design keeps its own.
class FakeDesign : public ComObject<FakeDesign, PatternStub> {
 public:
  ComPtr<FakeRaw> raw = makeComObject<FakeRaw>();
  ComPtr<FakeColorInfo> colours = makeComObject<FakeColorInfo>();
  HRESULT GetColorInfo(IColorInfo** c) override {
    *c = ComPtr<IColorInfo>(colours.Get()).Detach();
    return S_OK;
  }
  int quickSaves = 0;
  char full = 1;  // the whole model is in memory
  ComPtr<CachedLines> container = makeComObject<CachedLines>();
  HRESULT IsValid(char* v) override { return *v = 1, S_OK; }
  HRESULT IsModelFullInMemory(char* f) override { return *f = full, S_OK; }
  // All lengths are zero, so there are no overlay structures to fetch.
  HRESULT GetLengthsOfStructForOverlay(int* entire, int* screens, int* pictures, int* masks) override {
    *entire = *screens = *pictures = *masks = 0;
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer** c) override {
    *c = ComPtr<IImageModelContainer>(container.Get()).Detach();
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = ComPtr<IRawData>(raw.Get()).Detach();
    return S_OK;
  }
  HRESULT QuickSave() override { return ++quickSaves, S_OK; }
  int protections = 0, marks = 0;  // the M and P keys' calls
  HRESULT SetMultipleProtection(int, int, char, char) override { return ++protections, S_OK; }
  HRESULT SetMultipleMark(int, int, char, char) override { return ++marks, S_OK; }
  // While this is null the getter still answers S_OK and hands out a null header.
  ComPtr<IScreenInfoHeader> screens;  // none unless a test gives one
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override {
    *h = ComPtr<IScreenInfoHeader>(screens.Get()).Detach();
    return S_OK;
  }
};

class ViewSettings : public ComObject<ViewSettings, veyra::test::GeneralSettingsStub> {
 public:
  // The width enters the smallest zoom: the geometry test expects (1280 - 330) / 128000 for its
  // enlarged design, so another default changes that result.
  int monitorWidth = 1280, monitorHeight = 1024;
  char autoSave = 0;
  unsigned int autoSaveMinutes = 10;
  double monitorMMWidth = 0, monitorMMHeight = 0;
  HRESULT GetMonitorPosition(int* x, int* y, int* w, int* h) override {
    *x = *y = 0;
    *w = monitorWidth, *h = monitorHeight;
    return S_OK;
  }
  HRESULT GetAutoSaveStatus(char* on, unsigned int* minutes) override {
    *on = autoSave, *minutes = autoSaveMinutes;
    return S_OK;
  }
  // Setters and getters share these fields, so a test can preset the joining or check what the
  // view stored.
  _EJoiningStatus joining = JoiningStatus_None;
  unsigned long joiningColour = 0;
  HRESULT GetJoiningType(_EJoiningStatus* s) override { return *s = joining, S_OK; }
  HRESULT GetJoiningColor(unsigned long* c) override { return *c = joiningColour, S_OK; }
  HRESULT SetJoiningType(_EJoiningStatus s) override { return joining = s, S_OK; }
  HRESULT SetJoiningColor(unsigned long c) override { return joiningColour = c, S_OK; }
  HRESULT GetMonitorSize(double* w, double* h) override {
    *w = monitorMMWidth, *h = monitorMMHeight;
    return S_OK;
  }
  // The cursor look, which the process-wide cursor manager reads and stores.
  _ECursorType cursorType = CursorType_Arrow;
  _ECursorColor cursorColour = CursorColor_Black;
  _ELineStyle lineStyle = LineStyle_Normal;
  unsigned long lineColour = 0;
  HRESULT GetCursorType(_ECursorType* t) override { return *t = cursorType, S_OK; }
  HRESULT SetCursorType(_ECursorType t) override { return cursorType = t, S_OK; }
  HRESULT GetCursorColor(_ECursorColor* c) override { return *c = cursorColour, S_OK; }
  HRESULT SetCursorColor(_ECursorColor c) override { return cursorColour = c, S_OK; }
  HRESULT GetLineStyle(_ELineStyle* l) override { return *l = lineStyle, S_OK; }
  HRESULT SetLineStyle(_ELineStyle l) override { return lineStyle = l, S_OK; }
  HRESULT GetLineColor(unsigned long* c) override { return *c = lineColour, S_OK; }
  HRESULT SetLineColor(unsigned long c) override { return lineColour = c, S_OK; }
};

// Also keeps the information messages.
class ViewTexts : public veyra::test::RecordingTextManager {
 public:
  std::vector<int> infos;
  HRESULT SetInfoDialog(int n) override { return infos.push_back(n), S_OK; }
};

// Opens up view state for the tests and counts the size changes; the override still calls the
// base, so the view is sized as usual.
class TestImageView : public CImageView {
 public:
  int appliedSizes = 0;
  void ApplyViewSize(int cx, int cy) override {
    ++appliedSizes;
    CImageView::ApplyViewSize(cx, cy);
  }
  using CImageView::m_boRenderReady;
  using CImageView::m_boUpdating;
  using CImageView::m_inLastMouseX;
  using CImageView::m_inLastMouseY;
  using CImageView::m_ptRubberAnchor;
  using CImageView::state_;
};

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  // The condition is checked before the first round of events, so one that already holds costs no
  // wait. It is evaluated once more for the result and must therefore bear repeated calls.
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

class ImageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DllSetVeyraRegistry(settings.Get());
    DllSetLexivar(texts.Get());
  }
  void TearDown() override {
    // The view goes first, while the texts and settings it may still ask for are registered.
    view.reset();
    DllReleaseLexivar();
    DllReleaseVeyraRegistry();
  }
  // A shown view of w x h device pixels over the design with the counting pipeline, at zoom 1
  // from the origin.
  void open(int w = 400, int h = 300) {
    view = std::make_unique<TestImageView>();
    view->setPattern(design.Get());
    // Widget sizes are in logical pixels: at a ratio of 2, a view of 400 device pixels is resized
    // to 200. The width check below stops the test if the division does not come out even.
    const double dpr = view->devicePixelRatioF();
    view->resize(int(w / dpr), int(h / dpr));
    view->show();
    // Set after the view is shown, and readiness is checked at once, since without a usable
    // pipeline the recorded calls would mean nothing.
    ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
    ASSERT_TRUE(view->IsRenderReady());
    ASSERT_EQ(view->GetViewWidth(), w);
    // A new view shows one repeat; the tests start from zoom 1 at the origin.
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    // Drops what opening and zooming caused, so a test sees only the calls of its own actions.
    pipeline->calls.clear();
  }

  ComPtr<ViewSettings> settings = makeComObject<ViewSettings>();
  ComPtr<ViewTexts> texts{new ViewTexts};
  ComPtr<FakeDesign> design = makeComObject<FakeDesign>();
  ComPtr<CountingPipeline> pipeline = makeComObject<CountingPipeline>();
  // Declared last and so destroyed first, before the design and the pipeline it works on.
  std::unique_ptr<TestImageView> view;
};

}  // namespace veyra::views::test
