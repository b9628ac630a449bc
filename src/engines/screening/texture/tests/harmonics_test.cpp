// Harmonics of periodic textures: found in the picture of the displayed magnitude, masked
// and transformed back, against the energy numpy finds in the result's spectrum.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "engines/screening/texture/tests/texture_fixture.h"
#include "framework/interfaces/coord.h"
#include "platform/memory.h"

namespace harmonics_test {

using namespace veyra::texture::test;

namespace {

struct Harmonic {
  double x, y, radius;  // normalised
};

std::vector<Harmonic> seek(IFFTTransform* t, IArea* picture, unsigned short threshold) {
  ICoordPair** table = nullptr;
  double* radii = nullptr;
  int count = -1;
  EXPECT_EQ(t->SeekHarmonics(picture, threshold, &table, &radii, &count), S_OK);
  std::vector<Harmonic> out;
  for (int i = 0; i < count; ++i) {
    Harmonic h{0, 0, radii[i]};
    table[i]->GetMM(&h.x, &h.y);
    table[i]->Release();
    out.push_back(h);
  }
  CoTaskMemFree(table);
  CoTaskMemFree(radii);
  return out;
}

// A picture of the magnitude of the area's spectrum.
ComPtr<IArea> pictureOf(IFFTTransform* t, IArea* src, unsigned int n) {
  EXPECT_EQ(t->FFT(src), S_OK);
  ComPtr<IArea> picture = makeArea(n, n, 1);
  EXPECT_EQ(t->MagnitudeToBitmapArea(picture.Get()), S_OK);
  return picture;
}

}  // namespace

// One grating of a kx, ky frequency: the transform mixes (k1, k2) with (k1, -k2), so it
// shows four harmonics besides the zero frequency, at (+-kx, +-ky) in picture coordinates,
// where the grating's phase gives both the real and the imaginary part a share (a phase of
// 0 or pi / 2 leaves one of them empty at the peaks).
TEST(TextureHarmonics, ASingleGratingShowsFourHarmonicsBesidesTheZeroFrequency) {
  const unsigned int n = 64;
  const int kx = 8, ky = 3;  // cycles along the lines' order and along a line's pixels
  ComPtr<IArea> src = makeArea(n, n, 1);
  std::vector<std::uint8_t> p(n * n);
  for (unsigned int l = 0; l < n; ++l)
    for (unsigned int j = 0; j < n; ++j)
      p[l * n + j] = static_cast<std::uint8_t>(
          std::lround(128 + 100 * std::cos(6.283185307179586 * (kx * l + ky * j) / n + 0.785)));
  fill(src.Get(), p);
  ComPtr<IFFTTransform> t = makeTransform(PixmapType_L08Expanded);
  ComPtr<IArea> picture = pictureOf(t.Get(), src.Get(), n);
  const std::vector<Harmonic> found = seek(t.Get(), picture.Get(), 128);
  ASSERT_EQ(found.size(), 5u);
  int outside = 0;
  for (const Harmonic& h : found) {
    const double px = (h.x + 1) * n / 2 - n / 2.0, py = (h.y + 1) * n / 2 - n / 2.0;
    if (std::abs(px) < 0.5 && std::abs(py) < 0.5) continue;
    ++outside;
    EXPECT_NEAR(std::abs(px), kx, 0.01) << px << " " << py;
    EXPECT_NEAR(std::abs(py), ky, 0.01) << px << " " << py;
  }
  EXPECT_EQ(outside, 4);
  // Masked out and transformed back, the grating is gone and the mean stays.
  ICoordPair** table = nullptr;
  double* radii = nullptr;
  int count = 0;
  ASSERT_EQ(t->SeekHarmonics(picture.Get(), 128, &table, &radii, &count), S_OK);
  ComPtr<IArea> mask;
  ASSERT_EQ(t->MakeMaskWithHarmonics(picture.Get(), table, count, 128, 255, mask.ReleaseAndGetAddressOf()), S_OK);
  for (int i = 0; i < count; ++i) table[i]->Release();
  CoTaskMemFree(table);
  CoTaskMemFree(radii);
  EXPECT_EQ(line<std::uint8_t>(mask.Get(), n / 2)[n / 2], 0) << "the zero frequency is never masked";
  ASSERT_EQ(t->MaskApply(mask.Get()), S_OK);
  ComPtr<IArea> back = makeArea(n, n, 1);
  ASSERT_EQ(t->FftInv(back.Get()), S_OK);
  for (std::uint8_t v : pixelsOf<std::uint8_t>(back.Get())) EXPECT_NEAR(v, 128, 1);
}

// A real texture: netpbm's gingham, its strongest harmonics found where the oracle's own
// magnitude picture has them, masked out and transformed back: the oracle's spectrum of the
// result keeps under one per cent of the energy at those bins.
TEST(TextureHarmonics, AGinghamLosesItsHarmonicsToTheirMask) {
  if (!haveNumpy()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  const unsigned int n = 512;
  const unsigned short threshold = 255;
  QTemporaryDir dir;
  const QString pgm = dir.filePath(QStringLiteral("gingham.pgm"));
  QProcess pat, grey;
  pat.setStandardOutputProcess(&grey);
  grey.setStandardOutputFile(pgm);
  pat.start(QStringLiteral("ppmpat"),
            {QStringLiteral("-gingham3"), QStringLiteral("-randomseed=1"), QString::number(n), QString::number(n)});
  grey.start(QStringLiteral("ppmtopgm"), QStringList{});
  if (!pat.waitForStarted() || !grey.waitForStarted()) GTEST_SKIP() << "netpbm is not installed (scripts/bootstrap)";
  ASSERT_TRUE(pat.waitForFinished() && grey.waitForFinished());
  QFile f(pgm);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  const QByteArray header = QByteArray("P5\n") + QByteArray::number(n) + ' ' + QByteArray::number(n) + "\n255\n";
  ASSERT_TRUE(bytes.startsWith(header)) << bytes.left(20).toStdString();
  // Rows of the picture become the area's lines.
  std::vector<std::uint8_t> pixels(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + header.size(),
                                   reinterpret_cast<const std::uint8_t*>(bytes.constData()) + header.size() + n * n);
  const QString src = dir.filePath(QStringLiteral("src")), dst = dir.filePath(QStringLiteral("dst")),
                maskPath = dir.filePath(QStringLiteral("mask"));
  writeRaw(src, pixels);
  ComPtr<IArea> area = makeArea(n, n, 1);
  fill(area.Get(), pixels);
  ComPtr<IFFTTransform> t = makeTransform(PixmapType_L08Expanded);
  ComPtr<IArea> picture = pictureOf(t.Get(), area.Get(), n);
  const std::vector<Harmonic> found = seek(t.Get(), picture.Get(), threshold);
  std::vector<std::pair<double, double>> want;
  for (const QByteArray& l :
       oracle({QStringLiteral("peaks"), src, QString::number(n), QString::number(threshold)}).split('\n'))
    if (const QList<QByteArray> xy = l.split(' '); xy.size() == 2)
      want.emplace_back(xy[0].toDouble(), xy[1].toDouble());
  ASSERT_GT(want.size(), 4u) << "a gingham has more than one grating";
  ASSERT_EQ(found.size(), want.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const double x = (found[i].x + 1) * n / 2, y = (found[i].y + 1) * n / 2;
    const bool matched = std::any_of(want.begin(), want.end(), [&](const auto& w) {
      return std::abs(w.first - x) < 0.5 && std::abs(w.second - y) < 0.5;
    });
    EXPECT_TRUE(matched) << "harmonic at " << x << ", " << y;
  }
  ICoordPair** table = nullptr;
  double* radii = nullptr;
  int count = 0;
  ASSERT_EQ(t->SeekHarmonics(picture.Get(), threshold, &table, &radii, &count), S_OK);
  ComPtr<IArea> mask;
  ASSERT_EQ(t->MakeMaskWithHarmonics(picture.Get(), table, count, threshold, 255, mask.ReleaseAndGetAddressOf()), S_OK);
  for (int i = 0; i < count; ++i) table[i]->Release();
  CoTaskMemFree(table);
  CoTaskMemFree(radii);
  writeRaw(maskPath, pixelsOf<std::uint8_t>(mask.Get()));
  ASSERT_EQ(t->MaskApply(mask.Get()), S_OK);
  ComPtr<IArea> back = makeArea(n, n, 1);
  ASSERT_EQ(t->FftInv(back.Get()), S_OK);
  writeRaw(dst, pixelsOf<std::uint8_t>(back.Get()));
  const QList<QByteArray> e =
      oracle({QStringLiteral("energy"), src, dst, QString::number(n), maskPath}).trimmed().split(' ');
  ASSERT_EQ(e.size(), 2);
  EXPECT_GT(e[1].toInt(), 4);
  EXPECT_LT(e[0].toDouble(), 0.01);
}

TEST(TextureHarmonics, TheColourVariantSearchesNone) {
  ComPtr<IFFTTransform> t = makeTransform(PixmapType_TrCExpanded);
  ComPtr<IArea> picture = makeArea(8, 8, 4);
  ICoordPair** table = nullptr;
  double* radii = nullptr;
  int count = 0;
  EXPECT_EQ(t->SeekHarmonics(picture.Get(), 1, &table, &radii, &count), E_FAIL);
  ComPtr<IArea> mask;
  EXPECT_EQ(t->MakeMaskWithHarmonics(picture.Get(), nullptr, 0, 0, 255, mask.ReleaseAndGetAddressOf()), E_FAIL);
}

}  // namespace harmonics_test
