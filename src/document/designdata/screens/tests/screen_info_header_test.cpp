// The screen information header: its list of screens, its stored forms and the screen
// interface it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <cstring>
#include <functional>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_header.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_tint_curve.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/xml_archiver.h"
#include "testsupport/base_color_stub.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/embedded_profile_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/record_bytes.h"

using veyra::test::Bytes;
using veyra::test::lastError;
using namespace veyra::designdata;

namespace {

// The raw data of the fake design. Its figures agree with each other: 2000 pixels at 10 per
// millimetre are 200 mm, and 640 pixels are 64 mm.
class CFakeRawData : public ComObject<CFakeRawData, veyra::test::RawDataStub> {
 public:
  // The comma operator does the assignment first and then yields S_OK, so the getter fills its
  // output and reports success in one statement. The other fakes use the same form.
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = 2000, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = 640, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetWidthmm(double* v) override { return *v = 200, S_OK; }
  HRESULT GetHeightmm(double* v) override { return *v = 64, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
  HRESULT GetResX(double* v) override { return *v = 10, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 10, S_OK; }
  HRESULT Check(_EPatternAccess) override { return S_OK; }
};

class CFakeBaseColor : public ComObject<CFakeBaseColor, veyra::test::BaseColorStub> {
 public:
  float xyz[3] = {0, 0, 0};
  // The key starts with a name and a book so that a test can see it being emptied when a standard
  // colour is set.
  _ColorKey key{QStringLiteral("Old"), QStringLiteral("Book")};
  HRESULT SetXYZ(float x, float y, float z) override {
    xyz[0] = x, xyz[1] = y, xyz[2] = z;
    return S_OK;
  }
  HRESULT GetXYZ(float* x, float* y, float* z) override {
    *x = xyz[0], *y = xyz[1], *z = xyz[2];
    return S_OK;
  }
  HRESULT SetColorKey(_ColorKey k) override {
    key = k;
    return S_OK;
  }
};

// A CMYK profile whose cyan is (20, 30, 40) and whose other colours are grey.
class CFakeProfile : public ComObject<CFakeProfile, veyra::test::EmbeddedProfileStub> {
 public:
  // The three components differ, so values handed on in the wrong order would show up.
  HRESULT GetCyan(float* x, float* y, float* z) override { return *x = 20, *y = 30, *z = 40, S_OK; }
  HRESULT GetMagenta(float* x, float* y, float* z) override { return *x = *y = *z = 50, S_OK; }
  HRESULT GetYellow(float* x, float* y, float* z) override { return *x = *y = *z = 60, S_OK; }
  HRESULT GetBlack(float* x, float* y, float* z) override { return *x = *y = *z = 1, S_OK; }
};

// A colorway that writes down the package and sequence calls it gets, as "call screen args".
class CFakeColorway : public ComObject<CFakeColorway, veyra::test::ColorwayStub> {
 public:
  QStringList calls;
  // Every screen of the colorway shares this one object, so a test sees the last colour written,
  // whichever screen it was meant for.
  ComPtr<CFakeBaseColor> colour = makeComObject<CFakeBaseColor>();  // the colour of every screen
  HRESULT GetColor(unsigned short, IBaseColor** out) override {
    *out = colour.Get();
    // The caller receives a reference of its own and has to release it, which is why one is added
    // before the pointer is handed out.
    colour->AddRef();
    return S_OK;
  }
  bool refuse = false;
  HRESULT AddScreenToPackage(unsigned short screen, unsigned short package) override {
    // A refused call is not written down, so the list holds only the memberships that were
    // accepted.
    if (refuse) return E_FAIL;
    calls << QStringLiteral("add %1 %2").arg(screen).arg(package);
    return S_OK;
  }
  HRESULT RemoveScreenFromPackage(unsigned short screen, unsigned short package) override {
    calls << QStringLiteral("remove %1 %2").arg(screen).arg(package);
    return S_OK;
  }
  HRESULT ReplacePackageNr(unsigned short screen, unsigned short from, unsigned short to) override {
    calls << QStringLiteral("replace %1 %2 %3").arg(screen).arg(from).arg(to);
    return S_OK;
  }
  // Sequence positions by record; the last record is the background.
  std::vector<unsigned short> positions{0, 1, 2, 3, 4};
  bool blotch = true;
  // Without the blotch the count leaves out the last record: five positions give 4 screens.
  // GetSequenceNr still answers for that record, so its position remains readable.
  HRESULT GetNrOfScreens(unsigned short* n, char* b) override {
    *b = blotch;
    *n = static_cast<unsigned short>(positions.size() - (blotch ? 0 : 1));
    return S_OK;
  }
  HRESULT GetSequenceNr(unsigned short screen, unsigned short* pos) override {
    if (screen >= positions.size()) return E_FAIL;
    return *pos = positions[screen], S_OK;
  }
  // The move is written down but the positions stay as they were. Each step of a test therefore
  // starts from the same order, and its expected moves do not depend on the steps before.
  HRESULT ChangeSequence(unsigned short from, unsigned short to, char update) override {
    calls << QStringLiteral("move %1 %2 %3").arg(from).arg(to).arg(int(update));
    return S_OK;
  }
};

class CFakeColorInfo : public ComObject<CFakeColorInfo, veyra::test::ColorInfoStub> {
 public:
  std::vector<ComPtr<CFakeColorway>> colorways;
  HRESULT GetColorInfoMode(unsigned int* m) override { return *m = 0, S_OK; }
  HRESULT GetCurrentColorway(unsigned short* c) override { return *c = 0, S_OK; }
  HRESULT GetNumberOfColorways(unsigned short* n) override {
    return *n = static_cast<unsigned short>(colorways.size()), S_OK;
  }
  // The output is cleared before the range check, so a caller never keeps an old pointer after a
  // failure. On success it owns one more reference.
  HRESULT GetColorwayHeader(unsigned short nr, IColorwayHeader** out) override {
    *out = nullptr;
    if (nr >= colorways.size()) return E_INVALIDARG;
    *out = colorways[nr].Get();
    (*out)->AddRef();
    return S_OK;
  }
};

// A design of `packages` packages that counts what the screens tell it; screens from
// `virtualFrom` on are virtual in every package.
class CFakePattern
    : public ComObject<CFakePattern, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<CFakePattern>> {
 public:
  unsigned short packages = 3;
  unsigned short virtualFrom = 0xFFFF;
  HRESULT IsScreenVirtual(unsigned short, unsigned short screen, char* v) override {
    return *v = screen >= virtualFrom, S_OK;
  }
  HRESULT IsPackageVirtual(unsigned short, char* v) override { return *v = 0, S_OK; }
  ComPtr<IColorInfo> colorInfo;
  // A design without colour information answers S_OK with a null pointer, not a failure. Name
  // checks and colorway updates depend on what is set here.
  HRESULT GetColorInfo(IColorInfo** out) override {
    *out = colorInfo.Get();
    if (*out) (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader**) override { return E_NOTIMPL; }
  HRESULT GetScreenInfo(IScreenInfo**) override { return E_NOTIMPL; }
  ComPtr<IZizEmbeddedProfile> profile;  // none unless a test gives one
  HRESULT GetProfile(IZizEmbeddedProfile** out) override {
    *out = profile.Get();
    if (*out) (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetPatternAccess(_EPatternAccess* a) override { return *a = PatternAccess_ReadWrite, S_OK; }
  HRESULT HalftoneInitialize() override { return S_OK; }
  HRESULT SelectScreen(unsigned short, unsigned short, _ESelectStatus, char) override { return E_NOTIMPL; }
  int modified = 0, overlayUpdates = 0;
  std::vector<std::pair<_EObserverEvent, QByteArray>> events;

  HRESULT GetNrOfPackages(unsigned short* n) override { return *n = packages, S_OK; }
  // Counts the calls and ignores the flag's value, so the tests speak of how often the design was
  // told and not of its state.
  HRESULT SetModifiedFlag(char) override { return ++modified, S_OK; }
  HRESULT UpdateStructForOverlayCalc(char) override { return ++overlayUpdates, S_OK; }
  HRESULT GetRawData(IRawData** out) override {
    *out = raw_.Get();
    raw_->AddRef();
    return S_OK;
  }
  // The payload is copied because the pointer belongs to the caller and the tests compare the
  // bytes after the call has returned. Null data becomes an empty array, whatever size was given.
  HRESULT InformObservers(_EObserverEvent e, unsigned char* data, int size) override {
    events.emplace_back(e, QByteArray(reinterpret_cast<const char*>(data), data ? size : 0));
    return S_OK;
  }
  HRESULT AddObserver(IObserverSink*) override { return S_OK; }
  HRESULT RemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  ComPtr<CFakeRawData> raw_ = makeComObject<CFakeRawData>();
};

ComPtr<IScreenInfoHeader> newHeader(IPattern* pattern = nullptr) {
  ComPtr<IScreenInfoHeader> h = createInstance<IScreenInfoHeader>(CLSID_ScreenInfoHeader);
  EXPECT_TRUE(h);
  ComPtr<IVeyraCreate> create;
  EXPECT_EQ(queryInterface(h.Get(), &create), S_OK);
  // Create takes a raw block with room for two pointers. The design goes into the first and the
  // second stays null; with the default argument both are null, and the header then works without
  // a design.
  unsigned char info[2 * sizeof(void*)] = {};
  std::memcpy(info, &pattern, sizeof pattern);
  EXPECT_EQ(create->Create(info, sizeof info), S_OK);
  return h;
}

ComPtr<IScreenInfo> screensOf(IScreenInfoHeader* h) {
  ComPtr<IScreenInfo> s;
  EXPECT_EQ(queryInterface(h, &s), S_OK);
  return s;
}

// An unchecked downcast to reach the screens behind the interface. It holds only for headers of
// this very class, such as those from newHeader or Clone.
CScreenInfoHeader& impl(IScreenInfoHeader* h) { return *static_cast<CScreenInfoHeader*>(h); }

QString nameOf(IScreenInfo* s, unsigned short nr) {
  QString n;
  EXPECT_EQ(s->GetName(nr, &n), S_OK);
  return n;
}

// Returns the bytes written from the start of an empty archive, so offsets stored in them can be
// used directly as indexes into the array.
QByteArray saved(IScreenInfoHeader* h, bool intel, _EVersionToSave v = VersionToSave_Current) {
  ComPtr<ITagObject> t;
  EXPECT_EQ(queryInterface(h, &t), S_OK);
  return veyra::test::written(intel, [&](CBinFileArchiver* a) { EXPECT_EQ(t->SaveTagObj_COM(a, v), S_OK); });
}

HRESULT load(IScreenInfoHeader* h, const QByteArray& bytes, bool intel) {
  ComPtr<ITagObject> t;
  EXPECT_EQ(queryInterface(h, &t), S_OK);
  // Starts as a failure so that a load that never ran cannot pass for a success. The result is
  // returned unchecked because some tests expect the load to fail.
  HRESULT hr = E_FAIL;
  veyra::test::reading(bytes, intel, [&](CBinFileArchiver* a) { hr = t->LoadTagObjFrom_COM(a, 0); });
  return hr;
}

// Collects log lines while it lives. The handler keeps a pointer to this object, so the destructor
// puts the earlier handler back before the object is gone, also when an ASSERT leaves the test
// early.
class LogCapture {
 public:
  LogCapture() {
    previous_ =
        veyra::setPlatformLogHandler([this](veyra::LogLevel, const char*, int, const QString& t) { lines << t; });
  }
  ~LogCapture() { veyra::setPlatformLogHandler(previous_); }
  QStringList lines;

 private:
  veyra::PlatformLogHandler previous_;
};

}  // namespace

TEST(ScreenInfoHeader, ScreensAreNumberedAndNamedAsTheyAreAddedAndRemoved) {
  auto h = newHeader();
  auto s = screensOf(h.Get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(s->SetName(2, QStringLiteral("3")), S_OK);
  // A new screen is named after its entry number, or after the next number that is free: entry 3
  // finds "3" in use and becomes "4".
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);  // entry 3, but the name 3 is taken
  EXPECT_EQ(nameOf(s.Get(), 0), QStringLiteral("Background"));
  EXPECT_EQ(nameOf(s.Get(), 3), QStringLiteral("4"));
  char background = 0;
  EXPECT_EQ(s->IsBackground(0, &background), S_OK);
  EXPECT_EQ(background, 1);

  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  // Removing the background answers S_OK but changes nothing, so a caller can't tell from the
  // result that the screen is still there.
  EXPECT_EQ(h->RemoveScreen(0), S_OK);  // the background stays
  EXPECT_EQ(impl(h.Get()).screenCount(), 5);
  // The screens behind the removed one move down and are renumbered: the one named "4" goes from 3
  // to 2, and the last from 4 to 3. Number 4 is then past the end, and removing it fails.
  EXPECT_EQ(h->RemoveScreen(2), S_OK);
  EXPECT_EQ(impl(h.Get()).screenCount(), 4);
  EXPECT_EQ(nameOf(s.Get(), 2), QStringLiteral("4"));  // a named screen keeps its name
  EXPECT_EQ(impl(h.Get()).screen(3).GetScreenNr(), 3);
  EXPECT_EQ(h->RemoveScreen(4), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), err::ModelNotRemovable);

  short nr = 0;
  EXPECT_EQ(h->GetScreenNr(QStringLiteral("4"), &nr), S_OK);
  EXPECT_EQ(nr, 2);
  EXPECT_EQ(h->GetScreenNr(QStringLiteral("nope"), &nr), S_OK);
  // An unknown name is not an error: the call succeeds and the number is -1.
  EXPECT_EQ(nr, -1);
  // Four screens are left, so this fills the list to 64, the largest number it takes; the next one
  // is refused.
  for (int i = 4; i < 64; ++i) ASSERT_EQ(h->AddScreen(2, 0), S_OK);
  EXPECT_EQ(h->AddScreen(2, 0), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), err::TooManyScreens);
}

TEST(ScreenInfoHeader, EmptyHeaderMatchesItsGoldenBytesInBothForms) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    auto h = newHeader();
    char ok = 0;
    // The spot function 9 is above the range and is held as 7, as the stored bytes and the value
    // read back show.
    ASSERT_EQ(h->SetPrinterDriverName(QStringLiteral("HP"), 300, 9, &ok), S_OK);
    EXPECT_EQ(ok, 1);
    Bytes b(intel);
    // The body is 2 + 8 + 8 + 2 + 4 + 4 = 28 bytes, the name taking two 16-bit characters. With no
    // screens the first offset still points just behind the header, to 14 + 28 = 42.
    b.head(17084, 0, 102, 28).u16(0).u64(14 + 28).f64(300).u16(2).utf16("HP", 2).v(std::int32_t(7));
    EXPECT_EQ(saved(h.Get(), intel), b.data());

