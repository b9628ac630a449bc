// The base colour: its stored forms, its conversions against lcms2 on the sRGB profile,
// and the colour-book check of an opened design.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>

#include "document/designdata/colours/base_color.h"
#include "document/designdata/colours/colour_book_reach.h"
#include "framework/interfaces/color_set_colors.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "testsupport/display_env.h"
#include "testsupport/record_bytes.h"

namespace base_color_test {

using veyra::designdata::CBaseColor;
using veyra::test::Bytes;

namespace {

// The reference side opens this installed profile itself; where it is missing, the lcms2
// comparison stops at its first assertion.
constexpr const char* kSrgb = "/usr/share/color/icc/colord/sRGB.icc";

// Sets up the display conversion on sRGB before each test and releases it afterwards, so no test
// depends on what another left behind.
class BaseColorTest : public ::testing::Test {
 protected:
  void SetUp() override { veyra::test::initDisplayOnSrgb(); }
  void TearDown() override { CCM_ReleaseAll(); }

  static ComPtr<IBaseColor> make() { return createInstance<IBaseColor>(CLSID_BaseColor); }
  // The cast holds because the objects come from make(). It gives access to the spectrum, which
  // the tests read from the class itself.
  static CBaseColor* impl(const ComPtr<IBaseColor>& c) { return static_cast<CBaseColor*>(c.Get()); }
  static ComPtr<ITagObject> tag(const ComPtr<IBaseColor>& c) {
    ComPtr<ITagObject> t;
    queryInterface(c.Get(), &t);
    return t;
  }
};

// --- a colour book that answers what the test sets ---
struct BookAnswer {
  // The fake book gives two kinds of answer: count copies of first for a colour looked up by name,
  // and inBook copies for the pattern that asks for the whole book. The defaults describe a book
  // that exists but does not list the colour.
  unsigned count = 0;
  _ColorSetColor first{};
  // Colours the book lists under the pattern "%"; a book the database lacks lists none.
  unsigned inBook = 1;
  HRESULT hr = S_OK;
};
// Global because the class table creates the fake, so a test has no instance to configure. It is
// set before a load and put back to the defaults afterwards.
BookAnswer g_book;

// Replaces the colour-book database. The sort order and set type are ignored; just the name
// decides which count is answered.
class CFakeColorSet : public ComObject<CFakeColorSet, IColorSetColors> {
 public:
  HRESULT LoadColors(const QString&, _EColorSetType, const QString& name, unsigned int* count, _ColorSetColor** colors,
                     _EColorSetSortOrder) override {
    *colors = nullptr;
    // On failure the list is null and the count is left untouched, so a caller has to look at the
    // result first.
    if (FAILED(g_book.hr)) return g_book.hr;
    *count = name == QStringLiteral("%") ? g_book.inBook : g_book.count;
    if (*count) {
      *colors = static_cast<_ColorSetColor*>(CoTaskMemAlloc(*count * sizeof(_ColorSetColor)));
      std::fill_n(*colors, *count, g_book.first);
    }
    return S_OK;
  }
};
const veyra::ClassInfo kFakeBook{CLSID_ColorSet,
                                 QStringLiteral("Test.ColorSet.1"),
                                 QString(),
                                 QString(),
                                 [](REFIID riid, void** ppv) { return createComObject<CFakeColorSet>(riid, ppv); },
                                 {}};
// Registered during static initialisation, before the first test runs. The test that needs a
// system without colour books takes it out and puts it back.
const bool g_fakeBook = veyra::ClassTable::instance().registerClass(kFakeBook);

}  // namespace

// A new colour must equal display white exactly, since the expected value comes from the same
// conversion of 255, 255, 255.
TEST_F(BaseColorTest, ANewColourIsWhiteWithoutKeyOrFlags) {
  auto c = make();
  ASSERT_TRUE(c);
  float white[3], rgb[3] = {255, 255, 255};
  RGBToXYZ(rgb, white);
  float x, y, z;
  c->GetXYZ(&x, &y, &z);
  EXPECT_EQ(x, white[0]);
  EXPECT_EQ(y, white[1]);
  EXPECT_EQ(z, white[2]);
  _ColorKey key;
  c->GetColorKey(&key);
  EXPECT_TRUE(key.bstrName.isNull());
  EXPECT_TRUE(key.bstrBook.isNull());
  // Starts at 1, so a call that wrote nothing would fail the test.
  char deleted = 1;
  c->GetDeletedColorFlag(&deleted);
  EXPECT_EQ(deleted, 0);
  // No final-destroy protocol: the last Release ends it.
  ComPtr<IFinalDestroy> fd;
  EXPECT_EQ(queryInterface(c.Get(), &fd), E_NOINTERFACE);
}

// Compares the whole record byte by byte, then reads it back to show what survives the stored
// form.
TEST_F(BaseColorTest, CurrentFormMatchesItsGoldenBytesInBothByteOrders) {
  // The text has 58 units, more than the short field of 10 and the long one of 50, so both cuts
  // are tested.
  const QString longName = QStringLiteral("Sunflower yellow of the summer range, forty-two units long");
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    auto c = make();
    c->SetXYZ(95.047f, 100.0f, -1.234f);
    c->SetColorKey({longName, QStringLiteral("Book")});
    c->SetProperty(BCP_Opaque);
    const QByteArray bytes =
        veyra::test::written(intel, [&](CBinFileArchiver* a) { tag(c)->SaveTagObj_COM(a, VersionToSave_Current); });
    Bytes want(intel);
    // XYZ is stored in hundredths. The expected values fit adding a half and cutting toward zero:
    // 9504.7 becomes 9505, while -123.4 becomes -122 and not -123.
    want.head(16484, 10, 101, 256).i16(9505).i16(10000).i16(-122);
    // The fields add up to the 256 of the head: 6 for XYZ, 40 for the short names, 2 for the
    // property, 8 for the spectrum position and 200 for the long names.
    want.utf16("Book", 10).utf16(longName, 10).u16(100).u64(0).utf16("Book", 50).utf16(longName, 50);
    EXPECT_EQ(bytes, want.data());

    auto back = make();
    veyra::test::reading(bytes, intel,
                         [&](CBinFileArchiver* a) { EXPECT_EQ(tag(back)->LoadTagObjFrom_COM(a, 0), S_OK); });
    float x, y, z;
    back->GetXYZ(&x, &y, &z);
    // The colour comes back as the stored hundredths, not as the 95.047 that was set.
    EXPECT_FLOAT_EQ(x, 95.05f);
    EXPECT_FLOAT_EQ(z, -1.22f);
    _ColorKey key;
    back->GetColorKey(&key);
    EXPECT_EQ(key.bstrName, longName.left(50));  // kept exactly up to the long field
    EXPECT_EQ(key.bstrBook, QStringLiteral("Book"));
    _EBaseColorProperties p;
    back->GetProperty(&p);
    EXPECT_EQ(p, BCP_Opaque);
  }
}

