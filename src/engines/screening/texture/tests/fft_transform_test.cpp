// The texture transform against the numpy oracle of its formulas (texture_oracle.py): the
// spectra of 8-bit, 12-bit and colour areas, the edits, the picture and the statistics;
// and the round trip, the line ranges on threads, and the refusals of areas it cannot take.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <thread>

#include "engines/screening/texture/tests/texture_fixture.h"
#include "framework/interfaces/general_settings.h"
#include "framework/qv_error.h"
#include "services/service_registry/service_registry.h"

namespace fft_transform_test {

using namespace veyra::texture::test;

namespace {

// Drives the transform through its interface on square areas and checks it against a Python
// script, or against values worked out in the tests where no numpy is needed. Pixels go into an
// area and, for the script, into a raw file, so both sides work on the same numbers. The forward
// run binds two caller areas to the transform, then makes a horizontal and a vertical pass; edits,
// pictures, statistics and the inverse all work from that bound spectrum. A test can therefore
// read or overwrite the spectrum from outside between calls.
struct Variant {
  std::int32_t type;
  unsigned int bytes;
  int bits;
  const char* oracleType;
  int magnitudeMax;
};
constexpr Variant kL08{PixmapType_L08Expanded, 1, 8, "u8", 255};
constexpr Variant kL12{PixmapType_L12Expanded, 2, 12, "u16", 4095};
constexpr Variant kTrC{PixmapType_TrCExpanded, 4, 32, "rgb", 255};

// A random area of the variant's pixels.
ComPtr<IArea> randomArea(const Variant& v, unsigned int n, unsigned seed, QString rawPath = {}) {
  // The random values come as 32-bit words and are narrowed to the variant's pixel size before
  // use, so the area and the raw file hold the same pixels in the same width; colour needs no
  // narrowing.
  ComPtr<IArea> a = makeArea(n, n, v.bytes);
  const std::vector<std::uint32_t> p = randomPixels(std::size_t{n} * n, v.bits, seed);
  if (v.bytes == 1) {
    std::vector<std::uint8_t> b(p.begin(), p.end());
    fill(a.Get(), b);
    if (!rawPath.isEmpty()) writeRaw(rawPath, b);
  } else if (v.bytes == 2) {
    std::vector<std::uint16_t> b(p.begin(), p.end());
    fill(a.Get(), b);
    if (!rawPath.isEmpty()) writeRaw(rawPath, b);
  } else {
    fill(a.Get(), p);
    if (!rawPath.isEmpty()) writeRaw(rawPath, p);
  }
  return a;
}

// A copy of a spectrum, not a view: it keeps its values when the transform later edits the areas.
// Both vectors run line by line, so line i, pixel j of an area with side n is at i * n + j.
struct HeldSpectrum {
  std::vector<float> re, im;
};

// The spectrum areas the transform holds and edits: the line-range run's caller areas.
struct HeldAreas {
  // Calling read() before and after an edit gives the two states to compare, because the edits
  // change these areas in place.
  ComPtr<IArea> re, im;
  HeldSpectrum read() const { return {pixelsOf<float>(re.Get()), pixelsOf<float>(im.Get())}; }
};

// Init binds source and spectrum areas and has to come first; then the horizontal pass covers all
// n lines before the vertical one starts.
HeldAreas runForward(IFFTTransform* t, IArea* src, unsigned int n) {
  HeldAreas h{makeArea(n, n, 4), makeArea(n, n, 4)};
  // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns void; a
  // failure here is recorded and the run goes on.
  EXPECT_EQ(t->MultiThreadsFftInit(src, h.re.Get(), h.im.Get()), S_OK);
  EXPECT_EQ(t->MultiThreadsFft(src, 0, n, eFftHorizontalScan), S_OK);
  EXPECT_EQ(t->MultiThreadsFft(src, 0, n, eFftVerticalScan), S_OK);
  return h;
}

// The local references to the spectrum areas end with this call. Tests that go on to ask the
// transform for a picture rely on it keeping references of its own.
HeldSpectrum spectrumOf(IFFTTransform* t, IArea* src, unsigned int n) { return runForward(t, src, n).read(); }

// Returns 0 both when the object has no error interface and when no error is recorded, so a test
// for 0 cannot tell the two apart.
int lastError(IUnknown* object) {
  ComPtr<IQVError> e;
  object->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(e.ReleaseAndGetAddressOf()));
  int n = 0;
  if (e) e->GetError(&n);
  return n;
}

// The largest magnitude sets the scale for a relative tolerance; an empty spectrum gives 0.
float largest(const HeldSpectrum& s) {
  float m = 0;
  for (std::size_t i = 0; i < s.re.size(); ++i) m = std::max(m, std::hypot(s.re[i], s.im[i]));
  return m;
}

}  // namespace

