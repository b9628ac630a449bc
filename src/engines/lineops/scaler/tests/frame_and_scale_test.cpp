// Dilation while scaling against a brute-force search: the largest non-zero pixel within
// table distance h of the scaled position, cyclic, with the drop change; and the calls that
// must fail before anything is written.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_scaler.h"
#include "scale_oracle.h"

namespace frame_and_scale_test {

using namespace veyra::test::lineops;

namespace {

constexpr int kF = 4;  // the distance table's radius, above every h searched
constexpr int kSide = 2 * kF + 1;

// Even types make the expanded objects: 2, 4 and 6 for pixels of one, two and four bytes.
ComPtr<ILineScaler> expandedScaler(int bytes) {
  return engine<ILineScaler>(CLSID_LineScaler, {0, bytes == 1 ? 2 : bytes == 2 ? 4 : 6});
}

// An uneven table (not symmetric in its axes), so that a swapped row and column show.
std::vector<int> distanceTable() {
  std::vector<int> t(kSide * kSide);
  // Rows below the middle cost twice their distance: dx 2, dy 1 gets 2 + 2 = 4, while dx 1, dy 2
  // gets 1 + 4 = 5. Read with the axes swapped, each would take the other's entry.
  for (int dy = -kF; dy <= kF; ++dy)
    for (int dx = -kF; dx <= kF; ++dx) t[(dy + kF) * kSide + dx + kF] = std::abs(dx) + (dy > 0 ? 2 * dy : -dy);
  return t;
}

// The arguments of one call. h is for the brute force alone: the scaler is handed the number of
// lines, which has to be 2h + 1. changeIdx counts lines from 0; from that line on the drop is d2
// instead of d1, and INT_MAX keeps d1 for all of them.
struct Frame {
  int h = 0, s = 0, d1 = 0, d2 = 0, changeIdx = INT_MAX, c = 0;
  unsigned N = 0;
  double f = 1;
  bool flat = false;
};

// dst comes by value, so pixels outside c to c + N - 1 come back as they went in and comparing the
// whole line also catches stray writes. The run is not clipped: c + N must fit in dst.
template <class T>
std::vector<T> bruteForce(const std::vector<std::vector<T>>& rows, const std::vector<int>& table, const Frame& fr,
                          std::vector<T> dst) {
  const std::int64_t S = static_cast<std::int64_t>(rows[0].size());
  const T full = sizeof(T) == 1 ? 0xFF : 0x0FFF;
  for (unsigned i = 0; i < fr.N; ++i) {
    const std::int64_t y = sourceOf(i, S, fr.s, fr.d1, fr.f, false);
    T v = 0;
    for (int dy = -fr.h; dy <= fr.h; ++dy) {
      const int k = dy + fr.h;
      // The scaled position already has d1 taken off. Adding d1 - d2 swaps it for d2: with d1 = 3
      // and d2 = -2 the changed lines are read 5 pixels further on.
      const std::int64_t shift = k >= fr.changeIdx ? std::int64_t{fr.d1} - fr.d2 : 0;
      for (int dx = -fr.h; dx <= fr.h; ++dx) {
        // The sum can be negative or past the end, and floorMod brings it into 0 to S - 1. With S
        // = 5 and h = 3 the 7 columns meet two pixels twice, which a maximum does not mind.
        const T a = rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(floorMod(y + dx + shift, S))];
        // Skipping zero matters for flat output, where any pixel let through turns the result into
        // the full value.
        if (a == 0 || table[(dy + kF) * kSide + dx + kF] > fr.h) continue;
        v = fr.flat ? full : std::max(v, a);
      }
    }
    dst[fr.c + i] = v;
  }
  return dst;
}

template <class T>
std::vector<std::vector<T>> sparseRows(int n, int S, std::mt19937& rng) {
  std::vector<std::vector<T>> rows(static_cast<std::size_t>(n), std::vector<T>(static_cast<std::size_t>(S), 0));
  for (auto& row : rows)
    for (auto& px : row)
      if (rng() % 5 == 0) px = static_cast<T>(sizeof(T) == 4 && rng() % 2 ? 0xFF000000u : 1 + rng() % 200);
  // In one frame with 0xFF000000 this tells an unsigned comparison of whole values from others: as
  // signed numbers 0xFF000000 is the smaller, and a maximum taken byte by byte would give
  // 0xFFFFFFFF.
  if (sizeof(T) == 4) rows[0][0] = static_cast<T>(0x00FFFFFFu);
  return rows;
}

template <class T>
HRESULT frameAndScale(ILineScaler* sc, std::vector<ComPtr<ILineData>>& lines, const Frame& fr, ILineData* out,
                      std::vector<int>& table) {
  std::vector<ILineData*> raw;
  for (auto& l : lines) raw.push_back(l.Get());
  return sc->DoFrameAndScale(raw.data(), static_cast<unsigned>(raw.size()), fr.s, fr.d1, fr.d2, fr.changeIdx, out, fr.c,
                             fr.N, fr.f, table.data(), kF, fr.flat);
}

template <class T>
void framesEqualTheBruteForce() {
  std::mt19937 rng(11);
  std::vector<int> table = distanceTable();
  // One object serves all the cases, so whatever it keeps from a call meets the next shape.
  auto sc = expandedScaler(sizeof(T));
  // The longer lines first: the row buffers stay larger than the shorter lines' windows;
  // the shortest is narrower than the widest frame.
  for (int h = 0; h <= 3; ++h) {
    for (int S : {37, 9, 5}) {
      const auto rows = sparseRows<T>(2 * h + 1, S, rng);
      for (bool compressed : {true, false}) {
        std::vector<ComPtr<ILineData>> lines;
        for (const auto& r : rows) lines.push_back(lineOf(r, compressed));
        for (double f : {0.5, 1.0, 1.6, 2.0}) {
          for (bool flat : {false, true}) {
            if (flat && sizeof(T) == 4) continue;
            // A drop change first makes the row buffers whole lines, larger than the later
            // windows of columns; starts near both ends reach across the line's ends.
            for (int changeIdx : {0, h + 1, INT_MAX}) {
              for (auto [s, d1, d2] : {std::tuple{0, 0, 5}, std::tuple{S - 1, 3, -2}, std::tuple{-S - 2, -7, 1},
                                       std::tuple{S / 2, 0, 0}}) {
                Frame fr;
                fr.h = h;
                fr.s = s;
                fr.d1 = d1;
                fr.d2 = d2;
                fr.changeIdx = changeIdx;
                fr.f = f;
                fr.flat = flat;
                fr.c = 3;
                // Twice the source length goes round the line at every factor here: at 0.5 the run
                // spans 4S source pixels, at 2.0 still S.
                fr.N = static_cast<unsigned>(2 * S);
                const std::vector<T> dst0(fr.N + 5, static_cast<T>(0x77));
                SCOPED_TRACE(testing::Message() << "bytes " << sizeof(T) << " S " << S << " h " << h << " compressed "
                                                << compressed << " f " << f << " flat " << flat << " change "
                                                << changeIdx << " s " << s << " d1 " << d1 << " d2 " << d2);
                auto out = lineOf(dst0, true);
                ASSERT_EQ(frameAndScale<T>(sc.Get(), lines, fr, out.Get(), table), S_OK);
                ASSERT_FALSE(compressedOf(out.Get()));
                ASSERT_EQ(pixelsOf<T>(out.Get()), bruteForce(rows, table, fr, dst0));
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace

TEST(FrameAndScale, EqualsTheBruteForceDilation) {
  framesEqualTheBruteForce<std::uint8_t>();
  framesEqualTheBruteForce<std::uint16_t>();
  framesEqualTheBruteForce<std::uint32_t>();
}

TEST(FrameAndScale, ThePixelAtTheFramesEdgeCountsByItsTableEntry) {
  // Offset (2, 1) from the scaled position: table entry 2 is inside h = 2, entry 3 is not.
  std::vector<std::vector<std::uint8_t>> rows(5, std::vector<std::uint8_t>(20, 0));
  // rows[3] of the five is dy = 3 - 2 = 1, and column 12 is dx = 2 from position 10. A lookup with
  // swapped axes would find 0 in the table and let the pixel count for entry 3 as well.
  rows[3][12] = 90;
  std::vector<int> table(kSide * kSide, 0);
  auto sc = expandedScaler(1);
  for (int entry : {2, 3}) {
    table[(1 + kF) * kSide + 2 + kF] = entry;
    std::vector<ComPtr<ILineData>> lines;
    for (const auto& r : rows) lines.push_back(lineOf(r, true));
    Frame fr;
    fr.h = 2;
    fr.s = 10;
    fr.N = 1;
    // The 5 must be overwritten even when nothing in the frame counts: the result is then 0.
    auto out = lineOf(std::vector<std::uint8_t>(1, 5), false);
    ASSERT_EQ(frameAndScale<std::uint8_t>(sc.Get(), lines, fr, out.Get(), table), S_OK);
    EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get())[0], entry == 2 ? 90 : 0);
  }
}

TEST(FrameAndScale, UncheckableCallsFailBeforeAnythingIsWritten) {
  std::vector<int> table = distanceTable();
  auto sc8 = expandedScaler(1);
  auto sc32 = expandedScaler(4);
  const std::vector<std::uint8_t> before(8, 9);
  auto lines8 = [](int n, int S, bool compressedLast) {
    std::vector<ComPtr<ILineData>> l;
    for (int k = 0; k < n; ++k) l.push_back(lineOf(std::vector<std::uint8_t>(S, 1), compressedLast && k == n - 1));
    return l;
  };
  struct Case {
    const char* what;
    std::vector<ComPtr<ILineData>> lines;
    Frame fr;
    // The radius passed for the table; 0 with three lines (h = 1) asks for more than it covers.
    unsigned F;
    int error;
  };
  Frame base;
  base.h = 1;
  base.N = 8;
  Frame wide = base;
  wide.c = 1;  // one pixel past the destination's end
  Frame flat = base;
  flat.flat = true;
  std::vector<Case> cases;
  cases.push_back({"h above the table", lines8(3, 8, false), base, 0, 3});
  cases.push_back({"an even count", lines8(4, 8, false), base, kF, 3});
  cases.push_back({"a line of another length", {}, base, kF, 3});
  // Index 2 is the case just pushed, so a new case must not go in before it.
  cases[2].lines = lines8(2, 8, false);
  cases[2].lines.push_back(lineOf(std::vector<std::uint8_t>(5, 1), false));
  cases.push_back({"a line of another form", lines8(3, 8, true), base, kF, 3});
  cases.push_back({"a run past the destination", lines8(3, 8, false), wide, kF, 3});
  for (auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    auto out = lineOf(before, false);
    std::vector<ILineData*> raw;
    for (auto& l : cs.lines) raw.push_back(l.Get());
    // Called directly because frameAndScale passes kF for the radius, while one case needs 0.
    EXPECT_EQ(sc8->DoFrameAndScale(raw.data(), static_cast<unsigned>(raw.size()), 0, 0, 0, INT_MAX, out.Get(), cs.fr.c,
                                   cs.fr.N, 1.0, table.data(), cs.F, 0),
              E_FAIL);
    EXPECT_EQ(lastError(sc8.Get()), cs.error);
    EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), before);
  }
  // Flat colours have no full value.
  std::vector<ComPtr<ILineData>> colour;
  for (int k = 0; k < 3; ++k) colour.push_back(lineOf(std::vector<std::uint32_t>(8, 7), false));
  auto out = lineOf(std::vector<std::uint32_t>(8, 9), false);
  EXPECT_EQ(frameAndScale<std::uint32_t>(sc32.Get(), colour, flat, out.Get(), table), E_FAIL);
  EXPECT_EQ(lastError(sc32.Get()), veyra::lineops::err::NotAvailable);
  EXPECT_EQ(pixelsOf<std::uint32_t>(out.Get()), std::vector<std::uint32_t>(8, 9));
  // A missing line or table.
  std::vector<ILineData*> holed = {colour[0].Get(), nullptr, colour[2].Get()};
  EXPECT_EQ(sc32->DoFrameAndScale(holed.data(), 3, 0, 0, 0, INT_MAX, out.Get(), 0, 8, 1.0, table.data(), kF, 0),
            E_FAIL);
  EXPECT_EQ(lastError(sc32.Get()), 7);
  EXPECT_EQ(sc32->DoFrameAndScale(holed.data(), 3, 0, 0, 0, INT_MAX, out.Get(), 0, 8, 1.0, nullptr, kF, 0), E_FAIL);
  EXPECT_EQ(lastError(sc32.Get()), 7);
}

TEST(FrameAndScale, OnlyTheExpandedObjectsFrame) {
  auto compressed = engine<ILineScaler>(CLSID_LineScaler, {0, 1});
  // E_NOTIMPL and not E_FAIL, although the pointers are null and the counts 0: the kind of object
  // decides first.
  EXPECT_EQ(compressed->DoFrameAndScale(nullptr, 0, 0, 0, 0, 0, nullptr, 0, 0, 1.0, nullptr, 0, 0), E_NOTIMPL);
}

}  // namespace frame_and_scale_test