    auto back = newHeader();
    ASSERT_EQ(load(back.Get(), b.data(), intel), S_OK);
    QString name;
    double res = 0;
    int spot = 0;
    back->GetPrinterDriverName(&name, &res, &spot);
    EXPECT_EQ(name, QStringLiteral("HP"));
    EXPECT_EQ(spot, 7);
    EXPECT_EQ(impl(back.Get()).screenCount(), 0);

    ComPtr<ITagObject> t;
    queryInterface(h.Get(), &t);
    t->UpdateMainID_COM(0);
    Bytes legacy(intel);
    // The 32-bit form has a body of fixed size, 2 + 2 + 4 + 4 + 12 + 24 = 48 bytes, and no place
    // for the printer driver: the name set above does not appear in it.
    legacy.head(700, 0, 102, 48).u16(0).u16(0).u32(10 + 48).u32(0);
    for (int i = 0; i < 3; ++i) legacy.u32(0xFFFFFFFF);
    legacy.zeros(24);
    EXPECT_EQ(saved(h.Get(), intel), legacy.data());
  }
}

TEST(ScreenInfoHeader, ScreensAreChainedBehindTheHeaderAndReadBack) {
  for (bool wide : {true, false}) {
    for (bool intel : {true, false}) {
      SCOPED_TRACE(testing::Message() << wide << " " << intel);
      auto pattern = makeComObject<CFakePattern>();
      auto h = newHeader(pattern.Get());
      auto s = screensOf(h.Get());
      ASSERT_EQ(h->AddScreen(256, 0), S_OK);
      ASSERT_EQ(h->AddScreen(2, 1), S_OK);
      ASSERT_EQ(h->AddScreen(256, 2), S_OK);
      ASSERT_EQ(s->SetName(1, QStringLiteral("Blue")), S_OK);
      ASSERT_EQ(s->SetOutputable(2, 1), S_OK);
      ASSERT_EQ(s->SetOutputWidth(2, 123), S_OK);
      ComPtr<ITagObject> t;
      queryInterface(h.Get(), &t);
      t->UpdateMainID_COM(wide ? 1 : 0);
      const QByteArray bytes = saved(h.Get(), intel);
      std::uint64_t deep = 0;
      t->GetDeepSavedBytes_COM(&deep, VersionToSave_Current);
      // The deep size leaves out the header's own tag head, which takes 14 bytes with 64-bit
      // lengths and 10 with 32-bit ones.
      EXPECT_EQ(std::uint64_t(bytes.size()), (wide ? 14 : 10) + deep);

      auto back = newHeader(pattern.Get());
      // For the narrow form the receiving header is switched to 32-bit lengths before it loads, so
      // that writer and reader use the same form.
      if (!wide) {
        ComPtr<ITagObject> bt;
        queryInterface(back.Get(), &bt);
        bt->UpdateMainID_COM(0);
      }
      ASSERT_EQ(load(back.Get(), bytes, intel), S_OK);
      auto bs = screensOf(back.Get());
      ASSERT_EQ(impl(back.Get()).screenCount(), 3);
      EXPECT_EQ(nameOf(bs.Get(), 1), QStringLiteral("Blue"));
      unsigned short shades = 0;
      bs->GetNrOfShades(1, &shades);
      EXPECT_EQ(shades, 2);
      double width = 0;
      EXPECT_EQ(bs->GetOutputWidth(2, &width), S_OK);
      EXPECT_EQ(width, 123);
      char background = 0;
      bs->IsBackground(0, &background);
      EXPECT_EQ(background, 1);
    }
  }
}