TEST(TextureTransform, SpectraAgreeWithTheCentredSumsAndWithNumpyFft) {
  if (!haveNumpy()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  struct Case {
    Variant v;
    unsigned int n;
  };
  const Case cases[] = {{kL08, 8},
                        {kL12, 8},
                        {kTrC, 8},
                        {kL08, 16},
                        {kL12, 16},
                        {kTrC, 16},
                        {kL08, 64},
                        {kL12, 64},
                        {kTrC, 64},
                        {kL08, 256},
                        {kL12, 1024},
                        // Sides that are no multiple of 8: the lines and rows the tiles leave.
                        {kL08, 20},
                        {kTrC, 36}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.oracleType << " " << c.n);
    const QString src = dir.filePath(QStringLiteral("src")), re = dir.filePath(QStringLiteral("re")),
                  im = dir.filePath(QStringLiteral("im"));
    // Side plus bit count is the seed, so each run repeats the same pixels: the 8-bit area of side
    // 8 uses 16, the 12-bit one 20.
    ComPtr<IArea> area = randomArea(c.v, c.n, c.n + c.v.bits, src);
    ComPtr<IFFTTransform> t = makeTransform(c.v.type);
    const HeldSpectrum ours = spectrumOf(t.Get(), area.Get(), c.n);
    oracle({QStringLiteral("spectrum"), src, QString::number(c.n), QString::number(c.n),
            QString::fromLatin1(c.v.oracleType), re, im});
    const HeldSpectrum want{readRaw<float>(re), readRaw<float>(im)};
    // Fatal, because the loop below indexes both spectra by the size of ours.
    ASSERT_EQ(want.re.size(), ours.re.size());
    // One absolute tolerance serves the whole spectrum: with a largest magnitude of 128 it is
    // 0.0128. A tolerance relative to each value would ask too much of frequencies near zero,
    // where float rounding from the large ones dominates.
    const float tolerance = 1e-4f * largest(want);
    for (std::size_t i = 0; i < ours.re.size(); ++i) {
      ASSERT_NEAR(ours.re[i], want.re[i], tolerance) << "at " << i;
      ASSERT_NEAR(ours.im[i], want.im[i], tolerance) << "at " << i;
    }
  }
}

TEST(TextureTransform, TheInverseGivesTheSourceBackAtMostOneLower) {
  for (const Variant& v : {kL08, kL12}) {
    const unsigned int n = 64;
    ComPtr<IArea> src = randomArea(v, n, 7);
    ComPtr<IArea> dst = makeArea(n, n, v.bytes);
    ComPtr<IFFTTransform> t = makeTransform(v.type);
    // No spectrum areas are passed here, unlike in the line-range calls; the transform itself
    // keeps the spectrum between the two calls.
    ASSERT_EQ(t->FFT(src.Get()), S_OK);
    ASSERT_EQ(t->FftInv(dst.Get()), S_OK);
    // Widening to int lets one comparison serve both depths, and makes a failing 8-bit pixel print
    // as a number instead of a character.
    const auto read = [&](IArea* a) {
      std::vector<int> out;
      if (v.bytes == 1)
        for (auto p : pixelsOf<std::uint8_t>(a)) out.push_back(p);
      else
        for (auto p : pixelsOf<std::uint16_t>(a)) out.push_back(p);
      return out;
    };
    const std::vector<int> a = read(src.Get()), b = read(dst.Get());
    // The way back drops the fraction, so a pixel of 100 that returns as 99.9999 becomes 99, while
    // 100.0001 stays 100. One higher would therefore be an error.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(b[i] == a[i] || b[i] == a[i] - 1) << a[i] << " " << b[i];
  }
}