// Reads a version 100 record, then sends the same colour through the legacy form and back.
TEST_F(BaseColorTest, OlderFormsAreReadAndTheLegacyFormIsWritten) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    // Version 100: the names come from the short fields, the body ends after the position.
    Bytes v100(intel);
    // The length of 56 is the current body without the two long name fields of 100 bytes each.
    v100.head(16484, 10, 100, 56).i16(5000).i16(2500).i16(100);
    v100.utf16("Pantone", 10).utf16("Red 032", 10).u16(3).u64(0);
    auto c = make();
    veyra::test::reading(v100.data(), intel,
                         [&](CBinFileArchiver* a) { EXPECT_EQ(tag(c)->LoadTagObjFrom_COM(a, 0), S_OK); });
    _ColorKey key;
    c->GetColorKey(&key);
    EXPECT_EQ(key.bstrName, QStringLiteral("Red 032"));
    short version = 0;
    tag(c)->GetVersion_COM(&version);
    // Loading has raised the version: the record said 100, but the object is now a 101.
    EXPECT_EQ(version, 101);

    // The legacy form: 32-bit length, 8-bit names, 119 bytes.
    tag(c)->UpdateMainID_COM(0);
    const QByteArray legacy =
        veyra::test::written(intel, [&](CBinFileArchiver* a) { tag(c)->SaveTagObj_COM(a, VersionToSave_Current); });
    Bytes want(intel);
    // The body adds up to 119: 6 for XYZ, 20 for the names, 2 for the property, then 75, 4 and 12
    // bytes of zeros.
    want.head(100, 10, 101, 119).i16(5000).i16(2500).i16(100).ansi("Pantone", 10).ansi("Red 032", 10).u16(3);
    want.zeros(75).u32(0).zeros(12);
    EXPECT_EQ(legacy, want.data());
    auto back = make();
    // The reading side is set to the legacy form beforehand. That setting does not outlast the
    // load, as the main ID checked below shows.
    tag(back)->UpdateMainID_COM(0);
    veyra::test::reading(legacy, intel,
                         [&](CBinFileArchiver* a) { EXPECT_EQ(tag(back)->LoadTagObjFrom_COM(a, 0), S_OK); });
    back->GetColorKey(&key);
    EXPECT_EQ(key.bstrBook, QStringLiteral("Pantone"));
    short main = 0;
    tag(back)->GetMainID_COM(&main);
    EXPECT_EQ(main, 16484);  // written back in the current form
  }
}

