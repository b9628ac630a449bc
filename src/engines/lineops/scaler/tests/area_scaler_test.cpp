// The area reductions of the line scaler: means against a numpy oracle of exact fractions
// and against netpbm's pamscale, the strongest pixel against block maxima and the darkest
// colour, the cases of partial, empty and negative edges, and the calls refused before a
// pixel is written.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "engines/lineops/testing/line_fixture.h"
#include "engines/lineops/testing/netpbm_files.h"
#include "framework/interfaces/line_scaler.h"
#include "testsupport/numpy_python.h"
#include "testsupport/shell_pipeline.h"

namespace area_scaler_test {

using namespace veyra::test::lineops;

namespace {

// Mode 1 offers the means through DoScaleAntiAlias, mode 2 the strongest pixel or darkest colour
// through DoScaleColor. The type codes the pixel size and the line form as worked out in reduce.
ComPtr<ILineScaler> areaScaler(int mode, int type) { return engine<ILineScaler>(CLSID_LineScaler, {mode, type}); }

// Input of one call. Destination pixel i is taken from columns left[i] to right[i] of the rows
// between lower and upper, so left and right need equal lengths, and that length is the number of
// destination pixels.
template <class T>
struct Reduction {
  std::vector<std::vector<T>> rows;
  // Row edges may count from a whole picture: rows[0] stands for row floor(lower). With lower 41
  // and upper 43, rows[0] is row 41 and rows[1] is row 42.
  double lower, upper;
  std::vector<double> left{}, right{};
  // Added to the column edges before they meet the row: edges -1.5 and -0.5 with start 2 cover 0.5
  // to 1.5.
  unsigned start = 0;
};

// One destination line of the reduction, or the result code in *hr.
template <class T>
std::vector<T> reduce(int mode, bool compressed, const Reduction<T>& r, HRESULT* hr = nullptr, unsigned lines = 0,
                      ILineData* into = nullptr, unsigned dstStart = 0) {
  // Types 1, 3 and 5 are compressed lines of 8, 16 and 32 bits, and the next number up is the
  // expanded form: uncompressed 16-bit pixels give 3 + 1 = 4.
  const int type = (sizeof(T) == 1 ? 1 : sizeof(T) == 2 ? 3 : 5) + (compressed ? 0 : 1);
  auto s = areaScaler(mode, type);
  // The call takes raw pointers, so held keeps a reference to each line until the call is over.
  std::vector<ComPtr<ILineData>> held;
  std::vector<ILineData*> rows;
  for (const auto& row : r.rows) {
    held.push_back(lineOf(row, compressed));
    rows.push_back(held.back().Get());
  }
  auto own = lineOf(std::vector<T>(r.left.size()), compressed);
  ILineData* dst = into ? into : own.Get();
  // Copies, because r is const and its vectors would yield pointers to const doubles.
  std::vector<double> left = r.left, right = r.right;
  // A nonzero lines states a row count that differs from the rows really held; 0 states the true
  // one.
  const unsigned given = lines ? lines : static_cast<unsigned>(rows.size());
  const auto n = static_cast<unsigned>(left.size());
  const HRESULT res = mode == 1 ? s->DoScaleAntiAlias(rows.data(), 0, r.start, dst, dstStart, left.data(), right.data(),
                                                      n, given, r.lower, r.upper, 0)
                                : s->DoScaleColor(rows.data(), 0, r.start, dst, dstStart, left.data(), right.data(), n,
                                                  given, r.lower, r.upper, 0);
  if (hr) *hr = res;
  // A caller that passed no hr sees a failure as an empty line that differs from the expected
  // pixels.
  if (FAILED(res)) return {};
  // A successful call leaves its destination expanded, even one that was created compressed.
  EXPECT_FALSE(compressedOf(dst));
  return pixelsOf<T>(dst);
}

// A picture of smooth gradients and a little noise, row after row.
template <class T>
std::vector<std::vector<T>> picture(unsigned size, unsigned full, std::mt19937& rng) {
  std::vector<std::vector<T>> p(size, std::vector<T>(size));
  for (unsigned y = 0; y < size; ++y)
    for (unsigned x = 0; x < size; ++x) {
      // The waves stay between 0.05 and 0.95 of full and the noise adds 0 to 8, so for 255 the
      // peak is about 250 and the clamp leaves the gradients unflattened.
      const double v = full * (0.5 + 0.25 * std::sin(x * 0.21) + 0.2 * std::cos(y * 0.17)) + rng() % 9;
      p[y][x] = static_cast<T>(std::clamp(v, 0.0, double(full)));
    }
  return p;
}

// The reduction of a whole picture by f, one destination row after another: row y of the
// result from edges y f .. (y + 1) f, its block the rows those edges touch.
template <class T>
std::vector<std::vector<T>> reducedPicture(const std::vector<std::vector<T>>& p, double f, unsigned out,
                                           std::vector<Reduction<T>>* blocks = nullptr) {
  std::vector<std::vector<T>> result;
  for (unsigned y = 0; y < out; ++y) {
    Reduction<T> r;
    r.lower = y * f;
    r.upper = (y + 1) * f;
    // Rows touched in part belong to the block: with f = 2.5, row y = 1 has edges 2.5 and 5 and
    // takes source rows 2, 3 and 4. The cap on end keeps the block inside the picture if (y + 1) *
    // f rounds up past its height.
    const auto first = static_cast<unsigned>(std::floor(r.lower));
    const auto end = std::min<unsigned>(static_cast<unsigned>(std::ceil(r.upper)), static_cast<unsigned>(p.size()));
    r.rows.assign(p.begin() + first, p.begin() + end);
    for (unsigned x = 0; x < out; ++x) {
      r.left.push_back(x * f);
      r.right.push_back((x + 1) * f);
    }
    // Even rows go in compressed and odd rows expanded, so one picture tests both line forms
    // against the same expected values.
    result.push_back(reduce<T>(1, y % 2 == 0, r));
    if (blocks) blocks->push_back(r);
  }
  return result;
}

// Compares each reduced picture exactly with the oracle, when python is given, and within 1 with
// pamscale. It returns void because the ASSERT macros leave the function with a plain return; such
// a return ends this helper but not the test that called it.
template <class T>
void meansEqualTheOracleAndPamscale(const QString& python) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::mt19937 rng(132);
  // 16-bit pictures stop at 4095 because 16-bit means are limited to that value, as the 9000 and
  // 5000 case below shows; brighter input would differ from both references.
  const unsigned full = sizeof(T) == 1 ? 255 : 4095;
  struct Factor {
    double f;
    unsigned size, out;
  };
  // In each factor size / f equals out (80 / 2.5 = 32, 74 / 3.7 = 20), so the blocks cover the
  // picture fully and pamscale, which is told only the output width and height, scales by the same
  // factor.
  for (const Factor k : {Factor{2, 80, 40}, Factor{2.5, 80, 32}, Factor{3.7, 74, 20}}) {
    SCOPED_TRACE(testing::Message() << "f " << k.f << " bytes " << sizeof(T));
    const auto p = picture<T>(k.size, full, rng);
    std::vector<Reduction<T>> blocks;
    const auto got = reducedPicture(p, k.f, k.out, &blocks);
    if (!python.isEmpty()) {
      // One compact JSON object per line for each destination row; the oracle answers in the same
      // order, line y holding the pixels of row y separated by spaces.
      QByteArray input;
      for (const auto& r : blocks) {
        QJsonArray rows, left, right;
        for (const auto& row : r.rows) {
          QJsonArray a;
          for (T v : row) a.append(int(v));
          rows.append(a);
        }
        for (double v : r.left) left.append(v);
        for (double v : r.right) right.append(v);
        input += QJsonDocument(QJsonObject{{"rows", rows},
                                           {"lower", r.lower},
                                           {"upper", r.upper},
                                           {"left", left},
                                           {"right", right},
                                           {"start", 0},
                                           {"bits", int(sizeof(T) * 8)}})
                     .toJson(QJsonDocument::Compact) +
                 "\n";
      }
      bool ok = false;
      const QByteArray out =
          veyra::test::runPython(python, QStringLiteral(SCALER_TEST_DIR "/area_oracle.py"), {}, input, &ok);
      ASSERT_TRUE(ok) << out.toStdString();
      const QList<QByteArray> lines = out.split('\n');
      for (unsigned y = 0; y < k.out; ++y) {
        std::vector<T> want;
        for (const QByteArray& v : lines[y].split(' ')) want.push_back(static_cast<T>(v.toUInt()));
        EXPECT_EQ(got[y], want) << "row " << y;
      }
    }
    QByteArray pgm =
        "P5\n" + QByteArray::number(k.size) + " " + QByteArray::number(k.size) + "\n" + QByteArray::number(full) + "\n";
    for (const auto& row : p)
      for (T v : row) {
        // A PGM with a maximum above 255 stores two bytes per sample, high byte first: 1000
        // becomes 03 E8. The peer's output is put together again in the same order below.
        if (sizeof(T) == 2) pgm.append(static_cast<char>(v >> 8));
        pgm.append(static_cast<char>(v & 0xFF));
      }
    ASSERT_TRUE(writeFile(dir.filePath("p.pgm"), pgm));
    // With -linear pamscale averages the sample values as they are, as the scaler does; otherwise
    // it would treat them as gamma-adjusted and give other means.
    const QByteArray peer = veyra::test::runPipeline(
        QString("pamscale -linear -width %1 -height %1 %2").arg(k.out).arg(dir.filePath("p.pgm")));
    int at = 0;
    ASSERT_EQ(netpbmHeader(peer, 4, &at).size(), 4u);
    const auto* q = reinterpret_cast<const unsigned char*>(peer.constData() + at);
    for (unsigned y = 0; y < k.out; ++y)
      for (unsigned x = 0; x < k.out; ++x) {
        const std::size_t i = y * k.out + x;
        const int v = sizeof(T) == 1 ? q[i] : (q[2 * i] << 8 | q[2 * i + 1]);
        // One level of difference is allowed because the two programs may turn a fractional mean
        // into an integer differently.
        ASSERT_LE(std::abs(v - int(got[y][x])), 1) << "pixel " << x << ", " << y;
      }
  }
}

}  // namespace

