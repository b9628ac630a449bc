// Lending lines, the cache and the temporary companion.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "document/models/error_numbers.h"
#include "model_fixture.h"
#include "platform/class_table.h"
#include "testsupport/watchdog.h"

namespace veyra::models::test {
namespace image_model_test {
namespace {

// Index i is the one AddModel gave back. An unloaded model can be fetched too, which
// ReadingAModelThatIsNotLoadedFails relies on.
ComPtr<IImageModelExt> modelOf(IImageModelContainer* c, unsigned short i) {
  ComPtr<IImageModelExt> m;
  EXPECT_EQ(c->GetImageModelExt(m.ReleaseAndGetAddressOf(), i), S_OK);
  return m;
}

// The first screen of a container gets index 0 and the second 1; tests below rely on this when
// they name a model by number.
unsigned short addScreen(IImageModelContainer* c, _EPixmapType t = PixmapType_L08Compressed) {
  unsigned short i = 0;
  EXPECT_EQ(c->AddModel(t, ModelType_Screen, 0, &i, 0), S_OK);
  return i;
}

// Writes the stamp into pixel 0 and pixel `at` of line x.
void stamp(IImageModel* m, int x, unsigned value, unsigned at = 3) {
  // A failing ASSERT leaves only this helper, not the calling test. Releasing the line does not
  // end the loan, WriteLines does. `at` must lie below the design height, so the default of 3
  // needs at least 4 pixels.
  ILineData* line = nullptr;
  ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
  line->SetPixel(0, value);
  line->SetPixel(at, value);
  line->Release();
  ASSERT_EQ(m->WriteLines(x, 1), S_OK);
}

// The start value matches no stamp, so a call that fails without writing `v` cannot pass for a
// good read.
unsigned pixel(IImageModel* m, int x, int y) {
  unsigned v = 0xDEAD;
  EXPECT_EQ(m->GetColorFromPosition(x, y, &v), S_OK);
  return v;
}

// The error number is read from the container, also for failures of one of its models.
int lastError(IImageModelContainer* c) {
  ComPtr<IQVError> e;
  c->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(e.ReleaseAndGetAddressOf()));
  int n = 0;
  e->GetError(&n);
  return n;
}

// Regions of the temporary file held by the lines of a model: none may overlap another, nor
// a free one.
void expectTmpSpaceHandedOnce(const Design& d, const std::vector<CImageModelBase*>& models) {
  // Pairs of first byte and size. Lines at position 0 hold no place in the file and are left out.
  // Stored lengths count pixels, hence the factor, while free regions already count bytes.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> held;
  for (CImageModelBase* m : models)
    for (const auto& li : m->lineTable())
      if (li.byInTmpFile && li.ui64Position != 0)
        held.emplace_back(li.ui64Position, li.ui64StoredLength * m->BytesPerPixel());
  // An empty free region owns no byte and could only confuse the comparison of neighbours.
  for (const auto& r : d.share->freeList.regions())
    if (r.ui64Size) held.emplace_back(r.ui64Position, r.ui64Size);
  // Once sorted by position, comparing neighbours is enough to find an overlap. Regions may touch:
  // 4 bytes at 1 end at 5, so the next may start at 5 but not at 4.
  std::sort(held.begin(), held.end());
  for (std::size_t i = 1; i < held.size(); ++i)
    ASSERT_LE(held[i - 1].first + held[i - 1].second, held[i].first) << "two owners of one region";
}

TEST(ImageModel, LineNumbersWrapIntoTheModel) {
  Design d(100, 8);
  auto c = d.container(100);
  auto m = modelOf(c.get(), addScreen(c.get()));
  stamp(m.Get(), 99, 7);
  stamp(m.Get(), 50, 9);
  EXPECT_EQ(pixel(m.Get(), -1, 3), 7u);
  EXPECT_EQ(pixel(m.Get(), 250, 3), 9u);
  EXPECT_EQ(d.pattern->modified, 1);
}

// The values run from 100 to 139, so they fit even the 8-bit types. The second stamp moves with
// the line, x % 16 staying inside the height of 16.
TEST(ImageModel, EditsSurviveTheTemporaryCompanionInEveryPixelWidth) {
  for (auto type :
       {PixmapType_L08Compressed, PixmapType_L08Expanded, PixmapType_L12Compressed, PixmapType_TrCExpanded}) {
    Design d(40, 16);
    auto c = d.container(4);  // 4 blocks of one line: most lines leave the cache
    unsigned short i = 0;
    ASSERT_EQ(c->AddModel(type, type == PixmapType_TrCExpanded ? ModelType_Picture : ModelType_Screen, 0, &i, 0), S_OK);
    auto m = modelOf(c.get(), i);
    for (int x = 0; x < 40; ++x) stamp(m.Get(), x, 100 + x, x % 16);
    // Reading backwards starts at the lines stamped last. The second pass meets lines that were
    // dropped from the cache unchanged after the first, so such a drop must keep the stored copy
    // usable.
    for (int pass = 0; pass < 2; ++pass)
      for (int x = 39; x >= 0; --x) {
        EXPECT_EQ(pixel(m.Get(), x, 0), 100u + x) << type << " line " << x;
        EXPECT_EQ(pixel(m.Get(), x, x % 16), 100u + x);
      }
    expectTmpSpaceHandedOnce(d, {Design::impl(c.get())->model(i)});
  }
}

// A line given back unchanged keeps no form its borrower gave it: the next borrower of a
// compressed model gets a compressed line again, in both ways of giving it back.
TEST(ImageModel, ALineGivenBackExpandedIsLentCompressedAgain) {
  // All 8 lines fit the cache, so the line is lent again from memory and not rebuilt from the
  // temporary file.
  Design d(8, 64);
  auto c = d.container(8);
  auto m = modelOf(c.get(), addScreen(c.get()));
  stamp(m.Get(), 3, 7);
  for (const bool changed : {false, true}) {
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(3, 1, &line), S_OK);
    // Changes only the form of the line, not its pixels.
    ASSERT_EQ(line->Uncompress(), S_OK);
    line->Release();
    changed ? m->WriteLines(3, 1) : m->DiscardLines(3, 1);
    ASSERT_EQ(m->ReadLines(3, 1, &line), S_OK);
    char compressed = 0;
    line->IsCompressed(&compressed);
    unsigned used = 0;
    line->GetUsedSize(&used);
    line->Release();
    m->DiscardLines(3, 1);
    EXPECT_EQ(compressed, 1) << changed;
    // Expanded, the line would take its full 64 pixels; two stamps in an otherwise plain line must
    // take less.
    EXPECT_LT(used, 64u) << changed;
    EXPECT_EQ(pixel(m.Get(), 3, 0), 7u) << changed;
  }
}

TEST(ImageModel, ALineWrittenTwiceReturnsItsFirstRegionToTheFront) {
  Design d(8, 4);
  auto c = d.container(1);
  auto m = modelOf(c.get(), addScreen(c.get(), PixmapType_L08Expanded));
  stamp(m.Get(), 0, 1);
  pixel(m.Get(), 1, 0);  // line 0 leaves the cache: 4 bytes at 1
  EXPECT_EQ(Design::impl(c.get())->model(0)->lineTable()[0].ui64Position, 1u);
  stamp(m.Get(), 0, 2);
  pixel(m.Get(), 1, 0);
  const auto front = d.share->freeList.regions().front();
  EXPECT_EQ(front.ui64Position, 1u);
  EXPECT_EQ(front.ui64Size, 4u);
  EXPECT_EQ(pixel(m.Get(), 0, 0), 2u);
}

// While the tag companion names a line's place, a line that leaves it again goes elsewhere;
// the place is handed out again once newer tables stand, or when the companion is emptied.
TEST(ImageModel, PlacesTheTagCompanionNamesAreNotReusedUntilNewerTablesStand) {
  for (bool written : {true, false}) {
    SCOPED_TRACE(written ? "newer tables written" : "companion emptied");
    Design d(8, 4);
    auto c = d.container(1);
    auto m = modelOf(c.get(), addScreen(c.get(), PixmapType_L08Expanded));
    // Looks the position up anew on each call, since every eviction of a changed line may move it.
    const auto place = [&] { return Design::impl(c.get())->model(0)->lineTable()[0].ui64Position; };
    stamp(m.Get(), 0, 1);
    pixel(m.Get(), 1, 0);  // line 0 leaves the cache: 4 bytes at 1
    ASSERT_EQ(place(), 1u);
    TmpFreeList& places = d.share->freeList;
    places.companionWriting();
    places.companionWritten(true);  // the companion names line 0 at 1
    stamp(m.Get(), 0, 2);
    pixel(m.Get(), 1, 0);
    // Bytes 1 to 4 are still named by the companion, so the line goes right behind them, to 5.
    EXPECT_EQ(place(), 5u);
    places.companionWriting();
    stamp(m.Get(), 0, 3);  // given up while the newer tables are written: still held after
    pixel(m.Get(), 1, 0);
    EXPECT_EQ(place(), 9u);
    // Newer tables free place 1, given up before their writing began, but not place 5, given up
    // during it. Emptying the companion leaves no table naming a place, so both come free and 5,
    // the later one, is taken first.
    if (written)
      places.companionWritten(true);
    else
      places.companionEmptied();
    stamp(m.Get(), 0, 4);
    pixel(m.Get(), 1, 0);
    EXPECT_EQ(place(), written ? 1u : 5u) << "a free place is taken again, the last given back first";
    // After newer tables, 5 is still held and 9 joins it when the line moves back to 1. With the
    // companion emptied, 9 is free as soon as the line leaves it.
    EXPECT_EQ(places.heldRegions(), written ? 2u : 0u);
    EXPECT_EQ(pixel(m.Get(), 0, 0), 4u);
  }
}

// The whole model fits the cache, so the reader can only be waiting for the loan, not for a free
// block.
TEST(ImageModel, AReaderOfALentLineWaitsUntilItComesBack) {
  Design d(10, 4);
  auto c = d.container(10);
  auto m = modelOf(c.get(), addScreen(c.get()));
  ILineData* held = nullptr;
  ASSERT_EQ(m->ReadLines(5, 1, &held), S_OK);
  std::atomic<bool> got{false};
  std::thread reader([&] {
    ILineData* line = nullptr;
    EXPECT_EQ(m->ReadLines(5, 1, &line), S_OK);
    got = true;
    unsigned v = 0;
    line->GetPixel(0, &v);
    EXPECT_EQ(v, 42u);
    line->Release();
    m->DiscardLines(5, 1);
  });
  // Gives a reader that does not wait the time to show itself. A thread that starts late cannot
  // fail the check, as `got` becomes true only after ReadLines returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(got);
  EXPECT_EQ(m->IsModelLocked(), 1);
  // Set while the reader waits: it must see 42, not the value from before the loan.
  held->SetPixel(0, 42);
  held->Release();
  m->WriteLines(5, 1);
  // The reader has a loan of its own until its DiscardLines, so the model counts as unlocked only
  // after the join.
  reader.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(m->IsModelLocked(), 0);
}

// With 16 cached lines out of 200, most loans push another line out, so edits keep travelling
// through the temporary file while other threads borrow.
TEST(ImageModel, EightThreadsBorrowingRandomLinesLoseNoEditAndShareNoRegion) {
  Design d(200, 64);
  auto c = d.container(16);
  auto m = modelOf(c.get(), addScreen(c.get(), PixmapType_L08Compressed));
  std::vector<std::atomic<unsigned>> expected(200);
  for (auto& e : expected) e = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&, t] {
      // Seeded by thread number: each thread asks for the same lines in every run, only the
      // interleaving differs.
      std::mt19937 rng(t);
      for (int k = 0; k < 400; ++k) {
        const int x = static_cast<int>(rng() % 200);
        ILineData* line = nullptr;
        ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
        unsigned v = 0;
        line->GetPixel(1, &v);
        EXPECT_EQ(v, expected[x].load()) << "line " << x;
        // Kept within 8 bits: thread 3 turns 254 into 258 % 256 = 2. The thread number makes edits
        // of different threads differ.
        const unsigned next = (v + 1 + t) % 256;
        line->SetPixel(1, next);
        // Each thread also writes a pixel of its own, 5 to 12, which varies the compressed length
        // and with it the space a line needs.
        line->SetPixel(5 + t, next);
        line->Release();
        expected[x] = next;  // still lent: no other thread sees the line before this
        ASSERT_EQ(m->WriteLines(x, 1), S_OK);
      }
    });
  for (auto& w : workers) w.join();
  for (int x = 0; x < 200; ++x) EXPECT_EQ(pixel(m.Get(), x, 1), expected[x].load());
  expectTmpSpaceHandedOnce(d, {Design::impl(c.get())->model(0)});
}