// One stream holds a colour and its spectrum. It must load, report its size and come out again
// byte for byte.
TEST_F(BaseColorTest, ANestedSpectrumIsLoadedFromItsPositionAndWrittenBehindTheBody) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    Bytes stored(intel);
    // The position is absolute: the spectrum starts behind the colour's 14-byte head and 256-byte
    // body.
    stored.head(16484, 10, 101, 256).i16(1).i16(2).i16(3).zeros(40).u16(0).u64(14 + 256).zeros(200);
    // The length of 10 covers the header, the pair count and one pair of 2 + 4 bytes.
    stored.head(16534, 20, 100, 10).u16(7).u16(1).i16(400).v(std::int32_t(-9));
    auto c = make();
    veyra::test::reading(stored.data(), intel,
                         [&](CBinFileArchiver* a) { ASSERT_EQ(tag(c)->LoadTagObjFrom_COM(a, 0), S_OK); });
    ASSERT_NE(impl(c)->spectrum(), nullptr);
    EXPECT_EQ(impl(c)->spectrum()->values(), std::vector<std::int32_t>{-9});
    std::uint64_t deep = 0;
    tag(c)->GetDeepSavedBytes_COM(&deep, VersionToSave_Current);
    // The colour's own head is left out of the deep size, but the head of the nested spectrum
    // counts.
    EXPECT_EQ(deep, 256u + 14 + 10);
    EXPECT_EQ(
        veyra::test::written(intel, [&](CBinFileArchiver* a) { tag(c)->SaveTagObj_COM(a, VersionToSave_Current); }),
        stored.data());
    // The 3.00 copy: the same body and spectrum, under the 3.00 version.
    QByteArray copy300 = stored.data();
    EXPECT_EQ(veyra::test::written(intel, [&](CBinFileArchiver* a) { tag(c)->SaveTagObj_COM(a, VersionToSave_3_00); }),
              copy300);
  }
}

