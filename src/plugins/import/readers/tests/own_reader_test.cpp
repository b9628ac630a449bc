// The standard raster reader over our own decoders: the colour mode each kind reports, the
// resolution (the file's, else the import setting, clamped), and the design's lines.
#include <gtest/gtest.h>

#include "bmp_bytes.h"
#include "decoded_picture.h"
#include "emf_bytes.h"
#include "picture_fixtures.h"
#include "reader_harness.h"
#include "testsupport/temp_env.h"
#include "wmf_bytes.h"

namespace veyra::import::test {
namespace {

constexpr int kWidth = 21, kHeight = 13;
constexpr double kImportRes = 4.0;  // the harness's setting

class OwnReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!missingTools({"ppmtobmp", "pamtotga", "ppmtopcx", "pnmquant", "rgb3toppm", "pgmramp", "pamstack"}).isEmpty())
      return;
    dir_ = veyra::test::freshDir(QStringLiteral("own reader"));
    QString out;
    made_ = makeOwnSources(dir_, kWidth, kHeight, &out);
    if (!made_) ADD_FAILURE() << out.toStdString();
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "netpbm is missing";
    publishSettings(dir_);
  }
  static QString make(const char* commands, const char* file) {
    QString out;
    EXPECT_TRUE(runIn(dir_, QString::fromLatin1(commands), &out)) << out.toStdString();
    return dir_ + u'/' + QLatin1String(file);
  }
  static inline QString dir_;
  static inline bool made_ = false;
};

TEST_F(OwnReader, EachKindReportsItsColourModeAndResolution) {
  BmpSpec high;
  high.bits = 16, high.width = 2, high.height = 1, high.pixels = QByteArray(4, '\0');
  high.pelsX = high.pelsY = 11811;
  ASSERT_TRUE(writeFile(dir_ + QStringLiteral("/high.bmp"), bmpBytes(high)));
  ASSERT_TRUE(writeFile(dir_ + QStringLiteral("/sample.wmf"), sampleWmf()));
  // The selector hands ".wmf" files to the reader, enhanced ones too.
  ASSERT_TRUE(writeFile(dir_ + QStringLiteral("/enhanced.wmf"), EmfBytes(25, 10, 1).record(14, {0, 0, 0}).bytes()));
  // ppmtopcx writes the picture's width and height as its dots per inch.
  const double pcxX = kWidth / 25.4, pcxY = kHeight / 25.4;
  struct {
    const char* make;
    const char* file;
    _EColorMode mode;
    double resX, resY;
  } const cases[] = {
      {"ppmtobmp src.pbm > a.bmp", "a.bmp", ColorMode_BiLevel, kImportRes, kImportRes},
      {"ppmtobmp -bpp=4 few.ppm > b.bmp", "b.bmp", ColorMode_DefinedColor, kImportRes, kImportRes},
      {"ppmtobmp -bpp=8 few.ppm > c.bmp", "c.bmp", ColorMode_DefinedColor, kImportRes, kImportRes},
      {"true", "high.bmp", ColorMode_HighColor, 11.811, 11.811},
      {"ppmtobmp -bpp=24 rgb.ppm > d.bmp", "d.bmp", ColorMode_TrueColor, kImportRes, kImportRes},
      {"pamtotga -rgb rgb.ppm > e.tga", "e.tga", ColorMode_TrueColor, kImportRes, kImportRes},
      {"pamtotga -cmap few.ppm > f.tga 2>/dev/null", "f.tga", ColorMode_DefinedColor, kImportRes, kImportRes},
      {"pamtotga src.pgm > g.tga", "g.tga", ColorMode_DefinedColor, kImportRes, kImportRes},
      {"ppmtopcx -24bit rgb.ppm > h.pcx 2>/dev/null", "h.pcx", ColorMode_TrueColor, pcxX, pcxY},
      {"ppmtopcx src.pbm > i.pcx 2>/dev/null", "i.pcx", ColorMode_BiLevel, pcxX, pcxY},
      {"ppmtopcx -24bit rgb.ppm > t.pcx 2>/dev/null && (head -c 12 t.pcx; printf '\\0\\0\\0\\0'; tail -c +17 t.pcx) > "
       "j.pcx",
       "j.pcx", ColorMode_TrueColor, kImportRes, kImportRes},
      // No suffix of its own: a PGM is known by its content.
      {"cp src.pgm k.bmp", "k.bmp", ColorMode_GreyShade, kImportRes, kImportRes},
      {"true", "sample.wmf", ColorMode_TrueColor, kImportRes, kImportRes},
      {"true", "enhanced.wmf", ColorMode_TrueColor, kImportRes, kImportRes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ReaderRun run;
    runReader(run, make(c.make, c.file), dir_, {.prepare = false});
    ASSERT_EQ(run.header, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    EXPECT_EQ(run.mode, c.mode);
    EXPECT_NEAR(run.resX, c.resX, 1e-9);
    EXPECT_NEAR(run.resY, c.resY, 1e-9);
    EXPECT_EQ(run.dropKind, DropKind_Side);
    EXPECT_EQ(run.drop, 0.0);
    if (QLatin1String(c.file) == QLatin1String("sample.wmf")) {
      EXPECT_EQ(run.width, 203u);  // 50.8 mm at the import resolution
      EXPECT_EQ(run.height, 102u);
    }
    if (QLatin1String(c.file) == QLatin1String("enhanced.wmf")) {
      EXPECT_EQ(run.width, 100u);  // the frame's 25 x 10 mm at the import resolution
      EXPECT_EQ(run.height, 40u);
    }
  }
}

// An import resolution of 0 would divide by 0 later: it is clamped like a file's.
TEST_F(OwnReader, AZeroImportResolutionIsClamped) {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), true);
  ASSERT_EQ(s->SetImportRes(0.0), S_OK);
  ReaderRun run;
  runReader(run, make("ppmtobmp -bpp=24 rgb.ppm > z.bmp", "z.bmp"), dir_, {.prepare = false});
  ASSERT_EQ(run.header, S_OK);
  EXPECT_DOUBLE_EQ(run.resX, 0.1);
  EXPECT_DOUBLE_EQ(run.resY, 0.1);
}