// Half the threads borrow lines of their own, half fight over two lines, in a cache of four
// one-line blocks: borrowers wait for a line lent elsewhere and for a block to come free.
TEST(ImageModel, ALineIsLentToOneBorrowerAtATimeWhileOthersBorrowAndEvictConcurrently) {
  // Ends a run in which the borrowers wait for each other for good, which would otherwise hang the
  // test.
  const veyra::test::Watchdog watchdog(std::chrono::seconds(120), "image model lending");
  Design d(64, 32);
  auto c = d.container(4);
  auto m = modelOf(c.get(), addScreen(c.get(), PixmapType_L08Compressed));
  std::vector<std::atomic<unsigned>> expected(64);
  std::vector<std::atomic<bool>> lent(64);
  for (int x = 0; x < 64; ++x) expected[x] = 0, lent[x] = false;
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&, t] {
      std::mt19937 rng(t);
      for (int k = 0; k < 300; ++k) {
        const int x = t < 4 ? t * 8 + static_cast<int>(rng() % 8) : 60 + static_cast<int>(rng() % 2);
        ILineData* line = nullptr;
        ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
        // exchange returns the former value: true means that another borrower still has the line.
        EXPECT_FALSE(lent[x].exchange(true)) << "line " << x << " lent twice";
        unsigned v = 0;
        line->GetPixel(1, &v);
        EXPECT_EQ(v, expected[x].load()) << "line " << x;
        // Rounds 0, 5, 10 and so on give the line back unchanged, so both ways of ending a loan
        // are mixed.
        const bool change = k % 5 != 0;
        if (change) {
          line->SetPixel(1, (v + 1) % 256);
          expected[x] = (v + 1) % 256;
        }
        line->Release();
        // Cleared before the loan ends. Afterwards the next borrower could already have set the
        // flag, and clearing it then would hide a double loan.
        lent[x] = false;
        ASSERT_EQ(change ? m->WriteLines(x, 1) : m->DiscardLines(x, 1), S_OK);
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(m->IsModelLocked(), 0);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(pixel(m.Get(), x, 1), expected[x].load()) << "line " << x;
  expectTmpSpaceHandedOnce(d, {Design::impl(c.get())->model(0)});
}

// Only model 1 is unloaded. Its object can still be fetched, but no line is lent, so there is
// nothing to give back.
TEST(ImageModel, ReadingAModelThatIsNotLoadedFails) {
  Design d(10, 4);
  auto c = d.container(10);
  addScreen(c.get());
  addScreen(c.get());
  ASSERT_EQ(c->UnloadModel(1), S_OK);
  auto m = modelOf(c.get(), 1);
  ILineData* line = nullptr;
  EXPECT_EQ(m->ReadLines(0, 1, &line), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::ModelNotLoaded);
}

TEST(ImageModel, SecondaryPackageLinesMapIntoItsShape) {
  // Shape offset x 90, 20 lines, design width 100: it runs over the right edge.
  Design d(100, 8);
  // Built by hand, since the shape's offset and size have to be given at creation.
  ComPtr<IVeyraCreate> create;
  ASSERT_EQ(createInstance<IVeyraCreate>(CLSID_ImageModelContainer, create.ReleaseAndGetAddressOf()), S_OK);
  ModelContainerCreateInfo ci;
  ci.uiLinesToCache = 20;
  ci.uiOffsetX = 90;
  ci.uiWidth = 20;
  ci.uiHeight = 8;
  ci.pPattern = d.pattern.Get();
  ci.pShare = d.share.get();
  ci.usPackage = 1;
  ASSERT_EQ(create->Create(reinterpret_cast<unsigned char*>(&ci), sizeof ci), S_OK);
  ComPtr<IImageModelContainer> raw;
  create->QueryInterface(iid_of<IImageModelContainer>(), reinterpret_cast<void**>(raw.ReleaseAndGetAddressOf()));
  CFinalDestroyPtr<IImageModelContainer> c(raw);
  // Drops the extra reference; `c` goes on owning the container.
  raw = nullptr;
  auto m = modelOf(c.get(), addScreen(c.get()));
  const struct { int line, own; } cases[] = {{95, 5}, {5, 15}, {10, -1}, {90, 0}, {9, 19}};
  for (const auto& k : cases) {
    int own = 0;
    m->GetLineNrFromSecondaryPackage(k.line, &own);
    EXPECT_EQ(own, k.own) << k.line;
  }
  stamp(m.Get(), 95, 77, 2);  // through a copy of the design height
  ILineData* own = nullptr;
  ASSERT_EQ(m->ReadLinesFromSecondaryPackages(5, 1, &own), S_OK);
  unsigned v = 0;
  own->GetPixel(2, &v);
  EXPECT_EQ(v, 77u);
  own->Release();
  m->DiscardLinesFromSecondaryPackages(5, 1);
  ILineData* outside = nullptr;
  ASSERT_EQ(m->ReadLines(10, 1, &outside), S_OK);  // a fill line outside the shape
  unsigned size = 0;
  outside->GetUncompressedSize(&size);
  // Even a line outside the shape has the full design height, and it must be given back like any
  // other.
  EXPECT_EQ(size, 8u);
  outside->Release();
  EXPECT_EQ(m->DiscardLines(10, 1), S_OK);
}

}  // namespace
}  // namespace image_model_test
}  // namespace veyra::models::test
