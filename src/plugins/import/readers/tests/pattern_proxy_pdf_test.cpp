// The PDF objects of a page appended through the pattern proxy to a real design: colours
// mapped onto screens and the picture made as needed, fill modes, separation names split per
// run, text runs, and refused objects that leave the list as it was.
#include <gtest/gtest.h>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "reader_harness.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/pdf_front_end_fake.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pattern_proxy_pdf_test {

namespace {

using veyra::import::CPatternProxy;
using veyra::import::SplitSeparationNames;
using veyra::test::PdfColour;
using veyra::test::PdfFakeCallback;
using veyra::test::PdfFrontEndFake;
using veyra::test::PdfPagePath;
// 0xFFFFFFFF stands for no parent. Zero can't, because object 0 is a valid parent.
constexpr unsigned int kNoParent = 4294967295u;

// The vectors run in parallel: entry i of each describes the same colour component.
struct Colours {
  std::vector<unsigned short> models;
  std::vector<unsigned int> types, values;
};

// Each test appends through the proxy and looks at the result through the design's own object
// list. The fake callback supplies the point and calibrated colour conversions that the proxy asks
// for.
class PdfObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    // The plug-ins are scanned before the design is built and the first object is appended, so the
    // classes they register can be found by then.
    veyra::PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
    const QString dir = veyra::test::freshDir(QStringLiteral("pdfobjects"));
    veyra::import::test::publishSettings(dir);  // CMYK screens load the design's CMYK profile
    design = veyra::test::buildDesign(dir + QStringLiteral("/d.vey"), {.width = 64, .height = 64, .minimal = true});
    ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
    proxy = makeComObject<CPatternProxy>();
    ASSERT_EQ(proxy->SetData(design.Get()), S_OK);
    ASSERT_EQ(proxy->SetPDFSupportCallback(callback.Get()), S_OK);
  }
  void TearDown() override {
    proxy = nullptr;
    // The list is one of the design's own objects, so it is released, like the proxy, before the
    // file is closed and the design destroyed.
    list = nullptr;
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }
  std::string error() const { return veyra::test::errorText(proxy.Get()).toStdString(); }

  // A filled (or stroked) square of one colour.
  HRESULT appendSquare(const PdfColour& colour, int ops = VectorPDFPathOp_Fill, unsigned int parent = kNoParent) {
    // The square carries the same colour for stroke and fill; the op flags alone decide which of
    // them the object gets.
    PdfPagePath p;
    p.records.rect(10, 10, 20, 20);
    p.ops = static_cast<_EVectorPDFPathOpFlags>(ops);
    p.fill = p.stroke = colour;
    veyra::test::PdfFixedMatrix matrix;
    // None of the tests expects 99, so a proxy that leaves the result unwritten is noticed.
    // parseErrors is not reset here: a test that checks it object by object clears it first.
    howAdded = 99;
    return proxy->AppendPathObject(p.ops, p.records.data(), p.records.size(), matrix.data(), sizeof matrix.m,
                                   p.pen.get(), p.stroke.space, p.stroke.values, p.stroke.separation, p.stroke.xyz,
                                   p.fill.space, p.fill.values, p.fill.separation, p.fill.xyz, parent, &howAdded,
                                   &parseErrors);
  }
  unsigned int objects() const {
    unsigned int n = 0;
    EXPECT_EQ(list->GetNrOfObjects(&n), S_OK);
    return n;
  }
  // Needs at least one object in the list: with none, objects() - 1 wraps around to 4294967295.
  ComPtr<IVectorObj> last() const {
    ComPtr<IVectorObj> o;
    EXPECT_EQ(list->GetObject(objects() - 1, o.ReleaseAndGetAddressOf()), S_OK);
    return o;
  }
  // The getters return three arrays that the caller owns. They are copied before they are freed;
  // with n at 0 the vectors are simply empty, which is how the tests recognise a missing fill or
  // stroke.
  static Colours colours(IVectorObj* o, bool fill) {
    unsigned short n = 0;
    unsigned short* models = nullptr;
    unsigned int *types = nullptr, *values = nullptr;
    EXPECT_EQ(fill ? o->GetFillColor(&n, &models, &types, &values) : o->GetStrokeColor(&n, &models, &types, &values),
              S_OK);
    Colours c{{models, models + n}, {types, types + n}, {values, values + n}};
    CoTaskMemFree(models);
    CoTaskMemFree(types);
    CoTaskMemFree(values);
    return c;
  }
  // Screens are numbered from 0, so the count is also the number that the next added screen will
  // get. The tests use a count taken earlier as the index of a new screen.
  unsigned short screens() const {
    unsigned short n = 0;
    EXPECT_EQ(proxy->GetNrOfScreens(&n), S_OK);
    return n;
  }
  QString screenName(unsigned short s) const {
    QString name;
    EXPECT_EQ(proxy->GetScreenName(s, &name), S_OK);
    return name;
  }

  ComPtr<IPattern> design;
  ComPtr<IVectorObjList> list;
  ComPtr<IPatternProxy> proxy;
  // Made with the fixture, before SetUp hands it to the proxy, and kept here so that a test can
  // change what it answers.
  ComPtr<PdfFakeCallback> callback = makeComObject<PdfFakeCallback>();
  unsigned int howAdded = 0;
  std::uint64_t parseErrors = 0;
};

