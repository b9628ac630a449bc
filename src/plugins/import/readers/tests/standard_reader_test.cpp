// The standard raster reader on TIFFs made by netpbm and libtiff's tools: the design's lines
// against the pictures tifftopnm decodes from the same files.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include <tiffio.h>

#include <cmath>
#include <cstring>

#include "framework/interfaces/color_info.h"
#include "picture_fixtures.h"
#include "platform/log_hook.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/tiff/tiff_file.h"
#include "plugins/import/readers/picture/tiff/tiff_info.h"
#include "reader_harness.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_mem_mgr.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

constexpr int kWidth = 45, kHeight = 29;  // not a multiple of tiles, strips or bytes

struct Layout {
  const char* name;
  const char* make;  // shell commands writing in.tif from the sources
  _EColorMode mode;
  int tolerance;  // per colour byte, for pictures through the colour transform
};

// clang-format off
const Layout kLayouts[] = {
    {"bilevel min-is-white G4", "pamtotiff -miniswhite -g4 src.pbm > in.tif", ColorMode_BiLevel, 0},
    {"bilevel min-is-black", "pamtotiff src.pbm > in.tif", ColorMode_BiLevel, 0},
    {"bilevel tiled", "pamtotiff src.pbm > t.tif && tiffcp -t -w 16 -l 16 t.tif in.tif", ColorMode_BiLevel, 0},
    {"grey 8 deflate", "pamtotiff src.pgm > t.tif && tiffcp -c zip t.tif in.tif", ColorMode_GreyShade, 0},
    {"grey 16", "pamtotiff src16.pgm > in.tif", ColorMode_GreyShade, 0},
    {"grey 8 min-is-white", "pamtotiff -miniswhite src.pgm > in.tif", ColorMode_GreyShade, 0},
    {"palette 8", "pamtotiff few.ppm > in.tif 2>/dev/null", ColorMode_IndexColor, 1},
    {"palette 4 tiled", "pamtotiff -indexbits=4 few.ppm > t.tif 2>/dev/null && tiffcp -t -w 16 -l 16 t.tif in.tif",
     ColorMode_IndexColor, 1},
    {"palette 2", "pnmquant 4 src.ppm 2>/dev/null | pamtotiff -indexbits=2 > in.tif 2>/dev/null",
     ColorMode_IndexColor, 1},
    {"rgb 8 lzw predictor", "pamtotiff -truecolor -lzw -predictor=2 src.ppm > in.tif", ColorMode_TrueColor, 1},
    {"rgb 8 jpeg", "pamtotiff -truecolor src.ppm > t.tif && tiffcp -c jpeg t.tif in.tif && tiffcp -c none in.tif r.tif", ColorMode_TrueColor, 1},
    // Strips of a few rows each are decoded ahead on other threads, YCbCr JPEG ones as RGB there too.
    {"rgb 8 lzw strips of 3 rows", "pamtotiff -truecolor -lzw -predictor=2 -rowsperstrip=3 src.ppm > in.tif",
     ColorMode_TrueColor, 1},
    {"grey 8 strips of one row", "pamtotiff src.pgm > t.tif && tiffcp -r 1 t.tif in.tif", ColorMode_GreyShade, 0},
    {"rgb 8 jpeg strips of 16 rows", "pamtotiff -truecolor src.ppm > t.tif && tiffcp -c jpeg -r 16 t.tif in.tif && "
     "tiffcp -c none in.tif r.tif", ColorMode_TrueColor, 1},
    {"rgb 8 separate strips", "pamtotiff -truecolor src.ppm > t.tif && tiffcp -p separate -r 4 t.tif in.tif",
     ColorMode_TrueColor, 1},
    {"rgb 8 tiles", "pamtotiff -truecolor src.ppm > t.tif && tiffcp -t -w 16 -l 32 t.tif in.tif",
     ColorMode_TrueColor, 1},
    {"rgb 8 separate tiles", "pamtotiff -truecolor src.ppm > t.tif && tiffcp -p separate -t -w 32 -l 16 t.tif in.tif",
     ColorMode_TrueColor, 1},
    {"rgb 16", "pamtotiff -truecolor src16.ppm > in.tif", ColorMode_TrueColor, 1},
};
// clang-format on

