#pragma once
// A design for the print tests: its size, resolution and job size, colorways of named screens
// (each on or off), its display mode and embedded objects, and a block renderer whose pixel at
// file (x, y) is x + 65536 y, registered under the renderer's class id.
#include <QString>

#include <cmath>
#include <optional>
#include <vector>

#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/block_renderer_stub.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/embedded_obj_list_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/render_pipeline_stub.h"
#include "testsupport/screen_info_stub.h"

namespace veyra::test {

struct PrintScreen {
  QString name;
  double meshlow = 0;
  bool on = true;
};

class PrintColour : public ComObject<PrintColour, BaseColorStub> {
 public:
  HRESULT GetXYZ(float* x, float* y, float* z) override {
    *x = 20, *y = 30, *z = 40;
    return S_OK;
  }
  HRESULT GetColorKey(_ColorKey* key) override {
    key->bstrBook = QStringLiteral("Book");
    key->bstrName = QStringLiteral("Name");
    return S_OK;
  }
};

class PrintColorway : public ComObject<PrintColorway, ColorwayStub> {
 public:
  QString name;
  std::vector<PrintScreen> screens;
  bool blotch = false;
  HRESULT GetName(QString* out) override {
    *out = name;
    return S_OK;
  }
  HRESULT GetBlotch(char* out) override {
    *out = blotch ? 1 : 0;
    return S_OK;
  }
  HRESULT GetSequence(unsigned short, unsigned short* count, unsigned short** seq, char) override {
    *count = static_cast<unsigned short>(screens.size());
    *seq = static_cast<unsigned short*>(CoTaskMemAlloc(screens.size() * sizeof(unsigned short) + 2));
    for (std::size_t i = 0; i < screens.size(); ++i) (*seq)[i] = static_cast<unsigned short>(i);
    return S_OK;
  }
  HRESULT GetToggleStatusForScreen(unsigned short s, unsigned short, _ESelectStatus* status, char* found) override {
    *found = s < screens.size();
    *status = *found && screens[s].on ? SelectStatus_On : SelectStatus_Off;
    return S_OK;
  }
  HRESULT GetColor(unsigned short, IBaseColor** out) override {
    *out = makeComObject<PrintColour>().Detach();
    return S_OK;
  }
};

class PrintDesign : public ComObject<PrintDesign, PatternStub, RawDataStub, ColorInfoStub, ScreenInfoStub, CQVErrorImpl,
                                     CObserverImpl<PrintDesign>> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  unsigned int width = 4000, height = 4000;
  double res = 300 / 25.4;
  std::vector<ComPtr<PrintColorway>> colorways;
  unsigned short currentColorway = 0;
  _EDisplayMode displayMode = DisplayMode_Normal;
  double job[4] = {0, 0, 0, 0};  // x, y, width, height in mm
  ComPtr<IZizEmbeddedObjList> embedded;

  HRESULT GetCurrentColorway(unsigned short* c) override { return give(c, currentColorway); }
  HRESULT GetDisplayMode(_EDisplayMode* m) override { return give(m, displayMode); }
  HRESULT GetJobSize(double* x, double* y, double* w, double* h) override {
    *x = job[0], *y = job[1], *w = job[2], *h = job[3];
    return S_OK;
  }
  HRESULT GetEmbeddedObjList(IZizEmbeddedObjList** out) override {
    *out = embedded.Get();
    if (*out) (*out)->AddRef();
    return S_OK;
  }
  // The current view: no layers, the design's own blend.
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask,
                                             _structOverlayCalc** entries, IUnknown** overlay) override {
    *entire = *screen = *picture = *mask = 0;
    *entries = nullptr;
    *overlay = nullptr;
    return S_OK;
  }
  HRESULT GetBlendOpacity(unsigned short* o) override { return give(o, 10); }
  // No stored overview.
  HRESULT GetOverview(IOverview** out) override {
    *out = nullptr;
    return S_OK;
  }

  HRESULT SetAlternativeBlendOpacity(unsigned short) override { return S_OK; }
  HRESULT SetAlternativeDisplayMode(_EDisplayMode) override { return S_OK; }

  HRESULT GetRawData(IRawData** out) override {
    return QueryInterface(iid_of<IRawData>(), reinterpret_cast<void**>(out));
  }
  HRESULT GetColorInfo(IColorInfo** out) override {
    return QueryInterface(iid_of<IColorInfo>(), reinterpret_cast<void**>(out));
  }
  HRESULT GetScreenInfo(IScreenInfo** out) override {
    return QueryInterface(iid_of<IScreenInfo>(), reinterpret_cast<void**>(out));
  }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = 1;
    return S_OK;
  }
  HRESULT GetTitle(QString* t) override {
    *t = QStringLiteral("madras.ziz");
    return S_OK;
  }
  HRESULT GetName(QString* t) override {
    *t = QStringLiteral("/designs/madras.ziz");
    return S_OK;
  }
  // Raw data.
  HRESULT GetResX(double* r) override { return give(r, res); }
  HRESULT GetResY(double* r) override { return give(r, res); }
  HRESULT GetWidthPixel(unsigned int* w) override { return give(w, width); }
  HRESULT GetHeightPixel(unsigned int* h) override { return give(h, height); }
  HRESULT GetDropPixel(int, int* d) override { return give(d, 0); }
  HRESULT GetDropmm(double* d) override { return give(d, 0.0); }
  HRESULT GetDropKind(_EDropKind* k) override { return give(k, DropKind_None); }
  HRESULT GetWidthmm(double* w) override { return give(w, width / res); }
  HRESULT GetHeightmm(double* h) override { return give(h, height / res); }
  // Colour information.
  HRESULT GetColorwayHeader(unsigned short c, IColorwayHeader** out) override {
    if (c >= colorways.size()) return E_INVALIDARG;
    *out = static_cast<IColorwayHeader*>(colorways[c].Get());
    (*out)->AddRef();
    return S_OK;
  }
  // Screens of colorway 0.
  HRESULT GetName(unsigned short s, QString* name) override {
    *name = colorways[0]->screens[s].name;
    return S_OK;
  }
  HRESULT GetMeshlow(unsigned short s, double* m) override { return give(m, colorways[0]->screens[s].meshlow); }

 private:
  template <class T, class V>
  static HRESULT give(T* out, V v) {
    *out = static_cast<T>(v);
    return S_OK;
  }
};

