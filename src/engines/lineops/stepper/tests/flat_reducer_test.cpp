// The flat reducer: separations against netpbm's pnmremap and a brute-force search of the
// threshold and last-colour rule; the colour choice against ppmhist and a numpy box split;
// shared caches on several threads; and the calls refused before anything is written.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "engines/lineops/testing/line_fixture.h"
#include "engines/lineops/testing/netpbm_files.h"
#include "framework/interfaces/flat_reducer.h"
#include "geometry/areas/large_allocator.h"
#include "testsupport/numpy_python.h"
#include "testsupport/shell_pipeline.h"

namespace flat_reducer_test {

using namespace veyra::test::lineops;

namespace {

// The sort key of the colours PreReduce returns: the three low bytes added, at most 765, with the
// top byte ignored. Different colours can share a sum.
int channelSum(std::uint32_t c) { return static_cast<int>((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF)); }

// The largest result is 3 * 255 * 255 = 195075, so the sum cannot overflow, and a top byte in
// either value plays no part.
std::uint32_t squaredDistance(std::uint32_t a, std::uint32_t b) {
  std::uint32_t d = 0;
  for (int s : {0, 8, 16}) {
    const int x = static_cast<int>(a >> s & 0xFF) - static_cast<int>(b >> s & 0xFF);
    d += static_cast<std::uint32_t>(x * x);
  }
  return d;
}

// The list index a pixel is separated as, by search over the whole list: -1 for none.
int bruteForce(std::uint32_t pixel, const std::vector<unsigned>& list, int tolerance) {
  // The tolerance is scaled by 2.55 and squared: 10 gives 650, 100 gives 65025 and 255 gives
  // 422825. The last is above the largest possible distance, so 255 accepts every pixel.
  const double limit = std::trunc(double(tolerance) * tolerance * 6.5025);
  int best = -1;
  // One step above what two colours can differ by, 196608 against 195075, so the first entry
  // within the limit is always taken.
  std::uint32_t bestD = 3 * 256 * 256;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const std::uint32_t d = squaredDistance(pixel & 0xFFFFFF, list[i]);
    // The strict comparison leaves a tie with the lower index.
    if (d < bestD && d <= limit) best = i, bestD = d;
  }
  // Below 255 the last entry still competes for pixels, but those it wins count as matching
  // nothing. They are not passed on to the second nearest colour.
  if (tolerance < 255 && best == static_cast<int>(list.size()) - 1) return -1;
  return best;
}

// Draws until n different 24-bit colours are found, so a list index names one colour without
// doubt. The loop could not end for n above 2^24.
std::vector<unsigned> randomColours(std::mt19937& rng, int n) {
  std::vector<unsigned> out;
  while (static_cast<int>(out.size()) < n) {
    const unsigned c = rng() & 0xFFFFFF;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// Pixels whose nearest list colour is unique, with random alpha bytes; some equal a list
// colour, some lie near one.
std::vector<std::uint32_t> pictureFor(std::mt19937& rng, const std::vector<unsigned>& list, int n) {
  std::vector<std::uint32_t> px;
  while (static_cast<int>(px.size()) < n) {
    std::uint32_t c = rng() & 0xFFFFFF;
    // About a quarter of the draws start from a list colour, a third of them exact and the rest
    // with the low three bits of each channel flipped at random. Purely random pixels would hardly
    // ever match at small tolerances.
    if (rng() % 4 == 0) c = list[rng() % list.size()] ^ (rng() % 3 == 0 ? 0 : (rng() & 0x070707));
    std::vector<std::uint32_t> d;
    for (unsigned l : list) d.push_back(squaredDistance(c, l));
    std::sort(d.begin(), d.end());
    // A pixel equally far from its two nearest colours is dropped, since the searches compared
    // here might settle the tie differently.
    if (d.size() > 1 && d[0] == d[1]) continue;
    px.push_back(c | (rng() & 0xFF000000u));
  }
  return px;
}

ComPtr<IFlatReducer> reducer(int type) { return engine<IFlatReducer>(CLSID_FlatReducer, {type}); }

// Separates one line and returns the destination pixels. The list comes by value because Do takes
// a pointer to non-const colours, and a change made there must not reach the caller's list.
template <class T>
std::vector<T> separated(IFlatReducer* r, const std::vector<std::uint32_t>& px, std::vector<unsigned> list,
                         int tolerance, unsigned colour, const std::vector<T>& before, bool compressedSource) {
  // Do gets the positions 7 and 9 with a count that already spans the lines. The callers still
  // compare pixel i with pixel i, so these positions must not shift what is read or written.
  auto src = lineOf(px, compressedSource);
  auto dst = lineOf(before, true);
  EXPECT_EQ(r->Do(src.Get(), 7, dst.Get(), 9, static_cast<int>(px.size()), list.data(), static_cast<int>(list.size()),
                  tolerance, colour, OptimizeMode_Joinings),
            S_OK);
  EXPECT_FALSE(compressedOf(dst.Get()));
  return pixelsOf<T>(dst.Get());
}

}  // namespace

TEST(FlatReducer, SeparationsAtTolerance255EqualPnmremap) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::mt19937 rng(99);
  // Twelve colours are separated one by one, the last included: at tolerance 255 the rule about
  // the last colour does not apply.
  const std::vector<unsigned> palette = randomColours(rng, 12);
  const std::vector<std::uint32_t> px = pictureFor(rng, palette, 64 * 8);
  const QString pal = dir.filePath("palette.ppm"), pic = dir.filePath("picture.ppm");
  // The palette is written as a picture 12 pixels wide, the form in which pnmremap takes its map
  // file.
  ASSERT_TRUE(writeFile(pal, ppmOf(std::vector<std::uint32_t>(palette.begin(), palette.end()), 12)));
  ASSERT_TRUE(writeFile(pic, ppmOf(px, 64)));
  const std::vector<std::uint32_t> mapped =
      coloursOfPpm(veyra::test::runPipeline("pnmremap -nofs -mapfile=" + pal + " " + pic + " 2>/dev/null"));
  ASSERT_EQ(mapped.size(), px.size());
  auto r = reducer(PixmapType_L08Expanded);
  for (unsigned k = 0; k < palette.size(); ++k) {
    // The destination starts as nines, so a pixel left unwritten would show up as neither 255 nor
    // 0.
    const auto got =
        separated<std::uint8_t>(r.Get(), px, palette, 255, k, std::vector<std::uint8_t>(px.size(), 9), true);
    for (std::size_t i = 0; i < px.size(); ++i)
      ASSERT_EQ(got[i], mapped[i] == palette[k] ? 255 : 0) << "colour " << k << " pixel " << i;
  }
}

TEST(FlatReducer, ThresholdAndLastColourRuleMatchABruteForceSearch) {
  std::mt19937 rng(5);
  const std::vector<unsigned> list = randomColours(rng, 9);
  const std::vector<std::uint32_t> px = pictureFor(rng, list, 3000);
  std::vector<std::uint16_t> before(px.size());
  for (auto& v : before) v = static_cast<std::uint16_t>(rng() % 4096);
  for (int type :
       {PixmapType_L08Compressed, PixmapType_L08Expanded, PixmapType_L12Compressed, PixmapType_L12Expanded}) {
    auto r = reducer(type);
    // The odd types leave pixels of other colours as they were, and the even types set them to 0.
    // That is why the old contents are kept for the comparison.
    const bool keeps = type % 2 == 1;
    const std::uint16_t full = type <= 2 ? 255 : 4095;
    for (int tolerance : {0, 10, 100, 255}) {
      // Index 8 is the last of the nine colours, so below tolerance 255 it must match no pixel at
      // all.
      for (unsigned k : {0u, 4u, 8u}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " tolerance " << tolerance << " colour " << k);
        std::vector<std::uint16_t> got;
        if (type <= 2) {
          std::vector<std::uint8_t> b8(before.begin(), before.end());
          for (auto& v : b8) v = static_cast<std::uint8_t>(v);
          const auto g = separated(r.Get(), px, list, tolerance, k, b8, tolerance == 10);
          got.assign(g.begin(), g.end());
          // The 8-bit line could hold only the low byte of the old values, 160 for 4000, so the
          // values expected of a keeping type are narrowed in the same way.
          for (std::size_t i = 0; i < px.size(); ++i) before[i] = static_cast<std::uint8_t>(before[i]);
        } else {
          got = separated(r.Get(), px, list, tolerance, k, before, tolerance == 10);
        }
        for (std::size_t i = 0; i < px.size(); ++i) {
          const bool hit = bruteForce(px[i], list, tolerance) == static_cast<int>(k);
          ASSERT_EQ(got[i], hit ? full : (keeps ? before[i] : 0)) << "pixel " << i;
        }
      }
    }
  }
  // A tolerance of 0 separates exact matches only, never the last colour.
  auto r = reducer(PixmapType_L08Expanded);
  std::vector<unsigned> two{0x102030, 0x405060};
  // The middle pixel is one step from the first colour: enough to miss at tolerance 0, where the
  // limit is 0, and still nearest to that colour at 255.
  const std::vector<std::uint32_t> exact{0x102030, 0x102031, 0x405060};
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), exact, two, 0, 0, {1, 1, 1}, false),
            (std::vector<std::uint8_t>{255, 0, 0}));
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), exact, two, 0, 1, {1, 1, 1}, false), (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), exact, two, 255, 1, {1, 1, 1}, false),
            (std::vector<std::uint8_t>{0, 0, 255}));
  // A colour number outside the list matches nothing, also not the pixels of no colour.
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), exact, two, 0, 254, {1, 1, 1}, false),
            (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST(FlatReducer, ParameterChangesClearTheCache) {
  // A single reducer serves all the calls, since the test is about what it remembers from the call
  // before.
  auto r = reducer(PixmapType_L08Expanded);
  // Colours whose low byte is 0 differ in their second byte only.
  std::vector<unsigned> a{0x000100, 0x00F000, 0xFFFF00}, b{0x00F000, 0x000100, 0xFFFF00};
  const std::vector<std::uint32_t> px{0x000100, 0x00F000};
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), px, a, 100, 0, {0, 0}, false), (std::vector<std::uint8_t>{255, 0}));
  // List b swaps the first two colours of a, so the same pixels now have other indices. Indices
  // remembered from a would give 255, 0 again.
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), px, b, 100, 0, {0, 0}, false), (std::vector<std::uint8_t>{0, 255}));
  // Only the tolerance changes here, from 100 to 0.
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), px, b, 0, 0, {0, 0}, false), (std::vector<std::uint8_t>{0, 255}));
  // The list PreReduce hands back is the cached one; the cache of the list before is
  // cleared all the same.
  std::vector<int> hist(1u << 24, 0);
  // The histogram is indexed by the 24-bit colour itself, hence its 2^24 entries.
  hist[0x000100] = 5;
  hist[0x00F000] = 3;
  hist[0xFFFFFF] = 1;
  std::vector<unsigned> found(3);
  int n = 0;
  ASSERT_EQ(r->PreReduce(hist.data(), found.data(), 3, &n), S_OK);
  ASSERT_EQ(n, 3);
  // The colours come in order of channel sum: 1, 240 and 765. Here that is not the order of their
  // counts turned round, since the most frequent comes first.
  EXPECT_EQ(found, (std::vector<unsigned>{0x000100, 0x00F000, 0xFFFFFF}));
  // Index 0 was 0x00F000 in list b and is 0x000100 now, so an index kept from before PreReduce
  // would give 0, 255.
  EXPECT_EQ(separated<std::uint8_t>(r.Get(), px, found, 0, 0, {0, 0}, false), (std::vector<std::uint8_t>{255, 0}));
}

