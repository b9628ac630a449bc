// The colour sink's blocks reach the target in order, each whole, while the helpers convert
// the next and the writer writes the one before; a target that fails is reported to the
// decoder, and nothing waits for ever after it.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <stdexcept>
#include <vector>

#include "framework/interfaces/icc.h"
#include "platform/class_table.h"
#include "plugins/import/readers/monitor_colour_sink.h"

namespace veyra::import {
namespace {

constexpr std::uint32_t kColumns = 100, kRows = 10;
constexpr char kSrgb[] = "/usr/share/color/icc/colord/sRGB.icc";

// Keeps the first row of each block it is given; throws at block `failAt`.
class BlocksKept : public PixelSink {
 public:
  void rect(std::uint32_t row, std::uint32_t, std::uint32_t rows, std::uint32_t columns,
            std::span<const std::uint8_t> pixels) override {
    if (blocks.size() == failAt) throw std::runtime_error("the spool cannot be written");
    blocks.push_back(row);
    whole = whole && rows == kRows && columns == kColumns && pixels.size() >= rows * columns * 4;
    opacity.push_back(pixels[3]);
  }
  std::uint32_t columnsPerRect() const override { return kColumns; }
  std::size_t failAt = SIZE_MAX;
  std::vector<std::uint32_t> blocks;
  std::vector<std::uint8_t> opacity;
  bool whole = true;
};

std::vector<ComPtr<IICC>> transforms(unsigned n) {
  std::vector<ComPtr<IICC>> t;
  for (unsigned i = 0; i < n; ++i) {
    ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId));
    EXPECT_EQ(icc->LCMSSetVirtualSrcProfile(VirtualProfile_sRGB_D65), S_OK);
    EXPECT_EQ(icc->LCMSSetDstProfileFromFile(QString::fromLatin1(kSrgb)), S_OK);
    t.push_back(icc);
  }
  return t;
}

// Block b of the picture, its opacity byte b: in the decoder's own buffer or the sink's.
void deliver(MonitorColourSink& sink, std::uint32_t b, bool intoSinksBuffer) {
  std::vector<std::uint8_t> own;
  std::span<std::uint8_t> px = sink.rectBuffer(std::uint64_t(kRows) * kColumns * 4);
  if (!intoSinksBuffer || px.empty()) own.resize(std::size_t(kRows) * kColumns * 4), px = own;
  for (std::size_t i = 0; i < std::size_t(kRows) * kColumns; ++i)
    px[4 * i] = std::uint8_t(i), px[4 * i + 1] = std::uint8_t(b), px[4 * i + 2] = 7, px[4 * i + 3] = std::uint8_t(b);
  sink.rect(b * kRows, 0, kRows, kColumns, px.first(std::size_t(kRows) * kColumns * 4));
}

TEST(MonitorColourSink, BlocksReachTheTargetInOrderEachWhole) {
  for (const bool intoSinksBuffer : {false, true}) {
    BlocksKept target;
    ChunkWorkers workers(2);
    {
      MonitorColourSink sink(target, workers, transforms(3));
      for (std::uint32_t b = 0; b < 7; ++b) deliver(sink, b, intoSinksBuffer);
      sink.finish();
    }
    EXPECT_EQ(target.blocks, (std::vector<std::uint32_t>{0, 10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(target.opacity, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(target.whole);
  }
}

TEST(MonitorColourSink, AFailedWriteOfTheTargetReachesTheDecoder) {
  for (const std::size_t failAt : {0u, 2u, 6u}) {
    SCOPED_TRACE(failAt);
    BlocksKept target;
    target.failAt = failAt;
    ChunkWorkers workers(2);
    MonitorColourSink sink(target, workers, transforms(3));
    EXPECT_THROW(
        {
          for (std::uint32_t b = 0; b < 7; ++b) deliver(sink, b, true);
          sink.finish();
        },
        std::runtime_error);
    EXPECT_EQ(target.blocks.size(), failAt);
  }
}

}  // namespace
}  // namespace veyra::import
