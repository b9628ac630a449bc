// Colours of JPEG and PNG files: embedded profiles (cjpeg -icc, and files vips copies from
// tificc-tagged TIFFs) against tificc applied to the same decoded pixels, and CMYK JPEGs
// (jpgicc, vips) as inks and as pictures.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QFile>
#include <cmath>

#include "colour_suite.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/pattern.h"
#include "picture_fixtures.h"
#include "platform/memory.h"
#include "reader_harness.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

// Neither side is a multiple of 8, so the JPEGs have incomplete blocks at their right and bottom
// edges.
constexpr int kWidth = 37, kHeight = 21;

// Tests that import files made in the suite's shared folder. The source pictures are made once for
// the whole suite, and each test writes its own files beside them, so names reused between tests
// must be removed first.
class RasterColour : public ColourSuite<RasterColour> {
 protected:
  static void SetUpTestSuite() {
    makeSuiteSources("raster colour",
                     {"pamtotiff", "tifftopnm", "tificc", "jpgicc", "cjpeg", "djpeg", "vips", "ppmpat"}, kWidth,
                     kHeight);
  }
  void SetUp() override { setUpOrSkip("netpbm, libjpeg's tools, tificc, jpgicc, vips or the profiles are missing"); }
  // Returns null when the import failed, so that the caller's ASSERT_TRUE can end the test; ASSERT
  // macros can't be used here because the function returns a value.
  static ReaderRun* import(ReaderRun& r, const char* file) {
    runReader(r, path(QLatin1String(file)), dir_);
    EXPECT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
    return SUCCEEDED(r.prepare) ? &r : nullptr;
  }
  // The design's picture as 8-bit RGB, row by row from the top.
  static std::vector<std::uint8_t> picture(ReaderRun& r) {
    std::vector<std::uint8_t> rgb(std::size_t(r.width) * r.height * 3);
    for (unsigned int l = 0; l < r.width; ++l) {
      const auto line = r.line(l, -1, 4);
      for (unsigned int i = 0; i < r.height; ++i)
        for (int c = 0; c < 3; ++c)
          rgb[((r.height - 1 - i) * r.width + l) * 3 + c] = std::uint8_t(line[i] >> (16 - 8 * c));
    }
    return rgb;
  }
};

TEST_F(RasterColour, EmbeddedProfilesConvertAsTificcConvertsTheDecodedPixels) {
  const QString adobe = kColord + QLatin1String("AdobeRGB1998.icc"), srgb = kColord + QLatin1String("sRGB.icc");
  struct Case {
    const char* name;
    QString make;  // writes in.jpg or in.png and ref.pnm
    const char* file;
  };
  // The reference starts from the pixels djpeg decoded, so JPEG's loss is in both pictures and
  // only the colour conversion is compared. d.tif carries no profile, so its input profile is
  // named with -i.
  const QString fromDecoded = QStringLiteral(
                                  " && pamtotiff -truecolor d.ppm > d.tif && tificc -i'%1' -o'%2' d.tif "
                                  "ref.tif && tifftopnm ref.tif > ref.pnm 2>/dev/null")
                                  .arg(adobe, srgb);
  // The PNG case needs no decoding step: PNG is lossless, so t.tif, with its embedded profile,
  // already holds the pixels of in.png.
  const Case cases[] = {
      {"cjpeg -icc",
       QStringLiteral("cjpeg -icc '%1' src.ppm > in.jpg && djpeg -pnm in.jpg > d.ppm").arg(adobe) + fromDecoded,
       "in.jpg"},
      {"vips jpeg",
       QStringLiteral("tificc -e -o'%1' rgb.tif t.tif && vips copy t.tif in.jpg && djpeg -pnm in.jpg > d.ppm")
               .arg(adobe) +
           fromDecoded,
       "in.jpg"},
      {"vips png",
       QStringLiteral("tificc -e -o'%1' rgb.tif t.tif && vips copy t.tif in.png && tificc -o'%2' t.tif "
                      "ref.tif && tifftopnm ref.tif > ref.pnm 2>/dev/null")
           .arg(adobe, srgb),
       "in.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share their file names; without the removal a case could be compared with the
    // files of the one before.
    run(QStringLiteral("rm -f in.jpg in.png t.tif d.tif ref.tif ref.pnm && ") + c.make);
    ReaderRun r;
    ASSERT_TRUE(import(r, c.file));
    // One level is left for rounding between the two conversions.
    EXPECT_LE(largestDifference(r, readPnm(path(QStringLiteral("ref.pnm")))), 1);
  }
}

// Mean and largest CIE 1976 difference between two sRGB pictures.
std::pair<double, double> deltaE(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Both pictures go through the same transform to Lab, where the distance between two colours is
  // measured.
  cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  double sum = 0, worst = 0;
  // The count comes from the first picture, so the second must be at least as long. Two empty
  // pictures give 0 for both results.
  const std::size_t n = a.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    cmsCIELab la, lb;
    cmsDoTransform(t, &a[i * 3], &la, 1);
    cmsDoTransform(t, &b[i * 3], &lb, 1);
    const double d = cmsDeltaE(&la, &lb);
    sum += d, worst = std::max(worst, d);
  }
  cmsDeleteTransform(t);
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  return {n ? sum / double(n) : 0.0, worst};
}

