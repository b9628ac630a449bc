/*
 * Runs numbered tasks on one pool of threads that take them from a shared queue in the order they
 * were handed in. The pool is built by the first call that needs it, and its destructor joins the
 * threads. The worker limit is merely stored here: start queues all its tasks whatever the limit
 * says.
 */
#include "engines/rendering/tile_workers_p.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engines/rendering/worker_processors_p.h"

namespace veyra::rendering {

namespace {

class TileWorkerPool {
 public:
  // A thread per processor the process may use.
  TileWorkerPool() {
    const WorkerProcessors processors = workerProcessors();
    threads_.reserve(processors.cpus.size());
    for (const int cpu : processors.cpus) {
      threads_.emplace_back([this] { serve(); });
      if (processors.bind) bindToProcessor(threads_.back(), cpu);
    }
  }
  ~TileWorkerPool() {
    {
      // Set under the lock, so that a worker between its test of ending_ and its wait cannot miss
      // the wake-up.
      std::lock_guard g(lock_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  int size() const { return static_cast<int>(threads_.size()); }
  void start(int count, const std::function<void(int)>& task) {
    {
      std::lock_guard g(lock_);
      // Each entry holds its own copy of task, so the caller's function object may go once this
      // returns.
      for (int k = 0; k < count; ++k) queue_.emplace_back([task, k] { task(k); });
    }
    wake_.notify_all();
  }

 private:
  void serve() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock g(lock_);
        wake_.wait(g, [this] { return ending_ || !queue_.empty(); });
        // Tests the queue and not ending_, so jobs still queued at the end are run before the
        // thread leaves.
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

TileWorkerPool& pool() {
  static TileWorkerPool p;
  return p;
}

std::atomic<int> workerLimit{0};

}  // namespace

int tileWorkerThreads() { return pool().size(); }

void startTileTasks(int count, const std::function<void(int)>& task) { pool().start(count, task); }

void setTileWorkerLimit(int n) { workerLimit.store(std::max(n, 0)); }

int tileWorkerLimit() { return workerLimit.load(); }

}  // namespace veyra::rendering
