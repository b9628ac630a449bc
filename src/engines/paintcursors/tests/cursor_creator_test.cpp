// The cursor creator against a per-pixel model written from the profile formulas (cursor_oracle.h), and the
// worked examples of the profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "framework/interfaces/cursor_creator.h"
#include "platform/class_table.h"
#include "testsupport/cursor_oracle.h"
#include "testsupport/error_record.h"

namespace {

using namespace veyra::paintcursors::oracle;

// Makes a new creator on each call. Tests that look up an error number keep one creator instead,
// because they read the number from the object that failed.
ComPtr<ICursorCreator> creator() { return createInstance<ICursorCreator>(CLSID_CursorCreator); }

// The index counts pixels, not bytes. Both depths widen to long, so they compare directly with the
// model's values.
long pixelAt(const void* column, int bytes, unsigned y) {
  return bytes == 1 ? static_cast<const std::uint8_t*>(column)[y] : static_cast<const std::uint16_t*>(column)[y];
}

// The image as rows, top row first, read from an area.
std::vector<std::vector<long>> rowsOf(IArea* area, unsigned w, unsigned h, int bytes) {
  // An area is read by columns, so this turns it into rows and lets the expected images below be
  // written as they look.
  std::vector<std::vector<long>> rows(h, std::vector<long>(w));
  for (unsigned x = 0; x < w; ++x) {
    void* col = nullptr;
    EXPECT_EQ(area->GetLine(x, &col), S_OK);
    for (unsigned y = 0; y < h; ++y) rows[y][x] = pixelAt(col, bytes, y);
  }
  return rows;
}

// Draws one case with a creator of its own. The braces used by the tests fill the case in the
// order width, height, centre size, inner density, outer density, profile, body, bytes per pixel.
std::vector<std::vector<long>> image(const Case& k) {
  ComPtr<IArea> area;
  const HRESULT hr = creator()->CreateCursorArea(k.w, k.h, k.c, k.inner, k.outer, _ESoftType(k.soft),
                                                 _EBodyType(k.body), k.bytes, area.ReleaseAndGetAddressOf());
  EXPECT_EQ(hr, S_OK);
  if (!area) return {};
  return rowsOf(area.Get(), k.w, k.h, k.bytes);
}

// Draws every combination twice, as an area and as a line set, and compares both with the same
// model pixel, so the two outputs are also held equal to each other.
TEST(CursorCreator, MatchesThePixelModelForEveryShapeProfileSizeAndTarget) {
  const ComPtr<ICursorCreator> make = creator();
  ASSERT_TRUE(make);
  // The model's own table is checked before use, by its length and one entry, because a damaged
  // table would give wrong expectations for the pixels.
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
  // The second set has an outer density above the inner one. The last goes beyond 16 bits: 66536
  // and 70000 leave 1000 and 4464 modulo 65536.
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
                // Stops at the first wrong pixel, since a faulty profile would otherwise print a
                // message for each of a great many pixels.
                ASSERT_EQ(pixelAt(col, t.bytes, y), want)
                    << w << "x" << h << " C " << c << " body " << body << " soft " << soft << " bytes " << t.bytes
                    << " inner " << t.inner << " at " << x << "," << y;
                ASSERT_EQ(pixelAt(lineBuffer, t.bytes, y), want) << "line set";
                ++checked;
              }
            }
          }
  // Guards against loops that run empty. The sizes add up to 4721 pixels, and 3 centre sizes, 3
  // bodies, 6 profiles and 4 tone sets make 216 images of each, so about a million pixels are
  // compared.
  EXPECT_GT(checked, 100000);
}

