// Lines of a real image: compress, check and expand give back every pixel.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "geometry/tests/line_fixture.h"
#include "testsupport/temp_env.h"

namespace image_roundtrip_test {

using namespace veyra::test::lines;

namespace {
// A PNG written by netpbm from a photo-like ramp with noise, as a design import meets it.
QImage netpbmImage() {
  // The two programs run one after the other because the second reads the file the first writes.
  // The fixed seed repeats the same noise on each run. A program that can't start, times out or
  // exits with an error yields a null image, which the caller must test for.
  const QString dir = veyra::test::freshDir("netpbm");
  QProcess p;
  p.setStandardOutputFile(dir + "/noise.pgm");
  p.start("pgmnoise", {"300", "200", "-randomseed", "5"});
  if (!p.waitForFinished() || p.exitCode() != 0) return {};
  QProcess png;
  png.setStandardInputFile(dir + "/noise.pgm");
  png.setStandardOutputFile(dir + "/noise.png");
  png.start("pnmtopng", {});
  if (!png.waitForFinished() || png.exitCode() != 0) return {};
  return QImage(dir + "/noise.png");
}

template <class T>
void roundTrip(const QImage& img) {
  // The set has one line per image row. T must match the pixel size of the image's format, since
  // each scan line is read directly as T.
  auto set = makeSet(sizeof(T), img.height());
  for (int y = 0; y < img.height(); ++y) {
    auto line = lineOf(set.Get(), y);
    const T* px = reinterpret_cast<const T*>(img.constScanLine(y));
    std::vector<T> ref(px, px + img.width());
    // Format_RGB32 keeps 0xFF in the top byte, so 0xFF123456 is stored as 0x00123456. The mask is
    // applied to the reference too, so the later comparison stays exact.
    if constexpr (sizeof(T) == 4)
      for (auto& v : ref) v &= 0x00FFFFFFu;
    ASSERT_EQ(line->InitLine(img.width(), 0), S_OK);
    ASSERT_EQ(line->InsertUncompressedPart(0, ref.data(), 0, img.width(), OptimizeMode_None), S_OK);
    ASSERT_EQ(line->Compress(), S_OK);
    unsigned mem = 0, size = 0, rle = 0;
    std::uint64_t illegal = 0;
    // With core and repair both 0, a fault fails the call and nothing is mended, so damage can't
    // be hidden before the line is expanded.
    ASSERT_EQ(line->Check(0, 0, &mem, &size, &rle, &illegal, nullptr), S_OK) << y;
    ASSERT_EQ(line->Uncompress(), S_OK);
    ASSERT_EQ(pixelsOf<T>(line.Get()), ref) << y;
  }
}
}  // namespace

TEST(ImageRoundTrip, DebianLogoInEveryWidth) {
  const QImage logo("/usr/share/pixmaps/debian-logo.png");
  if (logo.isNull()) GTEST_SKIP() << "no debian-logo.png installed";
  roundTrip<std::uint8_t>(logo.convertToFormat(QImage::Format_Grayscale8));
  QImage g16 = logo.convertToFormat(QImage::Format_Grayscale16);
  for (int y = 0; y < g16.height(); ++y) {  // 12-bit values, as the grey lines hold them
    auto* p = reinterpret_cast<std::uint16_t*>(g16.scanLine(y));
    // The shift takes 65535 to 4095, the largest 16-bit pixel the check accepts without a table.
    // Unshifted values would fail as illegal.
    for (int x = 0; x < g16.width(); ++x) p[x] >>= 4;
  }
  roundTrip<std::uint16_t>(g16);
  roundTrip<std::uint32_t>(logo.convertToFormat(QImage::Format_RGB32));
}

TEST(ImageRoundTrip, NetpbmNoiseImage) {
  const QImage img = netpbmImage();
  // Unlike the missing logo, a missing netpbm tool fails this test and doesn't skip it.
  ASSERT_FALSE(img.isNull());
  roundTrip<std::uint8_t>(img.convertToFormat(QImage::Format_Grayscale8));
}

}  // namespace image_roundtrip_test