// A screen whose simulation is off stores no graph. Read back, it kept the ramp of the 256
// shades the reader starts from, while the getter named the file's number of shades: a caller
// copying that many values read past the block (4096 shades), or a two-level screen took the
// ramp's second value for its solid. Now the graph is the screen's own ramp, and the size
// reported is always that of the block handed out.
TEST(ScreenInfoHeader, ASimulationGraphReadBackFitsItsScreenAndTheSizeNamesTheBlock) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  // Screen 0 is the background and keeps 256 shades. The loop below looks at the two sizes that
  // differ from that starting value: 2 and 4096.
  for (int shades : {256, 2, 4096}) ASSERT_EQ(h->AddScreen(shades, 0), S_OK);
  auto back = newHeader(pattern.Get());
  ASSERT_EQ(load(back.Get(), saved(h.Get(), true), true), S_OK);
  auto bs = screensOf(back.Get());
  for (unsigned short screen : {1, 2}) {
    SCOPED_TRACE(screen);
    unsigned short shades = 0;
    ASSERT_EQ(bs->GetNrOfShades(screen, &shades), S_OK);
    int size = 0;
    unsigned short* graph = nullptr;
    ASSERT_EQ(bs->GetSimRasterGraph(screen, &size, &graph), S_OK);
    ASSERT_NE(graph, nullptr);
    // The block is allocated for the caller, so the values are copied out and the block is freed
    // before any check that might leave the loop.
    const std::vector<unsigned short> values(graph, graph + size);
    CoTaskMemFree(graph);
    EXPECT_EQ(size, shades);
    EXPECT_EQ(values.front(), 0);
    // The ramp covers the full range whatever the number of shades: with two shades it is just 0
    // and 4095, so the solid is the top value and not the ramp's second step.
    EXPECT_EQ(values.back(), 4095);
    // What the colour information copies from screen to screen.
    std::vector<unsigned short> copy = values;
    // Setting a graph works only with as many values as the screen has shades, so a size that
    // named another number would break this copy.
    EXPECT_EQ(bs->SetSimRasterGraph(screen, size, copy.data()), S_OK);
  }
}

// The simulation window hands back the level it shows, with two decimals: an untouched 127
// (49.80 %) keeps its code through Apply, save and load, and the screen holds the stored level
// at once, so that the view after an undo and redo is the one after the Apply.
TEST(ScreenInfoHeader, AShownSimulationLevelIsHeldAsItsNearestCode) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  for (int i = 0; i < 2; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);  // the background, then screen 1
  auto s = screensOf(h.Get());
  // Code 127 of 255 is 49.8039 %. One code step is about 0.39 %, so 49.80 (126.99) and 49.79
  // (126.96) both round to 127 and must come back as this exact value.
  const double stored = 127 * 100.0 / 255;
  for (const double shown : {49.80, stored, 49.79}) {
    SCOPED_TRACE(shown);
    ASSERT_EQ(s->SetRasterSimulationParameter(1, 1, 45, 30, RasterMode_2Level, shown, 0, 0), S_OK);
    char status = 0;
    double angle = 0, size = 0, level = 0;
    _ERasterMode mode{};
    int low = 0, high = 0;
    ASSERT_EQ(s->GetRasterSimulationParameter(1, &status, &angle, &size, &mode, &level, &low, &high), S_OK);
    EXPECT_EQ(level, stored);
    // The second header starts empty, so the level it reports can only come from the saved bytes.
    // It has to equal the level held before saving.
    auto back = newHeader(pattern.Get());
    ASSERT_EQ(load(back.Get(), saved(h.Get(), true), true), S_OK);
    ASSERT_EQ(
        screensOf(back.Get())->GetRasterSimulationParameter(1, &status, &angle, &size, &mode, &level, &low, &high),
        S_OK);
    EXPECT_EQ(level, stored);
  }
}

