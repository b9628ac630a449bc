#pragma once
// What the blend stage's tests bind: a design that hands out a record list the test writes
// field by field, with the display settings, screen graphs, packages and CMYK profile it
// asks for; and a settings store with the colour space, quick-mask colour and monitor
// profile.
#include <cstdio>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "framework/interfaces/overlay_calc.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/embedded_profile_stub.h"
#include "testsupport/image_model_container_header_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"
#include "testsupport/settings_stubs.h"

namespace veyra::test {

class BlendSettings : public ComObject<BlendSettings, GeneralSettingsStub, MemorySettingsStub> {
 public:
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  // The low byte is red in this order, so the default is pure red.
  unsigned long quickMaskColour = 0x0000FF;  // 0x00BBGGRR
  QString monitorProfile;
  int tileWidth = 256, tileHeight = 256;
  HRESULT GetRenderingColorSpace(_ERenderingColorSpace* s) override {
    *s = space;
    return S_OK;
  }
  HRESULT GetQuickMaskColor(unsigned long* c) override {
    *c = quickMaskColour;
    return S_OK;
  }
  HRESULT GetMonitorProfileString(QString* p) override {
    *p = monitorProfile;
    return S_OK;
  }
  HRESULT GetViewTileSize(int* w, int* h) override {
    *w = tileWidth;
    *h = tileHeight;
    return S_OK;
  }
};

// The settings member is built before the constructor body runs, so a live object is published.
// The destructor body runs before members are destroyed, so the registry is released while the
// settings still exist.
struct PublishedBlendSettings {
  PublishedBlendSettings() { DllSetVeyraRegistry(settings.Get()); }
  ~PublishedBlendSettings() { DllReleaseVeyraRegistry(); }
  ComPtr<BlendSettings> settings = makeComObject<BlendSettings>();
};

// The display colour and the XYZ triple are independent: nothing here converts one into the other,
// so a test that compares both must pass values that belong together.
class BlendColour : public ComObject<BlendColour, BaseColorStub> {
 public:
  BlendColour(unsigned int rgb, float x, float y, float z) : rgb_(rgb), xyz_{x, y, z} {}
  HRESULT GetTrcColor(unsigned int* v) override {
    *v = rgb_;
    return S_OK;
  }
  HRESULT GetXYZ(float* x, float* y, float* z) override {
    *x = xyz_[0], *y = xyz_[1], *z = xyz_[2];
    return S_OK;
  }

