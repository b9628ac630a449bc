#pragma once
// A picture decoded on a thread of its own into a sink while its rows are read: the rows
// from the top that have gone into the sink whole are counted, so a reader going down the
// rows waits only for those it needs, while the decoder goes on. A decoder that delivers
// rows in another order leaves the count where it is until it has finished.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "picture_decoder.h"

namespace veyra::import {

class RowsBehind : public PixelSink {
 public:
  // Pixels go on to target, a picture of width x height.
  RowsBehind(PixelSink& target, std::uint32_t width, std::uint32_t height)
      : target_(target), width_(width), height_(height) {}
  ~RowsBehind() override;  // stops the decode and waits for its thread
  RowsBehind(const RowsBehind&) = delete;
  RowsBehind& operator=(const RowsBehind&) = delete;

  // Runs decode(*this) on the thread; what it throws is kept for the readers. Once.
  void start(std::function<void(PixelSink&)> decode);
  // Waits until the first `rows` rows are in the target (all of them: until the decode has
  // finished); throws what the decode threw when they are not.
  void waitFor(std::uint32_t rows);
  // Stops the decode at its next block and waits for the thread; keeps what it threw.
  void stop() noexcept;

  void rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
            std::span<const std::uint8_t> pixels) override;
  std::uint32_t columnsPerRect() const override { return target_.columnsPerRect(); }
  std::span<std::uint8_t> rectBuffer(std::uint64_t bytes) override { return target_.rectBuffer(bytes); }

 private:
  PixelSink& target_;
  const std::uint32_t width_, height_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint32_t rows_ = 0;  // whole rows from the top in the target
  bool finished_ = false, stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace veyra::import