TEST(TextureTransform, AConstantAreaHasOnlyItsZeroFrequency) {
  const unsigned int n = 16;
  // One value stays under the picture's clamp and the other goes over it: with n = 16 the
  // displayed levels are 48 and 3200, the latter shown as 255.
  for (std::uint8_t v : {std::uint8_t{3}, std::uint8_t{200}}) {
    ComPtr<IArea> src = makeArea(n, n, 1);
    fill(src.Get(), std::vector<std::uint8_t>(n * n, v));
    ComPtr<IFFTTransform> t = makeTransform(PixmapType_L08Expanded);
    const HeldSpectrum s = spectrumOf(t.Get(), src.Get(), n);
    for (unsigned int i = 0; i < n; ++i)
      for (unsigned int j = 0; j < n; ++j) {
        const bool zero = i == n / 2 - 1 && j == n / 2;
        // The value there is the mean itself, v, so the forward transform has already divided the
        // sum of n * n pixels by n * n.
        EXPECT_NEAR(s.re[i * n + j], zero ? v : 0.0f, 1e-4f);
        EXPECT_NEAR(s.im[i * n + j], 0.0f, 1e-4f);
      }
    ComPtr<IArea> picture = makeArea(n, n, 1);
    ASSERT_EQ(t->MagnitudeToBitmapArea(picture.Get()), S_OK);
    // The picture has the zero frequency on line n / 2, one line further down than the spectrum
    // areas, and shows its magnitude multiplied by n.
    EXPECT_EQ(line<std::uint8_t>(picture.Get(), n / 2)[n / 2], std::min(255u, n * v));
  }
}