// Strip s of the TIFF as codes its LZW decoder refuses: two zero bytes, then every bit set.
void damageStrip(const QString& file, std::uint32_t s) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "r");
  ASSERT_NE(tif, nullptr);
  std::uint64_t *offsets = nullptr, *counts = nullptr;
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets), 1);
  ASSERT_EQ(TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts), 1);
  const std::uint64_t at = offsets[s], bytes = counts[s];
  TIFFClose(tif);
  QFile damage(file);
  ASSERT_TRUE(damage.open(QIODevice::ReadWrite));
  ASSERT_TRUE(damage.seek(qint64(at)));
  damage.write(QByteArray(2, '\0') + QByteArray(qsizetype(bytes) - 2, '\xFF'));
}

class StandardReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QStringList missing = missingTools({"pamtotiff", "tiffcp", "tiffset", "tifftopnm", "ppmpat", "pnmquant"});
    if (!missing.isEmpty()) return;
    dir_ = veyra::test::freshDir(QStringLiteral("standard reader"));
    QString out;
    sourcesMade_ = makeSources(dir_, kWidth, kHeight, &out);
    if (!sourcesMade_) ADD_FAILURE() << out.toStdString();
  }
  void SetUp() override {
    if (!sourcesMade_) GTEST_SKIP() << "netpbm or libtiff's tools are missing";
    publishSettings(dir_);
  }
  // Makes in.tif and its tifftopnm picture ref.pnm; false with the tools' output.
  static bool make(const QString& commands, QString* out, bool byRows = false) {
    // tifftopnm reads YCbCr only after tiffcp has decoded it, and turns orientations 5 to 8
    // the right way only by rows.
    return runIn(
        dir_,
        QStringLiteral("rm -f in.tif t.tif r.tif ref.pnm && %1 && if [ -f r.tif ]; then f=r.tif; else f=in.tif; "
                       "fi && tifftopnm %2 $f > ref.pnm 2>/dev/null")
            .arg(commands, byRows ? QStringLiteral("-byrow") : QString()),
        out);
  }
  static QString path(const char* name) { return dir_ + u'/' + QLatin1String(name); }

  // Every line of the design against the reference (pixel i of line L at row H-1-i, column L;
  // rotated, at row L, column i); the count of pixels that differ, with the first of them.
  static int compare(ReaderRun& run, const Pnm& ref, bool rotated, int tolerance, std::string* first) {
    const bool density = run.mode == ColorMode_BiLevel || run.mode == ColorMode_GreyShade;
    int wrong = 0;
    for (unsigned int l = 0; l < run.width; ++l) {
      const std::vector<std::uint32_t> line = run.line(l, density ? 1 : -1, density ? 1 : 4);
      for (unsigned int i = 0; i < run.height; ++i) {
        const int x = rotated ? int(i) : int(l), y = rotated ? int(l) : int(run.height - 1 - i);
        std::uint32_t want = 0;
        if (ref.depth == 1 && ref.maxval == 1)
          want = ref.at(x, y) ? 255 : 0;
        else if (ref.depth == 1)
          want = 255u - ref.byte(x, y);
        else
          want = std::uint32_t(ref.byte(x, y, 0)) << 16 | std::uint32_t(ref.byte(x, y, 1)) << 8 | ref.byte(x, y, 2);
        const std::uint32_t got = line[i] & (density ? 0xFFu : 0xFFFFFFu);
        bool same = true;
        for (int shift = 0; shift < 24; shift += 8)
          same = same && std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= tolerance;
        if (same) continue;
        if (wrong++ == 0)
          *first = QStringLiteral("line %1 pixel %2: %3, tifftopnm %4")
                       .arg(l)
                       .arg(i)
                       .arg(got, 6, 16, QChar(u'0'))
                       .arg(want, 6, 16, QChar(u'0'))
                       .toStdString();
      }
    }
    return wrong;
  }

  static inline QString dir_;
  static inline bool sourcesMade_ = false;
};