TEST(FlatReducer, ChosenColoursOfSmallHistogramsAreThoseOfPpmhist) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::mt19937 rng(11);
  struct Case {
    int distinct, asked;
  };
  for (const Case c : {Case{1, 5}, Case{7, 7}, Case{30, 50}, Case{51, 51}, Case{60, 254}, Case{254, 300}}) {
    SCOPED_TRACE(testing::Message() << c.distinct << " colours of " << c.asked);
    const std::vector<unsigned> colours = randomColours(rng, c.distinct);
    std::vector<std::uint32_t> px;
    // The first pixels take each colour once and only the rest are random, so the picture is sure
    // to hold all the distinct colours.
    for (int i = 0; i < 600; ++i) px.push_back(colours[i < c.distinct ? i : rng() % c.distinct]);
    std::vector<int> hist(1u << 24, 0);
    for (std::uint32_t p : px) ++hist[p];
    const QString pic = dir.filePath("picture.ppm");
    ASSERT_TRUE(writeFile(pic, ppmOf(px, 600)));
    // A set, because ppmhist lists colours in an order of its own; only membership is compared.
    std::set<unsigned> listed;
    for (const QByteArray& line : veyra::test::runPipeline("ppmhist -noheader " + pic).split('\n')) {
      const QList<QByteArray> f = line.simplified().split(' ');
      // The first three fields are red, green and blue. Lines with fewer fields, such as the empty
      // one after the last line break, are passed over.
      if (f.size() >= 3) listed.insert(f[0].toUInt() << 16 | f[1].toUInt() << 8 | f[2].toUInt());
    }
    ASSERT_EQ(static_cast<int>(listed.size()), c.distinct);
    // At most 254 colours are returned, so asking for 300 gives room for 254. No case has more
    // colours than room, so each histogram must come back whole.
    const int room = std::min(c.asked, 254);
    // One entry more than the reducer may fill, to catch a write past the end. For 1 colour of 5
    // asked, entry 0 is the colour, 1 to 4 must be zeroed and entry 5 must keep its mark.
    std::vector<unsigned> found(static_cast<std::size_t>(room) + 1, 0xABCDEF);
    int n = 0;
    auto r = reducer(PixmapType_L12Compressed);
    ASSERT_EQ(r->PreReduce(hist.data(), found.data(), c.asked, &n), S_OK);
    ASSERT_EQ(n, c.distinct);
    EXPECT_EQ(std::set<unsigned>(found.begin(), found.begin() + n), listed);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.begin() + n,
                               [](unsigned a, unsigned b) { return channelSum(a) < channelSum(b); }));
    EXPECT_TRUE(std::all_of(found.begin() + n, found.begin() + room, [](unsigned v) { return v == 0; }));
    EXPECT_EQ(found[room], 0xABCDEFu) << "written past the colours asked for";
  }
}

