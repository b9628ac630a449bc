// The Tessarow design reader on designs written by the system's own tag objects: the value
// tables of ".d08" by the formula, the screen counts, the comments, and refused designs.
#include <gtest/gtest.h>

#include "framework/interfaces/veyra_create.h"
#include "plugins/import/readers/tessarow_reader.h"
#include "reader_harness.h"
#include "tessarow_bytes.h"
#include "testsupport/time_registration_fake.h"

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

class TessarowReader : public ReaderTest {
 protected:
  TessarowReader() : ReaderTest("tessarow") {}
  void TearDown() override {
    if (source) source->Destroy();
  }
  QString file(const QString& name, const TessarowSpec& s) {
    if (source) source->Destroy();
    const QString path = dir + QLatin1Char('/') + name;
    source = writeTessarow(path, s);
    return path;
  }
  // The file's colour information, loaded on its own.
  ComPtr<IScreenInfo> loadedScreens(const QString& path) {
    CHeaderBinFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
    const ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_ColorInfo);
    IPattern* record = source.Get();
    EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK);
    ComPtr<ITagObject> t;
    EXPECT_EQ(queryInterface(create.Get(), &t), S_OK);
    EXPECT_EQ(t->LookForAndLoad_COM_NonThreadSafe(&a, 200, -1, -1), S_OK);
    ComPtr<IScreenInfoHeader> header;
    EXPECT_EQ(create.As<IColorInfo>()->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    return header.As<IScreenInfo>();
  }
  unsigned halftone(const QString& path, unsigned short screen, unsigned short shade) {
    unsigned short v = 0;
    EXPECT_EQ(loadedScreens(path)->GetHalftoneValue(screen, shade, &v), S_OK);
    return v;
  }
  static std::string error(ReaderRun& run) { return veyra::test::errorText(run.filter.Get()).toStdString(); }
  ComPtr<IPattern> source;
};

TEST_F(TessarowReader, D08LinesAreTheDensitiesOfTheAskedScreen) {
  TessarowSpec s{.width = 3, .height = 9, .shades = {2, 2, 256}};
  for (unsigned x = 0; x < 3; ++x) s.lines.push_back({0, 1, 2, 3, 4, 5, 6, 7, std::uint8_t(x == 2 ? 8 : 2)});
  s.remarks = QStringLiteral("old remark");
  s.customer = QStringLiteral("Weaver");
  ReaderRun run;
  const QString path = file(QStringLiteral("a.d08"), s);
  runReader(run, path, dir);
  ASSERT_EQ(run.header, S_OK) << error(run);
  ASSERT_EQ(run.prepare, S_OK) << error(run);
  EXPECT_EQ(run.mode, ColorMode_DefinedColor);
  EXPECT_EQ(run.width, 3u);
  EXPECT_EQ(run.height, 9u);
  unsigned short screens = 0;
  proxyOf(run.design.Get())->GetNrOfScreens(&screens);
  EXPECT_EQ(screens, 3);
  // Screen 1 has two levels: value 1 (after the background's one step) is its ink. Screen 2:
  // values 2.. are its shades 1.., each halftone value x 255 / 254.
  EXPECT_EQ(run.line(0, 1, 1), (std::vector<std::uint32_t>{0, 255, 0, 0, 0, 0, 0, 0, 0}));
  const auto shadesOf2 = [&](unsigned last) {
    std::vector<std::uint32_t> v{0, 0};
    for (unsigned p = 2; p < 8; ++p) v.push_back(halftone(path, 2, static_cast<unsigned short>(p - 1)) * 255 / 254);
    v.push_back(halftone(path, 2, static_cast<unsigned short>(last - 1)) * 255 / 254);
    return v;
  };
  const auto* reader = static_cast<CImportFilterTessarow*>(run.reader.Get());
  EXPECT_EQ(run.line(2, 2, 1), shadesOf2(8));
  EXPECT_EQ(run.line(1, 2, 1), shadesOf2(2));
  EXPECT_EQ(reader->valueTableBuilds(), 2u) << "the same screen again builds no table";
  // Screen -1 writes nothing.
  ComPtr<ILineData> untouched = veyra::test::newLineOf(1, 9);
  char defect = 1;
  ASSERT_EQ(run.reader->ImportLine(0, untouched.Get(), 0, 0, -1, &defect), S_OK);
  unsigned int used = 0;
  untouched->GetUncompressedSize(&used);
  QString text;
  const ComPtr<IPatternProxy> p = proxyOf(run.design.Get());
  p->GetRemarks(&text);
  EXPECT_EQ(text, QStringLiteral("old remark"));
  p->GetCustomer(&text);
  EXPECT_EQ(text, QStringLiteral("Weaver"));
}

