/*
 * Puts together an in-memory pattern whose answers to the renderers are plain fields that a test
 * can set. RenderDesign replaces the raw data and header of its base with its own, then creates a
 * real repeater over itself. The overlay getters pick a list of layers and pass it to handOut(),
 * which builds the array the caller takes over. `overlayRequests` and `lastColorway` show
 * afterwards what was asked for. The settings come from a separate object, which must be published
 * while code under test looks them up.
 */
#pragma once
// What the rendering pipeline's tests bind: a design of real lines in memory (LineDesign)
// with an overlay structure of its own, the real repeater over it, a job size, and a
// settings store that answers the tile size and the rendering colour space.
#include <cstring>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/overlay_calc.h"
#include "framework/interfaces/repeater.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/line_model_design.h"
#include "testsupport/settings_stubs.h"

namespace veyra::test {

// The getters read the public fields at each call, so a change made by a test shows at the next
// query.
class RenderSettings : public ComObject<RenderSettings, GeneralSettingsStub, MemorySettingsStub> {
 public:
  int tileWidth = 256, tileHeight = 256;
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  HRESULT GetViewTileSize(int* w, int* h) override {
    *w = tileWidth;
    *h = tileHeight;
    return S_OK;
  }
  HRESULT GetRenderingColorSpace(_ERenderingColorSpace* s) override {
    *s = space;
    return S_OK;
  }
  // The cursor look, kept in memory.
  _ECursorType cursorType = CursorType_Arrow;
  _ECursorColor cursorColour = CursorColor_Black;
  _ELineStyle lineStyle = LineStyle_Normal;
  unsigned long lineColour = 0;
  HRESULT GetCursorType(_ECursorType* t) override { return give(t, cursorType); }
  HRESULT SetCursorType(_ECursorType t) override { return take(cursorType, t); }
  HRESULT GetCursorColor(_ECursorColor* c) override { return give(c, cursorColour); }
  HRESULT SetCursorColor(_ECursorColor c) override { return take(cursorColour, c); }
  HRESULT GetLineStyle(_ELineStyle* s) override { return give(s, lineStyle); }
  HRESULT SetLineStyle(_ELineStyle s) override { return take(lineStyle, s); }
  HRESULT GetLineColor(unsigned long* c) override { return give(c, lineColour); }
  HRESULT SetLineColor(unsigned long c) override { return take(lineColour, c); }

 private:
  // Shared body of the cursor and line getters. `out` is written unconditionally and must not be
  // null.
  template <class T>
  static HRESULT give(T* out, T value) {
    *out = value;
    return S_OK;
  }
  // Shared body of the setters; what it stores is what the matching getter returns next.
  template <class T>
  static HRESULT take(T& slot, T value) {
    slot = value;
    return S_OK;
  }
};

// Publishes the settings for the life of the object.
struct PublishedRenderSettings {
  // The member initialiser of `settings` runs before this body, so the object already exists when
  // it is published.
  PublishedRenderSettings() { DllSetVeyraRegistry(settings.Get()); }
  ~PublishedRenderSettings() { DllReleaseVeyraRegistry(); }
  ComPtr<RenderSettings> settings = makeComObject<RenderSettings>();
};

// Adds a resolution and a job size to the line repeat; both are read afresh at each call.
class RenderRepeat : public LineRepeat {
 public:
  using LineRepeat::LineRepeat;
  _EJobSizeMode jobMode = JobSizeMode_None;
  double jobX = 0, jobY = 0, jobWidth = 0, jobHeight = 0;  // millimetres, 2 pixels each
  // Pixels per millimetre, the same in x and y: a jobWidth of 50 covers 100 pixels.
  double resolution = 2;
  HRESULT GetResX(double* r) override {
    *r = resolution;
    return S_OK;
  }
  HRESULT GetResY(double* r) override {
    *r = resolution;
    return S_OK;
  }
  HRESULT GetJobSizeMode(_EJobSizeMode* m) override {
    *m = jobMode;
    return S_OK;
  }
  HRESULT GetJobSize(double* x, double* y, double* w, double* h) override {
    *x = jobX, *y = jobY, *w = jobWidth, *h = jobHeight;
    return S_OK;
  }
};

// The background structure is off until a test sets `bkgShown`.
class RenderHeader : public LineHeader {
 public:
  char bkgShown = 0;
  HRESULT GetBkgStructureToggleStatus(char* s) override {
    *s = bkgShown;
    return S_OK;
  }
};

// The value is public, so the colour can still be changed after the object has been handed out.
class TrcColour : public ComObject<TrcColour, BaseColorStub> {
 public:
  explicit TrcColour(unsigned int v) : value(v) {}
  unsigned int value;
  HRESULT GetTrcColor(unsigned int* v) override {
    *v = value;
    return S_OK;
  }
};

// One entry of the overlay structure after the ground: a model of package 0 (its index is
// pixel type - 1 in LineDesign) or a mask.
struct RenderLayer {
  // Index 5 stands for pixel type 6 by the rule above.
  unsigned short modelPos = 5;
  int pixmapType = PixmapType_TrCExpanded;
  int halftone = 0;
  unsigned short package = 0;
};

class RenderDesign : public LineDesign {
 public:
  RenderDesign(unsigned W, unsigned H, double dropPixels, _EDropKind kind, const TileValue& value = defaultTileValue)
      : LineDesign(W, H, dropPixels, kind, value) {
    // `raw` and `repeat` share one object, so a job size set through `raw` is also seen by code
    // that uses `repeat`. The header below is shared in the same way.
    raw = makeComObject<RenderRepeat>(W, H, dropPixels, kind);
    repeat = raw;
    renderHeader = makeComObject<RenderHeader>();
    header = renderHeader;
    ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
    _RepeaterCreateInfo info;
    info.eDropKind = kind;
    // Raw data and header are in place by now, so the repeater can already query the design while
    // it is being created.
    info.pPattern = this;
    info.boNoObserver = 1;
    // If the class cannot be created or Create fails, `repeater` stays null, and GetRepeater then
    // hands out null with S_OK.
    if (c && SUCCEEDED(c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info))) repeater = c.As<IRepeater>();
  }
  // The repeater holds the design: drop it before the design goes.
  void end() { repeater = nullptr; }