// Remembers the colorway it is told to render.
class ColorwayPipeline : public ComObject<ColorwayPipeline, RenderPipelineStub> {
 public:
  short colorway = -1;
  HRESULT UpdateOverlayStruct(short c, unsigned short, _ModelPosition*) override {
    colorway = c;
    return S_OK;
  }
};

class PixelRenderer : public ComObject<PixelRenderer, BlockRendererStub> {
 public:
  int renders = 0;
  int binds = 0;  // SetPattern calls
  short colorway = -1;
  unsigned int maxZoom = 0;
  double lastZoomX = 0, lastZoomY = 0;
  int lastX = 0, lastY = 0;
  ComPtr<ColorwayPipeline> pipeline = makeComObject<ColorwayPipeline>();
  HRESULT GetRenderPipeline(IRenderPipeline** out) override {
    *out = pipeline.Get();
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT SetMaxZoom(unsigned int z) override {
    maxZoom = z;
    return S_OK;
  }
  HRESULT SetPattern(IPattern*, short c, unsigned short, _ModelPosition*) override {
    colorway = c;
    ++binds;
    return S_OK;
  }
  HRESULT RenderBlockToBuffer(int fx, int fy, void* buffer, _ERenderBufferType, unsigned int bw, unsigned int bh,
                              unsigned int, unsigned int, double zx, double zy, _ERenderUse) override {
    ++renders;
    lastZoomX = zx, lastZoomY = zy, lastX = fx, lastY = fy;
    auto* px = static_cast<unsigned int*>(buffer);
    for (unsigned int y = 0; y < bh; ++y)
      for (unsigned int x = 0; x < bw; ++x)
        px[y * bw + x] = unsigned(fileAt(fx, x, zx)) + 65536u * unsigned(fileAt(fy, y, zy));
    return S_OK;
  }

  // The file pixel of buffer pixel i of a block starting at file pixel f: above a zoom of 1 the
  // block starts at f's first view pixel, and each view pixel shows the file pixel holding it.
  static int fileAt(int f, unsigned int i, double zoom) {
    if (zoom <= 1) return f + int(i / zoom);
    long long v = static_cast<long long>(std::ceil(f * zoom - 1e-9));
    while (static_cast<long long>(std::trunc(v / zoom)) < f) ++v;
    return int(std::trunc(double(v + i) / zoom));
  }
};

// The renderer's class answers this renderer while it lives.
class PixelRendererClass {
 public:
  PixelRendererClass() : saved_(ClassTable::instance().find(CLSID_BlockRenderer)) {
    current() = renderer.Get();
    ClassTable::instance().registerClass(
        {CLSID_BlockRenderer, QStringLiteral("Test.PixelRenderer.1"), QString(), QString(), &create, {}});
  }
  ~PixelRendererClass() {
    if (saved_)
      ClassTable::instance().registerClass(*saved_);
    else
      ClassTable::instance().unregisterClass(CLSID_BlockRenderer);
    current() = nullptr;
  }
  PixelRendererClass(const PixelRendererClass&) = delete;
  PixelRendererClass& operator=(const PixelRendererClass&) = delete;
  ComPtr<PixelRenderer> renderer = makeComObject<PixelRenderer>();

 private:
  static PixelRenderer*& current() {
    static PixelRenderer* r = nullptr;
    return r;
  }
  static HRESULT create(REFIID riid, void** ppv) { return current() ? current()->QueryInterface(riid, ppv) : E_FAIL; }
  std::optional<ClassInfo> saved_;
};

}  // namespace veyra::test