 private:
  unsigned int rgb_;
  float xyz_[3];
};

// The bytes of a file, empty when it cannot be read.
inline std::vector<unsigned char> fileBytes(const char* path) {
  std::vector<unsigned char> bytes;
  if (FILE* f = std::fopen(path, "rb")) {
    unsigned char buf[65536];
    // fread returns a short count for the last block, so only n bytes are appended: a file of
    // 100000 bytes arrives as 65536 and then 34464. A count of zero ends the loop.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

// Answers graphs from the task allocator, as the design does.
inline HRESULT handOutGraph(const std::vector<unsigned short>& g, int* size, unsigned short** values) {
  *size = static_cast<int>(g.size());
  *values = static_cast<unsigned short*>(CoTaskMemAlloc(std::max<std::size_t>(g.size(), 1) * 2));
  // The block above has room for at least one value, so an empty graph still gives the caller
  // memory to free, with a size of 0. The copy is skipped then because data() of an empty vector
  // may be null.
  if (!g.empty()) std::memcpy(*values, g.data(), g.size() * 2);
  return S_OK;
}

// One object answers both screen interfaces, so settings made here are seen through either. Maps
// are keyed by screen number, and a screen the test does not name gets the default described at
// each getter.
class BlendScreens : public ComObject<BlendScreens, ScreenInfoStub, ScreenInfoHeaderStub> {
 public:
  unsigned short cmykSets = 0;
  std::map<unsigned short, std::vector<unsigned short>> rasterGraphs, simulationGraphs;
  std::map<unsigned short, std::pair<float, float>> dotSizes;
  // 101.6 / 25.4 gives 4 dots per millimetre, which equals the default resolution of BlendRaw.
  // Change one without the other and dots no longer fall one to a pixel.
  double printerDpi = 101.6;  // with 4 pixels per millimetre: one dot per pixel at zoom 1
  int spotSizeFactor = 1;
  struct Simulation {
    char status = 1;
    double angle = 45, size = 60, level = 50;
    _ERasterMode mode = RasterMode_2Level;
    int low = 10, high = 20;
  };
  std::map<unsigned short, Simulation> simulation;
  // Counts calls of GetRasterSimulationParameter, so a test can tell how often the parameters were
  // fetched.
  int simulationReads = 0;
  // Contour simulation per screen: on, and its widening in millimetres; off where not named.
  std::map<unsigned short, double> contourWidening;
  HRESULT GetPrinterDriverName(QString* name, double* dpi, int* spot) override {
    *name = QStringLiteral("Test printer");
    *dpi = printerDpi;
    *spot = spotSizeFactor;
    return S_OK;
  }
  HRESULT GetRasterSimulationParameter(unsigned short s, char* status, double* angle, double* size, _ERasterMode* mode,
                                       double* level, int* low, int* high) override {
    ++simulationReads;
    // operator[] adds a default entry for a screen that was not named, so simulation is on (status
    // 1) with angle 45 and size 60 unless the test sets otherwise.
    const Simulation& v = simulation[s];
    *status = v.status, *angle = v.angle, *size = v.size, *mode = v.mode, *level = v.level, *low = v.low,
    *high = v.high;
    return S_OK;
  }
  HRESULT GetContourSimulationParameter(unsigned short s, char* status, double* widening) override {
    // Looked up with find, unlike the raster parameters above, because a missing screen has to
    // mean off here and must not gain an entry.
    const auto at = contourWidening.find(s);
    *status = at != contourWidening.end() ? 1 : 0;
    *widening = at != contourWidening.end() ? at->second : 0;
    return S_OK;
  }
  HRESULT GetNrOfCMYKs(unsigned short* n) override {
    *n = cmykSets;
    return S_OK;
  }
  HRESULT GetRasterGraph(unsigned short s, int* size, unsigned short** v) override {
    // A screen without a graph gets an empty one from operator[], which reaches the caller as size
    // 0 and S_OK, not as an error.
    return handOutGraph(rasterGraphs[s], size, v);
  }
  HRESULT GetSimRasterGraph(unsigned short s, int* size, unsigned short** v) override {
    return handOutGraph(simulationGraphs[s], size, v);
  }
  // A screen that was not named answers 0 for both limits, since operator[] value-initialises the
  // pair.
  HRESULT GetDotSize(unsigned short s, float* lo, float* hi) override {
    *lo = dotSizes[s].first, *hi = dotSizes[s].second;
    return S_OK;
  }
};

class BlendPackages : public ComObject<BlendPackages, ImageModelContainerHeaderStub> {
 public:
  unsigned short packages = 1;
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = packages;
    return S_OK;
  }
  // Positions equal package numbers, so package 2 sits at position 2, and no range check is made
  // against the package count.
  HRESULT GetPackagePosition(unsigned short p, unsigned short* pos) override {
    *pos = p;
    return S_OK;
  }
};

class BlendProfile : public ComObject<BlendProfile, EmbeddedProfileStub> {
 public:
  std::vector<unsigned char> cmyk;
  // The caller receives its own copy from the task allocator. With no profile loaded it still gets
  // S_OK, a length of 0 and a one-byte block, so absence has to be read from the length.
  HRESULT GetCMYKProfileBuffer(unsigned char** b, unsigned int* n) override {
    *n = static_cast<unsigned int>(cmyk.size());
    *b = static_cast<unsigned char*>(CoTaskMemAlloc(std::max<std::size_t>(cmyk.size(), 1)));
    if (!cmyk.empty()) std::memcpy(*b, cmyk.data(), cmyk.size());
    return S_OK;
  }
};

// Sizes in millimetres are derived from pixels and resolution: 100 x 80 pixels at 4 per millimetre
// give 25 x 20 mm. Changing the resolution therefore changes the physical size and leaves the
// pixel size alone. It must not be zero.
class BlendRaw : public ComObject<BlendRaw, RawDataStub> {
 public:
  unsigned int width = 100, height = 80;
  double resolution = 4;  // pixels per millimetre
  // Assignment binds tighter than the comma, so the value is stored first and S_OK is what the
  // function returns. The one-line getters below use the same form.
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = width, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = height, S_OK; }
  HRESULT GetWidthmm(double* v) override { return *v = width / resolution, S_OK; }
  HRESULT GetHeightmm(double* v) override { return *v = height / resolution, S_OK; }
  HRESULT GetDropKind(_EDropKind* k) override { return *k = DropKind_None, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetResX(double* v) override { return *v = resolution, S_OK; }
  HRESULT GetResY(double* v) override { return *v = resolution, S_OK; }
};

// The ground shown or hidden in the colorway the stage asks for.
class BlendColorway : public ComObject<BlendColorway, ColorInfoStub, ColorwayStub> {
 public:
  bool groundShown = true;
  HRESULT GetCurrentColorway(unsigned short* c) override { return *c = 0, S_OK; }
  // The object serves as its own header, whichever colorway is asked for. The added reference
  // balances the release the caller owes.
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader** h) override {
    *h = static_cast<IColorwayHeader*>(this);
    AddRef();
    return S_OK;
  }
  // The colorway and screen arguments are ignored, so groundShown answers for any screen asked
  // about, not just the ground.
  HRESULT GetToggleStatusForScreen(unsigned short, unsigned short, _ESelectStatus* s, char* found) override {
    *s = groundShown ? SelectStatus_On : SelectStatus_Off;
    *found = 1;
    return S_OK;
  }
};

class BlendDesign : public ComObject<BlendDesign, PatternStub> {
 public:
  // The records as handed out; colours by index into `colours` (-1 none), marks likewise.
  struct Record {
    // The oracle reads an shAlphaMask of 0 or above as a record index, so a record without an
    // alpha mask needs a negative value there.
    _structOverlayCalc e{};
    int colour = -1;
    // Either empty or at least 256 entries long: handOut copies exactly 256 bytes from it.
    std::vector<char> marked;
  };
  std::vector<Record> records;
  // Counts that cut the list into runs. The oracle takes record 0 as the background and counts it
  // among the screens, then pictures, screens and masks. With screen 3, picture 1, mask 1 and
  // seven records, 0 is the background, 1 the picture, 2 and 3 screens, 4 the mask, 5 and 6 alpha
  // masks.
  int screen = 1, picture = 0, mask = 0;  // the rest of the list is alpha masks
  std::vector<ComPtr<IBaseColor>> colours;
  _EDisplayMode displayMode = DisplayMode_Normal;
  _EQuickMaskDisplayMode quickMaskMode = QuickMaskDisplayMode_Contour;
  _EOverlayCalcMethod method = OverlayCalcMethod_AlphaBlend;
  unsigned short blendOpacity = 0xFFFF, alternativeOpacity = 255;
  unsigned int markColour = 0x80FF0000u;
  ComPtr<BlendRaw> raw = makeComObject<BlendRaw>();
  ComPtr<BlendScreens> screens = makeComObject<BlendScreens>();
  ComPtr<BlendPackages> packages = makeComObject<BlendPackages>();
  ComPtr<BlendProfile> profile = makeComObject<BlendProfile>();
  ComPtr<BlendColorway> colorway = makeComObject<BlendColorway>();
  ComPtr<IUnknown> overlay;  // handed out with the records, and by GetOverlayCalc