// Each edit on the spectrum of one random area, against the model's edit of the same
// spectrum: exact, since clearing writes zeros and leaves the rest alone.
TEST(TextureTransform, EditsClearWhatTheModelClears) {
  if (!haveNumpy()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  const unsigned int n = 64;
  QTemporaryDir dir;
  const QString re = dir.filePath(QStringLiteral("re")), im = dir.filePath(QStringLiteral("im"));
  const QString outRe = dir.filePath(QStringLiteral("ore")), outIm = dir.filePath(QStringLiteral("oim"));
  const QString maskPath = dir.filePath(QStringLiteral("mask"));
  // A full turn is about 6.283185, so this width leaves a gap of some 0.000085 radians.
  constexpr float kJustUnderTurn = 6.2831f;
  std::vector<std::uint8_t> maskPixels(n * n, 0);
  for (unsigned int i = 0; i < maskPixels.size(); i += 7) maskPixels[i] = 1;
  maskPixels[3] = 2;  // only exactly 1 marks
  // Index 3 is no multiple of 7, so the 2 there stands where no mark was; an edit that took any
  // nonzero value as a mark would clear a frequency the model keeps.
  writeRaw(maskPath, maskPixels);
  struct Case {
    const char* name;
    std::vector<_EFrequencyAreaFilterParam> filters;
    std::vector<_LocalFilterParam> spots;
    int threshold;  // -1: none
    bool mask;
    // Zero states that the edit must leave the whole spectrum alone, as for a sector of no width,
    // or a spot at the centre even though its radius of 2 reaches past the farthest normalised
    // frequency, at about 1.41.
    int expectCleared;  // -1: some
  };
  const std::vector<Case> cases = {
      {"low pass in a sector", {{EFilterType_LowPass, 0.3f, 0.1f, 0.7f, 1.1f}}, {}, -1, false, -1},
      {"pass band and stop band",
       {{EFilterType_PassBand, 0.5f, 0.2f, 2.0f, 2.5f}, {EFilterType_StopBand, 0.25f, 0.1f, 5.0f, 1.7f}},
       {},
       -1,
       false,
       -1},
      {"high pass across angle 0", {{EFilterType_HighPass, 0.4f, 0.0f, 0.2f, 1.3f}}, {}, -1, false, -1},
      {"low pass just under a turn", {{EFilterType_LowPass, 0.5f, 0.0f, 0.0f, kJustUnderTurn}}, {}, -1, false, -1},
      {"equal sector ends", {{EFilterType_LowPass, 0.0f, 0.0f, 1.0f, 0.0f}}, {}, -1, false, 0},
      {"spots", {}, {{0.3, -0.2, 0.15}, {-0.5, 0.5, 0.1}}, -1, false, -1},
      {"a spot at the centre", {}, {{0.0, 0.0, 2.0}}, -1, false, 0},
      {"threshold", {}, {}, 2, false, -1},
      {"mask", {}, {}, -1, true, -1},
  };
  ComPtr<IArea> src = randomArea(kL08, n, 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new transform and a new forward run, because edits clear values in place
    // and would otherwise add up from case to case.
    ComPtr<IFFTTransform> t = makeTransform(kL08.type);
    const HeldAreas held = runForward(t.Get(), src.Get(), n);
    const HeldSpectrum before = held.read();
    // The script must get the spectrum as it was before the edit, and it gets the transform's own
    // floats, so no difference between two forward transforms enters the exact comparison.
    writeRaw(re, before.re);
    writeRaw(im, before.im);
    QStringList args{QStringLiteral("edit"), re,    im,   QString::number(n), QString::number(n),
                     QStringLiteral("255"),  outRe, outIm};
    if (!c.filters.empty()) {
      args << QStringLiteral("filter");
      // The cases are const, so a copy supplies the writable pointer. Nine significant digits
      // bring a float back exactly from text; fewer could move a sector or band edge across a
      // frequency in the script alone.
      std::vector<_EFrequencyAreaFilterParam> f = c.filters;
      for (const auto& p : f)
        args << QString::number(p.eSelectedFilter) << QString::number(p.flCutoffFrequency, 'g', 9)
             << QString::number(p.flBandWidth, 'g', 9) << QString::number(p.flAnglePosition, 'g', 9)
             << QString::number(p.flAngleWidth, 'g', 9);
      ASSERT_EQ(t->FrequencyAreaFilter(f.data(), static_cast<int>(f.size())), S_OK);
    } else if (!c.spots.empty()) {
      args << QStringLiteral("local");
      // These fields are doubles and need 17 digits to survive the text unchanged.
      std::vector<_LocalFilterParam> s = c.spots;
      for (const auto& p : s)
        args << QString::number(p.dbX, 'g', 17) << QString::number(p.dbY, 'g', 17)
             << QString::number(p.dbRadius, 'g', 17);
      ASSERT_EQ(t->LocalFilter(s.data(), static_cast<int>(s.size())), S_OK);
    } else if (c.threshold >= 0) {
      args << QStringLiteral("threshold") << QString::number(c.threshold);
      ASSERT_EQ(t->ApplyThresholdOnFrequencyArea(static_cast<unsigned short>(c.threshold)), S_OK);
    } else {
      args << QStringLiteral("mask") << maskPath;
      ComPtr<IArea> mask = makeArea(n, n, 1);
      fill(mask.Get(), maskPixels);
      ASSERT_EQ(t->MaskApply(mask.Get()), S_OK);
    }
    oracle(args);
    const HeldSpectrum want{readRaw<float>(outRe), readRaw<float>(outIm)};
    const HeldSpectrum got = held.read();
    ASSERT_EQ(got.re.size(), want.re.size());
    std::size_t cleared = 0;
    for (std::size_t i = 0; i < got.re.size(); ++i) {
      ASSERT_EQ(got.re[i], want.re[i]) << "at line " << i / n << " pixel " << i % n;
      ASSERT_EQ(got.im[i], want.im[i]) << "at line " << i / n << " pixel " << i % n;
      // Counts a frequency only if its real part was nonzero before, so values that were already
      // zero do not pass for cleared ones.
      cleared += got.re[i] == 0.0f && before.re[i] != 0.0f;
    }
    // Equality with the model alone would also hold if neither side cleared anything; the count
    // makes sure that the edit had an effect, or had none where 0 is expected.
    if (c.expectCleared >= 0)
      EXPECT_EQ(cleared, static_cast<std::size_t>(c.expectCleared));
    else
      EXPECT_GT(cleared, 0u);
  }
}

// States the rule directly instead of asking the script, so this sector is still checked where
// numpy is not installed.
TEST(TextureTransform, ALowPassJustUnderATurnClearsEveryOuterFrequencyButTheZero) {
  const unsigned int n = 32;
  ComPtr<IArea> src = randomArea(kL08, n, 5);
  ComPtr<IFFTTransform> t = makeTransform(kL08.type);
  const HeldAreas held = runForward(t.Get(), src.Get(), n);
  _EFrequencyAreaFilterParam f{EFilterType_LowPass, 0.5f, 0.0f, 0.0f, 6.2831f};
  ASSERT_EQ(t->FrequencyAreaFilter(&f, 1), S_OK);
  const HeldSpectrum s = held.read();
  for (unsigned int i = 0; i < n; ++i)
    for (unsigned int j = 0; j < n; ++j) {
      const float u = 2.0f * (i + 1) / n - 1.0f, v = 2.0f * j / n - 1.0f;
      const bool zero = i == n / 2 - 1 && j == n / 2;
      // A radius exactly at the cutoff counts as outside and must be cleared. Frequencies within
      // it, other than the zero one, are not looked at here.
      if (std::sqrt(u * u + v * v) >= 0.5f && !zero) {
        EXPECT_EQ(s.re[i * n + j], 0.0f) << i << " " << j;
      }
      if (zero) {
        EXPECT_NE(s.re[i * n + j], 0.0f);
      }
    }
}

TEST(TextureTransform, PictureAndStatisticsFollowTheDisplayedMagnitude) {
  if (!haveNumpy()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  QTemporaryDir dir;
  const QString re = dir.filePath(QStringLiteral("re")), im = dir.filePath(QStringLiteral("im"));
  const QString pic = dir.filePath(QStringLiteral("pic"));
  for (const Variant& v : {kL08, kL12}) {
    SCOPED_TRACE(v.oracleType);
    const unsigned int n = 32;
    ComPtr<IArea> src = randomArea(v, n, 3);
    ComPtr<IFFTTransform> t = makeTransform(v.type);
    // The two areas' local references are gone after this line, so the picture and the statistics
    // below come from the areas the transform still holds.
    const HeldSpectrum s = runForward(t.Get(), src.Get(), n).read();
    writeRaw(re, s.re);
    writeRaw(im, s.im);
    const QStringList common{re, im, QString::number(n), QString::number(n), QString::number(v.magnitudeMax)};
    oracle(QStringList{QStringLiteral("picture")} + common + QStringList{pic});
    const std::vector<std::uint16_t> want = readRaw<std::uint16_t>(pic);
    ComPtr<IArea> picture = makeArea(n, n, v.bytes);
    ASSERT_EQ(t->MagnitudeToBitmapArea(picture.Get()), S_OK);
    // The script writes 16-bit pixels for both depths, so an 8-bit picture is widened before the
    // comparison.
    std::vector<std::uint16_t> got;
    if (v.bytes == 1)
      for (auto p : pixelsOf<std::uint8_t>(picture.Get())) got.push_back(p);
    else
      got = pixelsOf<std::uint16_t>(picture.Get());
    EXPECT_EQ(got, want);
    // Without a pixel at the maximum the comparison would say nothing about clamping.
    EXPECT_TRUE(std::count(got.begin(), got.end(), v.magnitudeMax) > 0) << "the clamp is not met";
    // The script prints five numbers separated by spaces, in the order of the statistic types 0 to
    // 4.
    const QList<QByteArray> stats = oracle(QStringList{QStringLiteral("stats")} + common).trimmed().split(' ');
    ASSERT_EQ(stats.size(), 5);
    for (unsigned char type = 0; type < 5; ++type) {
      double r = -1;
      ASSERT_EQ(t->MagnitudeStatCalc(type, &r), S_OK);
      EXPECT_DOUBLE_EQ(r, stats[type].toDouble()) << int(type);
    }
    double r = 0;
    // Five is the first number past the last statistic and must be refused even though a spectrum
    // is present.
    EXPECT_EQ(t->MagnitudeStatCalc(5, &r), E_FAIL);
  }
}

TEST(TextureTransform, WithoutASpectrumEveryEditAndStatisticFails) {
  ComPtr<IFFTTransform> t = makeTransform(kL08.type);
  // An 8 by 8 area has a shape the transform accepts, so the failures below come from the absent
  // spectrum and not from the area.
  ComPtr<IArea> a = makeArea(8, 8, 1);
  double r = 0;
  _EFrequencyAreaFilterParam f{};
  _LocalFilterParam spot{0.5, 0.5, 0.1};
  EXPECT_EQ(t->MagnitudeStatCalc(0, &r), E_FAIL);
  EXPECT_EQ(t->FrequencyAreaFilter(&f, 1), E_FAIL);
  EXPECT_EQ(t->ApplyThresholdOnFrequencyArea(1), E_FAIL);
  EXPECT_EQ(t->LocalFilter(&spot, 1), E_FAIL);
  EXPECT_EQ(t->MaskApply(a.Get()), E_FAIL);
  EXPECT_EQ(t->MagnitudeToBitmapArea(a.Get()), E_FAIL);
  EXPECT_EQ(t->FftInv(a.Get()), E_FAIL);
  EXPECT_EQ(lastError(t.Get()), 0) << "a missing spectrum leaves no record";
}

// A spectrum of one value x at the zero frequency transforms back to x in every pixel.
TEST(TextureTransform, TheInverseClampsTwelveBitsAndRecoloursColour) {
  const unsigned int n = 8;
  // The value x is put at the zero frequency; before is what each destination pixel holds ahead of
  // the inverse and after what it must hold then.
  struct Case {
    Variant v;
    float x;
    std::uint32_t before, after;
  };
  // In the first colour case the channels 32, 64 and 128 become 26, 52 and 104, fractions dropped:
  // 128 * 50 / 61 is 104.9. The 12-bit case must stop at 4095, although its 16-bit pixel could
  // hold 5000.
  const Case cases[] = {
      {kL12, 5000.0f, 0, 4095},
      {kL12, -3.0f, 0, 0},
      {kL08, 300.0f, 0, 255},
      {kTrC, 50.5f, 0x7F204080u, 0x7F1A3468u},   // grey 61: each channel * 50 / 61, alpha kept
      {kTrC, 255.5f, 0x00000000u, 0x00FFFFFFu},  // grey 0: all three the level
      {kTrC, 200.5f, 0x0000FF00u, 0x0000FF00u},  // green: 255 * 200 / 150 clamps to 255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.oracleType << " " << c.x);
    ComPtr<IFFTTransform> t = makeTransform(c.v.type);
    ComPtr<IArea> src = makeArea(n, n, c.v.bytes);
    HeldAreas held{makeArea(n, n, 4), makeArea(n, n, 4)};
    ASSERT_EQ(t->MultiThreadsFftInit(src.Get(), held.re.Get(), held.im.Get()), S_OK);
    // Cleared only after Init has bound them: from here on the areas are the spectrum the inverse
    // reads, and all zero bits are 0.0 as a float.
    ASSERT_EQ(held.re->Init(n, n, 0), S_OK);
    ASSERT_EQ(held.im->Init(n, n, 0), S_OK);
    line<float>(held.re.Get(), n / 2 - 1)[n / 2] = c.x;
    ComPtr<IArea> dst = makeArea(n, n, c.v.bytes);
    // The colour inverse takes its hues from the pixels already in the destination, so they have
    // to be set before it runs.
    ASSERT_EQ(dst->Init(n, n, c.before), S_OK);
    // Ranges of four lines, 0 to 3 and 4 to 7; both finish the horizontal pass before the vertical
    // one begins.
    for (auto dir : {eFftHorizontalScan, eFftVerticalScan})
      for (unsigned int b = 0; b < n; b += 4) ASSERT_EQ(t->MultiThreadsFftInv(dst.Get(), b, 4, dir), S_OK);
    if (c.v.bytes == 2)
      for (auto p : pixelsOf<std::uint16_t>(dst.Get())) ASSERT_EQ(p, c.after);
    else if (c.v.bytes == 1)
      for (auto p : pixelsOf<std::uint8_t>(dst.Get())) ASSERT_EQ(p, c.after);
    else
      for (auto p : pixelsOf<std::uint32_t>(dst.Get())) ASSERT_EQ(p, c.after) << std::hex << p;
  }
}

TEST(TextureTransform, FourThreadsOverLineRangesGiveTheWholeTransformBitForBit) {
  const unsigned int n = 128;
  ComPtr<IArea> src = randomArea(kL08, n, 21);
  ComPtr<IFFTTransform> whole = makeTransform(kL08.type), ranged = makeTransform(kL08.type);
  const HeldAreas one = runForward(whole.Get(), src.Get(), n);
  HeldAreas four{makeArea(n, n, 4), makeArea(n, n, 4)};
  ASSERT_EQ(ranged->MultiThreadsFftInit(src.Get(), four.re.Get(), four.im.Get()), S_OK);
  auto onThreads = [&](auto&& call) {
    std::vector<std::thread> threads;
    for (unsigned int q = 0; q < 4; ++q) threads.emplace_back([&, q] { EXPECT_EQ(call(q * n / 4, n / 4), S_OK); });
    // Joining here is the barrier between the passes: no vertical range starts until every
    // horizontal one is done. It also keeps the captured references valid while threads use them.
    for (auto& th : threads) th.join();
  };
  for (auto dir : {eFftHorizontalScan, eFftVerticalScan})
    onThreads([&](unsigned int b, unsigned int c) { return ranged->MultiThreadsFft(src.Get(), b, c, dir); });
  const HeldSpectrum a = one.read(), b = four.read();
  // No tolerance: how the lines are divided must not change a single result.
  EXPECT_EQ(a.re, b.re);
  EXPECT_EQ(a.im, b.im);
  ComPtr<IArea> back1 = makeArea(n, n, 1), back4 = makeArea(n, n, 1);
  ASSERT_EQ(whole->FftInv(back1.Get()), S_OK);
  for (auto dir : {eFftHorizontalScan, eFftVerticalScan})
    onThreads([&](unsigned int b, unsigned int c) { return ranged->MultiThreadsFftInv(back4.Get(), b, c, dir); });
  EXPECT_EQ(pixelsOf<std::uint8_t>(back1.Get()), pixelsOf<std::uint8_t>(back4.Get()));
}

TEST(TextureTransform, AreasItCannotTakeAreRefusedAndNothingIsTouched) {
  ComPtr<IFFTTransform> t = makeTransform(kL08.type);
  ComPtr<IArea> good = randomArea(kL08, 8, 1);
  // A valid spectrum is in place first, so the refusals of the inverse, the picture and the mask
  // below are due to the area's shape.
  const HeldAreas held = runForward(t.Get(), good.Get(), 8);
  const HeldSpectrum before = held.read();
  struct Case {
    const char* name;
    unsigned int w, h, bytes;
  };
  const Case cases[] = {{"wider than high", 8, 6, 1}, {"odd side", 7, 7, 1}, {"empty", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IArea> bad = makeArea(c.w, c.h, c.bytes);
    // The spectrum areas match the source in size, which leaves its shape as the only reason to
    // refuse.
    ComPtr<IArea> re = makeArea(c.w, c.h, 4), im = makeArea(c.w, c.h, 4);
    EXPECT_EQ(t->FFT(bad.Get()), E_FAIL);
    EXPECT_EQ(lastError(t.Get()), 6);
    EXPECT_EQ(t->MultiThreadsFftInit(bad.Get(), re.Get(), im.Get()), E_FAIL);
    EXPECT_EQ(lastError(t.Get()), 6);
    EXPECT_EQ(t->FftInv(bad.Get()), E_FAIL);
    EXPECT_EQ(t->MagnitudeToBitmapArea(bad.Get()), E_FAIL);
    EXPECT_EQ(t->MaskApply(bad.Get()), E_FAIL);
  }
  const HeldSpectrum after = held.read();
  // Failed calls with other areas must neither change the held spectrum nor write into it.
  EXPECT_EQ(before.re, after.re);
  // Line ranges one beyond the area, and a begin that wraps past the end in 32 bits.
  for (auto dir : {eFftHorizontalScan, eFftVerticalScan}) {
    EXPECT_EQ(t->MultiThreadsFft(good.Get(), 1, 8, dir), E_FAIL);
    EXPECT_EQ(lastError(t.Get()), 5);
    // In 32 bits 0xFFFFFFF8 + 16 is 8, so a check of begin plus count against the height of 8
    // would let this range through.
    EXPECT_EQ(t->MultiThreadsFft(good.Get(), 0xFFFFFFF8u, 16, dir), E_FAIL);
    EXPECT_EQ(lastError(t.Get()), 5);
    EXPECT_EQ(t->MultiThreadsFftInv(good.Get(), 4, 5, dir), E_FAIL);
    EXPECT_EQ(lastError(t.Get()), 5);
  }
  EXPECT_EQ(held.read().re, before.re);
}

TEST(TextureTransform, CreationTakesTheThreeExpandedPixelTypes) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_FFTTransform);
  ASSERT_TRUE(c);
  EXPECT_FALSE(c.As<IFFTTransform>()) << "no interface before the variant is made";
  std::int32_t type = PixmapType_L08Expanded;
  // The type is a valid one, so only the length of 3 bytes can cause the refusal.
  EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(&type), 3), E_INVALIDARG);
  for (std::int32_t refused : {0, 1, 3, 5, 7}) {
    EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(&refused), 4), E_FAIL);
    // The number is read from the object before any variant exists; refusals do not use it up, as
    // the successful Create below shows.
    EXPECT_EQ(lastError(c.Get()), 4331);
  }
  EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(&type), 4), S_OK);
  ComPtr<IFFTTransform> t = c.As<IFFTTransform>();
  ASSERT_TRUE(t);
  // Both start with values other than the expected ones, so a call that returns S_OK without
  // writing its result is noticed.
  _EPixmapType got = PixmapType_None;
  char compressed = 1;
  EXPECT_EQ(t->GetPixmapType(&got), S_OK);
  EXPECT_EQ(got, PixmapType_L08Expanded);
  EXPECT_EQ(t->IsCompressed(&compressed), S_OK);
  EXPECT_EQ(compressed, 0);
  CLSID byName{};
  EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Weavescope.FFTTransform.1"), &byName), S_OK);
  EXPECT_EQ(byName, CLSID_FFTTransform);
}