TEST(ScreenInfoHeader, AScreenAddedWithoutAModelStoresNoPackageEntry) {
  auto h = newHeader();
  ASSERT_EQ(h->AddScreen(256, CScreenInfo::kNoModel), S_OK);  // the background screen
  ASSERT_EQ(h->AddScreen(256, 1), S_OK);
  const QByteArray bytes = saved(h.Get(), true);
  // Without a driver name the body is 2 + 8 + 8 + 2 + 4 = 24 bytes, so the first screen's tag
  // starts at 38.
  const int first = 14 + 24;  // behind the header's head and body (no printer name)
  auto u16At = [&](int at) {
    std::uint16_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 2);
    return v;
  };
  // Within a screen's body the number of package entries is at 176; the entries follow as pairs of
  // package and model, 2 bytes each, so the first pair is at 178 and 180.
  EXPECT_EQ(u16At(first + 14 + 176), 0);  // screen 0: no entries
  std::uint64_t next = 0;
  std::memcpy(&next, bytes.constData() + first + 14 + 118, 8);
  // Checked with ASSERT before the reads below, because a wrong next offset would send them past
  // the end of the bytes.
  ASSERT_LT(next + 14 + 182, std::uint64_t(bytes.size()));
  EXPECT_EQ(u16At(int(next) + 14 + 176), 1);  // screen 1: (0, 1)
  EXPECT_EQ(u16At(int(next) + 14 + 178), 0);
  EXPECT_EQ(u16At(int(next) + 14 + 180), 1);

  auto back = newHeader();
  ASSERT_EQ(load(back.Get(), bytes, true), S_OK);
  // Starts at 9 so that the expected 0 shows the count was written.
  unsigned short count = 9;
  unsigned short* packages = nullptr;
  EXPECT_EQ(screensOf(back.Get())->GetInvolvedPackages(0, &count, &packages), S_OK);
  EXPECT_EQ(count, 0);
  CoTaskMemFree(packages);
  // The missing model survives the round trip: no entry in the file is read back as no model, not
  // as model 0.
  EXPECT_EQ(impl(back.Get()).screen(0).GetImageModelPosition(0), CScreenInfo::kNoModel);
}

TEST(ScreenInfoHeader, DamagedChainsAreLoggedOrRefused) {
  auto h = newHeader();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(h->AddScreen(2, 0), S_OK);
  const QByteArray good = saved(h.Get(), true);
  {
    // A stored count above the chain: one log line, the screens read are kept.
    QByteArray more = good;
    // Byte 14 is the low byte of the count behind the 14-byte head, so the header now promises 5
    // screens for a chain of 3.
    more[14] = 5;
    LogCapture log;
    auto back = newHeader();
    ASSERT_EQ(load(back.Get(), more, true), S_OK);
    EXPECT_EQ(impl(back.Get()).screenCount(), 3);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Error: Projected colors differ from real number of screens !\n")});
  }
  {
    // A next offset pointing back at the first screen ends the chain.
    auto one = newHeader();
    ASSERT_EQ(one->AddScreen(2, 0), S_OK);
    QByteArray loop = saved(one.Get(), true);
    // The next offset of screen 0 lies at 38 + 14 + 118 = 170. Writing 38 there makes the screen
    // its own follower.
    const int nextAt = 14 + 24 + 14 + 118;
    const std::uint64_t first = 14 + 24;
    std::memcpy(loop.data() + nextAt, &first, 8);
    // The count is raised too, so that the reader still expects more screens when it meets the
    // loop and cannot stop just because the count is reached.
    loop[14] = char(200);
    LogCapture log;
    auto back = newHeader();
    ASSERT_EQ(load(back.Get(), loop, true), S_OK);
    EXPECT_EQ(impl(back.Get()).screenCount(), 1);
  }
  {
    // A screen record that does not fit its announced body fails the header.
    QByteArray bad = good;
    // The two bytes give 0x0FFF = 4095 shades, while the record's length still fits the 2 shades
    // it was written with.
    bad[14 + 24 + 14 + 2] = char(0xFF);  // shades of screen 0
    bad[14 + 24 + 14 + 3] = char(0x0F);
    auto back = newHeader();
    EXPECT_EQ(load(back.Get(), bad, true), E_FAIL);
    EXPECT_EQ(lastError(back.Get()), err::CountBeyondRecord);
  }
}

TEST(ScreenInfoHeader, ScreensWithoutOutputSetsAnswerTheirFallbacks) {
  auto h = newHeader();  // no design: the screens have no output parameter sets
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  // The starting values differ from the fallbacks, so each comparison shows that the getter wrote
  // its output.
  double angle = -1, hres = 0;
  EXPECT_EQ(s->GetRasterAngle(0, &angle), S_OK);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(s->GetOutputHRes(0, &hres), S_OK);
  EXPECT_EQ(hres, 1);
  _EOutputMode mode = OutputMode_Zylindrisch;
  EXPECT_EQ(s->GetOutputMode(0, &mode), S_OK);
  EXPECT_EQ(mode, OutputMode_Combined);
  unsigned int repeats = 0;
  EXPECT_EQ(s->GetOutputRepeatsInCircumference(0, &repeats), S_OK);
  EXPECT_EQ(repeats, 1u);
  _ERasterMode raster;
  // Not every getter has a fallback: the raster mode and the mesh value fail without a set, and
  // the mesh getter still writes 0 before it does.
  EXPECT_EQ(s->GetRasterMode(0, &raster), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), err::OutputParamKind);
  double meshlow = 5;
  EXPECT_EQ(s->GetOutputCAMMeshlow(0, &meshlow), E_FAIL);
  EXPECT_EQ(meshlow, 0);
  EXPECT_EQ(s->SetOutputWidth(0, 3), E_FAIL);
  // This setter accepts the call without any set to put the values in, unlike SetOutputWidth just
  // above, which fails.
  EXPECT_EQ(s->SetRasterParameter(0, 1, 2, RasterMode_Circle, RasterCorr_None, 3), S_OK);
  // A screen number outside the list is a caller error.
  EXPECT_EQ(s->GetRasterAngle(1, &angle), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), 3);
  unsigned short value = 77;
  // A screen of 256 shades has the values 0 to 255, so 256 is the first index past the end. The
  // call itself succeeds; only the recorded error tells the caller.
  EXPECT_EQ(s->GetHalftoneValue(0, 256, &value), S_OK);  // out of range: recorded, untouched
  EXPECT_EQ(value, 77);
  EXPECT_EQ(lastError(h.Get()), err::IndexOutOfRange);
}

