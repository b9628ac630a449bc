/*
 * Hands one function to a fixed set of threads and waits for them. run publishes the job and
 * raises the round number under the mutex, does part 0 itself, then sleeps until the pending count
 * is zero; loop wakes on a new round and runs its own part. One run must end before the next
 * begins, as they share the job, count and failure.
 */
#include "chunk_workers.h"

#include <sched.h>

#include <algorithm>

namespace veyra::import {

ChunkWorkers::ChunkWorkers(unsigned helpers) {
  threads_.reserve(helpers);
  try {
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { loop(i + 1); });
  } catch (const std::system_error&) {
    // Fewer threads than asked: the parts follow the ones that run.
  }
}

ChunkWorkers::~ChunkWorkers() {
  {
    std::lock_guard g(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

unsigned ChunkWorkers::helpersForThisMachine(unsigned most) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::min<unsigned>(most, unsigned(std::max(processors, 1) - 1));
}

void ChunkWorkers::run(const std::function<void(unsigned)>& part) {
  {
    std::lock_guard g(mutex_);
    job_ = &part;
    pending_ = unsigned(threads_.size());
    failure_ = nullptr;
    ++round_;
  }
  start_.notify_all();
  std::exception_ptr own;
  try {
    part(0);
  } catch (...) {
    own = std::current_exception();
  }
  std::unique_lock lock(mutex_);
  // Waits even if part 0 threw, because the workers still use the caller's function through a
  // pointer.
  done_.wait(lock, [&] { return pending_ == 0; });
  job_ = nullptr;
  if (own) std::rethrow_exception(own);
  if (failure_) std::rethrow_exception(failure_);
}

void ChunkWorkers::loop(unsigned index) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Comparing rounds keeps a worker from running the same job twice.
    start_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    const std::function<void(unsigned)>* job = job_;
    lock.unlock();
    std::exception_ptr failed;
    try {
      (*job)(index);
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    if (failed && !failure_) failure_ = failed;
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace veyra::import