TEST(AreaReduction, MeansEqualExactBoxMeansAndPamscale) {
  const QString python = veyra::test::pythonWithNumpy();
  if (python.isEmpty()) std::cerr << "python3 with numpy is not installed: the pamscale half only\n";
  meansEqualTheOracleAndPamscale<std::uint8_t>(python);
  meansEqualTheOracleAndPamscale<std::uint16_t>(python);
}

TEST(AreaReduction, MeansOfPartialEmptyAndNegativeEdges) {
  using R8 = Reduction<std::uint8_t>;
  struct Case {
    const char* what;
    R8 r;
    std::vector<std::uint8_t> want;
  };
  const std::vector<std::vector<std::uint8_t>> block{{10, 20, 0}, {30, 40, 0}, {200, 100, 60}};
  // Means drop their fraction: the half-pixel case adds up to 67.5 + 75 + 40 = 182.5, and 182.5 /
  // 4 = 45.625 gives 45. In the negative case rows[0] is row -1, so rows -1 and 0 hold 10 and 30
  // and give 20.
  const Case cases[] = {
      {"four whole pixels", {{block[0], block[1]}, 0, 2, {0}, {2}}, {25}},
      // Weights 0.5, 1, 0.5 both ways: (0.25 (10 + 0 + 200 + 60) + 0.5 (20 + 30 + 0 + 100) + 40) / 4.
      {"half pixels round a 3 x 3 block", {block, 0.5, 2.5, {0.5}, {2.5}}, {45}},
      {"edges within one pixel", {block, 0.25, 0.75, {1.25}, {1.5}}, {20}},
      {"no covered area", {block, 0, 1, {1}, {1}}, {0}},
      {"absolute rows", {{block[1], block[2]}, 41.0, 43.0, {0}, {1}}, {115}},
      {"a negative lower edge takes the rows it covers", {block, -1, 1, {0}, {1}}, {20}},
      {"a negative column start", {block, 0, 1, {-1.5}, {-0.5}, 2}, {15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool compressed : {true, false}) EXPECT_EQ(reduce<std::uint8_t>(1, compressed, c.r), c.want);
  }
  EXPECT_EQ(reduce<std::uint16_t>(1, false, {{{1000, 1000}, {1000, 1000}}, 0, 2, {0}, {2}}),
            (std::vector<std::uint16_t>{1000}));
  // The mean of 9000 and 5000 is 7000, which is cut to 4095.
  EXPECT_EQ(reduce<std::uint16_t>(1, true, {{{9000, 5000}}, 0, 1, {0}, {2}}), (std::vector<std::uint16_t>{4095}));
  // Each colour channel is averaged by itself: 255 and 0 give 127.5, hence 7F in both red and
  // blue.
  EXPECT_EQ(reduce<std::uint32_t>(1, false, {{{0x00FF0000u, 0x000000FFu}}, 0, 1, {0}, {2}}),
            (std::vector<std::uint32_t>{0x007F007Fu}));
  // A flat area keeps its value whatever its partial weights.
  EXPECT_EQ(
      reduce<std::uint8_t>(
          1, false,
          {{std::vector<std::uint8_t>(9, 200), std::vector<std::uint8_t>(9, 200)}, 0.3, 1.7, {0.1, 3.7}, {3.7, 7.3}}),
      (std::vector<std::uint8_t>{200, 200}));
}

TEST(AreaReduction, StrongestPixelsAreBlockMaximaAndTheDarkestColour) {
  std::mt19937 rng(2);
  for (double f : {1.0, 2.5, 3.7}) {
    std::vector<std::vector<std::uint16_t>> rows(4, std::vector<std::uint16_t>(40));
    for (auto& row : rows)
      for (auto& v : row) v = static_cast<std::uint16_t>(rng() % 4096);
    // Edges 0.4 and 3.2 touch all four rows, and a pixel touched in part competes with its full
    // value, so the expected maximum runs over every row without weights.
    Reduction<std::uint16_t> r{rows, 0.4, 3.2, {}, {}};
    std::vector<std::uint16_t> want;
    for (double x = 0; x + f <= 40; x += f) {
      r.left.push_back(x);
      r.right.push_back(x + f);
      std::uint16_t m = 0;
      for (const auto& row : rows)
        for (auto c = static_cast<std::size_t>(std::floor(x)); c < std::ceil(x + f); ++c) m = std::max(m, row[c]);
      want.push_back(m);
    }
    EXPECT_EQ(reduce(2, f > 2, r), want) << f;
  }
  EXPECT_EQ(reduce<std::uint8_t>(2, true, {{{3, 200, 7}}, 0, 1, {0}, {3}}), (std::vector<std::uint8_t>{200}));
  // A right edge of 3.0 ends before column 3 and gives 3, while 3.1 touches that column and gives
  // 4.
  EXPECT_EQ(reduce<std::uint8_t>(2, false, {{{1, 2, 3, 4}}, 0, 1, {1.2, 1.2}, {3.0, 3.1}}),
            (std::vector<std::uint8_t>{3, 4}));
  // Colours: the darkest by (59 G + 11 B + 30 R) / 100, the first of equals, its fourth
  // byte kept; nothing darker than white gives white.
  EXPECT_EQ(reduce<std::uint32_t>(2, false, {{{0x00FFFFFFu, 0x00808080u}}, 0, 1, {0}, {2}}),
            (std::vector<std::uint32_t>{0x00808080u}));
  // White is the starting value and a pixel must be darker to replace it, so the result has fourth
  // byte 00 although the first pixel has FF.
  EXPECT_EQ(reduce<std::uint32_t>(2, true, {{{0xFFFFFFFFu, 0x00FFFFFFu}}, 0, 1, {0}, {2}}),
            (std::vector<std::uint32_t>{0x00FFFFFFu}));
  // The weighted values are 11 for the two blues, about 150 for green and 0 for black, so black
  // wins from the second row with its fourth byte 44.
  EXPECT_EQ(reduce<std::uint32_t>(2, false, {{{0x11000064u, 0x22000064u}, {0x3300FF00u, 0x44000000u}}, 0, 2, {0}, {2}}),
            (std::vector<std::uint32_t>{0x44000000u}));
  // Both pixels have the same red and weigh 30; the first stays.
  EXPECT_EQ(reduce<std::uint32_t>(2, false, {{{0x11640000u, 0x22000000u + 0x640000u}}, 0, 1, {0}, {2}}),
            (std::vector<std::uint32_t>{0x11640000u}));
}

TEST(AreaReduction, RefusedCallsWriteNothing) {
  const std::vector<std::vector<std::uint8_t>> rows{{1, 2, 3}, {4, 5, 6}};
  struct Case {
    const char* what;
    Reduction<std::uint8_t> r;
    unsigned lines, dstLength, dstStart;
    int error;
  };
  const double nan = std::nan("");
  // Each case breaks one bound. The short destination has 2 pixels, but two columns written from
  // start 1 would need 3.
  const Case cases[] = {
      {"rows beyond those given", {rows, 0, 2.5}, 2, 1, 0, 3},
      {"rows given but fewer", {rows, 0, 2}, 1, 1, 0, 3},
      {"columns past a row", {rows, 0, 1, {2}, {3.5}}, 2, 1, 0, 3},
      {"columns before a row", {rows, 0, 1, {-0.5}, {1}}, 2, 1, 0, 3},
      {"a destination too short", {rows, 0, 1, {0, 1}, {1, 2}}, 2, 2, 1, 3},
      {"a lower edge of NaN", {rows, nan, 1, {0}, {1}}, 2, 1, 0, 3},
      {"an infinite right edge", {rows, 0, 1, {0}, {HUGE_VAL}}, 2, 1, 0, 3},
  };
  for (int mode : {1, 2})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " mode " << mode);
      Reduction<std::uint8_t> r = c.r;
      // Cases about rows leave their columns out and get one valid column here, so the refusal can
      // come from the rows alone.
      if (r.left.empty()) r.left = {0}, r.right = {1};
      // The destination starts compressed and filled with 77; a refused call must keep the pixels
      // and must not even have expanded the line.
      auto dst = lineOf(std::vector<std::uint8_t>(c.dstLength, 77), true);
      HRESULT hr = S_OK;
      reduce<std::uint8_t>(mode, false, r, &hr, c.lines, dst.Get(), c.dstStart);
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), std::vector<std::uint8_t>(c.dstLength, 77));
      EXPECT_TRUE(compressedOf(dst.Get()));
    }
  // Lines of another width, a null row, and the methods the objects do not offer.
  auto s = areaScaler(1, 4);
  auto narrow = lineOf(std::vector<std::uint8_t>{1, 2}, false);
  ILineData* one[] = {narrow.Get()};
  ILineData* none[] = {nullptr};
  double l = 0, r = 1;
  EXPECT_EQ(s->DoScaleAntiAlias(one, 1, 0, narrow.Get(), 0, &l, &r, 1, 1, 0, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(s.Get()), 4245);
  auto wide = lineOf(std::vector<std::uint16_t>{1, 2}, false);
  EXPECT_EQ(s->DoScaleAntiAlias(none, 1, 0, wide.Get(), 0, &l, &r, 1, 1, 0, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(s.Get()), 7);
  for (int type : {3, 4}) {
    auto a = areaScaler(1, type), c = areaScaler(2, type);
    EXPECT_EQ(a->DoScaleColor(one, 1, 0, narrow.Get(), 0, &l, &r, 1, 1, 0, 1, 0), E_NOTIMPL);
    EXPECT_EQ(c->DoScaleAntiAlias(one, 1, 0, narrow.Get(), 0, &l, &r, 1, 1, 0, 1, 0), E_NOTIMPL);
    EXPECT_EQ(c->DoScale(narrow.Get(), 0, 0, narrow.Get(), 0, 1, 2.0, 0, 0), E_NOTIMPL);
    // Starts at 9 so that the 0 must have been written by the call; it is 0 for type 3 as well,
    // the code reduce uses for compressed lines.
    char flag = 9;
    ASSERT_EQ(a->IsCompressed(&flag), S_OK);
    EXPECT_EQ(flag, 0);
  }
}

}  // namespace area_scaler_test
