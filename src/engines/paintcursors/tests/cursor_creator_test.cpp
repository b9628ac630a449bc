// The cursor creator against a per-pixel model written from the profile formulas, and the
// worked examples of the profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "framework/interfaces/cursor_creator.h"
#include "platform/class_table.h"
#include "testsupport/error_record.h"

namespace {

// The soft curve as the runs "value x count" from k = 0.
const char* const kSoftCurveRuns =
    "254x25 253x16 252x14 251x9 250x6 249x11 248x7 247x7 246x3 245x12 243x9 242x3 241x4 240x5 239x6 238x4 237x8 235x7 "
    "234x1 233x7 232x1 231x4 230x4 229x5 228x5 227x2 226x5 225x1 224x4 223x3 222x3 221x4 220x3 219x3 218x5 217x4 216x3 "
    "215x3 214x4 213x3 211x3 210x4 209x5 208x1 207x5 205x4 204x3 203x2 202x3 201x3 200x5 198x4 197x3 196x2 195x3 194x3 "
    "193x3 192x4 191x2 190x1 189x3 188x4 187x1 186x4 185x2 184x3 183x2 182x1 181x5 179x4 178x5 177x1 176x2 175x3 174x5 "
    "172x2 171x2 170x3 169x2 168x5 167x1 166x2 165x2 164x5 163x1 162x4 161x1 160x4 159x1 158x2 157x3 156x4 155x1 154x4 "
    "153x1 152x2 151x3 150x2 149x3 148x4 146x3 145x3 144x4 143x3 142x2 141x1 140x4 139x1 138x2 137x3 136x2 135x5 134x2 "
    "133x3 132x2 131x1 130x4 129x3 127x7 126x3 125x2 124x3 123x2 122x3 121x3 120x4 119x1 118x2 117x3 116x4 115x1 114x4 "
    "113x3 112x3 110x4 109x3 108x2 107x5 106x1 105x2 104x3 103x5 102x2 101x3 100x2 99x3 98x4 97x1 96x4 95x3 94x2 93x5 "
    "92x1 91x4 90x3 89x3 88x4 87x3 86x1 85x2 84x5 83x2 82x5 81x2 80x5 79x1 78x2 77x7 76x1 75x4 74x3 73x5 72x3 71x2 "
    "70x2 69x6 67x7 66x3 65x4 64x3 63x5 62x3 61x5 60x5 58x5 57x4 56x5 55x3 54x2 53x6 52x5 51x2 50x5 49x5 48x5 47x5 "
    "46x3 45x7 44x5 43x3 42x5 41x2 40x5 39x8 38x7 37x3 36x5 35x9 34x1 33x9 32x5 31x3 30x12 29x3 28x8 27x5 26x7 25x10 "
    "24x8 23x7 22x7 21x6 20x8 19x11 18x10 17x10 16x11 15x7 14x12 13x10 12x15 11x13 10x15 9x20 8x17 7x18 6x22 5x26 4x32 "
    "3x33 2x60 1x65";

std::vector<int> softCurveFromRuns() {
  std::vector<int> s;
  std::istringstream in(kSoftCurveRuns);
  std::string run;
  while (in >> run) {
    const auto x = run.find('x');
    s.insert(s.end(), std::stoi(run.substr(x + 1)), std::stoi(run.substr(0, x)));
  }
  return s;
}

const std::vector<int>& S() {
  static const std::vector<int> s = softCurveFromRuns();
  return s;
}

struct Case {
  unsigned w, h, c, inner, outer;
  int soft, body, bytes;
};

// One pixel, straight from the formulas (t kept inside the band, as the creator decides).
long expectedPixel(const Case& k, unsigned x, unsigned y) {
  const long mask = k.bytes == 1 ? 0xFF : 0xFFFF;
  const long in = k.inner & mask, out = k.outer & mask, D = in - out;
  if (k.w < 3 || k.h < 3) return in;
  if (k.w == 3 && k.h == 3 && k.body == 1) {
    long e = 0;
    switch (k.soft) {
      case 0: e = (in + out) / 2; break;
      case 1: e = out + long(std::trunc(D * 0.86602540378444)); break;
      case 2: e = out + long(std::trunc(D * 0.13397459621556)); break;
      case 3: e = out + long(std::trunc(D * 0.5)); break;
      case 4: e = out + long(std::trunc(D * 0.2559055118110236)); break;
      default: e = 0;
    }
    const bool mid = x == 1, midY = y == 1;
    return mid && midY ? in : (mid || midY ? e : 0);
  }
  if (k.body != 0 && k.body != 1) return 0;
  if (k.soft < 0 || k.soft > 4) return 0;
  const double sx = k.w > k.h ? 1.0 : double(k.h) / k.w, sy = k.w > k.h ? double(k.w) / k.h : 1.0;
  const double cx = k.w / 2.0, cy = k.h / 2.0;
  const unsigned M = std::max(k.w, k.h);
  const double m = std::max(cx, cy);
  double R = 0, r = 0;
  if (M > 4 && M % 2 == 1) R = m, r = k.c / 2.0;
  if (M > 4 && M % 2 == 0) R = m - 0.5, r = k.c / 2.0 - 0.5;
  if (M <= 4 && M % 2 == 1) R = m - 0.5, r = k.c / 2.0 - 0.5;
  if (M <= 4 && M % 2 == 0) R = m - 1, r = k.c / 2.0 - 1;
  const double band = R - r;
  auto axis = [](double i, double centre, bool odd) {
    if (odd) return i >= centre ? i - centre + 0.5 : centre - i - 0.5;
    return i >= centre ? i - centre : centre - i - 1;
  };
  const double dX = axis(x, cx, k.w % 2) * sx, dY = axis(y, cy, k.h % 2) * sy;
  const double d = k.body == 1 ? std::sqrt(dX * dX + dY * dY) : std::max(dX, dY);
  if (k.body == 1 && d > R) return 0;
  if (d <= r) return in;
  if (band <= 0) return out;
  const double t = std::min(d - r, band);
  double f = 0;
  switch (k.soft) {
    case 0: f = (band - t) / band; break;
    case 1: f = std::sqrt(band * band - t * t) / band; break;
    case 2: f = 1 - std::sqrt(band * band - (band - t) * (band - t)) / band; break;
    case 3: f = (std::cos(M_PI * t / band) + 1) * 0.5; break;
    case 4: f = S()[std::size_t(std::round(t * 1285 / band))] / 254.0; break;
  }
  return (out + long(std::trunc(D * f))) & mask;
}

ComPtr<ICursorCreator> creator() { return createInstance<ICursorCreator>(CLSID_CursorCreator); }

long pixelAt(const void* column, int bytes, unsigned y) {
  return bytes == 1 ? static_cast<const std::uint8_t*>(column)[y] : static_cast<const std::uint16_t*>(column)[y];
}

// The image as rows, top row first, read from an area.
std::vector<std::vector<long>> rowsOf(IArea* area, unsigned w, unsigned h, int bytes) {
  std::vector<std::vector<long>> rows(h, std::vector<long>(w));
  for (unsigned x = 0; x < w; ++x) {
    void* col = nullptr;
    EXPECT_EQ(area->GetLine(x, &col), S_OK);
    for (unsigned y = 0; y < h; ++y) rows[y][x] = pixelAt(col, bytes, y);
  }
  return rows;
}

std::vector<std::vector<long>> image(const Case& k) {
  ComPtr<IArea> area;
  const HRESULT hr = creator()->CreateCursorArea(k.w, k.h, k.c, k.inner, k.outer, _ESoftType(k.soft),
                                                 _EBodyType(k.body), k.bytes, area.ReleaseAndGetAddressOf());
  EXPECT_EQ(hr, S_OK);
  if (!area) return {};
  return rowsOf(area.Get(), k.w, k.h, k.bytes);
}

TEST(CursorCreator, MatchesThePixelModelForEveryShapeProfileSizeAndTarget) {
  const ComPtr<ICursorCreator> make = creator();
  ASSERT_TRUE(make);
  ASSERT_EQ(S().size(), 1286u);
  ASSERT_EQ(S()[643], 65);
  std::vector<std::pair<unsigned, unsigned>> sizes;
  for (unsigned w : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 16u})
    for (unsigned h : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 16u}) sizes.push_back({w, h});
  sizes.push_back({40, 25});
  struct Tones {
    int bytes;
    unsigned inner, outer;
  };
  const Tones tones[] = {{1, 255, 0}, {1, 50, 200}, {2, 65535, 0}, {2, 65536 + 1000, 70000}};
  int checked = 0;
  for (const auto& [w, h] : sizes)
    for (unsigned c : {0u, 3u, w + 2})
      for (int body : {0, 1, 2})
        for (int soft = 0; soft <= 5; ++soft)
          for (const Tones& t : tones) {
            const Case k{w, h, c, t.inner, t.outer, soft, body, t.bytes};
            ComPtr<IArea> area;
            ComPtr<IQueryLine> lines;
            ASSERT_EQ(make->CreateCursorArea(w, h, c, t.inner, t.outer, _ESoftType(soft), _EBodyType(body), t.bytes,
                                             area.ReleaseAndGetAddressOf()),
                      S_OK);
            ASSERT_EQ(make->CreateCursorLines(w, h, c, t.inner, t.outer, _ESoftType(soft), _EBodyType(body), t.bytes,
                                              lines.ReleaseAndGetAddressOf()),
                      S_OK);
            for (unsigned x = 0; x < w; ++x) {
              void* col = nullptr;
              ASSERT_EQ(area->GetLine(x, &col), S_OK);
              ComPtr<ILineData> line;
              ASSERT_EQ(lines->QueryLine(line.ReleaseAndGetAddressOf(), int(x)), S_OK);
              void* lineBuffer = nullptr;
              ASSERT_EQ(line->GetLine(&lineBuffer), S_OK);
              for (unsigned y = 0; y < h; ++y) {
                const long want = expectedPixel(k, x, y);
                ASSERT_EQ(pixelAt(col, t.bytes, y), want)
                    << w << "x" << h << " C " << c << " body " << body << " soft " << soft << " bytes " << t.bytes
                    << " inner " << t.inner << " at " << x << "," << y;
                ASSERT_EQ(pixelAt(lineBuffer, t.bytes, y), want) << "line set";
                ++checked;
              }
            }
          }
  EXPECT_GT(checked, 100000);
}