TEST_F(StandardReader, EveryLayoutGivesTheLinesTifftopnmDecodes) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    QString out;
    ASSERT_TRUE(make(QString::fromLatin1(layout.make), &out)) << out.toStdString();
    const Pnm ref = readPnm(path("ref.pnm"));
    ASSERT_TRUE(ref.valid());
    for (const bool rotated : {false, true}) {
      ReaderRun run;
      runReader(run, path("in.tif"), dir_, {.rotate = rotated});
      ASSERT_EQ(run.header, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
      ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
      EXPECT_EQ(run.mode, layout.mode);
      EXPECT_EQ(run.width, unsigned(rotated ? kHeight : kWidth));
      EXPECT_EQ(run.height, unsigned(rotated ? kWidth : kHeight));
      std::string first;
      EXPECT_EQ(compare(run, ref, rotated, layout.tolerance, &first), 0) << (rotated ? "rotated " : "") << first;
    }
  }
}

// A strip in the middle whose LZW codes are damaged is an error naming it, found by the thread
// that decodes it ahead; the file and every handle on it are closed after.
TEST_F(StandardReader, ADamagedStripAmongOthersIsAnError) {
  const QString file = path("damaged.tif");
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  std::vector<std::uint8_t> rows(std::size_t(kWidth) * 3 * 2);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::uint8_t(i * 7);
  for (std::uint32_t s = 0; s * 2 < kHeight; ++s)
    ASSERT_GE(TIFFWriteEncodedStrip(tif, s, rows.data(), tmsize_t(std::min<int>(2, kHeight - 2 * s) * kWidth * 3)), 0);
  TIFFClose(tif);
  damageStrip(file, 7);
  const qsizetype filesOpen = QDir(QStringLiteral("/proc/self/fd")).count();
  {
    ReaderRun run;
    runReader(run, file, dir_);
    ASSERT_EQ(run.header, S_OK);
    EXPECT_TRUE(FAILED(run.prepare));
    EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), err::PictureDecoder);
    EXPECT_TRUE(veyra::test::errorText(run.filter.Get()).contains(QStringLiteral("Strip 7 ")))
        << veyra::test::errorText(run.filter.Get()).toStdString();
  }
  EXPECT_EQ(QDir(QStringLiteral("/proc/self/fd")).count(), filesOpen) << "a handle on the file stays open";
}

// Rotated, a picture beyond the band budget (the memory manager has 64 MB free: 16 MB) is
// taken from the scratch file row by row while it is being decoded, in two windows of rows:
// every line as tifftopnm decodes it; a damaged strip is then the error of the lines that
// wait for it, and the decode's thread ends with the reader.
TEST_F(StandardReader, ARotatedPictureBeyondTheBudgetIsReadWhileItIsDecoded) {
  const ComPtr<veyra::test::CFakeMemMgr> memory = makeComObject<veyra::test::CFakeMemMgr>();
  memory->freeMB = 64;
  DllSetMemMgr(memory.Get());
  struct Released {
    ~Released() { DllReleaseMemMgr(); }
  } released;
  QString out;
  ASSERT_TRUE(
      make(QStringLiteral("ppmpat -madras 200 110000 | pamtotiff -truecolor -lzw -rowsperstrip=64 > in.tif"), &out))
      << out.toStdString();
  {
    const Pnm ref = readPnm(path("ref.pnm"));
    ASSERT_TRUE(ref.valid());
    ReaderRun run;
    runReader(run, path("in.tif"), dir_, {.rotate = true});
    ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    ASSERT_EQ(run.width, 110000u);
    std::string first;
    EXPECT_EQ(compare(run, ref, true, 1, &first), 0) << first;
  }
  // Strip 1650 of 1719 damaged (rows 105600 on, past the first window and the blocks still
  // being converted when the decode fails): the first lines come, the last ones fail.
  damageStrip(path("in.tif"), 1650);
  ReaderRun run;
  runReader(run, path("in.tif"), dir_, {.rotate = true});
  ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
  HRESULT hr = E_FAIL;
  run.line(0, -1, 4, &hr);
  EXPECT_EQ(hr, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
  run.line(109999, -1, 4, &hr);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), err::PictureDecoder);
  EXPECT_TRUE(veyra::test::errorText(run.filter.Get()).contains(QStringLiteral("Strip 1650 ")))
      << veyra::test::errorText(run.filter.Get()).toStdString();
}