// Components not given keep the defaults of PdfColour. The copy checks no bounds, so the list must
// not be longer than the values array.
PdfColour colour(_EPDFColorSpace space, std::initializer_list<float> values, const char* name = "") {
  PdfColour c;
  c.space = space;
  std::copy(values.begin(), values.end(), c.values);
  c.separation = QString::fromUtf8(name);
  return c;
}

TEST_F(PdfObjectsTest, ColoursMapToTheirValuesAndFlags) {
  struct Case {
    const char* name;
    PdfColour colour;
    std::vector<unsigned int> values;
    unsigned int howAdded;
    std::uint64_t parseErrors;
  };
  // Components are clamped to 0 to 1, scaled by 255 and cut, not rounded: 0.1 gives 25.5 and so
  // 25. Grey is turned into ink first: 0.25 leaves 0.75, or 191. RGB becomes one packed number
  // with red highest, 255 * 65536 + 127 * 256. The ICCBased square is still appended, but without
  // a colour and with a parse error.
  const std::vector<Case> cases = {
      {"grey", colour(PDFColorSpace_DeviceGray, {0.25f}), {191}, 1, 0},
      {"grey above 1", colour(PDFColorSpace_DeviceGray, {1.5f}), {0}, 1, 0},
      {"CMYK", colour(PDFColorSpace_DeviceCMYK, {0.1f, 0.2f, 0.3f, 0.4f}), {25, 51, 76, 102}, 1, 0},
      {"CMYK clamped as every space", colour(PDFColorSpace_DeviceCMYK, {1.2f, -0.1f, 0, 1}), {255, 0, 0, 255}, 1, 0},
      {"RGB clamped", colour(PDFColorSpace_DeviceRGB, {1.2f, 0.5f, -0.1f}), {255 * 65536 + 127 * 256}, 3, 0},
      {"separation", colour(PDFColorSpace_Separation, {0.5f}, "Spot"), {127}, 1, 0},
      {"CalGray, gamma 2", colour(PDFColorSpace_CalGray, {32768.0f}), {191}, 1, 0},
      {"ICCBased maps nowhere", colour(PDFColorSpace_ICCBased, {0.5f}), {}, 0, 4},
  };
  // The gamma is in 16.16 fixed point, so this is 2.0. The CalGray case passes 32768, which is 0.5
  // on the same scale; squared it is 0.25, and as ink 0.75 * 255, the same 191 as plain grey 0.25.
  callback->grayGamma = 2 * 65536;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that an error of one colour is not carried into the next.
    parseErrors = 0;
    ASSERT_EQ(appendSquare(c.colour), S_OK) << error();
    EXPECT_EQ(colours(last().Get(), true).values, c.values);
    EXPECT_TRUE(colours(last().Get(), false).values.empty()) << "a fill only has no stroke";
    EXPECT_EQ(howAdded, c.howAdded);
    EXPECT_EQ(parseErrors, c.parseErrors);
  }
}