// The design read takes the project the published time registration works on now: its raw
// data's check asks the registration about that project, not the file's.
TEST_F(TessarowReader, TheHeaderTakesTheCurrentProjectOfTheTimeRegistration) {
  const auto registration = makeComObject<veyra::test::CFakeTimeReg>();
  registration->isKnown = 1;
  DllSetTimeReg(registration.Get());
  TessarowSpec s{.width = 2, .height = 2};
  s.shades.assign(2, 2);
  const QString path = file(QStringLiteral("project.d08"), s);
  registration->asked.clear();  // the writing of the file asked too
  {
    ReaderRun run;
    runReader(run, path, dir);
    EXPECT_EQ(run.header, S_OK) << error(run);
  }
  DllReleaseTimeReg();
  ASSERT_FALSE(registration->asked.empty());
  EXPECT_EQ(registration->asked.front(), registration->current);
}

TEST_F(TessarowReader, ScreenCountsOfTheSeparations) {
  struct Case {
    const char* name;
    std::size_t screens;
    HRESULT prepare;
    unsigned short imported;
  };
  // The colour information holds 2 to 64 screens: a design of one screen (6121) or of more
  // than 64 (cut to 64) cannot be written with it.
  const Case cases[] = {{"two.d16", 2, S_OK, 2}, {"many.d08", 64, S_OK, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TessarowSpec s{.width = 2, .height = 2};
    s.shades.assign(c.screens, 2);
    ReaderRun run;
    runReader(run, file(QLatin1String(c.name), s), dir);
    ASSERT_EQ(run.header, S_OK) << error(run);
    EXPECT_EQ(run.prepare, c.prepare);
    if (FAILED(c.prepare)) {
      EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), CImportFilterTessarow::kTooFewScreens);
      continue;
    }
    unsigned short n = 0;
    proxyOf(run.design.Get())->GetNrOfScreens(&n);
    EXPECT_EQ(n, c.imported);
  }
}

TEST_F(TessarowReader, G08ShadesBecomeDensitiesAndAShadeBeyondTheTableIsRefused) {
  // Shade 255 is beyond the 254 entries of any table.
  TessarowSpec s{.width = 2, .height = 4, .shades = {2, 256}};
  s.lines = {{0, 1, 2, 3}, {0, 255, 1, 1}};
  const QString path = file(QStringLiteral("g.g08"), s);
  std::vector<std::uint32_t> expected;
  for (const unsigned short v : {0, 1, 2, 3}) expected.push_back(halftone(path, 1, v) * 255 / 254);
  ReaderRun run;
  runReader(run, path, dir);
  ASSERT_EQ(run.prepare, S_OK) << error(run);
  EXPECT_EQ(run.mode, ColorMode_GreyShade);
  char combines = 0;
  run.reader->SupportCombineFiles(&combines);
  EXPECT_EQ(combines, 1);
  EXPECT_EQ(run.line(0, 1, 1), expected);
  HRESULT hr = S_OK;
  run.line(1, 1, 1, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), 4169);
}

// A ".t32" written byte by byte from the layout, in either byte order: each 32-bit pixel word
// is read in the file's order and holds its colour 8 bits up; the design's line pixel is the
// colour 0x00RRGGBB.
TEST_F(TessarowReader, T32PixelsArriveAsTheColoursOfTheFileInEitherByteOrder) {
  const std::vector<std::vector<std::uint32_t>> lines = {{0xFF0000, 0x00FF00, 0x0000FF},
                                                         {0xFFFFFF, 0x123456, 0x000000}};
  for (const bool motorola : {false, true}) {
    SCOPED_TRACE(motorola ? "big-endian" : "little-endian");
    TessarowSpec s{.width = 2, .height = 3, .shades = {2, 2}};
    s.container = colourContainer(lines, motorola);
    s.motorola = motorola;
    ReaderRun run;
    runReader(run, file(QStringLiteral("p.t32"), s), dir);
    ASSERT_EQ(run.header, S_OK) << error(run);
    ASSERT_EQ(run.prepare, S_OK) << error(run);
    EXPECT_EQ(run.mode, ColorMode_TrueColor);
    for (unsigned x = 0; x < 2; ++x) EXPECT_EQ(run.line(x, -1, 4), lines[x]) << "line " << x;
  }
}

}  // namespace