TEST(CursorCreator, TheThreeByThreeEllipseIsACrossWithTheEdgeOfEachProfile) {
  const int edge[] = {127, 220, 34, 127, 65};
  for (int soft = 0; soft <= 4; ++soft) {
    SCOPED_TRACE(soft);
    const auto rows = image({3, 3, 0, 255, 0, soft, 1, 1});
    const int e = edge[soft];
    EXPECT_EQ(rows, (std::vector<std::vector<long>>{{0, e, 0}, {e, 255, e}, {0, e, 0}}));
  }
}

TEST(CursorCreator, WorkedExamplesOfTheProfiles) {
  using Rows = std::vector<std::vector<long>>;
  EXPECT_EQ(image({5, 5, 0, 255, 0, 0, 1, 1}), (Rows{{0, 26, 51, 26, 0},
                                                     {26, 110, 153, 110, 26},
                                                     {51, 153, 255, 153, 51},
                                                     {26, 110, 153, 110, 26},
                                                     {0, 26, 51, 26, 0}}));
  EXPECT_EQ(image({4, 4, 0, 255, 0, 0, 1, 1}), (Rows{{0, 0, 0, 0}, {0, 127, 127, 0}, {0, 127, 127, 0}, {0, 0, 0, 0}}));
  const Rows soft = image({9, 5, 0, 255, 0, 4, 1, 1});
  EXPECT_EQ(soft[2], (std::vector<long>{3, 23, 87, 193, 255, 193, 87, 23, 3}));
  std::vector<long> middleColumn;
  for (const auto& row : soft) middleColumn.push_back(row[4]);
  EXPECT_EQ(middleColumn, (std::vector<long>{8, 107, 255, 107, 8}));
  // An outer density above the inner one rises toward the edge, truncated toward zero.
  const Rows rising = image({5, 5, 0, 50, 200, 0, 1, 1});
  EXPECT_EQ(rising[2], (std::vector<long>{170, 110, 50, 110, 170}));
  // Two bytes: the same profile at 16 bits, densities modulo 65536.
  const Rows wide = image({5, 5, 0, 65535, 0, 0, 1, 2});
  EXPECT_EQ(wide[2], (std::vector<long>{13107, 39321, 65535, 39321, 13107}));
  EXPECT_EQ(image({5, 5, 0, 65536 + 65535, 65536, 0, 1, 2}), wide);
}