TEST_F(PdfObjectsTest, ScreensAndThePictureAreMadeOnFirstNeedAndReused) {
  const unsigned short start = screens();
  ASSERT_EQ(appendSquare(colour(PDFColorSpace_DeviceGray, {0.5f})), S_OK) << error();
  ASSERT_EQ(appendSquare(colour(PDFColorSpace_DeviceGray, {0.1f})), S_OK) << error();
  // Two greys of different strength share one screen: the shade is kept in the object, not in the
  // screen.
  ASSERT_EQ(screens(), start + 1);
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  QString greyName;
  ASSERT_TRUE(texts);
  // The expected name is looked up in the text table instead of being written here, so the test
  // holds in whichever language is loaded.
  texts->GetString(130, &greyName);
  EXPECT_EQ(screenName(start), greyName);

  // A cyan screen of the design is used; the other three plates are added once.
  ASSERT_EQ(proxy->AddScreen(createInstance<IBaseColor>(CLSID_BaseColor).Get(), HalftoneMode_256, CompressMode_Default,
                             CMYKProperty_Cyan),
            S_OK)
      << error();
  // Counted after the cyan screen was added, so the first CMYK square accounts for three more
  // screens and the second for none.
  const unsigned short withCyan = screens();
  ASSERT_EQ(appendSquare(colour(PDFColorSpace_DeviceCMYK, {0.1f, 0.2f, 0.3f, 0.4f})), S_OK) << error();
  ASSERT_EQ(appendSquare(colour(PDFColorSpace_DeviceCMYK, {0.5f, 0.5f, 0.5f, 0.5f})), S_OK) << error();
  EXPECT_EQ(screens(), withCyan + 3);

  // Names are compared exactly: letter case makes a screen of its own.
  for (const char* name : {"Spot", "spot", "Spot"})
    ASSERT_EQ(appendSquare(colour(PDFColorSpace_Separation, {1}, name)), S_OK) << error();
  // The three plates plus \"Spot\" and \"spot\"; the second \"Spot\" finds its screen again. The
  // two new ones therefore have the numbers withCyan + 3 and withCyan + 4.
  EXPECT_EQ(screens(), withCyan + 5);
  EXPECT_EQ(screenName(withCyan + 3), QStringLiteral("Spot"));
  EXPECT_EQ(screenName(withCyan + 4), QStringLiteral("spot"));

  ComPtr<IImageModelContainer> c0;
  ASSERT_EQ(design->GetImageModelContainer(0, c0.ReleaseAndGetAddressOf()), S_OK);
  short picture = 0;
  ASSERT_EQ(c0->GetPicturePosition(&picture), S_OK);
  // Position -1 means no picture: the grey, CMYK and separation squares so far needed none.
  ASSERT_EQ(picture, -1);
  ASSERT_EQ(appendSquare(colour(PDFColorSpace_DeviceRGB, {1, 0, 0})), S_OK) << error();
  ASSERT_EQ(c0->GetPicturePosition(&picture), S_OK);
  ASSERT_GE(picture, 0);
  // An RGB colour refers to the picture's model position instead of a screen. The cast keeps the
  // number because the position was just found to be 0 or more.
  EXPECT_EQ(colours(last().Get(), true).models, std::vector<unsigned short>{static_cast<unsigned short>(picture)});
}

TEST_F(PdfObjectsTest, OpFlagsDecideColoursAndFillMode) {
  const PdfColour grey = colour(PDFColorSpace_DeviceGray, {0});
  struct Case {
    int ops;
    bool stroked, filled;
    _EVectorFillMode mode;
  };
  // An invisible path is still appended, just without colours. The even-odd flag fills as well as
  // choosing the alternate mode; without it the mode stays winding.
  for (const Case& c : {Case{VectorPDFPathOp_Invisible, false, false, VectorFillMode_Winding},
                        Case{VectorPDFPathOp_Fill, false, true, VectorFillMode_Winding},
                        Case{VectorPDFPathOp_EoFill | VectorPDFPathOp_Stroke, true, true, VectorFillMode_Alternate}}) {
    SCOPED_TRACE(c.ops);
    const unsigned int before = objects();
    ASSERT_EQ(appendSquare(grey, c.ops), S_OK) << error();
    ASSERT_EQ(objects(), before + 1);
    // A device grey has a single component, so one value means the colour was taken and none means
    // it was left out.
    EXPECT_EQ(colours(last().Get(), false).values.size(), c.stroked ? 1u : 0u);
    EXPECT_EQ(colours(last().Get(), true).values.size(), c.filled ? 1u : 0u);
    _EVectorFillMode mode{};
    ASSERT_EQ(last()->GetVectorFillMode(&mode), S_OK);
    EXPECT_EQ(mode, c.mode);
  }
}