TEST(ScreenInfoHeader, InterfaceChangesInformTheDesignAsTheyShould) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(h->AddScreen(256, 1), S_OK);
  // Adding the two screens has already told the design about changes, so the records are emptied
  // to leave only what the calls below cause.
  pattern->events.clear();
  pattern->modified = 0;

  EXPECT_EQ(s->Mark(1, 3, 0), S_OK);  // no event, not modified
  EXPECT_TRUE(pattern->events.empty());
  EXPECT_EQ(pattern->modified, 0);
  EXPECT_EQ(s->Protect(1, 3, 1), S_OK);
  EXPECT_EQ(pattern->modified, 1);
  ASSERT_EQ(pattern->events.size(), 1u);
  EXPECT_EQ(pattern->events[0].first, ObserverEvent_ProtectAreaChanged);
  // The payload is the screen number as a 16-bit value, low byte first: screen 1 is 01 00.
  EXPECT_EQ(pattern->events[0].second, QByteArray("\x01\x00", 2));

  char any = 1;
  h->IsAnythingProtected(&any);
  EXPECT_EQ(any, 0);  // nothing shows its protection yet
  // Both parts are needed for a screen to count as protected: a protected area, set above, and its
  // display switched on.
  EXPECT_EQ(s->SetShowProtect(1, 1), S_OK);
  h->IsAnythingProtected(&any);
  EXPECT_EQ(any, 1);

  pattern->events.clear();
  EXPECT_EQ(s->SetShowMark(1, 0, 1), S_OK);  // unchanged: nothing
  EXPECT_TRUE(pattern->events.empty());
  EXPECT_EQ(s->SetNrOfShades(1, 2), S_OK);
  // The order matters to observers: the announcement comes before the change and the notice with
  // the new shades after it. The second payload holds the screen number 1 and the shade count 2.
  ASSERT_EQ(pattern->events.size(), 2u);
  EXPECT_EQ(pattern->events[0].first, ObserverEvent_BeforeDocChanged);
  EXPECT_EQ(pattern->events[1].first, ObserverEvent_ScreenShadingChanged);
  EXPECT_EQ(pattern->events[1].second, QByteArray("\x01\x00\x02\x00", 4));
  EXPECT_EQ(pattern->overlayUpdates, 1);

  pattern->modified = 0;
  const unsigned short two[] = {0, 300};
  // Two values do not fit a screen of 256 shades. The call still answers S_OK, and only the design
  // not being marked as modified shows that the graph was left out.
  EXPECT_EQ(s->SetSimRasterGraph(0, 2, const_cast<unsigned short*>(two)), S_OK);  // 256 shades
  EXPECT_EQ(pattern->modified, 0);

  // Package membership: package 0 and packages beyond the design are left alone.
  EXPECT_EQ(s->AddScreenToPackage(1, 0, 5), S_OK);
  EXPECT_EQ(s->AddScreenToPackage(1, 3, 5), S_OK);
  EXPECT_EQ(s->AddScreenToPackage(1, 2, 255), S_OK);
  // Of the four calls only this one makes a membership: package 0 and package 3 are outside the
  // secondary packages of this design, and model 255 stands for no model.
  EXPECT_EQ(s->AddScreenToPackage(1, 1, 4), S_OK);
  unsigned short count = 0, *screens = nullptr;
  EXPECT_EQ(h->GetScreensFromSecondaryPackage(1, &count, &screens), S_OK);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(screens[0], 1);
  // The list is allocated by the callee and has to be freed here with the matching function.
  CoTaskMemFree(screens);
  EXPECT_EQ(h->GetScreensFromSecondaryPackage(0, &count, &screens), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), err::PackageOutOfRange);
  EXPECT_EQ(h->GetNrOfScreens(0, &count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(s->SetImageModelPosition(1, 3, 1), E_FAIL);
}

TEST(ScreenInfoHeader, PrinterDriverAndCMYKPropertiesFollowTheirRules) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  char ok = 0;
  pattern->modified = 0;
  ASSERT_EQ(h->SetPrinterDriverName(QStringLiteral("HP"), 300, 2, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(pattern->modified, 1);  // the first name
  // Giving the same driver again answers 1 and does not mark the design as modified a second time.
  ASSERT_EQ(h->SetPrinterDriverName(QStringLiteral("HP"), 300, 2, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(pattern->modified, 1);
  // Another resolution makes it a different driver, so the answer is 0, but the values are taken
  // all the same: the spot function -3 is below the range and is held as 0.
  ASSERT_EQ(h->SetPrinterDriverName(QStringLiteral("HP"), 600, -3, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  int spot = 5;
  // Outputs the caller does not want may be null.
  h->GetPrinterDriverName(nullptr, nullptr, &spot);
  EXPECT_EQ(spot, 0);

  for (int i = 0; i < 4; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(s->SetCMYKProperty(3, CMYKProperty_Cyan, 1, 0), S_OK);
  // A property has one holder at a time, so giving cyan to screen 1 takes it from screen 3. That
  // is why only two screens are counted below.
  ASSERT_EQ(s->SetCMYKProperty(1, CMYKProperty_Cyan, 0, 0), S_OK);  // moves from screen 3
  ASSERT_EQ(s->SetCMYKProperty(2, CMYKProperty_Black, 0, 1), S_OK);
  short holder = 0;
  h->GetScreenNrForCMYKProperty(CMYKProperty_Cyan, &holder);
  EXPECT_EQ(holder, 1);
  // The caller provides room for one entry per CMYK property. Entries beyond the count are filled
  // with 0xFFFF as the screen number, so they cannot be mistaken for screen 0.
  unsigned short nrs[4];
  _ECMYKProperty props[4];
  unsigned int count = 0;
  h->GetAllCMYKProperties(nrs, props, &count);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(nrs[1], 2);
  EXPECT_EQ(props[1], CMYKProperty_Black);
  EXPECT_EQ(nrs[2], 0xFFFF);
  unsigned short cmyks = 0;
  h->GetNrOfCMYKs(&cmyks);
  EXPECT_EQ(cmyks, 2);
}

TEST(ScreenInfoHeader, WrongCalibrationsAreListedWhenADatabaseIsThere) {
  auto h = newHeader();
  auto s = screensOf(h.Get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  char present = 1;
  unsigned short count = 9;
  _WrongPP* list = nullptr;
  // With no calibration database the call succeeds and says so through the first output; the list
  // stays empty and there is nothing to free.
  ASSERT_EQ(h->GetWrongPPs(&present, &count, &list), S_OK);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(count, 0);

  struct NoCalibrations : CalibrationSource {
    CalibrationOutput output(const QString&, const QString&) override { VEYRA_THROW(err::CalibrationNotFound); }
    CalibrationRaster raster(const QString&, const QString&) override { VEYRA_THROW(err::CalibrationNotFound); }
    std::uint64_t validityFlags(const ScreenCalibrationData&) override { VEYRA_THROW(err::CalibrationNotFound); }
    double interpolatedDepth(const QString&, double, double, double, double) override { return 0; }
  } none;
  // The services are shared by the whole program, so they are copied first and put back right
  // after the call under test.
  const ScreenServices published = screenServices();
  // The source lives on the stack, so the shared pointer gets a deleter that does nothing.
  screenServices().calibrations = [&] { return std::shared_ptr<CalibrationSource>(&none, [](CalibrationSource*) {}); };
  s->SetPPStatus(0, PPStatus_NotFound);  // the background is never listed
  impl(h.Get()).screen(2).values().productionName = QStringLiteral("P");
  impl(h.Get()).screen(2).values().mismatchName = QStringLiteral("Old");
  s->SetPPStatus(2, PPStatus_DataMismatch);
  ASSERT_EQ(h->GetWrongPPs(&present, &count, &list), S_OK);
  screenServices() = published;
  EXPECT_EQ(present, 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].usScreenNr, 2);
  // For a data mismatch the list gives the name kept at the mismatch, "Old", and not the screen's
  // present production name "P".
  EXPECT_EQ(list[0].bstrPPName, QStringLiteral("Old"));
  // The entries hold strings, so they have to be destroyed one by one before the raw block is
  // freed; freeing alone would leak them.
  std::destroy_n(list, count);
  CoTaskMemFree(list);
}

TEST(ScreenInfoHeader, XmlExportIsWrittenOnlyForListedIds) {
  auto h = newHeader();
  const QString path = veyra::test::tempFile("xml");
  // Writes the header with the given list of ids and returns the file's text. The inner block
  // closes the archive before the file is opened again for reading.
  auto exported = [&](std::vector<_XMLTagID> ids) {
    {
      CXMLFileArchiver a;
      a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
      ComPtr<ITagObject> t;
      queryInterface(h.Get(), &t);
      EXPECT_EQ(t->ExtractAsTagXML_COM(&a, static_cast<unsigned short>(ids.size()), ids.data()), S_OK);
      a.Close();
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  };
  EXPECT_FALSE(exported({}).contains(QStringLiteral("ScreenInfoHeader")));
  EXPECT_TRUE(exported({{17084, 0}}).contains(QStringLiteral("<NumberOfScreens>0</NumberOfScreens>")));
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  // The screens have an id of their own, 17084 with 10, and appear only when it is listed beside
  // the header's; the header's id alone does not bring them in.
  const QString both = exported({{17084, 0}, {17084, 10}});
  EXPECT_TRUE(both.contains(QStringLiteral("<ScreenInfo>")));
  EXPECT_TRUE(both.contains(QStringLiteral("<Name>Background</Name>")));
  EXPECT_FALSE(exported({{17084, 0}}).contains(QStringLiteral("<ScreenInfo>")));
}

TEST(ScreenInfoHeader, Form300HoldsOnlyTheScreensThatAreRealSomewhere) {
  auto pattern = makeComObject<CFakePattern>();
  // Screens 1 and 2 are virtual in every package, so only screen 0 belongs in the copy.
  pattern->virtualFrom = 1;
  auto h = newHeader(pattern.Get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(h->AddScreen(256, std::uint16_t(i)), S_OK);
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    const QByteArray bytes = saved(h.Get(), intel, VersionToSave_3_00);
    Bytes head(intel);
    head.head(17084, 0, 102, 24).u16(1).u64(14 + 24);
    // Compares the 14-byte head, the count of 1 and the first offset 38. The rest of the body is
    // covered only by the size check below.
    EXPECT_EQ(bytes.left(24), head.data().left(24));
    const CScreenInfo& first = impl(h.Get()).screen(0);
    // Screen 0 has followers in the design but none in the copy, so its next offset has to be 0,
    // which ends the chain.
    EXPECT_EQ(first.values().nextOffset, 0u);
    EXPECT_EQ(std::uint64_t(bytes.size()), 14 + 24 + 14 + impl(h.Get()).screen(0).GetSavedBytes_3_00());
    // The screen's tag starts at 14 + 24 = 38, and its first three fields are the id, the sub-id
    // and the version, 2 bytes each.
    EXPECT_EQ(bytes.mid(38, 6), Bytes(intel).v(short(17084)).v(short(10)).v(short(105)).data());
  }
  // A header in the 32-bit form has no 3.00 copy.
  ComPtr<ITagObject> t;
  queryInterface(h.Get(), &t);
  t->UpdateMainID_COM(0);
  EXPECT_TRUE(saved(h.Get(), true, VersionToSave_3_00).isEmpty());
}

TEST(ScreenInfoHeader, NamesAreCheckedOnlyWhenTheDesignHasColourInformation) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(s->SetName(1, QStringLiteral("Bl*ue")), S_OK);
  EXPECT_EQ(nameOf(s.Get(), 1), QStringLiteral("Bl*ue"));  // unchecked
  // Colour information without a single colorway is enough to turn the checks on.
  pattern->colorInfo = makeComObject<CFakeColorInfo>();
  pattern->events.clear();
  ASSERT_EQ(s->SetName(1, QStringLiteral("Blue")), S_OK);
  // The name is already held by screen 1. The call does not fail but stores the name with a number
  // added, so a caller has to read it back to know it.
  ASSERT_EQ(s->SetName(2, QStringLiteral("Blue")), S_OK);
  EXPECT_EQ(nameOf(s.Get(), 2), QStringLiteral("Blue 1"));
  ASSERT_EQ(pattern->events.size(), 2u);
  EXPECT_EQ(pattern->events[1].first, ObserverEvent_ScreenNameChanged);
  EXPECT_EQ(pattern->events[1].second, QByteArray("\x02\x00", 2));
}

TEST(ScreenInfoHeader, CloneRebuildsEveryScreenWithItsOutputParameters) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(h->AddScreen(2, 1), S_OK);
  ASSERT_EQ(s->AddScreenToPackage(1, 2, 3), S_OK);
  ASSERT_EQ(s->SetName(1, QStringLiteral("Blue")), S_OK);
  ASSERT_EQ(s->SetOutputWidth(1, 77), S_OK);
  ComPtr<IOutputParam> endless, finite;
  ASSERT_EQ(s->GetEndless(1, &endless), S_OK);
  ASSERT_EQ(s->GetNoneEndless(1, &finite), S_OK);
  // Each set gets a value in a different field, so a clone that copied one set into both places,
  // or swapped them, would lose one of the two values.
  ASSERT_EQ(endless->SetCircumference(640), S_OK);
  ASSERT_EQ(finite->SetSpeed(9), S_OK);
  ASSERT_EQ(s->SetCMYKProperty(1, CMYKProperty_Yellow, 0, 1), S_OK);
  char ok = 0;
  ASSERT_EQ(h->SetPrinterDriverName(QStringLiteral("HP"), 300, 3, &ok), S_OK);

  ComPtr<IScreenInfoHeader> copy;
  ASSERT_EQ(h->Clone(&copy, pattern.Get(), nullptr), S_OK);
  auto c = screensOf(copy.Get());
  ASSERT_EQ(impl(copy.Get()).screenCount(), 2);
  EXPECT_EQ(nameOf(c.Get(), 1), QStringLiteral("Blue"));
  unsigned short shades = 0;
  c->GetNrOfShades(1, &shades);
  EXPECT_EQ(shades, 2);
  short model = 0;
  c->GetImageModelPosition(1, 2, &model);
  EXPECT_EQ(model, 3);
  double width = 0;
  EXPECT_EQ(c->GetOutputWidth(1, &width), S_OK);
  EXPECT_EQ(width, 77);
  // Both sets are copied, each into the copy's own set of its kind.
  ComPtr<IOutputParam> copiedEndless, copiedFinite;
  ASSERT_EQ(c->GetEndless(1, &copiedEndless), S_OK);
  ASSERT_EQ(c->GetNoneEndless(1, &copiedFinite), S_OK);
  // The clone must own its sets: if it shared the original's, a later change to one header would
  // also change the other.
  EXPECT_NE(copiedEndless.Get(), endless.Get());
  double circumference = 0, speed = 0;
  copiedEndless->GetCircumference(&circumference);
  copiedFinite->GetSpeed(&speed);
  EXPECT_EQ(circumference, 640);
  EXPECT_EQ(speed, 9);
  _ECMYKProperty p = CMYKProperty_None;
  c->GetCMYKProperty(1, &p);
  EXPECT_EQ(p, CMYKProperty_Yellow);
  int spot = 0;
  copy->GetPrinterDriverName(nullptr, nullptr, &spot);
  EXPECT_EQ(spot, 3);
}

// A screen's tint curve: set and read whole, refused (E_INVALIDARG, the curve kept) unless it
// is one, taken away with no samples, and copied with its screen.
TEST(ScreenInfoHeader, ATintCurveIsCheckedKeptAndCopiedWithItsScreen) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(h->AddScreen(256, 1), S_OK);
  ComPtr<IScreenTintCurve> tints;
  ASSERT_EQ(queryInterface(s.Get(), &tints), S_OK);
  // A curve is a run of samples with three values each, so six floats are two samples, the
  // smallest number accepted.
  const float curve[6] = {95.0f, 100.0f, 108.9f, 40.0f, 21.0f, 5.5f};
  ASSERT_EQ(tints->SetTintCurve(1, 2, curve), S_OK);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row has one fault only: a value that is not a number, a negative one, and one above the
  // range. A row with two faults would not show which check refused it.
  const float bad[][6] = {{95, 100, 108.9f, 40, nan, 5.5f}, {95, 100, 108.9f, 40, -1, 5.5f}, {95, 100, 201, 40, 21, 5}};
  for (const auto& b : bad) EXPECT_EQ(tints->SetTintCurve(1, 2, b), E_INVALIDARG);
  EXPECT_EQ(tints->SetTintCurve(1, 1, curve), E_INVALIDARG) << "one sample";
  // The array holds just two samples, so the count has to be refused before any value is read.
  EXPECT_EQ(tints->SetTintCurve(1, 257, curve), E_INVALIDARG);
  EXPECT_EQ(tints->SetTintCurve(1, 2, nullptr), E_INVALIDARG);
  float back[6] = {};
  unsigned short samples = 0;
  // Reading the curve after all the refused calls shows that none of them touched the stored one.
  ASSERT_EQ(tints->GetTintCurve(1, 2, back, &samples), S_OK);
  EXPECT_EQ(samples, 2);
  EXPECT_TRUE(std::equal(back, back + 6, curve));
  // With room for 0 samples the buffer may be null, and the call then serves to ask for the number
  // of samples.
  EXPECT_EQ(tints->GetTintCurve(0, 0, nullptr, &samples), S_OK);
  EXPECT_EQ(samples, 0) << "the background has none";

  ComPtr<IScreenInfoHeader> copy;
  ASSERT_EQ(h->Clone(&copy, pattern.Get(), nullptr), S_OK);
  auto c = screensOf(copy.Get());
  ComPtr<IScreenTintCurve> copied;
  ASSERT_EQ(queryInterface(c.Get(), &copied), S_OK);
  std::fill(back, back + 6, 0.0f);
  ASSERT_EQ(copied->GetTintCurve(1, 2, back, &samples), S_OK);
  EXPECT_EQ(samples, 2);
  EXPECT_TRUE(std::equal(back, back + 6, curve));

  // No samples takes the curve away, and here null is accepted, while null with a count of 2 was
  // refused above.
  ASSERT_EQ(tints->SetTintCurve(1, 0, nullptr), S_OK);
  EXPECT_EQ(tints->GetTintCurve(1, 2, back, &samples), S_OK);
  EXPECT_EQ(samples, 0);
}

TEST(ScreenInfoHeader, ColorwaysFollowPackageMembershipOfTheSecondaryPackages) {
  struct Case {
    const char* what;
    std::function<HRESULT(IScreenInfo*)> call;
    QStringList colorways;  // what every colorway is told
    short modelInPackage1;  // the screen's model in package 1 afterwards
  };
  // Every case starts from a new design in which screen 1 is in package 2 with model 5. A model of
  // -1 means that the screen is not in package 1; replacing package 2 by 1 carries the model 5
  // along.
  const std::vector<Case> cases = {
      {"add to package 1", [](IScreenInfo* s) { return s->AddScreenToPackage(1, 1, 4); }, {"add 1 1"}, 4},
      {"add with model 255 tells only the colorways",
       [](IScreenInfo* s) { return s->AddScreenToPackage(1, 1, 255); },
       {"add 1 1"},
       -1},
      {"add to package 0 does nothing", [](IScreenInfo* s) { return s->AddScreenToPackage(1, 0, 4); }, {}, -1},
      {"add past the last package does nothing", [](IScreenInfo* s) { return s->AddScreenToPackage(1, 3, 4); }, {}, -1},
      {"remove from package 2", [](IScreenInfo* s) { return s->RemoveScreenFromPackage(1, 2); }, {"remove 1 2"}, -1},
      {"remove from package 0 does nothing", [](IScreenInfo* s) { return s->RemoveScreenFromPackage(1, 0); }, {}, -1},
      {"remove past the last package does nothing",
       [](IScreenInfo* s) { return s->RemoveScreenFromPackage(1, 7); },
       {},
       -1},
      {"replace a package number", [](IScreenInfo* s) { return s->ReplacePackageNr(1, 2, 1); }, {"replace 1 2 1"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pattern = makeComObject<CFakePattern>();
    auto info = makeComObject<CFakeColorInfo>();
    for (int i = 0; i < 2; ++i) info->colorways.push_back(makeComObject<CFakeColorway>());
    pattern->colorInfo = info;
    auto h = newHeader(pattern.Get());
    auto s = screensOf(h.Get());
    for (int i = 0; i < 2; ++i) ASSERT_EQ(h->AddScreen(256, i), S_OK);
    // Screen 1 starts in package 2 with model 5.
    ASSERT_EQ(s->AddScreenToPackage(1, 2, 5), S_OK);
    // Setting up the membership was itself reported to the colorways, so their lists are emptied
    // before the call under test.
    for (auto& cw : info->colorways) cw->calls.clear();
    ASSERT_EQ(c.call(s.Get()), S_OK);
    for (auto& cw : info->colorways) EXPECT_EQ(cw->calls, c.colorways);
    short model = 0;
    ASSERT_EQ(s->GetImageModelPosition(1, 1, &model), S_OK);
    EXPECT_EQ(model, c.modelInPackage1);
  }
}

TEST(ScreenInfoHeader, AColorwayRefusingAMembershipFailsTheCallBeforeTheScreenChanges) {
  auto pattern = makeComObject<CFakePattern>();
  auto info = makeComObject<CFakeColorInfo>();
  pattern->colorInfo = info;
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(h->AddScreen(256, 1), S_OK);
  // Without colorways the membership changes alone.
  ASSERT_EQ(s->AddScreenToPackage(1, 1, 4), S_OK);
  info->colorways.push_back(makeComObject<CFakeColorway>());
  // The colorway is added only now, so that the first membership above was made without anyone to
  // refuse it.
  info->colorways[0]->refuse = true;
  EXPECT_EQ(s->AddScreenToPackage(1, 2, 6), E_FAIL);
  short model = 0;
  ASSERT_EQ(s->GetImageModelPosition(1, 2, &model), S_OK);
  // The colorways are asked before the screen's own table is written, so a refusal leaves the
  // screen out of package 2 and its membership in package 1 as it was.
  EXPECT_EQ(model, -1);
  ASSERT_EQ(s->GetImageModelPosition(1, 1, &model), S_OK);
  EXPECT_EQ(model, 4);
}

TEST(ScreenInfoHeader, CMYKScreensAreResequencedInEveryColorway) {
  auto pattern = makeComObject<CFakePattern>();
  auto info = makeComObject<CFakeColorInfo>();
  for (int i = 0; i < 2; ++i) info->colorways.push_back(makeComObject<CFakeColorway>());
  // The current colorway prints without blotch and has its background first.
  info->colorways[0]->blotch = false;
  // The last record is the background, here at position 0, with screens 0 to 3 at 1 to 4. Screen 3
  // is expected to move from 3 and not from 4, so the background's place is not counted in this
  // colorway.
  info->colorways[0]->positions = {1, 2, 3, 4, 0};
  pattern->colorInfo = info;
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  for (int i = 0; i < 4; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  struct Step {
    const char* what;
    unsigned short screen;
    _ECMYKProperty property;
    char copyOnly;
    QStringList current, other;
  };
  // The target of a move is one more than the number of other screens with a property: 1 while
  // there is none, and 2 in the last step, where screen 2 still holds black. The last figure is 1
  // for the current colorway and 0 for the other.
  const std::vector<Step> steps = {
      {"a first property moves the screen behind the CMYK screens",
       3,
       CMYKProperty_Cyan,
       0,
       {"move 3 1 1"},
       {"move 3 1 0"}},
      {"taking a held property moves the loser, then the winner",
       1,
       CMYKProperty_Cyan,
       0,
       {"move 3 1 1", "move 1 1 1"},
       {"move 3 1 0", "move 1 1 0"}},
      {"a screen that had a property is not moved", 1, CMYKProperty_Magenta, 0, {}, {}},
      {"copying only sets the property", 2, CMYKProperty_Black, 1, {}, {}},
      {"clearing moves the screen behind the remaining CMYK screens",
       1,
       CMYKProperty_None,
       0,
       {"move 1 2 1"},
       {"move 1 2 0"}},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    for (auto& cw : info->colorways) cw->calls.clear();
    ASSERT_EQ(s->SetCMYKProperty(st.screen, st.property, 0, st.copyOnly), S_OK);
    EXPECT_EQ(info->colorways[0]->calls, st.current);
    EXPECT_EQ(info->colorways[1]->calls, st.other);
    _ECMYKProperty now = CMYKProperty_None;
    ASSERT_EQ(s->GetCMYKProperty(st.screen, &now), S_OK);
    EXPECT_EQ(now, st.property);
  }
  _ECMYKProperty lost = CMYKProperty_Cyan;
  ASSERT_EQ(s->GetCMYKProperty(3, &lost), S_OK);
  // Screen 3 lost cyan to screen 1 in the second step and must not have got it back from the later
  // ones.
  EXPECT_EQ(lost, CMYKProperty_None);
}

TEST(ScreenInfoHeader, TheSetsHandedOutAreTheScreensOwnAndAreSavedWithIt) {
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(h->AddScreen(256, 1), S_OK);
  ComPtr<IOutputParam> endless, again, finite;
  ASSERT_EQ(s->GetEndless(1, &endless), S_OK);
  ASSERT_EQ(s->GetEndless(1, &again), S_OK);
  ASSERT_EQ(s->GetNoneEndless(1, &finite), S_OK);
  ASSERT_TRUE(endless && finite);
  // Asking twice gives the same object and not a copy, so a change made through one pointer is
  // seen through the other.
  EXPECT_EQ(endless.Get(), again.Get());
  EXPECT_NE(endless.Get(), finite.Get());
  ASSERT_EQ(endless->SetCircumference(640), S_OK);
  ASSERT_EQ(endless->SetOutputable(1), S_OK);
  ASSERT_EQ(finite->SetSpeed(9), S_OK);
  ASSERT_EQ(finite->SetOutputable(1), S_OK);
  // The screen's own accessors see the change through its current set.
  ASSERT_EQ(s->SetTypeOfDevice(1, TypeOfOutputDevice_Endless), S_OK);
  double circumference = 0;
  EXPECT_EQ(s->GetOutputCircumference(1, &circumference), S_OK);
  EXPECT_EQ(circumference, 640);

  for (const bool intel : {true, false}) {
    SCOPED_TRACE(intel ? "Intel" : "Motorola");
    const QByteArray bytes = saved(h.Get(), intel);
    auto back = newHeader(pattern.Get());
    ASSERT_EQ(load(back.Get(), bytes, intel), S_OK);
    auto b = screensOf(back.Get());
    ComPtr<IOutputParam> e, f;
    ASSERT_EQ(b->GetEndless(1, &e), S_OK);
    ASSERT_EQ(b->GetNoneEndless(1, &f), S_OK);
    double c = 0, speed = 0;
    e->GetCircumference(&c);
    f->GetSpeed(&speed);
    EXPECT_EQ(c, 640);
    EXPECT_EQ(speed, 9);
  }

  // A missing output pointer is a caller error: the call fails and records the number 7 instead of
  // crashing.
  EXPECT_EQ(s->GetEndless(1, nullptr), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), 7);
  EXPECT_EQ(s->GetNoneEndless(1, nullptr), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), 7);
  // Without a design a screen has no sets: the answer is null, not a failure.
  auto bare = newHeader();
  ASSERT_EQ(bare->AddScreen(256, 0), S_OK);
  // Starts out holding a set, so that the null checked below is known to come from the call.
  ComPtr<IOutputParam> none = endless;
  EXPECT_EQ(screensOf(bare.Get())->GetEndless(0, none.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(none);
}

TEST(ScreenInfoHeader, OutputDefaultsComeFromTheSettingsOfTheDeviceKind) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ComPtr<IEndlessOutputParamReg> reg;
  ASSERT_EQ(queryInterface(settings.Get(), &reg), S_OK);
  double before = 0;
  // The settings are shared by the whole program, so the old value is read first and put back at
  // the end of the test.
  ASSERT_EQ(reg->GetCircumference(&before), S_OK);
  ASSERT_EQ(reg->SetCircumference(819), S_OK);
  auto pattern = makeComObject<CFakePattern>();
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  ASSERT_EQ(h->AddScreen(256, 0), S_OK);
  ASSERT_EQ(s->SetTypeOfDevice(0, TypeOfOutputDevice_Endless), S_OK);
  // 5 differs from the 819 in the settings, so finding 819 afterwards proves that the default
  // replaced the screen's value. The device kind is set first because it decides which settings
  // are asked.
  ASSERT_EQ(s->SetOutputCircumference(0, 5), S_OK);
  ASSERT_EQ(s->SetOutputDefault(0), S_OK);
  double circumference = 0;
  EXPECT_EQ(s->GetOutputCircumference(0, &circumference), S_OK);
  EXPECT_EQ(circumference, 819);
  reg->SetCircumference(before);
}

TEST(ScreenInfoHeader, CMYKPropertiesTakeTheirStandardColourFromTheDesignsProfile) {
  auto pattern = makeComObject<CFakePattern>();
  auto info = makeComObject<CFakeColorInfo>();
  for (int i = 0; i < 2; ++i) info->colorways.push_back(makeComObject<CFakeColorway>());
  pattern->colorInfo = info;
  auto h = newHeader(pattern.Get());
  auto s = screensOf(h.Get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(h->AddScreen(256, 0), S_OK);

  // Without a profile the colours stay as they are.
  ASSERT_EQ(s->SetCMYKProperty(1, CMYKProperty_Cyan, 0, 0), S_OK);
  EXPECT_EQ(info->colorways[0]->colour->xyz[0], 0);

  pattern->profile = makeComObject<CFakeProfile>();
  ASSERT_EQ(s->SetCMYKProperty(2, CMYKProperty_Cyan, 0, 0), S_OK);
  // The property is set once, but the colour reaches every colorway, not only the current one. The
  // colour's old key is emptied along with it.
  for (auto& cw : info->colorways) {
    EXPECT_EQ(cw->colour->xyz[0], 20);
    EXPECT_EQ(cw->colour->xyz[2], 40);
    EXPECT_TRUE(cw->colour->key.bstrName.isEmpty());
    EXPECT_TRUE(cw->colour->key.bstrBook.isEmpty());
  }
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(s->GetXYZColor(2, &x, &y, &z), S_OK);  // the screen keeps the last colour handled
  EXPECT_EQ(y, 30);
  // Copying only the feature leaves the colours alone.
  info->colorways[1]->colour->xyz[0] = 7;
  // The last argument, 1, means that only the property is copied: the marker value 7 would be
  // overwritten by the profile's yellow, 60, if the colours were set as well.
  ASSERT_EQ(s->SetCMYKProperty(1, CMYKProperty_Yellow, 0, 1), S_OK);
  EXPECT_EQ(info->colorways[1]->colour->xyz[0], 7);
}