TEST_F(StandardReader, TheOrientationTagTurnsThePictureAsTifftopnmDoes) {
  for (int orientation = 2; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    QString out;
    ASSERT_TRUE(
        make(QStringLiteral("pamtotiff -truecolor src.ppm > in.tif && tiffset -s 274 %1 in.tif").arg(orientation), &out,
             true))
        << out.toStdString();
    const Pnm ref = readPnm(path("ref.pnm"));
    ASSERT_TRUE(ref.valid());
    ReaderRun run;
    runReader(run, path("in.tif"), dir_);
    ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    EXPECT_EQ(run.width, unsigned(ref.width));
    EXPECT_EQ(run.height, unsigned(ref.height));
    std::string first;
    EXPECT_EQ(compare(run, ref, false, 1, &first), 0) << first;
  }
}

// tiffcp's files of several directories: a reduced preview (NewSubfileType 1, as tiffset
// marks it) is passed over for the first full picture, whose strips are read ahead on other
// threads from the same directory; of several pages the first is imported, and the log says
// how many are left.
TEST_F(StandardReader, APreviewIsPassedOverAndTheFirstOfSeveralPagesImported) {
  const QString pages = QStringLiteral(
      "pamscale -width 8 -height 6 src.ppm | pamtotiff -truecolor > p.tif && "
      "pamtotiff -truecolor -rowsperstrip=3 src.ppm > big.tif && pnminvert src.ppm | pamtotiff -truecolor > other.tif");
  struct {
    const char* name;
    const char* make;
    const char* warning;  // empty: none
  } const cases[] = {
      {"a preview first", "tiffcp p.tif big.tif in.tif && tiffset -d 0 -s 254 1 in.tif", ""},
      {"three pages", "tiffcp big.tif other.tif p.tif in.tif",
       "holds 3 pages: the first is imported, the other 2 are left"},
      {"a preview, then two pages", "tiffcp p.tif big.tif other.tif in.tif && tiffset -d 0 -s 254 1 in.tif",
       "holds 2 pages: the first is imported, the other is left"},
      {"a page and its reduced preview after it", "tiffcp big.tif p.tif in.tif && tiffset -d 1 -s 254 1 in.tif", ""},
  };
  const Pnm ref = readPnm(path("src.ppm"));
  ASSERT_TRUE(ref.valid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString out;
    ASSERT_TRUE(make(pages + QStringLiteral(" && ") + QLatin1String(c.make), &out)) << out.toStdString();
    QStringList warnings;
    PlatformLogHandler before;
    before = setPlatformLogHandler([&](LogLevel level, const char* file, int line, const QString& text) {
      if (level == LogLevel::Warning && text.contains(QLatin1String("TIFF"))) warnings << text;
      if (before) before(level, file, line, text);
    });
    ReaderRun run;
    runReader(run, path("in.tif"), dir_);
    setPlatformLogHandler(before);
    ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    EXPECT_EQ(run.width, unsigned(kWidth));
    EXPECT_EQ(run.height, unsigned(kHeight));
    std::string first;
    EXPECT_EQ(compare(run, ref, false, 1, &first), 0) << first;
    if (*c.warning) {
      ASSERT_EQ(warnings.size(), 1);
      EXPECT_TRUE(warnings[0].contains(QLatin1String(c.warning))) << warnings[0].toStdString();
    } else {
      EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    }
  }
}