TEST(FlatReducer, ChosenColoursOfLargeHistogramsAreThoseOfANumpyBoxSplit) {
  const QString python = veyra::test::pythonWithNumpy();
  if (python.isEmpty()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  std::mt19937 rng(21);
  // Clusters of colours round a few centres, with counts of every size.
  std::vector<int> hist(1u << 24, 0);
  QByteArray listing;
  const std::vector<unsigned> centres = randomColours(rng, 9);
  for (int i = 0; i < 2500; ++i) {
    const unsigned base = centres[rng() % centres.size()];
    unsigned c = 0;
    for (int s : {0, 8, 16})
      c |= static_cast<unsigned>(std::clamp(int(base >> s & 0xFF) + int(rng() % 61) - 30, 0, 255)) << s;
    // A colour drawn twice is skipped, so the listing has one line per colour and agrees with the
    // histogram.
    if (hist[c]) continue;
    // Every fifth draw may count up to 5000 and the others up to 40, which mixes a few heavy
    // colours with many light ones.
    hist[c] = 1 + static_cast<int>(rng() % (i % 5 == 0 ? 5000 : 40));
    listing += QByteArray::number(c) + " " + QByteArray::number(hist[c]) + "\n";
  }
  for (int asked : {0, 1, 2, 50, 51, 254, 300}) {
    SCOPED_TRACE(asked);
    bool ok = false;
    // The reducer is expected to bring the request into 1 .. 254 by itself: it gets asked
    // unchanged, 0 and 300 included, while the script gets n.
    const int n = std::clamp(asked, 1, 254);
    const QByteArray out = veyra::test::runPython(python, QStringLiteral(LINEOPS_TEST_DIR "/flat_boxes.py"),
                                                  {QString::number(n)}, listing, &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    std::vector<unsigned> want;
    for (const QByteArray& l : out.split('\n'))
      if (!l.isEmpty()) want.push_back(l.toUInt());
    std::vector<unsigned> found(static_cast<std::size_t>(n), 1);
    int count = 0;
    ASSERT_EQ(reducer(PixmapType_L08Compressed)->PreReduce(hist.data(), found.data(), asked, &count), S_OK);
    ASSERT_EQ(count, static_cast<int>(want.size()));
    // Equal channel sums come in no defined order.
    std::vector<unsigned> got(found.begin(), found.begin() + count);
    // Both lists are sorted by sum and then by colour, so two colours of equal sum cannot make the
    // comparison fail by their order.
    for (auto* v : {&got, &want})
      std::stable_sort(v->begin(), v->end(), [](unsigned a, unsigned b) {
        return std::make_pair(channelSum(a), a) < std::make_pair(channelSum(b), b);
      });
    EXPECT_EQ(got, want);
  }
}

TEST(FlatReducer, ReducersSharingTablesOnFourThreadsSeparateAsOneAlone) {
  std::mt19937 rng(3);
  std::vector<unsigned> list = randomColours(rng, 40);
  std::vector<std::vector<std::uint32_t>> rows;
  for (int y = 0; y < 24; ++y) rows.push_back(pictureFor(rng, list, 2048));
  // The expected results come from a reducer that shares nothing, on this thread, and are stored
  // row by row with four colours to a row.
  auto alone = reducer(PixmapType_L08Expanded);
  std::vector<std::vector<std::uint8_t>> want;
  for (const auto& row : rows)
    for (unsigned k = 0; k < 4; ++k)
      want.push_back(
          separated<std::uint8_t>(alone.Get(), row, list, 80, k, std::vector<std::uint8_t>(row.size()), false));

  std::vector<ComPtr<IFlatReducer>> team{reducer(PixmapType_L08Expanded)};
  // The table has to exist before it is lent, and the last argument of 1 sees to that. A sharer of
  // a reducer checked with 0 is refused in Do, as RefusedCallsWriteNothing shows.
  ASSERT_EQ(team[0]->CheckParameters(list.data(), 40, 80, 1), S_OK);
  for (int i = 0; i < 3; ++i) {
    // These types keep pixels of other colours instead of clearing them. The destinations start at
    // zero, so the result still equals that of the expanded type.
    team.push_back(reducer(PixmapType_L08Compressed));
    ASSERT_EQ(team.back()->ShareTables(team[0].Get()), S_OK);
  }
  // The owner goes first: the sharers hold the table.
  team[0] = reducer(PixmapType_L08Expanded);
  ASSERT_EQ(team[0]->ShareTables(team[1].Get()), S_OK);
  // Sized before the threads start. Thread t writes only entries y * 4 + t, so no two threads
  // touch the same one and no lock is needed, and the index matches the order of want.
  std::vector<std::vector<std::uint8_t>> got(want.size());
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (std::size_t y = 0; y < rows.size(); ++y) {
        auto src = lineOf(rows[y], false);
        auto dst = lineOf(std::vector<std::uint8_t>(rows[y].size()), false);
        // Each call gets its own copy of the list, because Do takes a non-const pointer and the
        // threads must not share a list that could be written.
        std::vector<unsigned> mine = list;
        // A failed call leaves its entry empty, and the comparison after the join reports it on
        // the main thread.
        if (team[t]->Do(src.Get(), 0, dst.Get(), 0, 2048, mine.data(), 40, 80, t, OptimizeMode_None) == S_OK)
          got[y * 4 + t] = pixelsOf<std::uint8_t>(dst.Get());
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(got, want);
}

namespace {

// Stands in for the global allocator and makes each allocation fail with bad_alloc. It never hands
// out memory, so Free has nothing to do.
class RefusingAllocator final : public LargeAllocatorItf {
 public:
  void* Allocate(std::size_t) override { throw std::bad_alloc(); }
  void Free(void*) noexcept override {}
};

}  // namespace

TEST(FlatReducer, RefusedCallsWriteNothing) {
  std::vector<unsigned> list{0x102030, 0x405060};
  auto src = lineOf(std::vector<std::uint32_t>{0x102030, 0x102030, 0x405060}, false);
  auto dst = lineOf(std::vector<std::uint8_t>{7, 7, 7}, false);
  auto narrow = lineOf(std::vector<std::uint8_t>{1, 2, 3}, false);
  auto wide = lineOf(std::vector<std::uint16_t>{7, 7, 7}, false);
  auto r = reducer(PixmapType_L08Expanded);
  // One more than the 254 colours a list may have.
  std::vector<unsigned> many(255, 0x10);
  struct Case {
    const char* what;
    // Borrowed pointers; the lines declared above own the objects and outlive the table.
    ILineData *s, *d;
    int pixels;
    unsigned* colours;
    int count;
    int error;
  };
  // Each row spoils one argument of an otherwise valid call, so the error code belongs to that
  // argument alone.
  const Case cases[] = {
      {"a null source", nullptr, dst.Get(), 3, list.data(), 2, 4244},
      {"a null destination", src.Get(), nullptr, 3, list.data(), 2, 4244},
      {"a null list", src.Get(), dst.Get(), 3, nullptr, 2, 3},
      {"no colours", src.Get(), dst.Get(), 3, list.data(), 0, 3},
      {"255 colours", src.Get(), dst.Get(), 3, many.data(), 255, 3},
      {"pixels past the lines", src.Get(), dst.Get(), 4, list.data(), 2, 3},
      {"negative pixels", src.Get(), dst.Get(), -1, list.data(), 2, 3},
      {"an 8-bit source", narrow.Get(), dst.Get(), 3, list.data(), 2, 4245},
      {"a 16-bit destination", src.Get(), wide.Get(), 3, list.data(), 2, 4245},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r->Do(c.s, 0, c.d, 0, c.pixels, c.colours, c.count, 255, 0, OptimizeMode_None), E_FAIL);
    EXPECT_EQ(lastError(r.Get()), c.error);
    // With these types a completed call writes only 0 or 255, so sevens throughout show that
    // nothing was written.
    EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{7, 7, 7}));
    EXPECT_EQ(pixelsOf<std::uint16_t>(wide.Get()), (std::vector<std::uint16_t>{7, 7, 7}));
  }
  EXPECT_EQ(r->CheckParameters(many.data(), 255, 0, 1), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 3);

  // A sharer whose owner has no cache yet, and reducers of no cache at all.
  auto owner = reducer(PixmapType_L08Expanded), sharer = reducer(PixmapType_L08Expanded);
  // With 0 as the last argument the check succeeds without building a cache, so there is nothing
  // yet for the sharer to use.
  ASSERT_EQ(owner->CheckParameters(list.data(), 2, 255, 0), S_OK);
  ASSERT_EQ(sharer->ShareTables(owner.Get()), S_OK);
  EXPECT_EQ(sharer->Do(src.Get(), 0, dst.Get(), 0, 3, list.data(), 2, 255, 0, OptimizeMode_None), E_FAIL);
  EXPECT_EQ(lastError(sharer.Get()), 3);
  RefusingAllocator refusing;
  // The old allocator is put back before the last Do. The checks in between are EXPECT and not
  // ASSERT, since an early return would leave the global pointer aimed at a local object that is
  // gone.
  LargeAllocatorItf* before = g_pLargeAllocator;
  g_pLargeAllocator = &refusing;
  auto starved = reducer(PixmapType_L08Expanded);
  EXPECT_EQ(starved->CheckParameters(list.data(), 2, 255, 1), E_FAIL);
  // Running out of memory is reported as 1, apart from the 3 of a bad argument, and Do reports the
  // same when it finds no cache and cannot get one.
  EXPECT_EQ(lastError(starved.Get()), 1);
  EXPECT_EQ(starved->Do(src.Get(), 0, dst.Get(), 0, 3, list.data(), 2, 255, 0, OptimizeMode_None), E_FAIL);
  EXPECT_EQ(lastError(starved.Get()), 1);
  g_pLargeAllocator = before;
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{7, 7, 7}));
  // The same reducer works once memory can be had again, so the failed attempts left no lasting
  // state. Colour 1 is the last of the list and is matched because the tolerance is 255.
  ASSERT_EQ(starved->Do(src.Get(), 0, dst.Get(), 0, 3, list.data(), 2, 255, 1, OptimizeMode_None), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{0, 0, 255}));

  // Only another reducer of this library lends its tables.
  EXPECT_EQ(r->ShareTables(nullptr), E_FAIL);
  // Sharing with itself is refused with 3, like a bad argument.
  EXPECT_EQ(r->ShareTables(r.Get()), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 3);
  int found = 0;
  EXPECT_EQ(r->PreReduce(nullptr, list.data(), 2, &found), E_FAIL);
}

TEST(FlatReducer, IsCreatedByClassIdAndProgIdForDensityTypesOnly) {
  for (const char* progId : {"ZavoRirovezu.FlatReducer", "ZavoRirovezu.FlatReducer.1"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(QString::fromLatin1(progId), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_FlatReducer);
  }
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_FlatReducer);
  ASSERT_TRUE(c);
  // The reducer interface is not offered until creation with a type has succeeded; before that
  // only the creating interface can be had.
  EXPECT_FALSE(c.As<IFlatReducer>());
  for (int type : {0, 5, 6}) {
    HRESULT hr = S_OK;
    // The refused object is still returned, so its error code can be read. Types 1 to 4 are the
    // ones the tests above use.
    auto refused = created(CLSID_FlatReducer, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(lastError(refused.Get()), 4330);
    EXPECT_FALSE(refused.As<IFlatReducer>());
  }
}

}  // namespace flat_reducer_test