TEST_F(RasterColour, ACmykJpegReturnsToItsRgbOriginal) {
  // Colours inside the CMYK gamut: the source at half contrast.
  run(QStringLiteral("rm -f rgb.jpg cmyk.jpg && S='%2 %3' && pgmramp -lr $S > r.pgm && pgmramp -tb $S > g.pgm && "
                     "pgmramp -ellipse $S > b.pgm && "
                     "pamstack -tupletype=RGB r.pgm g.pgm b.pgm 2>/dev/null | pamtopnm | pamfunc -multiplier=0.5 | "
                     "pamfunc -adder=64 > soft.ppm && "
                     "cjpeg -quality 100 -sample 1x1 soft.ppm > rgb.jpg && "
                     "jpgicc -q100 -o'%1' rgb.jpg cmyk.jpg && djpeg -pnm rgb.jpg > d.ppm")
          .arg(QLatin1String(kGhostscriptCmyk))
          .arg(kWidth)
          .arg(kHeight));
  ReaderRun r;
  ASSERT_TRUE(import(r, "cmyk.jpg"));
  EXPECT_EQ(r.mode, ColorMode_CMYKColor);
  // The reference is the decoded rgb.jpg, the very pixels jpgicc started from, so the loss of that
  // first JPEG doesn't count as a colour error.
  const Pnm original = readPnm(path(QStringLiteral("d.ppm")));
  ASSERT_TRUE(original.valid());
  // The samples fit 8 bits because djpeg writes them with a maxval of 255. They run row by row
  // from the top, the order picture() returns.
  std::vector<std::uint8_t> rgb(original.samples.begin(), original.samples.end());
  const auto [mean, worst] = deltaE(picture(r), rgb);
  EXPECT_LE(mean, 3.0);
  EXPECT_LE(worst, 15.0);  // at the edge of the CMYK gamut; inverted inks would be far off
}

TEST_F(RasterColour, CmykJpegInksAreTheSamplesAndTheirProfileIsRecorded) {
  // vips writes CMYK JPEGs as Adobe does: inverted, with the Adobe marker.
  run(QStringLiteral("rm -f c.tif in.jpg && tificc -e -o'%1' rgb.tif c.tif && vips copy c.tif in.jpg[Q=100]")
          .arg(QLatin1String(kGhostscriptCmyk)));
  // The TIFF holds the inks before vips compressed them, so its lines are the reference for the
  // JPEG's.
  ReaderRun tiff, jpeg;
  ASSERT_TRUE(import(tiff, "c.tif"));
  ASSERT_TRUE(import(jpeg, "in.jpg"));
  EXPECT_EQ(jpeg.mode, ColorMode_CMYKColor);
  int worst = 0;
  for (short ink = 1; ink <= 4; ++ink)
    for (unsigned int l = 0; l < jpeg.width; ++l) {
      const auto a = tiff.line(l, ink, 1), b = jpeg.line(l, ink, 1);
      for (unsigned int i = 0; i < jpeg.height; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    }
  // An inverted ink would go far past this: where the TIFF has 0 the JPEG would give about 255.
  EXPECT_LE(worst, 12);  // JPEG's loss at quality 100, not an inverted ink
  // The profile is asked for after the lines have been read and PostImportLines has finished the
  // import.
  ASSERT_EQ(jpeg.reader->PostImportLines(), S_OK) << veyra::test::errorText(jpeg.filter.Get()).toStdString();
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(jpeg.design->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  ASSERT_EQ(profile->GetCMYKProfileBuffer(&buffer, &size), S_OK);
  QFile gs(QString::fromLatin1(kGhostscriptCmyk));
  ASSERT_TRUE(gs.open(QIODevice::ReadOnly));
  // The recorded profile must equal the file given to tificc byte for byte. EXPECT lets the test
  // go on to free the buffer even when they differ.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer), int(size)), gs.readAll());
  // The buffer from GetCMYKProfileBuffer belongs to the caller, who frees it with the COM task
  // allocator.
  CoTaskMemFree(buffer);
}

}  // namespace
}  // namespace veyra::import::test