  // Returns the index to store in Record::colour, 0 for the first colour added. An index stays
  // valid as the vector grows, where a pointer to an element would not.
  int addColour(unsigned int rgb, float x = 50, float y = 50, float z = 50) {
    colours.push_back(makeComObject<BlendColour>(rgb, x, y, z));
    return static_cast<int>(colours.size()) - 1;
  }

  HRESULT GetRawData(IRawData** r) override { return hand(raw.Get(), r); }
  HRESULT GetScreenInfo(IScreenInfo** s) override { return hand(static_cast<IScreenInfo*>(screens.Get()), s); }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** s) override {
    return hand(static_cast<IScreenInfoHeader*>(screens.Get()), s);
  }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override { return hand(packages.Get(), h); }
  HRESULT GetProfile(IZizEmbeddedProfile** p) override { return hand(profile.Get(), p); }
  HRESULT GetColorInfo(IColorInfo** c) override { return hand(static_cast<IColorInfo*>(colorway.Get()), c); }
  HRESULT GetDisplayMode(_EDisplayMode* m) override { return *m = displayMode, S_OK; }
  // The alternative mode and method repeat the normal ones; of the blend settings only the opacity
  // has a separate alternative value.
  HRESULT GetAlternativeDisplayMode(_EDisplayMode* m) override { return *m = displayMode, S_OK; }
  HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* m) override { return *m = quickMaskMode, S_OK; }
  HRESULT GetOverlayCalcMethod(_EOverlayCalcMethod* m) override { return *m = method, S_OK; }
  HRESULT GetAlternativeOverlayCalcMethod(_EOverlayCalcMethod* m) override { return *m = method, S_OK; }
  HRESULT GetBlendOpacity(unsigned short* v) override { return *v = blendOpacity, S_OK; }
  HRESULT GetAlternativeBlendOpacity(unsigned short* v) override { return *v = alternativeOpacity, S_OK; }
  HRESULT GetMarkColor(unsigned int* c) override { return *c = markColour, S_OK; }
  HRESULT GetOverlayCalc(IUnknown** o) override {
    *o = overlay.Get();
    // The overlay is null until a test sets one, and the caller then gets a null pointer together
    // with S_OK.
    if (*o) (*o)->AddRef();
    return S_OK;
  }
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* s, int* p, int* m, _structOverlayCalc** out,
                                             IUnknown** o) override {
    return handOut(entire, s, p, m, out, o);
  }
  HRESULT GetOverlayStructForColorway(unsigned short, int* entire, int* s, int* p, int* m, _structOverlayCalc** out,
                                      IUnknown** o) override {
    return handOut(entire, s, p, m, out, o);
  }
  // Every record, whichever models are asked for.
  HRESULT GetAlternativeOverlayStructForColorway(unsigned short, unsigned short, _ModelPosition*, int* entire, int* s,
                                                 int* p, int* m, _structOverlayCalc** out, IUnknown** o) override {
    return handOut(entire, s, p, m, out, o);
  }

 private:
  // type_identity_t keeps obj out of template deduction, so T comes from the out pointer alone and
  // a pointer to a derived stub converts to the interface asked for. The reference added here
  // belongs to the caller.
  template <typename T>
  static HRESULT hand(std::type_identity_t<T>* obj, T** out) {
    *out = obj;
    obj->AddRef();
    return S_OK;
  }
  // Everything that leaves here belongs to the caller: the array, one reference per base colour,
  // each mark array and one reference on the overlay. The stored records are not altered, so
  // repeated calls give equal but separate arrays.
  HRESULT handOut(int* entire, int* s, int* p, int* m, _structOverlayCalc** out, IUnknown** o) {
    const std::size_t n = records.size();
    auto* e =
        static_cast<_structOverlayCalc*>(CoTaskMemAlloc(sizeof(_structOverlayCalc) * std::max<std::size_t>(n, 1)));
    for (std::size_t i = 0; i < n; ++i) {
      e[i] = records[i].e;
      // Both pointers are cleared after the struct copy, so whatever a test left in the record's
      // own pointer fields does not leak out. They are filled again only from colour and marked.
      e[i].pIBaseColor = nullptr;
      e[i].pboMarked = nullptr;
      if (records[i].colour >= 0) {
        // The index is not checked, so it must come from addColour on this same design.
        e[i].pIBaseColor = colours[static_cast<std::size_t>(records[i].colour)].Get();
        e[i].pIBaseColor->AddRef();
      }
      // Mark arrays are handed out with repeating layers only, as the design does.
      if (!records[i].marked.empty() && e[i].usRepeat != 0) {
        // 256 entries, one for each 8-bit density: the oracle indexes the array by pixel value. A
        // record with usRepeat 0 keeps a null pointer even when marked is filled.
        e[i].pboMarked = static_cast<char*>(CoTaskMemAlloc(256));
        std::memcpy(e[i].pboMarked, records[i].marked.data(), 256);
      }
    }
    *entire = static_cast<int>(n);
    *s = screen;
    *p = picture;
    *m = mask;
    *out = e;
    // Goes through the public getter, so the overlay handed out with the records is the same
    // object GetOverlayCalc returns.
    return GetOverlayCalc(o);
  }
};

}  // namespace veyra::test
