/*
 * Builds an in-memory design whose pixels follow from model number and position through a hash, so
 * a test can compute an expected pixel instead of storing one. PaintDesign hands out one
 * container, one screen object and one colour object, adding a reference for the caller each time,
 * and these answer from public fields a test may change between calls. Model numbers tie the parts
 * together: they index types, models, properties and UI states, and screen numbers map to them and
 * back. Call save() on a model before painting when its saved lines must differ from the painted
 * ones.
 */
#pragma once
// A design to paint into: package 0 of lines in memory with the models a stroke meets
// (screens of 8 and 12 bits, colour pictures, the stroke's protection states, a quick mask,
// a two-shade screen, a virtual model), its screens with their protection, the UI states
// and a background colour. Every model counts the borrows of a line it had already lent.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/line_model_design.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace veyra::test::repeater {

// Model numbers of the paint design's package 0.
enum PaintModelNr : int {
  kL08c = 0,
  kL08 = 1,
  kL12c = 2,
  kL12 = 3,
  kTrcC = 4,
  kTrc = 5,
  kStates = 6,
  kQuick = 7,
  kTwoShade = 8,
  kVirtual = 9,
  // The count, so it has to stay last: it sizes the type table, the container, the property array
  // and the UI states.
  kModels = 10,
};

// Model number of each pixel type 1 .. 6.
inline int modelOfType(int type) { return type - 1; }

