// A stream connection to the board service carrying one request at a time, and the table
// of open handles. Each handle is one connection with its own lock: a stream cannot carry
// two threads' requests at once, while two handles run side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "drivers/engraver_board/oddrane.h"

namespace engraver_board {

class BoardLink {
 public:
  explicit BoardLink(int fd) : fd_(fd) {}
  ~BoardLink();
  BoardLink(const BoardLink&) = delete;
  BoardLink& operator=(const BoardLink&) = delete;

  // One request and its answer; false when the exchange broke, after which the connection is
  // closed and every later request fails. `status` and `ret` are the answer's.
  bool exchange(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                uint32_t* status, uint32_t* ret);
  // Ends a request waiting on another thread (the handle is being closed).
  void interrupt();

 private:
  // `late`: a request with a time limit got no answer within it.
  bool exchangeLocked(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                      uint32_t* status, uint32_t* ret, bool* late);
  void breakLink();

  std::mutex mutex_;
  int fd_;
  bool broken_ = false;
};

// A fresh connection from the transport, or null.
std::unique_ptr<BoardLink> connectBoard();

VORN_HANDLE addHandle(std::shared_ptr<BoardLink> link);
std::shared_ptr<BoardLink> findHandle(VORN_HANDLE handle);
std::shared_ptr<BoardLink> removeHandle(VORN_HANDLE handle);

}  // namespace engraver_board