// Nothing is appended for a refused object.
TEST_F(PdfObjectsTest, RefusedObjectsLeaveTheListAsItWas) {
  const PdfColour grey = colour(PDFColorSpace_DeviceGray, {0});
  ASSERT_EQ(appendSquare(grey), S_OK) << error();
  // A parent must already be in the list. With one object, 0 is accepted; with two, the valid
  // numbers are 0 and 1, and 2 is the first to be refused.
  EXPECT_EQ(appendSquare(grey, VectorPDFPathOp_Fill, 0), S_OK) << "object 0 is a parent";
  EXPECT_EQ(objects(), 2u);
  EXPECT_EQ(appendSquare(grey, VectorPDFPathOp_Fill, 2), E_FAIL) << "a parent past the list";
  EXPECT_EQ(objects(), 2u);
  // Takes the callback away from a proxy that had one, so the calls below must fail cleanly
  // instead of using the earlier one.
  ASSERT_EQ(proxy->SetPDFSupportCallback(nullptr), S_OK);
  EXPECT_EQ(appendSquare(grey), E_FAIL) << "no callback converts the points";
  EXPECT_EQ(veyra::test::errorNumber(proxy.Get()), 6) << error();
  // A text has no points: its calibrated colours alone need the callback.
  _SimpleTextStyleStruct style{};
  veyra::test::PdfPen pen;
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  float values[4] = {1, 1, 1, 0}, xyz[3] = {};
  // The text has a single run, so the address of one colour space serves as the array of spaces
  // for stroke and for fill.
  for (_EPDFColorSpace space : {PDFColorSpace_CalGray, PDFColorSpace_CalRGB}) {
    EXPECT_EQ(proxy->AppendTextObject(QStringLiteral("A"), &style, pen.get(), &space, values, QString(), xyz, &space,
                                      values, QString(), xyz, 1, matrix, kNoParent, &howAdded, &parseErrors),
              E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(proxy.Get()), 6) << error();
  }
  // Still the two squares: the refused parent, the square without a callback and both texts added
  // nothing.
  EXPECT_EQ(objects(), 2u);
}

// The names of a text's runs arrive in one string, separated by the character U+0001. A separator
// at the end starts no further name, two in a row give an empty name, and an empty string gives no
// names. A leading separator is dropped if no other follows; otherwise it stays part of the first
// name.
TEST(PdfSeparationNames, SplitIntoOneNamePerRun) {
  const QChar s(0x0001);
  const std::vector<std::pair<QString, std::vector<QString>>> cases = {
      {QString(), {}},
      {QStringLiteral("A"), {QStringLiteral("A")}},
      {QStringLiteral("A") + s + QStringLiteral("B") + s, {QStringLiteral("A"), QStringLiteral("B")}},
      {s + QStringLiteral("A"), {QStringLiteral("A")}},
      {QStringLiteral("A") + s + s + QStringLiteral("C"), {QStringLiteral("A"), QString(), QStringLiteral("C")}},
      {s + QStringLiteral("A") + s + QStringLiteral("B"), {s + QStringLiteral("A"), QStringLiteral("B")}},
  };
  for (const auto& [names, want] : cases) EXPECT_EQ(SplitSeparationNames(names), want) << names.toStdString();
}