TEST(CursorCreator, SmallCursorsAreWhollyTheInnerDensity) {
  for (int body : {0, 1, 7})
    for (int soft : {0, 2, 4})
      for (auto [w, h] : {std::pair{2u, 5u}, std::pair{5u, 2u}, std::pair{1u, 1u}})
        for (const auto& row : image({w, h, 0, 200, 10, soft, body, 1}))
          for (long v : row) EXPECT_EQ(v, 200) << w << "x" << h << " body " << body << " soft " << soft;
}

TEST(CursorCreator, ShortBoxesKeepTheirRimAtTheOuterDensity) {
  // 4 x 3 and 3 x 4: the scaled short side puts the edge pixels beyond the outer radius.
  for (int soft = 0; soft <= 4; ++soft)
    for (auto [w, h] : {std::pair{4u, 3u}, std::pair{3u, 4u}}) {
      const auto rows = image({w, h, 0, 255, 40, soft, 0, 1});
      for (const auto& row : rows)
        for (long v : row) EXPECT_TRUE(v >= 40 && v <= 255) << w << "x" << h << " soft " << soft << ": " << v;
      EXPECT_EQ(rows[0][0], soft == 4 ? 40 + 215 / 254 : 40);
    }
}

TEST(CursorCreator, RefusesWhatItCannotWrite) {
  const ComPtr<ICursorCreator> make = creator();
  // A pixel size other than one or two bytes: error 6, nothing handed out.
  IArea* untouchedArea = reinterpret_cast<IArea*>(0x1);
  EXPECT_EQ(make->CreateCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 4, &untouchedArea), E_FAIL);
  EXPECT_EQ(untouchedArea, reinterpret_cast<IArea*>(0x1));
  EXPECT_EQ(veyra::test::errorNumber(make.Get()), 6);
  IQueryLine* untouchedLines = reinterpret_cast<IQueryLine*>(0x1);
  EXPECT_EQ(make->CreateCursorLines(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 4, &untouchedLines), E_FAIL);
  EXPECT_EQ(untouchedLines, reinterpret_cast<IQueryLine*>(0x1));

  // A target smaller than the cursor, or of another depth, stays as it was.
  struct Target {
    unsigned w, h;
    int bytes;
  };
  for (const Target t : {Target{4, 5, 1}, Target{5, 4, 1}, Target{5, 5, 2}}) {
    ComPtr<IArea> area;
    ASSERT_EQ(make->CreateCursorArea(t.w, t.h, 0, 9, 9, SoftType_Linear, BodyType_Box, t.bytes,
                                     area.ReleaseAndGetAddressOf()),
              S_OK);
    EXPECT_EQ(make->FillCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, area.Get()), E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(make.Get()), 6);
    EXPECT_EQ(rowsOf(area.Get(), t.w, t.h, t.bytes), std::vector<std::vector<long>>(t.h, std::vector<long>(t.w, 9)));
  }
  ComPtr<IQueryLine> wideLines;
  ASSERT_EQ(
      make->CreateCursorLines(5, 5, 0, 9, 9, SoftType_Linear, BodyType_Box, 2, wideLines.ReleaseAndGetAddressOf()),
      S_OK);
  EXPECT_EQ(make->FillCursorLines(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, wideLines.Get()), E_FAIL);

  EXPECT_EQ(make->FillCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, nullptr), E_POINTER);
  EXPECT_EQ(make->FillCursorLines(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, nullptr), E_POINTER);
  EXPECT_EQ(make->CreateCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, nullptr), E_POINTER);
  EXPECT_EQ(make->CreateCursorLines(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, nullptr), E_POINTER);
}

