/*
 * Carries requests to the board service over a stream socket and keeps the table that turns
 * handles into connections. A link gets its socket from the transport in use, and exchange() runs
 * one request at a time on it: a header with the input goes out, a header with the output comes
 * back. A failed exchange shuts the socket down, and the next one first opens a fresh connection
 * on the same board if the link knows its instance. The reason for a failure is kept as text per
 * thread. Handles give out shared ownership, so a link removed from the table lasts until its
 * running request ends.
 */
#include "drivers/engraver_board/board_link_p.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"

namespace engraver_board {
namespace {

// Copied bytewise because the header is a plain byte array without alignment; the byte order is
// the machine's own.
void putU32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }
uint32_t getU32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// Sends every byte of the vector; false on any failure (a closed peer included: no SIGPIPE).
bool sendAll(int fd, iovec* parts, int count) {
  // sendmsg may take only part of the data, so the parts are advanced in place and the caller's
  // array is used up. With parts of 12 and 100 bytes and 50 sent, the first is skipped and the
  // second goes on at byte 38 with 62 left.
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
    // A part sent exactly to its end is skipped as well, and the count is tested first so that
    // nothing behind the last part is read.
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

using Clock = std::chrono::steady_clock;

// Waits until the answer's bytes arrive or the deadline passes (none: no limit).
bool answerArrives(int fd, const std::optional<Clock::time_point>& deadline) {
  // Without a deadline the blocking receive does the waiting.
  if (!deadline) return true;
  for (;;) {
    // Worked out anew on each pass, so interrupted waits do not lengthen the limit. Rounding up
    // turns 0.4 ms into 1 ms; rounding down would give 0 and end the wait early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, INT32_MAX)));
    // A hangup or a socket error also counts as arrived, since the receive that follows tells them
    // apart.
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // the receive reports it
  }
}

// Collects exactly the wanted number of bytes, however the stream splits them. The deadline is a
// point in time, so it covers all pieces together and does not start again with each.
bool receiveAll(int fd, void* into, size_t bytes, const std::optional<Clock::time_point>& deadline,
                BoardLink::Break* why) {
  auto* at = static_cast<uint8_t*>(into);
  while (bytes > 0) {
    if (!answerArrives(fd, deadline)) {
      *why = BoardLink::Break::Late;
      return false;
    }
    const ssize_t got = ::recv(fd, at, bytes, 0);
    // Zero means the end of the stream, which a shutdown on our own side causes too; this is how
    // interrupt() ends a request that waits without a limit.
    if (got == 0) {
      *why = BoardLink::Break::Closed;
      return false;
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      *why = BoardLink::Break::Closed;
      return false;
    }
    at += got;
    bytes -= static_cast<size_t>(got);
  }
  return true;
}

// The requests that may take as long as the board needs: moves, the wait for a sensor or
// switch, flashing and the plain write. Every other request answers at once, and a service
// that stops answering one ends it after the time limit.
bool takesItsTime(uint32_t code) {
  // A code not listed here gets the time limit, so a new request that waits for the machine has to
  // be added.
  switch (code) {
    case Code_MoveAxisX:
    case Code_MoveAxisZ:
    case Code_WaitForSensorOrSwitch:
    case Code_FlashHardware:
    case Service_Write: return true;
    default: return false;
  }
}

// The request as the caller knows it: the function that sends it.
const char* requestName(uint32_t code) {
  // The names serve the failure texts only. A code without a case is still sent and is merely
  // called "a request".
  switch (code) {
    case Code_Reset: return "VORNDRV_Reset";
    case Code_SetError: return "VORNDRV_SetError";
    case Code_SetOperatingHours: return "VORNDRV_SetOperatingHours";
    case Code_GetOperatingHours: return "VORNDRV_GetOperatingHours";
    case Code_SetHardwareInfo: return "VORNDRV_SetHardwareInfo";
    case Code_GetHardwareInfo: return "VORNDRV_GetHardwareInfo";
    case Code_GetHardwareStatus: return "VORNDRV_GetHardwareStatus";
    case Code_SetDigitalOutput: return "VORNDRV_SetDigitalOutput";
    case Code_GetDigitalInputs: return "VORNDRV_GetDigitalInput";
    case Code_SetAnalogOutput: return "VORNDRV_SetAnalogOutput";
    case Code_GetAnalogInput: return "VORNDRV_GetAnalogInput";
    case Code_SetIPGAndEncoderPulses: return "VORNDRV_SetIPGAndEncoderPulses";
    case Code_GetIPGAndEncoderPulses: return "VORNDRV_GetIPGAndEncoderPulses";
    case Code_GetSyncImpulse: return "VORNDRV_GetSyncImpulse";
    case Code_SetHeartBeat: return "VORNDRV_SetHeartBeat";
    case Code_SetOutputParams: return "VORNDRV_SetOutputParams";
    case Code_GetOutputStatus: return "VORNDRV_GetOutputStatus";
    case Code_SetAMUParams: return "VORNDRV_SetAMUParams";
    case Code_SetSimmerParams: return "VORNDRV_SetSimmerParams";
    case Code_GetAxisXStatus: return "VORNDRV_GetAxisXStatus";
    case Code_SetDrum: return "VORNDRV_SetAxisYParams";
    case Code_GetDrumStatus: return "VORNDRV_GetAxisYStatus";
    case Code_GetAxisZStatus: return "VORNDRV_GetAxisZStatus";
    case Code_SetFacilities: return "VORNDRV_SetFacilities";
    case Code_GetFixingSystemID: return "VORNDRV_GetFixingSystemID";
    case Code_SetFixingSystemID: return "VORNDRV_SetFixingSystemID";
    case Code_SetSuctionValue: return "VORNDRV_SetSuctionValue";
    case Code_GetSuctionValue: return "VORNDRV_GetSuctionValue";
    case Code_SetPulseExplicit: return "VORNDRV_SetPulseExplicit";
    case Code_SetShutterOpen: return "VORNDRV_SetShutterOpen";
    case Code_SetCoverLock: return "VORNDRV_SetCoverLock";
    case Code_SetChannelParams: return "VORNDRV_SetChannelParams";
    case Code_GetChannelStatus: return "VORNDRV_GetChannelStatus";
    case Code_SetBlowupValue: return "SetBlowupValue";
    case Code_ReadPort: return "ReadPort";
    case Code_WritePort: return "WritePort";
    case Code_TransmitCommand: return "TransmitCommand";
    case Code_ReceiveCommand: return "ReceiveCommand";
    case Code_StoreNonVolatile: return "VORNDRV_StoreNonVolatile";
    case Code_RestoreNonVolatile: return "VORNDRV_RestoreNonVolatile";
    case Code_WriteConsoleString: return "VORNDRV_WriteConsoleString";
    case Code_ReadConsoleString: return "VORNDRV_ReadConsoleString";
    case Code_ReadLoggingString: return "VORNDRV_ReadLoggingString";
    case Code_ReadPortExtended: return "ReadPortExtended";
    case Code_WritePortExtended: return "WritePortExtended";
    case Code_SetGasLaserParams: return "SetGasLaserParams";
    case Code_GetGasLaserStatus: return "GetGasLaserStatus";
    case Service_List: return "the list of boards";
    case Service_Open: return "VORNDRV_Open";
    case Service_Restart: return "VORNDRV_Restart";
    case Service_GetDeviceKey: return "the reading of a device key";
    case Service_SetDeviceKey: return "the writing of a device key";
    default: return "a request";
  }
}

// Atomic because one thread may set it while others send. An exchange reads it when it fixes its
// deadline, so a later change does not move the deadline of a request already waiting.
std::atomic<long long> g_limitMs{5000};
// One text per thread, so a failure on another thread does not replace the one the caller is about
// to read.
thread_local std::string t_failure;

// Bytes waiting when no answer is due: the service sent more than it announced.
bool strayBytes(int fd) {
  // A timeout of 0 only looks and never waits.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return false;
  uint8_t byte;
  // The byte is peeked at, not taken. A closed peer makes the socket readable as well but yields 0
  // here, so it is not mistaken for stray data.
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

class SocketBoardTransport final : public BoardTransport {
 public:
  int connect() override {
    const std::string path = boardSocketPath();
    sockaddr_un address{};
    // The path needs room for its terminator: where the field has 108 bytes, as on Linux, 107
    // characters are the longest that fit.
    if (path.size() >= sizeof(address.sun_path)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    // The close-on-exec flag keeps programs started by the host from inheriting the connection.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      // close may change errno, and serviceRequest() passes errno on as the status, so the reason
      // of the failed connect is put back.
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
};

// A static inside a function is built at its first use, so the lock exists even for a call made
// during static initialisation elsewhere.
std::mutex& transportMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<BoardTransport>& transportSlot() {
  static std::shared_ptr<BoardTransport> transport;
  return transport;
}

// Handles are numbers, not pointers. The counter starts at 1 and only goes up, so a handle that
// was closed finds nothing instead of the card opened after it.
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

void setRequestTimeLimit(std::chrono::milliseconds limit) { g_limitMs = limit.count(); }
std::chrono::milliseconds requestTimeLimit() { return std::chrono::milliseconds(g_limitMs.load()); }
std::string lastRequestFailure() { return t_failure; }

std::string boardSocketPath() {
  const char* path = std::getenv("VEYRA_BOARD_SOCKET");
  // A variable that is set but empty counts as not set.
  return path && *path ? path : "/run/veyra/board.sock";
}

// Links already open keep their sockets; the new transport is used from the next connect on,
// including the reopening of a broken link.
void setBoardTransport(std::shared_ptr<BoardTransport> transport) {
  std::lock_guard lock(transportMutex());
  transportSlot() = std::move(transport);
}

std::unique_ptr<BoardLink> connectBoard() {
  std::shared_ptr<BoardTransport> transport;
  {
    // The lock covers only the choice of the transport. The connect runs outside it, so a slow one
    // does not hold up other threads, and the copied pointer keeps the transport alive if it is
    // replaced meanwhile.
    std::lock_guard lock(transportMutex());
    if (!transportSlot()) transportSlot() = std::make_shared<SocketBoardTransport>();
    transport = transportSlot();
  }
  const int fd = transport->connect();
  if (fd < 0) return nullptr;
  // The link owns the descriptor from here on and closes it in its destructor.
  return std::make_unique<BoardLink>(fd);
}

BoardLink::~BoardLink() {
  // The descriptor is -1 in a link whose socket reopen() has taken over.
  if (fd_ >= 0) ::close(fd_);
}

// Shuts the socket down without closing it, so its number stays taken until reopen() swaps it out
// or the destructor closes it.
void BoardLink::breakLink() {
  broken_ = true;
  ::shutdown(fd_, SHUT_RDWR);
}

// Takes no lock, because a running request holds the mutex, perhaps for a whole axis move. The
// flag is set before the descriptor is used, while reopen() swaps the descriptor before it reads
// the flag, so a Close in between still reaches the new connection.
void BoardLink::interrupt() {
  closed_ = true;
  ::shutdown(fd_, SHUT_RDWR);
}

// Runs with this link's mutex held. On failure nothing here has changed: the link stays broken and
// the next request tries again.
bool BoardLink::reopen() {
  std::unique_ptr<BoardLink> fresh = connectBoard();
  if (!fresh) return false;
  const uint32_t instance = static_cast<uint32_t>(instance_);
  uint32_t status = 0, ret = 0;
  Break why = Break::Faulty;
  // The fresh link is known to nobody else, so it needs no lock. Going through exchange() instead
  // would also write its own failure text.
  if (!fresh->exchangeLocked(Service_Open, &instance, 4, nullptr, 0, &status, &ret, &why) || status != Status_Success ||
      ret != 0)
    return false;
  // The inner exchange leaves -1 in the fresh link, so its destructor does not close the socket
  // that now belongs to this one.
  const int old = fd_.exchange(fresh->fd_.exchange(-1));
  ::close(old);
  broken_ = false;
  // A Close that came while the connection was being opened again ends this one too.
  if (closed_) ::shutdown(fd_, SHUT_RDWR);
  return true;
}

namespace {

// What broke the last exchange, as the connection that was closed after it is named.
const char* closedAfter(BoardLink::Break why) {
  switch (why) {
    case BoardLink::Break::Late: return "closed after a request got no answer";
    case BoardLink::Break::Closed: return "closed by the service";
    default: return "closed after a faulty answer";
  }
}

}  // namespace

// True means that a whole answer came, not that the board agreed: a failing status also returns
// true, and the caller has to look at it.
bool BoardLink::exchange(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                         uint32_t* status, uint32_t* ret) {
  t_failure.clear();
  // Answers carry no mark of their request, so they can only be matched by order; two requests at
  // once on one socket could take each other's answer.
  std::lock_guard lock(mutex_);
  // Opened again on the same board after any break: the card works again without being closed.
  if (broken_ && !closed_ && instance_ >= 0 && !reopen()) {
    // The text names the earlier break as the cause, which is why lastBreak_ outlives the request
    // that set it.
    t_failure = std::string("The connection to the board service, ") + closedAfter(lastBreak_) +
                ", could not be opened again for " + requestName(code) + ".";
    return false;
  }
  // Reached by a link that was closed, or by one without an instance, which cannot be reopened
  // because there is no board to ask for.
  if (broken_) {
    if (!closed_)
      t_failure = std::string("The connection to the board service was ") + closedAfter(lastBreak_) + "; " +
                  requestName(code) + " was not sent. Close the card and open it again.";
    return false;
  }
  Break why = Break::Faulty;
  if (exchangeLocked(code, input, inputLength, output, capacity, status, ret, &why)) return true;
  // A late answer would arrive as the next request's, and after a faulty one the frame is
  // lost: this connection cannot be used again, and the next request opens a fresh one.
  switch (why) {
    case Break::Late:
      t_failure = std::string("The board service did not answer ") + requestName(code) + " within " +
                  std::to_string(g_limitMs.load()) + " ms; the connection to it was closed.";
      break;
    case Break::Closed:
      t_failure = std::string("The board service closed the connection during ") + requestName(code) +
                  "; the next request opens it again.";
      break;
    default:
      t_failure = std::string("The board service's answer to ") + requestName(code) +
                  " was not understood; the connection to it was closed and the next request opens it again.";
      break;
  }
  // Kept for the next request, which may run on another thread and would not see this thread's
  // text.
  lastBreak_ = why;
  breakLink();
  return false;
}

// Expects the mutex to be held, or a link nobody else knows. Before each step that can fail, the
// reason is set to what a failure there would mean.
bool BoardLink::exchangeLocked(uint32_t code, const void* input, uint32_t inputLength, void* output, uint32_t capacity,
                               uint32_t* status, uint32_t* ret, Break* why) {
  *why = Break::Faulty;
  // Bytes already waiting would be read as the header of this answer, so the request is not sent
  // at all.
  if (inputLength > kMaxFrameBytes || capacity > kMaxFrameBytes || strayBytes(fd_)) return false;
  uint8_t header[kRequestHeaderBytes];
  putU32(header, code);
  putU32(header + 4, inputLength);
  putU32(header + 8, capacity);
  // Header and input go out together without being copied into one buffer. The cast only suits the
  // iovec type, as sending does not write to the input; an empty input leaves its part out.
  iovec parts[2] = {{header, sizeof(header)}, {const_cast<void*>(input), inputLength}};
  if (!sendAll(fd_, parts, inputLength > 0 ? 2 : 1)) {
    *why = Break::Closed;
    return false;
  }

  std::optional<Clock::time_point> deadline;
  // Fixed after the sending and shared by header and data: with 5000 ms and a header after 3000
  // ms, the data has 2000 ms left.
  if (!takesItsTime(code)) deadline = Clock::now() + requestTimeLimit();
  uint8_t answer[kAnswerHeaderBytes];
  if (!receiveAll(fd_, answer, sizeof(answer), deadline, why)) return false;
  *status = getU32(answer);
  *ret = getU32(answer + 4);
  *why = Break::Faulty;
  // The answer to a plain write ends with its header, so its second number is neither held against
  // the capacity nor followed by data.
  if (code == Service_Write) return !strayBytes(fd_);
  // Tested before anything is read, because the output has room for the capacity only: 12
  // announced bytes for a capacity of 8 would run past its end.
  if (*ret > capacity) return false;
  if (*ret > 0 && !receiveAll(fd_, output, *ret, deadline, why)) return false;
  *why = Break::Faulty;
  // More bytes than announced fail even a complete answer, since the next one could no longer be
  // found in the stream.
  return !strayBytes(fd_);
}

VORN_HANDLE addHandle(std::shared_ptr<BoardLink> link) {
  auto& table = handles();
  std::lock_guard lock(table.mutex);
  const uintptr_t id = table.next++;
  table.links.emplace(id, std::move(link));
  return reinterpret_cast<VORN_HANDLE>(id);
}

// Returns a shared copy, so the link stays alive for the caller even if the handle is removed
// during the request.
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
  // Taken out before the entry is erased and handed to the caller, who ends it outside the table's
  // lock. Removing the same handle again gives null.
  auto link = std::move(it->second);
  table.links.erase(it);
  return link;
}

}  // namespace engraver_board
