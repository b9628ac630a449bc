// A decode behind the lines: a reader waits only for the rows it needs while the decode goes
// on; rows out of order count only once the decode has finished; a failure is thrown for the
// rows that are not there; a reader that stops ends the decode at its next block.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "plugins/import/readers/picture/rows_behind.h"

namespace veyra::import {
namespace {

constexpr std::uint32_t kWidth = 4, kHeight = 10;

// Keeps the rows it is given; a row stays 0 until written.
class RowsKept : public PixelSink {
 public:
  void rect(std::uint32_t row, std::uint32_t, std::uint32_t rows, std::uint32_t,
            std::span<const std::uint8_t>) override {
    std::lock_guard g(mutex);
    for (std::uint32_t r = row; r < row + rows; ++r) written[r] = 1;
  }
  std::uint32_t columnsPerRect() const override { return kWidth; }
  bool has(std::uint32_t rows) {
    std::lock_guard g(mutex);
    for (std::uint32_t r = 0; r < rows; ++r)
      if (!written[r]) return false;
    return true;
  }
  std::mutex mutex;
  std::vector<int> written = std::vector<int>(kHeight, 0);
};

// A decoder that hands over one row at a time and waits before each until it may go on.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  std::uint32_t allowed = 0;
  void allow(std::uint32_t rows) {
    std::lock_guard g(mutex);
    allowed = rows;
    changed.notify_all();
  }
  void pass(std::uint32_t row) {
    std::unique_lock g(mutex);
    changed.wait(g, [&] { return allowed > row; });
  }
};

TEST(RowsBehind, AReaderWaitsForItsRowsWhileTheDecodeGoesOn) {
  RowsKept kept;
  Gate gate;
  RowsBehind behind(kept, kWidth, kHeight);
  const std::vector<std::uint8_t> row(kWidth);
  behind.start([&](PixelSink& sink) {
    for (std::uint32_t r = 0; r < kHeight; ++r) {
      gate.pass(r);
      sink.rect(r, 0, 1, kWidth, row);
    }
  });
  gate.allow(3);
  behind.waitFor(3);
  EXPECT_TRUE(kept.has(3));
  EXPECT_FALSE(kept.has(4));  // the decoder waits at row 3
  gate.allow(kHeight);
  behind.waitFor(kHeight);  // all rows: the decode's end
  EXPECT_TRUE(kept.has(kHeight));
}

TEST(RowsBehind, RowsOutOfOrderCountOnceTheDecodeHasFinished) {
  RowsKept kept;
  RowsBehind behind(kept, kWidth, kHeight);
  const std::vector<std::uint8_t> row(kWidth);
  behind.start([&](PixelSink& sink) {
    for (std::uint32_t r = kHeight; r-- > 0;) sink.rect(r, 0, 1, kWidth, row);  // bottom up
  });
  behind.waitFor(1);
  EXPECT_TRUE(kept.has(kHeight));
}

TEST(RowsBehind, AFailureIsThrownForTheRowsNotThereAndRowsBeforeItStand) {
  RowsKept kept;
  RowsBehind behind(kept, kWidth, kHeight);
  behind.start([&](PixelSink& sink) {
    sink.rect(0, 0, 4, kWidth, std::vector<std::uint8_t>(4 * kWidth));
    throw std::runtime_error("strip 2 is damaged");
  });
  EXPECT_THROW(behind.waitFor(5), std::runtime_error);
  EXPECT_NO_THROW(behind.waitFor(4));
  EXPECT_THROW(behind.waitFor(kHeight), std::runtime_error);
}

TEST(RowsBehind, StoppingEndsTheDecodeAtItsNextBlock) {
  RowsKept kept;
  std::atomic<std::uint32_t> delivered{0};
  {
    RowsBehind behind(kept, kWidth, 1000000);
    const std::vector<std::uint8_t> row(kWidth);
    behind.start([&](PixelSink& sink) {
      for (std::uint32_t r = 0; r < 1000000; ++r) {
        sink.rect(r % kHeight, 0, 1, kWidth, row);
        delivered = r + 1;
      }
    });
    behind.waitFor(1);
    behind.stop();
  }
  EXPECT_LT(delivered.load(), 1000000u);
}

}  // namespace
}  // namespace veyra::import