TEST(CursorCreator, FillsTheCallersLargerTargets) {
  const ComPtr<ICursorCreator> make = creator();
  ComPtr<IArea> area;
  ASSERT_EQ(make->CreateCursorArea(7, 6, 0, 1, 1, SoftType_Linear, BodyType_Box, 1, area.ReleaseAndGetAddressOf()),
            S_OK);
  ASSERT_EQ(make->FillCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, area.Get()), S_OK);
  const auto rows = rowsOf(area.Get(), 7, 6, 1);
  EXPECT_EQ(rows[2], (std::vector<long>{51, 153, 255, 153, 51, 1, 1}));
  EXPECT_EQ(rows[5], (std::vector<long>(7, 1)));
  // A line set is given the cursor's size, growing by lines where it has too few.
  ComPtr<IQueryLine> lines;
  ASSERT_EQ(make->CreateCursorLines(2, 2, 0, 1, 1, SoftType_Linear, BodyType_Box, 1, lines.ReleaseAndGetAddressOf()),
            S_OK);
  ASSERT_EQ(make->FillCursorLines(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, lines.Get()), S_OK);
  ComPtr<ILineData> line;
  ASSERT_EQ(lines->QueryLine(line.ReleaseAndGetAddressOf(), 4), S_OK);
  void* buffer = nullptr;
  ASSERT_EQ(line->GetLine(&buffer), S_OK);
  EXPECT_EQ(pixelAt(buffer, 1, 2), 51);
}

}  // namespace