// Checks the RGB, pixel and HSV forms against an independent lcms2 calculation, with a tolerance
// of one level out of 255 for rounding.
TEST_F(BaseColorTest, DisplayFormsAgreeWithLcmsOnTheSrgbProfile) {
  // The reference: XYZ of the D65/10 white adapted to D50 by lcms2, through the profile.
  cmsHPROFILE xyz = cmsCreateXYZProfile();
  cmsHPROFILE srgb = cmsOpenProfileFromFile(kSrgb, "r");
  ASSERT_NE(srgb, nullptr);
  // Both flags turn off shortcuts inside lcms2, so the reference is calculated in full for each
  // colour.
  cmsHTRANSFORM t = cmsCreateTransform(xyz, TYPE_XYZ_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  const cmsCIEXYZ w65{0.94811, 1.0, 1.07304};
  // Light, dark, neutral and strongly coloured values, with black as the lower end.
  const float table[][3] = {{95.0f, 100.0f, 107.0f}, {41.2f, 21.3f, 1.9f},  {35.8f, 71.5f, 11.9f},
                            {18.0f, 7.2f, 95.0f},    {20.0f, 21.0f, 22.0f}, {5.0f, 3.0f, 12.0f},
                            {60.0f, 50.0f, 20.0f},   {0.0f, 0.0f, 0.0f},    {30.0f, 50.0f, 70.0f}};
  auto c = make();
  for (const auto& v : table) {
    SCOPED_TRACE(testing::Message() << v[0] << " " << v[1] << " " << v[2]);
    // lcms2 takes XYZ with white at 1.0, the colour object with white at 100.
    const cmsCIEXYZ in{v[0] / 100.0, v[1] / 100.0, v[2] / 100.0};
    cmsCIEXYZ d50;
    cmsAdaptToIlluminant(&d50, &w65, cmsD50_XYZ(), &in);
    unsigned char ref[3];
    cmsDoTransform(t, &d50, ref, 1);
    c->SetXYZ(v[0], v[1], v[2]);
    unsigned rgb = 0, pixel = 0;
    ASSERT_EQ(c->GetRGBColor(&rgb), S_OK);
    ASSERT_EQ(c->GetTrcColor(&pixel), S_OK);
    // The RGB form carries red in the lowest byte and blue in the third, with the top byte empty.
    // The pixel form has red and blue the other way round.
    EXPECT_NEAR(int(rgb & 0xFF), ref[0], 1);
    EXPECT_NEAR(int(rgb >> 8 & 0xFF), ref[1], 1);
    EXPECT_NEAR(int(rgb >> 16 & 0xFF), ref[2], 1);
    EXPECT_EQ(rgb >> 24, 0u);
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), ref[0], 1);
    EXPECT_NEAR(int(pixel & 0xFF), ref[2], 1);
    float h, s, val;
    ASSERT_EQ(c->GetHSV(&h, &s, &val), S_OK);
    // The value of HSV is the largest of the three channels on a scale of 0 to 1.
    EXPECT_NEAR(val * 255, std::max({ref[0], ref[1], ref[2]}), 1.0);
    // Set and read back through the pixel form stays within one level.
    ASSERT_EQ(c->SetTrcColor(pixel), S_OK);
    unsigned again = 0;
    c->GetTrcColor(&again);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int(again >> shift & 0xFF), int(pixel >> shift & 0xFF), 1);
  }
  cmsDeleteTransform(t);
  cmsCloseProfile(srgb);
  cmsCloseProfile(xyz);
}

// The first half compares HSV input with the same colour given as RGB, the second half checks both
// ends of the XYZ range.
TEST_F(BaseColorTest, HsvInputAndTheClampsOfTheSixteenBitStep) {
  auto c = make(), ref = make();
  struct Case {
    float h, s, v;
    unsigned rgb;
  } cases[] = {{0, 0, 1, 0xFFFFFF}, {360, 1, 1, 0x0000FF}, {120, 1, 1, 0x00FF00}, {-120, 1, 1, 0xFF0000}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.h);
    ASSERT_EQ(c->SetHSV(k.h, k.s, k.v), S_OK);
    ref->SetRGBColor(k.rgb);
    float a[3], b[3];
    c->GetXYZ(&a[0], &a[1], &a[2]);
    ref->GetXYZ(&b[0], &b[1], &b[2]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
  }
  unsigned lo = 0, zero = 0, hi = 0, top = 0;
  // Negative XYZ must give the same pixel as zero, and 250 the same as 200, where the upper limit
  // is already reached.
  c->SetXYZ(-5, -5, -5);
  c->GetTrcColor(&lo);
  c->SetXYZ(0, 0, 0);
  c->GetTrcColor(&zero);
  c->SetXYZ(250, 250, 250);
  c->GetTrcColor(&hi);
  c->SetXYZ(200, 200, 200);
  c->GetTrcColor(&top);
  EXPECT_EQ(lo, zero);
  EXPECT_EQ(hi, top);
}