TEST_F(StandardReader, AlphaOfBothKindsFillsTheMaskUnlessCombining) {
  const Pnm rgba = readPnm(path("rgba.pam"));
  ASSERT_TRUE(rgba.valid());
  for (const int kind : {1, 2}) {  // associated, unassociated
    SCOPED_TRACE(kind);
    QString out;
    ASSERT_TRUE(make(
        QStringLiteral("pamtotiff -truecolor rgba.pam > in.tif 2>/dev/null && tiffset -s 338 1 %1 in.tif").arg(kind),
        &out))
        << out.toStdString();
    ReaderRun run;
    runReader(run, path("in.tif"), dir_);
    ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    ComPtr<IColorInfo> info;
    run.design->GetColorInfo(info.ReleaseAndGetAddressOf());
    unsigned short masks = 0;
    info->GetNumberOfMasks(&masks);
    EXPECT_EQ(masks, 1);
    const unsigned int l = 7;
    const auto line = run.line(l, -1, 4);
    for (unsigned int i = 0; i < run.height; ++i) {
      const int y = int(run.height - 1 - i);
      const unsigned a = rgba.byte(int(l), y, 3);
      const unsigned r = rgba.byte(int(l), y, 0);
      const unsigned want = kind == 2 ? r : a == 0 ? 0 : std::min(255u, r * 255 / a);
      EXPECT_NEAR(int(line[i] >> 16 & 0xFF), int(want), 1) << i;
    }
    const auto mask = run.line(l, -1, 1);  // the alpha mask's line
    for (unsigned int i = 0; i < run.height; ++i)
      EXPECT_EQ(mask[i], rgba.byte(int(l), int(run.height - 1 - i), 3)) << i;
    ReaderRun combined;
    runReader(combined, path("in.tif"), dir_, {.combine = true});
    ASSERT_EQ(combined.prepare, S_OK) << veyra::test::errorText(combined.filter.Get()).toStdString();
    combined.design->GetColorInfo(info.ReleaseAndGetAddressOf());
    info->GetNumberOfMasks(&masks);
    EXPECT_EQ(masks, 0);
    info.Reset();  // before the designs' end
  }
}

TEST_F(StandardReader, InvertTurnsDensitiesAndColours) {
  QString out;
  ASSERT_TRUE(make(QStringLiteral("pamtotiff src.pgm > in.tif"), &out)) << out.toStdString();
  ReaderRun plain, inverted;
  runReader(plain, path("in.tif"), dir_);
  runReader(inverted, path("in.tif"), dir_, {.invert = true});
  ASSERT_EQ(inverted.prepare, S_OK);
  const auto a = plain.line(3, 1, 1), b = inverted.line(3, 1, 1);
  for (unsigned int i = 0; i < plain.height; ++i) EXPECT_EQ(a[i] + b[i], 255u) << i;
  // Colours: each channel of the picture turned, the extra byte still 0.
  ASSERT_TRUE(make(QStringLiteral("pamtotiff -truecolor src.ppm > in.tif"), &out)) << out.toStdString();
  ReaderRun colours, turned;
  runReader(colours, path("in.tif"), dir_);
  runReader(turned, path("in.tif"), dir_, {.invert = true});
  ASSERT_EQ(turned.prepare, S_OK);
  for (unsigned int l = 0; l < colours.width; l += 5) {
    const auto c = colours.line(l, -1, 4), t = turned.line(l, -1, 4);
    for (unsigned int i = 0; i < colours.height; ++i) EXPECT_EQ(c[i] + t[i], 0x00FFFFFFu) << l << ", " << i;
  }
}

