#include "drivers/engraver_board/board_link_p.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"

namespace engraver_board {
namespace {

void putU32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }
uint32_t getU32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// Sends every byte of the vector; false on any failure (a closed peer included: no SIGPIPE).
bool sendAll(int fd, iovec* parts, int count) {
  while (count > 0) {
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<size_t>(count);
    const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    size_t left = static_cast<size_t>(sent);
    while (count > 0 && left >= parts->iov_len) {
      left -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<uint8_t*>(parts->iov_base) + left;
      parts->iov_len -= left;
    }
  }
  return true;
}

bool receiveAll(int fd, void* into, size_t bytes) {
  auto* at = static_cast<uint8_t*>(into);
  while (bytes > 0) {
    const ssize_t got = ::recv(fd, at, bytes, 0);
    if (got == 0) return false;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += got;
    bytes -= static_cast<size_t>(got);
  }
  return true;
}

// Bytes waiting when no answer is due: the service sent more than it announced.
bool strayBytes(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return false;
  uint8_t byte;
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

class SocketBoardTransport final : public BoardTransport {
 public:
  int connect() override {
    const std::string path = boardSocketPath();
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
};

std::mutex& transportMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<BoardTransport>& transportSlot() {
  static std::shared_ptr<BoardTransport> transport;
  return transport;
}

struct HandleTable {
  std::mutex mutex;
  std::map<uintptr_t, std::shared_ptr<BoardLink>> links;
  uintptr_t next = 1;
};
HandleTable& handles() {
  static HandleTable table;
  return table;
}

}  // namespace

std::string boardSocketPath() {
  const char* path = std::getenv("VEYRA_BOARD_SOCKET");
  return path && *path ? path : "/run/veyra/board.sock";
}

void setBoardTransport(std::shared_ptr<BoardTransport> transport) {
  std::lock_guard lock(transportMutex());
  transportSlot() = std::move(transport);
}

std::unique_ptr<BoardLink> connectBoard() {
  std::shared_ptr<BoardTransport> transport;
  {
    std::lock_guard lock(transportMutex());
    if (!transportSlot()) transportSlot() = std::make_shared<SocketBoardTransport>();
    transport = transportSlot();
  }
  const int fd = transport->connect();
  if (fd < 0) return nullptr;
  return std::make_unique<BoardLink>(fd);
}

BoardLink::~BoardLink() {
  if (fd_ >= 0) ::close(fd_);
}

void BoardLink::breakLink() {
  broken_ = true;
  ::shutdown(fd_, SHUT_RDWR);
}

void BoardLink::interrupt() { ::shutdown(fd_, SHUT_RDWR); }

bool BoardLink::exchange(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                         uint32_t* status, uint32_t* ret) {
  std::lock_guard lock(mutex_);
  if (broken_) return false;
  if (exchangeLocked(code, input, inputLength, output, capacity, status, ret)) return true;
  breakLink();
  return false;
}

bool BoardLink::exchangeLocked(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                               uint32_t* status, uint32_t* ret) {
  if (inputLength > kMaxFrameBytes || capacity > kMaxFrameBytes || strayBytes(fd_)) return false;
  uint8_t header[kRequestHeaderBytes];
  putU32(header, code);
  putU32(header + 4, inputLength);
  putU32(header + 8, capacity);
  iovec parts[2] = {{header, sizeof(header)}, {const_cast<void*>(input), inputLength}};
  if (!sendAll(fd_, parts, inputLength > 0 ? 2 : 1)) return false;

  uint8_t answer[kAnswerHeaderBytes];
  if (!receiveAll(fd_, answer, sizeof(answer))) return false;
  *status = getU32(answer);
  *ret = getU32(answer + 4);
  if (code == Service_Write) return !strayBytes(fd_);
  if (*ret > capacity) return false;
  if (*ret > 0 && !receiveAll(fd_, output, *ret)) return false;
  return !strayBytes(fd_);
}

VORN_HANDLE addHandle(std::shared_ptr<BoardLink> link) {
  auto& table = handles();
  std::lock_guard lock(table.mutex);
  const uintptr_t id = table.next++;
  table.links.emplace(id, std::move(link));
  return reinterpret_cast<VORN_HANDLE>(id);
}

std::shared_ptr<BoardLink> findHandle(VORN_HANDLE handle) {
  auto& table = handles();
  std::lock_guard lock(table.mutex);
  const auto it = table.links.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.links.end() ? nullptr : it->second;
}

std::shared_ptr<BoardLink> removeHandle(VORN_HANDLE handle) {
  auto& table = handles();
  std::lock_guard lock(table.mutex);
  const auto it = table.links.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.links.end()) return nullptr;
  auto link = std::move(it->second);
  table.links.erase(it);
  return link;
}

}  // namespace engraver_board