  // Layers per colorway; colorway -1 is the current one. Pictures come before screens.
  std::vector<RenderLayer> layers{RenderLayer{}};
  // Empty by default, which gives a numbered colorway the ground alone.
  std::vector<RenderLayer> otherColorway;  // any colorway but -1
  int pictures = 1, masks = 0;
  ComPtr<IBaseColor> groundColour;
  int overlayRequests = 0;
  // -2 means that no overlay was requested yet, -1 the current colorway, and other values the
  // number asked for.
  short lastColorway = -2;

  HRESULT GetRepeater(IRepeater** r) override {
    *r = repeater.Get();
    // Unlike the raw data and the header, the repeater may be null here.
    if (*r) (*r)->AddRef();
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = raw.Get();
    (*r)->AddRef();
    return S_OK;
  }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = renderHeader.Get();
    (*h)->AddRef();
    return S_OK;
  }
  HRESULT GetOverlayCalcMethod(_EOverlayCalcMethod* m) override {
    *m = OverlayCalcMethod_AlphaBlend;
    return S_OK;
  }
  HRESULT GetAlternativeOverlayCalcMethod(_EOverlayCalcMethod* m) override { return GetOverlayCalcMethod(m); }
  HRESULT GetDisplayMode(_EDisplayMode* m) override {
    *m = DisplayMode_Normal;
    return S_OK;
  }
  HRESULT GetAlternativeDisplayMode(_EDisplayMode* m) override { return GetDisplayMode(m); }
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                             IUnknown** o) override {
    lastColorway = -1;
    return handOut(layers, entire, screen, picture, mask, s, o);
  }
  HRESULT GetOverlayStructForColorway(unsigned short c, int* entire, int* screen, int* picture, int* mask,
                                      _structOverlayCalc** s, IUnknown** o) override {
    lastColorway = static_cast<short>(c);
    return handOut(otherColorway, entire, screen, picture, mask, s, o);
  }
  // Only the layers the list names (element 0 of the list is the ground).
  HRESULT GetAlternativeOverlayStructForColorway(unsigned short c, unsigned short n, _ModelPosition* m, int* entire,
                                                 int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                                 IUnknown** o) override {
    // The colorway is only noted; the layers are chosen from `layers` whatever its number.
    lastColorway = static_cast<short>(c);
    std::vector<RenderLayer> chosen;
    // The result keeps the order of `layers`, not that of the list. With n of 0 or 1 nothing is
    // chosen and only the ground is handed out.
    for (const RenderLayer& l : layers)
      for (unsigned short j = 1; j < n; ++j)
        if (m[j].usPackageNr == l.package && m[j].usModelPosition == l.modelPos) chosen.push_back(l);
    return handOut(chosen, entire, screen, picture, mask, s, o);
  }

  ComPtr<IRepeater> repeater;
  ComPtr<RenderRepeat> raw;
  ComPtr<RenderHeader> renderHeader;

 private:
  // The caller takes over the array, to be freed with CoTaskMemFree, and the reference to the
  // ground colour in element 0.
  HRESULT handOut(const std::vector<RenderLayer>& list, int* entire, int* screen, int* picture, int* mask,
                  _structOverlayCalc** s, IUnknown** o) {
    ++overlayRequests;
    const int n = static_cast<int>(list.size()) + 1;
    auto* e =
        static_cast<_structOverlayCalc*>(CoTaskMemAlloc(sizeof(_structOverlayCalc) * static_cast<std::size_t>(n)));
    // The allocated memory is not initialised, so this gives the fields not set below a defined
    // zero.
    std::memset(static_cast<void*>(e), 0, sizeof(_structOverlayCalc) * static_cast<std::size_t>(n));
    e[0].usPackageNr = 0xFFFF;
    e[0].usModelPos = 0xFFFF;
    e[0].pIBaseColor = groundColour.Get();
    // The array carries a plain pointer, so the reference that goes with it is added by hand.
    if (e[0].pIBaseColor) e[0].pIBaseColor->AddRef();
    e[0].eHalftoneMode = 2;
    for (int i = 1; i < n; ++i) {
      // Element 0 is the ground, so element i describes list entry i - 1.
      const RenderLayer& l = list[static_cast<std::size_t>(i - 1)];
      e[i].usPackageNr = l.package;
      e[i].usModelPos = l.modelPos;
      e[i].ePixmapType = l.pixmapType;
      e[i].eHalftoneMode = l.halftone;
      e[i].shAlphaMask = -1;
    }
    // The limits keep the counts within the list, and the ground counts as a screen. Three layers
    // with one picture and one mask give entire 4, picture 1, mask 1 and screen 2. An empty list
    // gives entire 1 and screen 1, although `pictures` is 1 by default.
    const int p = std::min(pictures, n - 1), k = std::min(masks, n - 1 - p);
    *entire = n;
    *picture = p;
    *mask = k;
    *screen = n - p - k;
    *s = e;
    *o = nullptr;
    return S_OK;
  }
};

}  // namespace veyra::test