TEST_F(StandardReader, ResolutionTagsBecomePixelsPerMillimetreInTheDesignsRange) {
  struct Case {
    const char* tags;  // tiffset arguments, one tag each
    double x, y;       // pixels per millimetre, unrotated
  };
  const Case cases[] = {
      {"", 0.19685, 0.19685},  // none: 5 per inch
      {"282 300;283 300", 11.811, 11.811},
      {"296 3;282 254;283 254", 25.4, 25.4},
      {"282 300;283 150", 11.811, 5.9055},
      {"296 1;282 300;283 300", 0.19685, 0.19685},  // an aspect ratio, no length
      {"282 1000000;283 0.5", 1000.0, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    QString commands = QStringLiteral("pamtotiff -truecolor src.ppm > t.tif && tiffcp t.tif in.tif");
    for (const QString& tag : QString::fromLatin1(c.tags).split(u';', Qt::SkipEmptyParts))
      commands += QStringLiteral(" && tiffset -s %1 in.tif").arg(tag);
    QString out;
    ASSERT_TRUE(make(commands + QStringLiteral(""), &out)) << out.toStdString();
    for (const bool rotated : {false, true}) {
      ReaderRun run;
      runReader(run, path("in.tif"), dir_, {.rotate = rotated, .prepare = false});
      ASSERT_EQ(run.header, S_OK);
      EXPECT_NEAR(run.resX, rotated ? c.y : c.x, 1e-3);
      EXPECT_NEAR(run.resY, rotated ? c.x : c.y, 1e-3);
    }
  }
}

TEST(TiffRepeatTag, TheDropIsReadOnlyFromWholeFiniteRecords) {
  struct Case {
    const char* what;
    std::uint32_t count;
    std::int32_t kind;
    double fraction;
    int wantKind;
    double wantMM;
  };
  const Case cases[] = {
      {"side drop: a fraction of the height", 16, 1, 0.5, 1, 50.0},
      {"head drop: a fraction of the width", 16, 2, 0.25, 2, 10.0},
      {"no drop", 16, 0, 0.5, 0, 0.0},
      {"unknown kind", 16, 3, 0.5, 0, 0.0},
      {"short record", 15, 1, 0.5, 0, 0.0},
      {"not a number", 16, 1, std::nan(""), 0, 0.0},
      {"infinite", 16, 2, INFINITY, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t bytes[16] = {};
    std::memcpy(bytes + 4, &c.fraction, 8);  // little-endian machine, as the files are
    std::memcpy(bytes + 12, &c.kind, 4);
    TiffInfo info;
    info.width = 400, info.height = 1000, info.resX = 10.0, info.resY = 10.0;
    readRepeatDrop(bytes, c.count, info);
    EXPECT_EQ(info.dropKind, c.wantKind);
    EXPECT_DOUBLE_EQ(info.dropMM, c.wantMM);
  }
}

TEST_F(StandardReader, TheRepeatTagGivesTheSideDropOfTheDesign) {
  installRepeatTag();
  const QByteArray file = QFile::encodeName(path("drop.tif"));
  TIFF* tif = TIFFOpen(file.constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 40u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 100u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, 100.0f);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, 100.0f);
  std::uint8_t tag[16] = {};
  const double half = 0.5;
  const std::int32_t side = 1;
  std::memcpy(tag + 4, &half, 8);
  std::memcpy(tag + 12, &side, 4);
  ASSERT_EQ(TIFFSetField(tif, kRepeatTag, 16u, tag), 1);
  std::vector<std::uint8_t> row(40, 128);
  for (std::uint32_t y = 0; y < 100; ++y) ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
  TIFFClose(tif);
  ReaderRun run;
  runReader(run, path("drop.tif"), dir_, {.prepare = false});
  ASSERT_EQ(run.header, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
  EXPECT_EQ(run.dropKind, DropKind_Side);
  EXPECT_DOUBLE_EQ(run.drop, 5.0);  // half of 100 pixels at 10 per millimetre
  ReaderRun turned;
  runReader(turned, path("drop.tif"), dir_, {.rotate = true, .prepare = false});
  EXPECT_EQ(turned.drop, 0.0);  // a side drop is no drop across
}

}  // namespace
}  // namespace veyra::import::test
