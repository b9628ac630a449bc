/*
 * Builds hostile or truncated answers out of raw bytes and aborts when a reader breaks its
 * contract. Three leading bytes pick the reader, the output capacity and the request code; the
 * rest is the answer. Frames go through a real BoardLink over a socket pair, while the other two
 * readers get the bytes directly.
 */
#include "drivers/engraver_board/fuzz/board_answer_driver.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_link_p.h"

namespace engraver_board {
namespace {

constexpr size_t kGuard = 64;
constexpr size_t kMaxInput = 64 * 1024;  // within a socket's buffer: the feed never blocks

// The whole answer is queued before exchange runs, so one thread can play both ends. Shutting down
// the write side makes a short frame end in end-of-stream instead of a wait for more bytes.
void feedFrame(uint32_t code, uint32_t capacity, const uint8_t* data, size_t size) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  const int buffer = 1 << 20;
  ::setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
  if (size > 0 && ::send(pair[1], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) std::abort();
  ::shutdown(pair[1], SHUT_WR);
  std::vector<uint8_t> out(capacity + kGuard, 0xA5);
  uint32_t status = 0, ret = 0;
  BoardLink link(pair[0]);
  // Code 0 is exempt because its ret counts bytes written and brings no data, so it may exceed the
  // capacity.
  if (link.exchange(code, nullptr, 0, out.data(), capacity, &status, &ret) && code != 0 && ret > capacity) std::abort();
  for (size_t i = capacity; i < out.size(); ++i)
    if (out[i] != 0xA5) std::abort();
  ::close(pair[1]);
}

}  // namespace

void FeedBoardAnswer(const uint8_t* data, size_t size) {
  if (size < 3 || size > kMaxInput) return;
  const uint8_t reader = data[0] % 3;
  // Ranges from 0 to 2040 in steps of 8, so zero capacity is covered too.
  const uint32_t capacity = uint32_t{data[1]} * 8;
  const uint32_t code = data[2] & 1 ? 0x80002018u : 0u;  // a record get, or the plain write
  data += 3;
  size -= 3;
  if (reader == 0) {
    feedFrame(code, capacity, data, size);
  } else if (reader == 1) {
    std::vector<BoardElement> elements;
    // Accepted input must be whole records: 44 bytes give 2 elements, and accepting 45 would
    // abort.
    if (parseBoardElements(data, size, &elements) && elements.size() * 22 != size) std::abort();
  } else {
    uint32_t kind = 0;
    std::vector<uint8_t> value;
    // The 4 bytes are the u32 kind ahead of the value.
    if (parseKeyAnswer(data, size, &kind, &value) && value.size() + 4 != size) std::abort();
  }
}

}  // namespace engraver_board
