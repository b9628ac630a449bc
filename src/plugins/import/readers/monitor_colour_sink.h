#pragma once
// Puts decoded BGRA pixels into the monitor's colours on their way into the spool, so that
// the transform runs once per pixel, on all the import's threads, while the file is read,
// instead of once per design line on the import thread. A block is converted by the helpers
// while the decoder reads the next one, and goes into the target on a writer thread of its
// own while the helpers convert the one after: the decoder never waits for the target's
// writes. The opacity byte stays as decoded.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/interfaces/icc.h"
#include "picture/chunk_workers.h"
#include "picture/picture_decoder.h"
#include "platform/com_ptr.h"

namespace veyra::import {

class MonitorColourSink : public PixelSink {
 public:
  // One transform per thread of the workers (the caller's first, the same profiles each): a
  // transform serves one thread at a time.
  MonitorColourSink(PixelSink& target, ChunkWorkers& workers, std::vector<ComPtr<IICC>> transforms);
  ~MonitorColourSink() override;  // waits for the helpers and the writer; the rest is dropped

  void rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
            std::span<const std::uint8_t> pixels) override;
  std::uint32_t columnsPerRect() const override { return target_.columnsPerRect(); }
  // The block not being converted: a decoder fills it while the helpers convert the other.
  std::span<std::uint8_t> rectBuffer(std::uint64_t bytes) override;
  // Hands on the last block and waits until every block is in the target; called once after
  // the decoder has delivered everything. A failed write of the target throws here or from
  // the next rect.
  void finish();

 private:
  struct Block {
    std::uint32_t row = 0, column = 0, rows = 0, columns = 0;
  };
  void convert(IICC* transform, std::uint8_t* pixels, std::uint64_t count);
  // The pending block, once converted, to the writer (whose block before is in the target).
  void writePending();

  PixelSink& target_;
  ChunkWorkers& workers_;
  std::vector<ComPtr<IICC>> transforms_;
  ChunkWorkers writer_{1};  // the target's writes, one block at a time
  // In turn: the block being converted (pending), the one before it being written, and the
  // one the decoder fills.
  std::vector<std::uint8_t> staging_[3];
  unsigned pendingIndex_ = 0;  // the staging block being converted, while one is pending
  Block pending_;
  bool hasPending_ = false;
};

}  // namespace veyra::import
