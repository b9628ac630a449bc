/*
 * Runs a decoder on its own thread and passes its blocks to the target while readers wait for
 * rows. mutex_ guards the row count, the flags and the kept failure; changed_ wakes the waiters.
 */
#include "rows_behind.h"

#include <utility>

#include "framework/veyra_exception.h"

namespace veyra::import {

RowsBehind::~RowsBehind() { stop(); }

void RowsBehind::start(std::function<void(PixelSink&)> decode) {
  if (thread_.joinable())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The picture is being decoded already."));
  thread_ = std::thread([this, decode = std::move(decode)] {
    std::exception_ptr failure;
    try {
      decode(*this);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard g(mutex_);
    finished_ = true;
    failure_ = failure;
    changed_.notify_all();
  });
}

void RowsBehind::waitFor(std::uint32_t rows) {
  std::unique_lock g(mutex_);
  // The count never satisfies a wait for all rows: of 100 rows, waitFor(100) waits for finished_,
  // so a failure at the end is still thrown.
  const auto inTarget = [&] { return rows < height_ && rows_ >= rows; };
  changed_.wait(g, [&] { return finished_ || inTarget(); });
  // Rows delivered before a failure stand; a finished decode delivered every pixel, in
  // whatever order.
  if (!inTarget() && failure_) std::rethrow_exception(failure_);
}

void RowsBehind::stop() noexcept {
  {
    std::lock_guard g(mutex_);
    stopping_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

void RowsBehind::rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
                      std::span<const std::uint8_t> pixels) {
  {
    std::lock_guard g(mutex_);
    if (stopping_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The import was stopped."));
  }
  // Runs without the lock, so waiters are not held up by a slow target; the rows are counted only
  // once they are in it.
  target_.rect(row, column, rows, columns, pixels);
  if (column != 0 || columns != width_) return;
  std::lock_guard g(mutex_);
  if (row == rows_) {
    rows_ += rows;
    changed_.notify_all();
  }
}

}  // namespace veyra::import
