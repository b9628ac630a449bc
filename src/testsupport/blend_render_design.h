#pragma once
// A design of real lines with what the blend stage reads of a design beside its records:
// one package, the colorway (ground shown or hidden), the screens' settings, the display mode and the blend opacity.
// For the tests and benchmarks that run the whole pipeline.
#include "testsupport/blend_design.h"
#include "testsupport/render_design.h"

namespace veyra::test {

// One package, at its own position.
class PackagedHeader : public RenderHeader {
 public:
  HRESULT GetNrOfPackages(unsigned short* n) override { return *n = 1, S_OK; }
  HRESULT GetPackagePosition(unsigned short p, unsigned short* pos) override { return *pos = p, S_OK; }
};

// The repeat in millimetres too, at its resolution.
class MmRepeat : public RenderRepeat {
 public:
  using RenderRepeat::RenderRepeat;
  HRESULT GetWidthmm(double* v) override {
    unsigned w = 0;
    GetWidthPixel(&w);
    return *v = w / resolution, S_OK;
  }
  HRESULT GetHeightmm(double* v) override {
    unsigned h = 0;
    GetHeightPixel(&h);
    return *v = h / resolution, S_OK;
  }
};

class BlendRenderDesign : public RenderDesign {
 public:
  BlendRenderDesign(unsigned W, unsigned H, double dropPixels, _EDropKind kind, const TileValue& value)
      : RenderDesign(W, H, dropPixels, kind, value) {
    raw = makeComObject<MmRepeat>(W, H, dropPixels, kind);
    repeat = raw;
    // The first repeater holds the design: it goes only once the new one over this repeat holds it.
    ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
    _RepeaterCreateInfo info;
    info.eDropKind = kind;
    info.pPattern = this;
    info.boNoObserver = 1;
    if (c && SUCCEEDED(c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info))) {
      ComPtr<IRepeater> old = std::move(repeater);
      repeater = c.As<IRepeater>();
    }
    renderHeader = makeComObject<PackagedHeader>();
    header = renderHeader;
  }

  HRESULT GetColorInfo(IColorInfo** c) override {
    *c = colorway.Get();
    (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfo(IScreenInfo** s) override {
    *s = screens.Get();
    (*s)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** s) override {
    *s = screens.Get();
    (*s)->AddRef();
    return S_OK;
  }
  HRESULT GetBlendOpacity(unsigned short* v) override { return *v = 0xFFFF, S_OK; }
  HRESULT GetDisplayMode(_EDisplayMode* m) override { return *m = displayMode, S_OK; }
  HRESULT GetAlternativeDisplayMode(_EDisplayMode* m) override { return *m = displayMode, S_OK; }

  _EDisplayMode displayMode = DisplayMode_Normal;

  ComPtr<BlendColorway> colorway = makeComObject<BlendColorway>();
  ComPtr<BlendScreens> screens = makeComObject<BlendScreens>();
};

}  // namespace veyra::test
