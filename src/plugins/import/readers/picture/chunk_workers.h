#pragma once
// Threads of one import that share per-pixel work (colour transforms) of decoded blocks. A
// block is cut into parts which the helpers take one after the other while the caller goes
// on decoding; when the caller needs the block, it takes the parts still left itself and
// waits for those being done.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace veyra::import {

class ChunkWorkers {
 public:
  // A part's work: the thread doing it (0 the caller, 1 ... helpers() the helpers, so that
  // each thread can use resources of its own) and the part's index.
  using Part = std::function<void(unsigned thread, unsigned index)>;

  // `helpers` threads besides the caller; with none every part runs on the caller.
  explicit ChunkWorkers(unsigned helpers);
  ~ChunkWorkers();  // waits for a job still running
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  // The processors this process may run on, less the caller's, at most `most`.
  static unsigned helpersForThisMachine(unsigned most);

  unsigned helpers() const { return unsigned(threads_.size()); }
  // Hands parts 0 ... parts-1 to the helpers and returns; one job at a time (finish first).
  void start(unsigned parts, Part part);
  // Does the parts no helper has taken, waits for the others and throws the first exception
  // of any part. Does nothing without a job.
  void finish();

 private:
  void loop(unsigned thread);
  // Takes parts until none is left; the first exception is kept.
  void takeParts(unsigned thread);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  Part part_;
  unsigned parts_ = 0;
  bool running_ = false, stop_ = false;
  std::atomic<unsigned> next_{0};
  std::uint64_t round_ = 0;
  unsigned busy_ = 0;  // helpers inside the running job
  std::exception_ptr failure_;
};

// [first, end) of part `index` when `count` items are cut into `parts` nearly equal parts.
inline std::pair<std::uint64_t, std::uint64_t> partRange(std::uint64_t count, unsigned parts, unsigned index) {
  return {count * index / parts, count * (index + 1) / parts};
}

}  // namespace veyra::import