// The same position and salt give the same value on each run. The cast keeps the low 32 bits, so
// negative positions work too.
inline unsigned paintHash(std::int64_t x, std::int64_t y, unsigned salt) {
  auto h = static_cast<std::uint32_t>(x * 73856093 ^ y * 19349663 ^ salt * 83492791u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The model number salts the hash, so two models differ at the same position. A screen pixel is 0
// exactly when the low three hash bits are 0: h = 0x1238 gives 0, while h = 0x1239 gives 0x39 in 8
// bits and 0x239 in 12.
inline unsigned paintTileValue(int model, std::int64_t x, std::int64_t y) {
  const unsigned h = paintHash(x, y, static_cast<unsigned>(model) + 1);
  switch (model) {
    case kL08c:
    case kL08: return (h & 7) == 0 ? 0 : h & 0xFF;  // some pixels without ink
    case kL12c:
    case kL12: return (h & 7) == 0 ? 0 : h & 0xFFF;
    case kTrcC:
    case kTrc: return h;
    case kStates: return 0;
    // Half of the hash values give the extremes 0 or 255, the rest take bits 8 to 15: h = 0x4A02
    // gives 0x4A, a partly covered pixel.
    case kQuick: return (h & 3) == 0 ? 0 : (h & 3) == 1 ? 255 : (h >> 8) & 0xFF;
    case kTwoShade: return (h & 1) ? 255 : 0;
    default: return 0;
  }
}

// Indexed by model number. The first six entries undo modelOfType; the last four share type 2, for
// which modelOfType names kL08. If kModels grows without a new entry here, the added model
// silently gets type 0.
constexpr int kTypeOfModel[kModels] = {1, 2, 3, 4, 5, 6, 2, 2, 2, 2};

class PaintModel : public LineModel {
 public:
  // The lambda captures the parameter, not nr_, because nr_ is set only after the base is
  // constructed. nr must be below kModels, as it indexes the type table unchecked.
  PaintModel(int nr, unsigned W, unsigned H)
      : LineModel(kTypeOfModel[nr], W, H,
                  [nr](int, std::int64_t x, std::int64_t y) { return paintTileValue(nr, x, y); }),
        nr_(nr) {}
  HRESULT GetModelType(_EModelType* k) override {
    *k = nr_ == kTrc || nr_ == kTrcC ? ModelType_Picture
         : nr_ == kStates            ? ModelType_EditProtectionMask
         : nr_ == kQuick             ? ModelType_QuickMask
                                     : ModelType_Screen;
    return S_OK;
  }
  // A model lends each line once: a second borrower would wait for ever.
  HRESULT ReadLines(int x, int n, ILineData** l) override {
    // Counts a read that begins while this model has a line out, then still passes it on, so the
    // test sees the count and not just a hang.
    if (lent.load() > 0) ++lentTwice;
    return LineModel::ReadLines(x, n, l);
  }
  // The saved state: the lines as they were at the last save(), else as they are.
  HRESULT ReadSavedLines(int x, int n, ILineData** l) override {
    // Calls the base directly, so lentTwice is not touched, and takes the loan off lent again: a
    // saved line must not make the next ReadLines look like a second borrow.
    if (savedCols.empty()) return LineModel::ReadLines(x, n, l) == S_OK ? (--lent, S_OK) : E_INVALIDARG;
    if (n != 1) return E_INVALIDARG;
    *l = savedCols[static_cast<std::size_t>(linePosMod(x, static_cast<std::int64_t>(savedCols.size())))].Get();
    (*l)->AddRef();
    return S_OK;
  }
  // Copies each line into new storage, so painting into cols afterwards leaves the saved state as
  // it was. A second call replaces the first copy.
  void save() {
    savedCols.clear();
    for (const auto& c : cols) {
      int bytes = 0;
      GetBytesPerPixel(&bytes);
      ComPtr<ILineData> copy = newLineOf(bytes);
      copy->CopyFrom(c.Get());
      savedCols.push_back(copy);
    }
  }
  std::atomic<int> lentTwice{0};
  std::vector<ComPtr<ILineData>> savedCols;

 private:
  int nr_;
};

class PaintContainer : public ComObject<PaintContainer, ImageModelContainerStub> {
 public:
  PaintContainer(unsigned W, unsigned H) {
    for (int m = 0; m < kModels; ++m) models.push_back(makeComObject<PaintModel>(m, W, H));
    models[kVirtual]->isVirtual = 1;
  }
  HRESULT GetImageModel(IImageModel** m, unsigned short i) override {
    if (i >= models.size()) return E_INVALIDARG;
    *m = models[i].Get();
    (*m)->AddRef();
    return S_OK;
  }
  HRESULT GetNrOfModels(unsigned short* n) override {
    *n = static_cast<unsigned short>(models.size());
    return S_OK;
  }
  // The array has kModels entries whatever count is reported, so a test may lower propertyCount
  // but must not raise it above kModels. The caller frees the array.
  HRESULT GetModelsProperties(unsigned short* n, _ModelProperties** p) override {
    *n = propertyCount;
    *p = static_cast<_ModelProperties*>(CoTaskMemAlloc(sizeof(_ModelProperties) * kModels));
    for (int m = 0; m < kModels; ++m) {
      _ModelProperties mp;
      mp.usModelPosition = static_cast<unsigned short>(m);
      mp.usPixmapType = static_cast<unsigned short>(kTypeOfModel[m]);
      mp.boTemporary = m == kStates || m == kQuick;
      mp.boVirtual = m == kVirtual;
      (*p)[m] = mp;
    }
    return S_OK;
  }
  // A negative alphaMask means there is none: the caller gets a null model and the negative index,
  // still with S_OK.
  HRESULT GetAlphaMask(IImageModel** m, short* i) override {
    *i = alphaMask;
    *m = nullptr;
    if (alphaMask >= 0) {
      *m = models[static_cast<std::size_t>(alphaMask)].Get();
      (*m)->AddRef();
    }
    return S_OK;
  }
  HRESULT GetQuickMask(IImageModel** m, short* i) override {
    *i = quickMask;
    *m = nullptr;
    if (quickMask >= 0) {
      *m = models[static_cast<std::size_t>(quickMask)].Get();
      (*m)->AddRef();
    }
    return S_OK;
  }
  std::vector<ComPtr<PaintModel>> models;
  short quickMask = kQuick;
  short alphaMask = -1;
  unsigned short propertyCount = kModels;
};

// Screen s (1 .. 5) is shown by model s - 1, screen 5 by the two-shade model.
class PaintScreens : public ComObject<PaintScreens, ScreenInfoHeaderStub, ScreenInfoStub> {
 public:
  // Counts the unused number 0 as well, so the arrays below can be indexed by screen numbers 1 to
  // 5 directly.
  static constexpr unsigned short kScreens = 6;
  HRESULT GetNrOfScreens(unsigned short, unsigned short* n) override {
    *n = kScreens;
    return S_OK;
  }
  HRESULT GetScreenNrFromPosition(unsigned short model, unsigned short, short* s) override {
    *s = screenOf(model);
    return S_OK;
  }
  HRESULT IsAnythingProtected(char* p) override {
    *p = anything;
    return S_OK;
  }
  // Screen 5 is tested first because it would also pass s >= 3. Screens 3 and 4 are the 12-bit
  // ones, hence 4096.
  HRESULT GetNrOfShades(unsigned short s, unsigned short* n) override {
    *n = s == 5 ? 2 : s >= 3 ? 4096 : 256;
    return S_OK;
  }
  HRESULT GetShowProtect(unsigned short s, char* p) override {
    *p = s < kScreens ? shows[s] : 0;
    return S_OK;
  }
  // The extra byte keeps the allocation from being empty when the table is; size still reports 0
  // then. The caller frees the block.
  HRESULT GetProtect(unsigned short s, char, int* size, char** table) override {
    const std::vector<char>& t = tables[s < kScreens ? s : 0];
    *size = static_cast<int>(t.size());
    *table = static_cast<char*>(CoTaskMemAlloc(t.size() + 1));
    if (!t.empty()) std::memcpy(*table, t.data(), t.size());
    return S_OK;
  }
  // The inverse of screenOf: 1 to 4 give models 0 to 3, 5 gives model 8, and other numbers give
  // -1.
  HRESULT GetImageModelPosition(unsigned short s, unsigned short, short* m) override {
    *m = s >= 1 && s <= 4 ? static_cast<short>(s - 1) : s == 5 ? static_cast<short>(kTwoShade) : -1;
    return S_OK;
  }
  static short screenOf(int model) {
    if (model >= kL08c && model <= kL12) return static_cast<short>(model + 1);
    return model == kTwoShade ? 5 : -1;
  }

  // Not derived from shows or tables, so a test that protects a screen has to set this as well.
  char anything = 0;
  char shows[kScreens] = {};
  std::vector<char> tables[kScreens];
};

class PaintBaseColor : public ComObject<PaintBaseColor, BaseColorStub> {
 public:
  explicit PaintBaseColor(unsigned c) : c_(c) {}
  HRESULT GetTrcColor(unsigned* c) override {
    *c = c_;
    return S_OK;
  }

 private:
  unsigned c_;
};

class PaintColours : public ComObject<PaintColours, ColorInfoStub, ColorwayStub> {
 public:
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = 0;
    return S_OK;
  }
  // One object plays both roles, so it returns itself; the added reference is the one the caller
  // will release.
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader** h) override {
    *h = static_cast<IColorwayHeader*>(this);
    AddRef();
    return S_OK;
  }
  // Makes a new object per call with the background of that moment, so a later change does not
  // reach colours already handed out.
  HRESULT GetColor(unsigned short, IBaseColor** c) override {
    auto base = makeComObject<PaintBaseColor>(background);
    *c = base.Get();
    (*c)->AddRef();
    return S_OK;
  }
  unsigned background = 0xFF30A0C8u;
};

