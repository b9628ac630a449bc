// Colours of the standard raster reader against tificc: embedded profiles to the monitor
// profile, CMYK inks and their profile, CIE Lab; and the files it refuses.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <cstdlib>

#include "colour_suite.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/pattern.h"
#include "picture_fixtures.h"
#include "platform/memory.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/standard_reader.h"
#include "reader_harness.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

constexpr int kWidth = 23, kHeight = 17;

class StandardColour : public ColourSuite<StandardColour> {
 protected:
  static void SetUpTestSuite() {
    makeSuiteSources("standard colour", {"pamtotiff", "tiffset", "tifftopnm", "tificc", "ppmpat"}, kWidth, kHeight);
  }
  void SetUp() override {
    setUpOrSkip("netpbm, libtiff's tools, tificc or the colord and ghostscript profiles are missing");
    if (IsSkipped()) return;
    texts = makeComObject<veyra::test::RecordingTextManager>();
    DllSetLexivar(texts.Get());
  }
  void TearDown() override { DllSetLexivar(nullptr); }
  int warnings(int number) const {
    return int(std::ranges::count_if(
        texts->messages, [&](const auto& m) { return m.kind == QLatin1String("warning") && m.number == number; }));
  }
  ComPtr<veyra::test::RecordingTextManager> texts;
  // A madras check of w x h with colord's Adobe RGB embedded by tificc, imported within one
  // level of tificc's conversion to the monitor profile.
  static void expectAdobeRgbMadrasAsTificcTakesIt(int w, int h) {
    run(QStringLiteral("ppmpat -madras %2 %3 > big.ppm && pamtotiff -truecolor big.ppm > big.tif && rm -f in.tif "
                       "ref.tif && tificc -e -o'%1AdobeRGB1998.icc' big.tif in.tif && tificc -o'%1sRGB.icc' in.tif "
                       "ref.tif && tifftopnm ref.tif > ref.pnm 2>/dev/null")
            .arg(kColord)
            .arg(w)
            .arg(h));
    ReaderRun r;
    runReader(r, path(QStringLiteral("in.tif")), dir_);
    ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
    std::string where;
    EXPECT_LE(largestDifference(r, readPnm(path(QStringLiteral("ref.pnm"))), &where), 1) << where;
  }
};

TEST_F(StandardColour, EmbeddedProfilesGoToTheMonitorProfileAsTificcTakesThem) {
  struct Case {
    const char* profile;
    int tolerance;
  };
  // SwappedRedAndGreen shows a profile that is not used; sRGB itself is the monitor profile.
  for (const Case c : {Case{"AdobeRGB1998.icc", 1}, Case{"SwappedRedAndGreen.icc", 1}, Case{"sRGB.icc", 0}}) {
    SCOPED_TRACE(c.profile);
    const QString icc = kColord + QLatin1String(c.profile);
    run(QStringLiteral("rm -f in.tif ref.tif && tificc -e -o'%1' rgb.tif in.tif && tificc -o'%2sRGB.icc' in.tif "
                       "ref.tif && tifftopnm ref.tif > ref.pnm 2>/dev/null")
            .arg(icc, kColord));
    if (c.tolerance == 0) run(QStringLiteral("tifftopnm in.tif > ref.pnm 2>/dev/null"));  // no conversion at all
    ReaderRun r;
    runReader(r, path(QStringLiteral("in.tif")), dir_);
    ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
    EXPECT_LE(largestDifference(r, readPnm(path(QStringLiteral("ref.pnm")))), c.tolerance);
  }
}

// A picture large enough to be converted in parts, one per processor, each part by its own
// transform while the file is decoded, in three blocks (each decoded into the staging block
// the helpers are not converting): every part as tificc converts it.
TEST_F(StandardColour, APictureConvertedInPartsOnSeveralThreadsIsAsTificcTakesIt) {
  expectAdobeRgbMadrasAsTificcTakesIt(311, 603);
}

// A scan's worth of pixels: each thread's transform goes over to the measured link once it
// has converted a million pixels, and the picture is still as tificc takes it.
TEST_F(StandardColour, AScanConvertedThroughTheMeasuredLinkIsAsTificcTakesIt) {
  expectAdobeRgbMadrasAsTificcTakesIt(4000, 3000);
}

// The source picture as an RGB TIFF written by libtiff, with the given profile embedded.
void writeRgbWithProfile(const QString& file, const Pnm& src, const QByteArray& icc) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(src.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(src.height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, std::uint32_t(icc.size()), icc.constData());
  std::vector<std::uint8_t> row(std::size_t(src.width) * 3);
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x)
      for (int c = 0; c < 3; ++c) row[std::size_t(x) * 3 + c] = src.byte(x, y, c);
    ASSERT_GE(TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0), 0);
  }
  TIFFClose(tif);
}

TEST_F(StandardColour, AProfileOfAnotherColourSpaceIsIgnoredForTheDefault) {
  QFile cmyk(QString::fromLatin1(kGhostscriptCmyk));
  ASSERT_TRUE(cmyk.open(QIODevice::ReadOnly));
  writeRgbWithProfile(path(QStringLiteral("in.tif")), readPnm(path(QStringLiteral("src.ppm"))), cmyk.readAll());
  ReaderRun withCmyk, plain;
  runReader(withCmyk, path(QStringLiteral("in.tif")), dir_);
  runReader(plain, path(QStringLiteral("rgb.tif")), dir_);
  ASSERT_EQ(withCmyk.prepare, S_OK) << veyra::test::errorText(withCmyk.filter.Get()).toStdString();
  EXPECT_EQ(withCmyk.line(5, -1, 4), plain.line(5, -1, 4));
  EXPECT_EQ(warnings(kProfileIgnoredWarning), 1);
}

