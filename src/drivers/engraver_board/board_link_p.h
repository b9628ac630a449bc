// A stream connection to the board service carrying one request at a time, and the table
// of open handles. Each handle is one connection with its own lock: a stream cannot carry
// two threads' requests at once, while two handles run side by side.
#pragma once

#include <atomic>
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
  // closed. The next request opens it again on the same board (a link never opened on a board
  // fails every later request). `status` and `ret` are the answer's.
  bool exchange(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                uint32_t* status, uint32_t* ret);
  // The board instance the connection was opened on, for opening it again.
  void setInstance(uint32_t instance) { instance_ = instance; }
  // Ends a request waiting on another thread (the handle is being closed).
  void interrupt();

  // Why an exchange broke: no answer within the limit, the service closed the connection,
  // or an answer that breaks the frame.
  enum class Break { Late, Closed, Faulty };

 private:
  bool exchangeLocked(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                      uint32_t* status, uint32_t* ret, Break* why);
  void breakLink();
  // A fresh connection opened on the instance in place of the one closed after a break.
  bool reopen();

  std::mutex mutex_;
  std::atomic<int> fd_;
  bool broken_ = false;
  Break lastBreak_ = Break::Faulty;
  bool closed_ = false;  // by interrupt: the handle is going
  int64_t instance_ = -1;
};

// A fresh connection from the transport, or null.
std::unique_ptr<BoardLink> connectBoard();

VORN_HANDLE addHandle(std::shared_ptr<BoardLink> link);
std::shared_ptr<BoardLink> findHandle(VORN_HANDLE handle);
std::shared_ptr<BoardLink> removeHandle(VORN_HANDLE handle);

}  // namespace engraver_board