// Three runs of one text object; the first run's render mode decides the colours of all.
TEST_F(PdfObjectsTest, TextRunsBecomeOneObjectColouredByTheFirstRunsMode) {
  std::vector<_SimpleTextStyleStruct> styles(3);
  std::vector<veyra::test::PdfPen> pens(3);
  // AppendTextObject takes the graphic states as one contiguous array, so each pen's state is
  // copied into this vector.
  std::vector<_SimpleGraphicStateStruct> states;
  for (auto& p : pens) states.push_back(*p.get());
  std::vector<_EPDFColorSpace> spaces(3, PDFColorSpace_Separation);
  // Four values and three xyz numbers per run, even for a separation that uses just the first
  // value: run 0 has 1, run 1 has 0.5 and run 2 has 0.
  std::vector<float> values = {1, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0}, xyz(9, 50.0f);
  const QChar s(0x0001);
  const QString names = QStringLiteral("Red") + s + QStringLiteral("Blue") + s + QStringLiteral("Red") + s;
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  const auto append = [&](_ETextRenderMode firstMode, const QString& separations) {
    styles[0].m_eRenderMode = firstMode;
    // Run 1 is always filled, so a proxy that looked at any run but the first would give the
    // invisible text a colour.
    styles[1].m_eRenderMode = TextRenderMode_Fill;
    return proxy->AppendTextObject(QStringLiteral("Veyra"), styles.data(), states.data(), spaces.data(), values.data(),
                                   separations, xyz.data(), spaces.data(), values.data(), separations, xyz.data(), 3,
                                   matrix, kNoParent, &howAdded, &parseErrors);
  };
  const unsigned short start = screens();
  for (const auto mode : {TextRenderMode_Invisible, TextRenderMode_FillAndClip, TextRenderMode_StrokeAndClip}) {
    ASSERT_EQ(append(mode, names), S_OK) << error();
    EXPECT_TRUE(colours(last().Get(), true).values.empty());
    EXPECT_TRUE(colours(last().Get(), false).values.empty());
    EXPECT_EQ(howAdded, 0u);
  }
  // The separation names were passed each time, yet no screen was made: screens are added just for
  // colours that the object takes.
  EXPECT_EQ(screens(), start);
  const unsigned int before = objects();
  ASSERT_EQ(append(TextRenderMode_Fill, names), S_OK) << error();
  EXPECT_EQ(objects(), before + 1);
  EXPECT_EQ(screens(), start + 2) << "Red and Blue";
  // 255 is the 1 of run 0; run 1 would have given 127.
  EXPECT_EQ(colours(last().Get(), true).values, std::vector<unsigned int>{255}) << "run 0 is current";
  EXPECT_TRUE(colours(last().Get(), false).values.empty());
  // Runs beyond the names given take an empty name: one screen more, and the object is appended.
  ASSERT_EQ(append(TextRenderMode_Fill, QStringLiteral("Red")), S_OK) << error();
  EXPECT_EQ(objects(), before + 2);
  // Runs 1 and 2 both have the empty name and share one new screen, while \"Red\" is found again:
  // start + 2 becomes start + 3.
  EXPECT_EQ(screens(), start + 3);
}

// The paths of a hand-written page through the test front end.
TEST_F(PdfObjectsTest, APagesPathsAllReachTheList) {
  // Each row gives the file, its number of paths and the number of screens its colours add. The
  // list is deduced from its elements, so the rows need the same types: an unsigned count and an
  // int.
  for (const auto& [file, count, added] : {std::tuple{"shapes.pdf", 6u, 1}, std::tuple{"plates.pdf", 3u, 5}}) {
    SCOPED_TRACE(file);
    std::vector<PdfPagePath> paths =
        PdfFrontEndFake::readPage(QStringLiteral(PDF_FIXTURE_DIR "/") + QString::fromLatin1(file));
    // Checked before appending, so that a fixture read wrongly isn't taken for an error of the
    // proxy.
    ASSERT_EQ(paths.size(), count);
    const unsigned int before = objects();
    const unsigned short screensBefore = screens();
    ASSERT_EQ(PdfFrontEndFake::appendPage(*proxy.Get(), paths, &parseErrors), S_OK) << error();
    // One object per path, whatever its colours; the count of new screens is compared on its own.
    EXPECT_EQ(objects(), before + count);
    EXPECT_EQ(screens(), screensBefore + added);
    EXPECT_EQ(parseErrors, 0u);
  }
}

}  // namespace

}  // namespace pattern_proxy_pdf_test