TEST(CursorCreator, TheThreeByThreeEllipseIsACrossWithTheEdgeOfEachProfile) {
  // Indexed by profile number: the density of the four arms, between the full centre and the empty
  // corners.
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
  // The linear profile falls from 255 at the centre to 0 at radius 2.5. One pixel out gives 255 x
  // 0.6 = 153, a diagonal step 255 x 0.434, cut to 110, and the corner at distance 2.83 lies
  // outside and stays 0.
  EXPECT_EQ(image({5, 5, 0, 255, 0, 0, 1, 1}), (Rows{{0, 26, 51, 26, 0},
                                                     {26, 110, 153, 110, 26},
                                                     {51, 153, 255, 153, 51},
                                                     {26, 110, 153, 110, 26},
                                                     {0, 26, 51, 26, 0}}));
  // An even size has no middle pixel, so the inner density 255 does not appear at all and the four
  // central pixels share 127.
  EXPECT_EQ(image({4, 4, 0, 255, 0, 0, 1, 1}), (Rows{{0, 0, 0, 0}, {0, 127, 127, 0}, {0, 127, 127, 0}, {0, 0, 0, 0}}));
  // The middle row and middle column cross at the centre and both reach 255 there, but the shorter
  // side falls off faster: two pixels out, the row still has 87 and the column is down to 8.
  const Rows soft = image({9, 5, 0, 255, 0, 4, 1, 1});
  EXPECT_EQ(soft[2], (std::vector<long>{3, 23, 87, 193, 255, 193, 87, 23, 3}));
  std::vector<long> middleColumn;
  for (const auto& row : soft) middleColumn.push_back(row[4]);
  EXPECT_EQ(middleColumn, (std::vector<long>{8, 107, 255, 107, 8}));
  // An outer density above the inner one rises toward the edge, truncated toward zero.
  const Rows rising = image({5, 5, 0, 50, 200, 0, 1, 1});
  // One pixel out is 200 - 150 x 0.6 = 110 and two pixels out is 200 - 150 x 0.2 = 170.
  EXPECT_EQ(rising[2], (std::vector<long>{170, 110, 50, 110, 170}));
  // Two bytes: the same profile at 16 bits, densities modulo 65536.
  const Rows wide = image({5, 5, 0, 65535, 0, 0, 1, 2});
  // 65535 x 0.2 = 13107 and 65535 x 0.6 = 39321, so the steps are computed at 16 bits and not
  // widened from the 8-bit image.
  EXPECT_EQ(wide[2], (std::vector<long>{13107, 39321, 65535, 39321, 13107}));
  // 131071 and 65536 leave 65535 and 0 modulo 65536, so the whole image must equal the previous
  // one.
  EXPECT_EQ(image({5, 5, 0, 65536 + 65535, 65536, 0, 1, 2}), wide);
}

TEST(CursorCreator, SmallCursorsAreWhollyTheInnerDensity) {
  // Each size has a side of 1 or 2 pixels. The outer density 10 must not appear, whatever the
  // profile, and body 7 shows that this holds for a value outside the range used above.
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
      // The outer density is 40 rather than 0, so that a pixel falling below it can be seen as a
      // value under 40.
      const auto rows = image({w, h, 0, 255, 40, soft, 0, 1});
      for (const auto& row : rows)
        for (long v : row) EXPECT_TRUE(v >= 40 && v <= 255) << w << "x" << h << " soft " << soft << ": " << v;
      // 215 / 254 is an integer division and gives 0, so the corner is 40 for every profile.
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
  // One column short, one row short, and the right size with two bytes per pixel.
  for (const Target t : {Target{4, 5, 1}, Target{5, 4, 1}, Target{5, 5, 2}}) {
    ComPtr<IArea> area;
    // Painted with 9 as both inner and outer density, so the target is uniform and even one pixel
    // written by the refused fill would show.
    ASSERT_EQ(make->CreateCursorArea(t.w, t.h, 0, 9, 9, SoftType_Linear, BodyType_Box, t.bytes,
                                     area.ReleaseAndGetAddressOf()),
              S_OK);
    EXPECT_EQ(make->FillCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, area.Get()), E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(make.Get()), 6);
    EXPECT_EQ(rowsOf(area.Get(), t.w, t.h, t.bytes), std::vector<std::vector<long>>(t.h, std::vector<long>(t.w, 9)));
  }
  // For line sets only the depth is tried here, because a set with too few lines is enlarged
  // rather than refused.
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
  // Filled with 1 throughout, so the pixels outside the cursor can be recognised afterwards.
  ASSERT_EQ(make->CreateCursorArea(7, 6, 0, 1, 1, SoftType_Linear, BodyType_Box, 1, area.ReleaseAndGetAddressOf()),
            S_OK);
  ASSERT_EQ(make->FillCursorArea(5, 5, 0, 255, 0, SoftType_Linear, BodyType_Ellipse, 1, area.Get()), S_OK);
  const auto rows = rowsOf(area.Get(), 7, 6, 1);
  // The cursor goes to the top left corner: its five columns are followed by two that keep the 1,
  // and row 5 below it is untouched.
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