// The repeat with a resolution of its own (pixels per mm, both directions): a texture
// design of another resolution is scaled by the ratio.
class PaintRepeat : public LineRepeat {
 public:
  using LineRepeat::LineRepeat;
  HRESULT GetResX(double* r) override {
    *r = res;
    return S_OK;
  }
  HRESULT GetResY(double* r) override {
    *r = res;
    return S_OK;
  }
  double res = 2;
};

class PaintDesign : public LineDesign {
 public:
  PaintDesign(unsigned W, unsigned H, double dropPixels, _EDropKind kind)
      : LineDesign(1, 1, dropPixels, kind),
        paint(makeComObject<PaintContainer>(W, H)),
        screens(makeComObject<PaintScreens>()),
        colours(makeComObject<PaintColours>()) {
    // Replaces the repeat set up by the base with one whose resolution can be changed. resolution
    // is a plain pointer into it and holds no reference, so it is valid only while repeat keeps
    // that object alive.
    auto r = makeComObject<PaintRepeat>(W, H, dropPixels, kind);
    resolution = r.Get();
    repeat = r;
    uiStates.assign(kModels, 0);
  }
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    if (p != 0) return E_INVALIDARG;
    *c = paint.Get();
    (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override {
    *h = screens.Get();
    (*h)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfo(IScreenInfo** i) override {
    *i = screens.Get();
    (*i)->AddRef();
    return S_OK;
  }
  HRESULT GetColorInfo(IColorInfo** i) override {
    *i = colours.Get();
    (*i)->AddRef();
    return S_OK;
  }
  HRESULT GetOverlayProtection(char* o) override {
    *o = overlay;
    return S_OK;
  }
  HRESULT GetUIStates(unsigned short, unsigned short* n, char** s) override {
    *n = static_cast<unsigned short>(uiStates.size());
    *s = static_cast<char*>(CoTaskMemAlloc(uiStates.size() + 1));
    if (!uiStates.empty()) std::memcpy(*s, uiStates.data(), uiStates.size());
    return S_OK;
  }

  // Adds no reference and checks no bound: m must be a model number, and the pointer lasts as long
  // as the container holds the model.
  PaintModel* nr(int m) { return paint->models[static_cast<std::size_t>(m)].Get(); }

  ComPtr<PaintContainer> paint;
  PaintRepeat* resolution = nullptr;
  ComPtr<PaintScreens> screens;
  ComPtr<PaintColours> colours;
  char overlay = 1;
  std::vector<char> uiStates;
};

}  // namespace veyra::test::repeater
