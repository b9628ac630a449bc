/*
 * Runs one job at a time, whose parts the caller and the helpers draw from one atomic counter.
 * start posts the job under the mutex and raises round_, loop wakes for it, and finish lets the
 * caller help, waits until busy_ is zero and rethrows the first failure. start finishes the
 * previous job first, so a job's fields stay unchanged while helpers use them.
 */
#include "chunk_workers.h"
#include "framework/catching.h"

#include <sched.h>

#include <algorithm>

namespace veyra::import {

ChunkWorkers::ChunkWorkers(unsigned helpers) {
  threads_.reserve(helpers);
  try {
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { loop(i + 1); });
  } catch (const std::system_error&) {
    // Fewer threads than asked: the caller and those that run take every part.
  }
}

ChunkWorkers::~ChunkWorkers() {
  // A failed job whose result nobody asked for: its exception is only logged.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A decode job failed after its result was given up"),
                    [&] { finish(); });
  {
    std::lock_guard g(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

unsigned ChunkWorkers::helpersForThisMachine(unsigned most) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::min<unsigned>(most, unsigned(std::max(processors, 1) - 1));
}

void ChunkWorkers::start(unsigned parts, Part part) {
  // A failure of the previous job is thrown here, and the new one is not started.
  finish();
  {
    std::lock_guard g(mutex_);
    part_ = std::move(part);
    parts_ = parts;
    next_.store(0);
    failure_ = nullptr;
    running_ = true;
    ++round_;
  }
  wake_.notify_all();
}

void ChunkWorkers::takeParts(unsigned thread) {
  for (unsigned i = next_.fetch_add(1); i < parts_; i = next_.fetch_add(1)) {
    try {
      part_(thread, i);
    } catch (...) {
      std::lock_guard g(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
}

void ChunkWorkers::finish() {
  std::unique_lock lock(mutex_);
  if (!running_) return;
  lock.unlock();
  takeParts(0);
  lock.lock();
  // No part is left to take, but helpers may still be doing theirs.
  idle_.wait(lock, [&] { return busy_ == 0; });
  running_ = false;
  part_ = nullptr;
  if (std::exception_ptr failed = std::exchange(failure_, nullptr)) std::rethrow_exception(failed);
}

void ChunkWorkers::loop(unsigned thread) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    if (!running_) continue;  // woken after its job had ended
    // Counted under the lock that covered the running_ test, so finish cannot clear part_ before
    // this helper is done.
    ++busy_;
    lock.unlock();
    takeParts(thread);
    lock.lock();
    if (--busy_ == 0) idle_.notify_all();
  }
}

}  // namespace veyra::import