// Line L is column L of the picture from its bottom row up; rotation turns only TIFFs.
TEST_F(OwnReader, TheLinesAreThePicturesColumnsFromTheBottomUp) {
  const Pnm rgb = readPnm(dir_ + QStringLiteral("/rgb.ppm")), pbm = readPnm(dir_ + QStringLiteral("/src.pbm"));
  struct {
    const char* make;
    const char* file;
    const Pnm& ref;
    bool density;
  } const cases[] = {
      {"ppmtobmp src.pbm > l.bmp", "l.bmp", pbm, true},
      {"pamtotga -rgb rgb.ppm > l.tga", "l.tga", rgb, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ReaderRun run;
    runReader(run, make(c.make, c.file), dir_, {.rotate = true});
    ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    ASSERT_EQ(run.width, unsigned(kWidth));
    ASSERT_EQ(run.height, unsigned(kHeight));
    int wrong = 0;
    for (unsigned int l = 0; l < run.width; ++l) {
      const std::vector<std::uint32_t> line = run.line(l, c.density ? 1 : -1, c.density ? 1 : 4);
      for (unsigned int i = 0; i < run.height; ++i) {
        const int x = int(l), y = int(run.height - 1 - i);
        if (c.density) {
          wrong += line[i] != (c.ref.at(x, y) ? 255u : 0u);
          continue;
        }
        for (int k = 0; k < 3; ++k)  // through the sRGB transform: within one level
          wrong += std::abs(int(line[i] >> (16 - 8 * k) & 0xFF) - int(c.ref.byte(x, y, k))) > 1;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace veyra::import::test