// The samples of a CMYK TIFF as libtiff reads them, row by row.
std::vector<std::uint8_t> cmykSamples(const QString& file) {
  std::vector<std::uint8_t> out;
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "r");
  if (!tif) return out;
  std::vector<std::uint8_t> row(TIFFScanlineSize(tif));
  for (int y = 0; y < kHeight && TIFFReadScanline(tif, row.data(), std::uint32_t(y), 0) >= 0; ++y)
    out.insert(out.end(), row.begin(), row.begin() + kWidth * 4);
  TIFFClose(tif);
  return out;
}

TEST_F(StandardColour, CmykInksAreTheSamplesAndTheProfileIsRecorded) {
  for (const bool embedded : {false, true}) {
    SCOPED_TRACE(embedded ? "embedded profile" : "default profile");
    run(QStringLiteral("rm -f in.tif && tificc %1 -o'%2' rgb.tif in.tif")
            .arg(embedded ? QStringLiteral("-e") : QString(), QLatin1String(kGhostscriptCmyk)));
    const std::vector<std::uint8_t> samples = cmykSamples(path(QStringLiteral("in.tif")));
    ASSERT_EQ(samples.size(), std::size_t(kWidth * kHeight * 4));
    ReaderRun r;
    runReader(r, path(QStringLiteral("in.tif")), dir_);
    ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
    EXPECT_EQ(r.mode, ColorMode_CMYKColor);
    int wrong = 0;
    for (short ink = 1; ink <= 4; ++ink)
      for (unsigned int l = 0; l < r.width; ++l) {
        const auto line = r.line(l, ink, 1);
        for (unsigned int i = 0; i < r.height; ++i)
          wrong += line[i] != samples[((r.height - 1 - i) * kWidth + l) * 4 + std::size_t(ink - 1)];
      }
    EXPECT_EQ(wrong, 0);
    ASSERT_EQ(r.reader->PostImportLines(), S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
    ComPtr<IZizEmbeddedProfile> profile;
    ASSERT_EQ(r.design->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
    unsigned char* buffer = nullptr;
    unsigned int size = 0;
    ASSERT_EQ(profile->GetCMYKProfileBuffer(&buffer, &size), S_OK);
    QFile gs(QString::fromLatin1(kGhostscriptCmyk));
    ASSERT_TRUE(gs.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer), int(size)), gs.readAll());
    CoTaskMemFree(buffer);
  }
}

TEST_F(StandardColour, LabIsShownAsTificcConvertsIt) {
  run(QStringLiteral("rm -f in.tif ref.tif && tificc -o'*Lab' rgb.tif in.tif && tificc -i'*Lab' -o'%1sRGB.icc' "
                     "in.tif ref.tif && tifftopnm ref.tif > ref.pnm 2>/dev/null")
          .arg(kColord));
  ReaderRun r;
  runReader(r, path(QStringLiteral("in.tif")), dir_);
  ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  EXPECT_EQ(r.mode, ColorMode_LABColor);
  std::string where;
  EXPECT_LE(largestDifference(r, readPnm(path(QStringLiteral("ref.pnm"))), &where), 1) << where;
}

TEST_F(StandardColour, FilesTheReaderCannotTakeAreRefusedInTheHeader) {
  struct Case {
    const char* what;
    QString make;
    int error;
  };
  const Case cases[] = {
      {"YCbCr without JPEG", QStringLiteral("cp rgb.tif in.tif && tiffset -s 262 6 in.tif"), err::PictureLayout},
      {"not a picture", QStringLiteral("head -c 300 src.ppm > in.tif"), err::PictureDecoder},
      {"cut in the header", QStringLiteral("head -c 12 rgb.tif > in.tif"), err::PictureDecoder},
      {"CMYK without the default profile",
       QStringLiteral("tificc -o'%1' rgb.tif in.tif").arg(QLatin1String(kGhostscriptCmyk)), err::DefaultCmykProfile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(QStringLiteral("rm -f in.tif && ") + c.make);
    publishSettings(dir_, c.error != err::DefaultCmykProfile);
    ReaderRun r;
    runReader(r, path(QStringLiteral("in.tif")), dir_, {.prepare = false});
    EXPECT_EQ(r.header, E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(r.filter.Get()), c.error)
        << veyra::test::errorText(r.filter.Get()).toStdString();
  }
}

TEST_F(StandardColour, DamagedStripsFailTheDecodeWithTheDecodersMessage) {
  // libtiff writes the directory after the strips: a cut loses the header, damage does not.
  run(QStringLiteral("pamtotiff -truecolor -lzw -rowsperstrip=3 src.ppm > whole.tif"));
  QFile whole(path(QStringLiteral("whole.tif")));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QByteArray bytes = whole.readAll();
  bytes.replace(8, bytes.size() / 3, QByteArray(bytes.size() / 3, '\xFF'));
  QFile in(path(QStringLiteral("in.tif")));
  ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
  in.write(bytes);
  in.close();
  ReaderRun r;
  runReader(r, in.fileName(), dir_);
  ASSERT_EQ(r.header, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  EXPECT_EQ(r.prepare, E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(r.filter.Get()), err::PictureDecoder);
  EXPECT_FALSE(veyra::test::errorText(r.filter.Get()).isEmpty());
}

}  // namespace
}  // namespace veyra::import::test