// Loads the same stored colour against different answers of the book and checks the deleted flag,
// the key and the property.
TEST_F(BaseColorTest, TheColourBookCheckOfAnOpenedDesign) {
  // The book answers on the same 0..100 scale; both sides are compared in hundredths.
  auto stored = [](const char* book, std::int16_t x) {
    Bytes b(true);
    // The property 5 is what BCP_PigmentWhite150gPerKg is compared with below; a colour found to
    // be deleted must lose it.
    b.head(16484, 10, 101, 256).i16(x).i16(2000).i16(3000).utf16(book, 10).utf16("Ruby", 10).u16(5).u64(0);
    return b.utf16(book, 50).utf16("Ruby", 50).data();
  };
  struct Case {
    const char* name;
    const char* book;
    BookAnswer answer;
    bool deleted;
    bool keyKept;
  } cases[] = {
      {"blank book", "   ", {1, {10.0, 20.0, 30.0}}, false, false},
      {"book no longer lists it", "Fab", {0, {0, 0, 0}, 3}, true, false},
      {"book lists it changed", "Fab", {1, {10.01, 20.0, 30.0}}, true, false},
      {"book lists it unchanged", "Fab", {1, {10.004, 20.0, 30.0}}, false, true},
      // The book cannot be consulted: the colour stays as saved.
      {"book not in the database", "Fab", {0, {0, 0, 0}, 0}, false, true},
      {"database does not answer", "Fab", {0, {0, 0, 0}, 0, E_FAIL}, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g_book = k.answer;
    auto c = make();
    // Set before loading, because the check against the book takes place during the load.
    c->SetOpenFlag(1);
    veyra::test::reading(stored(k.book, 1000), true,
                         [&](CBinFileArchiver* a) { ASSERT_EQ(tag(c)->LoadTagObjFrom_COM(a, 0), S_OK); });
    char deleted = 0;
    c->GetDeletedColorFlag(&deleted);
    EXPECT_EQ(deleted != 0, k.deleted);
    _ColorKey key;
    c->GetColorKey(&key);
    EXPECT_EQ(!key.bstrName.isNull(), k.keyKept);
    _EBaseColorProperties p;
    c->GetProperty(&p);
    EXPECT_EQ(p, k.deleted ? BCP_None : BCP_PigmentWhite150gPerKg);
  }
  g_book = {};
}

// With the class taken out of the table no colour book can be created at all. Colours must then
// load and save unchanged, and the log is caught to count the messages.
TEST_F(BaseColorTest, WithoutColourBooksABookColourLoadsAsSavedAndIsToldOncePerBookAndLoad) {
  auto stored = [](const char* book, const char* name) {
    Bytes b(true);
    b.head(16484, 10, 101, 256).i16(1000).i16(2000).i16(3000).utf16(book, 10).utf16(name, 10).u16(5).u64(0);
    return b.utf16(book, 50).utf16(name, 50).data();
  };
  QStringList told;
  const auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { told << text; });
  auto& classes = veyra::ClassTable::instance();
  ASSERT_TRUE(classes.unregisterClass(CLSID_ColorSet));
  const auto load = [&](const char* book, const char* name) {
    auto c = make();
    c->SetOpenFlag(1);
    veyra::test::reading(stored(book, name), true,
                         [&](CBinFileArchiver* a) { ASSERT_EQ(tag(c)->LoadTagObjFrom_COM(a, 0), S_OK); });
    _ColorKey key;
    c->GetColorKey(&key);
    EXPECT_EQ(key.bstrBook, QString::fromLatin1(book));
    EXPECT_EQ(key.bstrName, QString::fromLatin1(name));
    _EBaseColorProperties p;
    c->GetProperty(&p);
    EXPECT_EQ(p, BCP_PigmentWhite150gPerKg);
    // It is written back as it was read.
    EXPECT_EQ(
        veyra::test::written(true, [&](CBinFileArchiver* a) { tag(c)->SaveTagObj_COM(a, VersionToSave_Current); }),
        stored(book, name));
  };
  {
    // One scope spans three loads, as when a design is opened. It ends with the braces, so the
    // load after them runs without one.
    const veyra::designdata::ColourBookReach oneLoad;
    load("Fab", "Ruby");
    load("Fab", "Jade");
    load("Tex", "Ruby");
  }
  // Three colours but two messages: the second colour of \"Fab\" adds none, and the message for
  // that book names its first colour.
  ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(told[0].contains(QStringLiteral("\"Fab\"")) && told[0].contains(QStringLiteral("\"Ruby\"")));
  EXPECT_TRUE(told[1].contains(QStringLiteral("\"Tex\"")));
  // Outside a load's scope each colour is told.
  load("Fab", "Ruby");
  EXPECT_EQ(told.size(), 3);
  // The handler writes into told, a local of this test, so it must be replaced before the test
  // returns.
  veyra::setPlatformLogHandler(previous);
  // The class table is shared by the whole program, and the other tests need the fake book again.
  ASSERT_TRUE(classes.registerClass(kFakeBook));
}

}  // namespace base_color_test