TEST(TextureTransform, TheShadeMapDumpWritesOnlyWhereASettingNamesAFile) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(settings);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dump.txt"));
  ComPtr<IFFTTransform> t = makeTransform(kL08.type);
  ComPtr<IArea> src = makeArea(4, 4, 1);
  fill(src.Get(), std::vector<std::uint8_t>{1, 2, 3, 4, 10, 20, 30, 40, 5, 6, 7, 8, 50, 60, 70, 80});
  ASSERT_EQ(settings->SetTextureDumpFile(QString()), S_OK);
  // With no file named the call still succeeds; it just writes nothing.
  EXPECT_EQ(t->SaveL08ShadeMapToDisk(src.Get(), 1, 2), S_OK);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(settings->SetTextureDumpFile(path), S_OK);
  EXPECT_EQ(t->SaveL08ShadeMapToDisk(src.Get(), 1, 2), S_OK);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Row j holds byte H - 1 - j of lines 1 and 2.
  EXPECT_EQ(f.readAll(), QByteArray("40,8,\r\n30,7,\r\n20,6,\r\n10,5,\r\n"));
  EXPECT_EQ(t->SaveL08ShadeMapToDisk(src.Get(), 3, 2), E_FAIL);
  EXPECT_EQ(lastError(t.Get()), 5);
  // The directory does not exist, so the file cannot be opened; the line range is valid and cannot
  // be the cause.
  ASSERT_EQ(settings->SetTextureDumpFile(dir.filePath(QStringLiteral("missing/dump.txt"))), S_OK);
  EXPECT_EQ(t->SaveL08ShadeMapToDisk(src.Get(), 0, 1), E_FAIL);
  // The transform was never handed this settings object and still follows it, so the path has to
  // be taken back before other code meets it.
  settings->SetDefaultTextureDumpFile();
}

}  // namespace fft_transform_test
