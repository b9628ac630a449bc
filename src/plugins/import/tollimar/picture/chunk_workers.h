#pragma once
// Threads of one import that share per-pixel work (colour transforms) of a decoded block: a
// block is cut into parts, the calling thread takes the first and the workers the others,
// and the call returns when every part is done.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace veyra::import {

class ChunkWorkers {
 public:
  // helpers threads besides the caller; 0 runs everything on the caller.
  explicit ChunkWorkers(unsigned helpers);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  // The processors this process may run on, less the caller's: the helpers worth starting.
  static unsigned helpersForThisMachine(unsigned most);

  unsigned parts() const { return unsigned(threads_.size()) + 1; }
  // Runs part(0) ... part(parts() - 1), part 0 on the caller; the first exception of any
  // part is thrown here once all parts have ended.
  void run(const std::function<void(unsigned)>& part);

 private:
  void loop(unsigned index);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(unsigned)>* job_ = nullptr;
  std::uint64_t round_ = 0;
  unsigned pending_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
};

// [first, end) of part `index` when `count` items are cut into `parts` nearly equal parts.
inline std::pair<std::uint64_t, std::uint64_t> partRange(std::uint64_t count, unsigned parts, unsigned index) {
  return {count * index / parts, count * (index + 1) / parts};
}

}  // namespace veyra::import
