#pragma once
// A design as the renderers' model lists see it: its size, its packages with their picture
// and screen models, the current colorway, the embedded objects and the alternative display
// that the lists set. Every part is a plain field a test sets.
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/com_object.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace veyra::test {

struct LayoutPackage {
  short picture = -1;          // model position of the picture; -1 none
  std::vector<short> screens;  // model position of screen s at index s (index 0 unused); -1 none
};

class LayoutDesign : public ComObject<LayoutDesign, PatternStub> {
 public:
  struct Size : ComObject<Size, RawDataStub> {
    unsigned int widthPx = 100, heightPx = 100;
    double widthMm = 10, heightMm = 10;
    HRESULT GetWidthPixel(unsigned int* v) override { return *v = widthPx, S_OK; }
    HRESULT GetHeightPixel(unsigned int* v) override { return *v = heightPx, S_OK; }
    HRESULT GetWidthmm(double* v) override { return *v = widthMm, S_OK; }
    HRESULT GetHeightmm(double* v) override { return *v = heightMm, S_OK; }
  };
  struct Container : ComObject<Container, ImageModelContainerStub> {
    short picture = -1;
    HRESULT GetPicturePosition(short* v) override { return *v = picture, S_OK; }
  };
  // Screen header, screen information and colour information in one.
  struct Screens : ComObject<Screens, ScreenInfoHeaderStub, ScreenInfoStub, ColorInfoStub> {
    explicit Screens(LayoutDesign& d) : design(d) {}
    LayoutDesign& design;
    HRESULT positionResult = S_OK;
    unsigned short screens() const { return static_cast<unsigned short>(design.screenCount); }
    HRESULT GetNrOfScreens(unsigned short, unsigned short* n) override { return *n = screens(), S_OK; }
    HRESULT GetNumberOfScreens(unsigned short, unsigned short* n) override { return *n = screens(), S_OK; }
    HRESULT GetCurrentColorway(unsigned short* c) override { return *c = design.colorway, S_OK; }
    HRESULT GetImageModelPosition(unsigned short s, unsigned short p, short* pos) override {
      if (FAILED(positionResult)) return positionResult;
      const auto& list = design.packages.at(p).screens;
      *pos = s < list.size() ? list[s] : short(-1);
      return S_OK;
    }
  };

  LayoutDesign() : size(new Size), parts(new Screens(*this)) {}

  ComPtr<Size> size;
  ComPtr<Screens> parts;
  std::vector<LayoutPackage> packages{LayoutPackage{}};
  int screenCount = 1;  // screens of package 0, the background screen included
  unsigned short colorway = 0;
  bool hasColorInfo = true;
  ComPtr<IZizEmbeddedObjList> embedded;  // null: the design hands out none
  ComPtr<IVectorObjList> vectors;        // null: the design hands out none
  // What the model lists set; -1 while not set.
  int alternativeOpacity = -1;
  int alternativeMode = -1;

  HRESULT GetRawData(IRawData** out) override { return handOut(size.Get(), out); }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    return *n = static_cast<unsigned short>(packages.size()), S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** out) override {
    if (p >= packages.size()) return E_INVALIDARG;
    ComPtr<Container> c(new Container);
    c->picture = packages[p].picture;
    return handOut(c.Get(), out);
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** out) override { return handOut(parts.Get(), out); }
  HRESULT GetScreenInfo(IScreenInfo** out) override { return handOut(parts.Get(), out); }
  HRESULT GetColorInfo(IColorInfo** out) override {
    return handOut(hasColorInfo ? static_cast<IColorInfo*>(parts.Get()) : nullptr, out);
  }
  HRESULT GetEmbeddedObjList(IZizEmbeddedObjList** out) override { return handOut(embedded.Get(), out); }
  HRESULT GetVectorObjList(IVectorObjList** out) override { return handOut(vectors.Get(), out); }
  HRESULT SetAlternativeBlendOpacity(unsigned short v) override { return alternativeOpacity = v, S_OK; }
  HRESULT SetAlternativeDisplayMode(_EDisplayMode m) override { return alternativeMode = m, S_OK; }

 private:
  template <class T, class I>
  static HRESULT handOut(T* p, I** out) {
    if (!out) return E_POINTER;
    *out = p;
    if (p) (*out)->AddRef();
    return S_OK;
  }
};

}  // namespace veyra::test
