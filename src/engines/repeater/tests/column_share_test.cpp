// Block reads through one column share of a frame: tiles of a view wider than the repeat read
// with one share, one after another and on several threads at once, show what each read alone
// shows, for every pixel type, zoom and drop; a share made before a write or an event is not
// used after it, nor is a share of another repeater; every lent line goes back.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engines/repeater/concurrent_reads.h"
#include "engines/repeater/tests/repeater_fixture.h"

namespace column_share_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

struct Frame {
  unsigned W, H;
  double drop, zx, zy;
  int tileWidth, tileHeight, tiles;  // the frame's tiles side by side, from x = -5
};

// Each frame wider than its repeat; the zooms of views out and in, of rows alone, and a drop
// that shifts every repeat column.
const Frame kFrames[] = {
    {40, 30, 0, 0.25, 0.25, 16, 20, 6},                                    // zoom out: each column in every third tile
    {40, 30, 7, 0.5, 0.5, 12, 24, 8},                                      // a drop: the columns of one drop shared
    {41, 29, 2.5, 1.0 / 3, 0.5, 10, 15, 7}, {20, 16, 0, 2, 2, 24, 10, 4},  // zoom in: neighbours show one column
    {30, 20, 4, 1, 0.5, 20, 12, 5},                                        // rows alone scaled
};

ComPtr<IConcurrentBlockReads> concurrentOf(IRepeater* r) {
  ComPtr<IConcurrentBlockReads> c = ComPtr<IUnknown>(r).As<IConcurrentBlockReads>();
  EXPECT_TRUE(c);
  return c;
}

std::vector<unsigned char> readTile(IRepeater* r, IUnknown* share, const Frame& f, int type, int tile) {
  const int bytes = bytesOf(type);
  std::vector<unsigned char> buf(static_cast<std::size_t>(f.tileWidth * f.tileHeight * bytes), 0xEE);
  const int x0 = static_cast<int>(-5 + tile * f.tileWidth / f.zx), y0 = 3;
  const auto model = static_cast<unsigned>(type - 1);
  const HRESULT hr = share ? concurrentOf(r)->CopyBlockToBufferSharing(share, 0, model, x0, y0, buf.data(), f.tileWidth,
                                                                       f.tileHeight, 0, 0, f.tileWidth, f.tileHeight,
                                                                       f.zx, f.zy, BufferMode_HorizLines_OrgLB)
                           : r->CopyBlockToBuffer(0, model, x0, y0, buf.data(), f.tileWidth, f.tileHeight, 0, 0,
                                                  f.tileWidth, f.tileHeight, f.zx, f.zy, BufferMode_HorizLines_OrgLB);
  EXPECT_EQ(hr, S_OK) << lastError(r);
  return buf;
}

ComPtr<IUnknown> newShare(IRepeater* r) {
  ComPtr<IUnknown> share;
  EXPECT_EQ(concurrentOf(r)->CreateColumnShare(share.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_TRUE(share);
  return share;
}

TEST(ColumnShare, TilesOfAFrameReadThroughOneShareShowWhatEachReadAloneShows) {
  for (const Frame& f : kFrames) {
    auto design = makeComObject<FakeDesign>(f.W, f.H, f.drop);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    for (int type = 1; type <= 6; ++type) {
      SCOPED_TRACE(testing::Message() << "repeat " << f.W << " zoom " << f.zx << "," << f.zy << " type " << type);
      const ComPtr<IUnknown> share = newShare(r.Get());
      for (int tile = 0; tile < f.tiles; ++tile)
        ASSERT_EQ(readTile(r.Get(), share.Get(), f, type, tile), readTile(r.Get(), nullptr, f, type, tile))
            << "tile " << tile;
      EXPECT_EQ(design->model(type)->lent, 0);
      EXPECT_EQ(design->model(type)->strayReferences(), 0);
    }
  }
}

TEST(ColumnShare, TilesReadOnSeveralThreadsAtOnceShowWhatEachReadAloneShows) {
  const Frame& f = kFrames[1];
  auto design = makeComObject<FakeDesign>(f.W, f.H, f.drop);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  for (int type : {1, 2, 6}) {
    std::vector<std::vector<unsigned char>> alone;
    for (int tile = 0; tile < f.tiles; ++tile) alone.push_back(readTile(r.Get(), nullptr, f, type, tile));
    // Several rounds, each with a share of its own: the threads meet the same columns at once.
    for (int round = 0; round < 20; ++round) {
      const ComPtr<IUnknown> share = newShare(r.Get());
      std::vector<std::vector<unsigned char>> shared(alone.size());
      std::atomic<int> ready{0};
      std::vector<std::thread> threads;
      for (int tile = 0; tile < f.tiles; ++tile)
        threads.emplace_back([&, tile] {
          ++ready;
          while (ready.load() < f.tiles) std::this_thread::yield();
          shared[static_cast<std::size_t>(tile)] = readTile(r.Get(), share.Get(), f, type, tile);
        });
      for (std::thread& t : threads) t.join();
      ASSERT_EQ(shared, alone) << "type " << type << " round " << round;
    }
    EXPECT_EQ(design->model(type)->lent, 0);
  }
}

TEST(ColumnShare, AShareMadeBeforeAWriteShowsTheWrittenPixels) {
  const Frame& f = kFrames[0];
  auto design = makeComObject<FakeDesign>(f.W, f.H, f.drop);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  const int type = 1;
  ComPtr<IUnknown> share = newShare(r.Get());
  const std::vector<unsigned char> before = readTile(r.Get(), share.Get(), f, type, 0);
  // Every pixel of the repeat written anew.
  std::vector<unsigned char> ink(f.W * f.H, 0x5A);
  ASSERT_EQ(r->CopyBlockFromBuffer(ink.data(), static_cast<int>(f.W), static_cast<int>(f.H), 0, 0, 0, type - 1, 0, 0,
                                   static_cast<int>(f.W), static_cast<int>(f.H), BufferMode_VertLines_OrgLB, 0),
            S_OK);
  const std::vector<unsigned char> after = readTile(r.Get(), nullptr, f, type, 0);
  ASSERT_NE(before, after);
  EXPECT_EQ(readTile(r.Get(), share.Get(), f, type, 0), after) << "the share made before the write";
  // The share of the next frame, made again from the one let go, holds nothing of before.
  share.Reset();
  share = newShare(r.Get());
  EXPECT_EQ(readTile(r.Get(), share.Get(), f, type, 0), after);
  EXPECT_EQ(readTile(r.Get(), share.Get(), f, type, 2), readTile(r.Get(), nullptr, f, type, 2));
}

TEST(ColumnShare, AShareOfAnotherRepeaterIsNotUsed) {
  const Frame& f = kFrames[0];
  auto design = makeComObject<FakeDesign>(f.W, f.H, f.drop);
  auto other = makeComObject<FakeDesign>(f.W, f.H, f.drop, DropKind_Side,
                                         [](int t, std::int64_t x, std::int64_t y) { return tileValue(t, x + 3, y); });
  ComPtr<IRepeater> r, o;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  ASSERT_EQ(createRepeater(other.Get(), DropKind_Side, o), S_OK);
  const ComPtr<IUnknown> share = newShare(o.Get());
  const std::vector<unsigned char> others = readTile(o.Get(), share.Get(), f, 1, 0);
  const std::vector<unsigned char> own = readTile(r.Get(), nullptr, f, 1, 0);
  ASSERT_NE(others, own);
  EXPECT_EQ(readTile(r.Get(), share.Get(), f, 1, 0), own);
}

}  // namespace

}  // namespace column_share_test
