/*
 * Plays the board service over Unix stream sockets, with its boards held in memory. A connection
 * comes from connect() or from the thread listen() starts, and gets a thread that runs serve(),
 * which takes one request after another through handleOne(). Requests to the service itself are
 * answered by service() and keyRequest(); the rest need a board the connection has opened. Boards,
 * faults, the log and the descriptor list are shared between threads under mutex_. stop() wakes
 * the threads and the destructor joins them.
 */
#include "drivers/engraver_board/sim/board_simulator.h"

#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/sim/sim_bytes_p.h"

namespace vornsim {
namespace {

using namespace engraver_board;

// A stream socket may hand over a frame in pieces, so this loops until all bytes are there. False
// covers both an error and a peer that closed, even halfway through.
bool readAll(int fd, void* into, size_t bytes) {
  auto* at = static_cast<uint8_t*>(into);
  while (bytes > 0) {
    const ssize_t got = ::recv(fd, at, bytes, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    bytes -= static_cast<size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const void* from, size_t bytes) {
  const auto* at = static_cast<const uint8_t*>(from);
  while (bytes > 0) {
    // MSG_NOSIGNAL turns a vanished peer into an error return; without it SIGPIPE would end the
    // process by default.
    const ssize_t sent = ::send(fd, at, bytes, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += sent;
    bytes -= static_cast<size_t>(sent);
  }
  return true;
}

void setText(char (&field)[256], const char* text) {
  std::memset(field, 0, sizeof(field));
  // Copies at most 255 characters, so the last byte stays zero and the field is always terminated.
  std::strncpy(field, text, sizeof(field) - 1);
}

BoardState freshBoard(int index) {
  BoardState b;
  // Instance and serial number follow the index: board 0 is 0x100 with 41000, board 1 is 0x101
  // with 41001.
  b.instance = 0x100u + static_cast<uint32_t>(index);
  std::memcpy(b.classGuid, kBoardInterfaceClass, sizeof(b.classGuid));
  b.info.deviceType = DeviceTypeID_Orivane;
  b.info.outputMemoryWords = 65536;
  b.info.serialNumber = 41000u + static_cast<uint32_t>(index);
  b.info.niosModuleId = 7;
  setText(b.info.epromRevision, "EPROM 3.12");
  setText(b.info.ucbRevision, "UCB 2.07");
  b.status.deviceStatus = 1;  // ready
  // startDownload() and a restart through service() set this back to 0.
  b.status.downloadProgress = 1000;
  b.outputStatus = defaultOutputStatus();
  b.pulses = defaultIPGAndEncoderPulses();
  b.pulses.ipgPulses = 4096;
  b.channels.assign(4, defaultChannelStatus());
  b.gasLasers.assign(4, defaultGasLaserParams());
  for (uint32_t id = AnalogInputID_IOD_AN0; id <= AnalogInputID_IOD_AN5; ++id) b.analog[id] = 500;
  return b;
}

}  // namespace

BoardSimulator::BoardSimulator(int boards) {
  for (int i = 0; i < boards; ++i) boards_.push_back(freshBoard(i));
}

BoardSimulator::~BoardSimulator() {
  stop();
  // The threads are joined without the lock, because serve() takes mutex_ on its way out and would
  // otherwise wait forever. stop() has run by now, so connect() and the accept thread add no more.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    if (threads.empty()) break;
    for (auto& t : threads) t.join();
  }
}

// Returns one end of a socket pair, which the caller must close; the other belongs to serve().
// After stop() it returns -1 with errno set to ECONNREFUSED.
int BoardSimulator::connect() {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  std::lock_guard lock(mutex_);
  // Tested under the lock stop() uses, so no descriptor can join fds_ after stop() has gone
  // through the list.
  if (stopping_) {
    ::close(pair[0]);
    ::close(pair[1]);
    errno = ECONNREFUSED;
    return -1;
  }
  fds_.push_back(pair[1]);
  threads_.emplace_back([this, fd = pair[1]] { serve(fd); });
  return pair[0];
}

bool BoardSimulator::listen(const std::string& path, std::string* error) {
  sockaddr_un address{};
  // A path exactly as long as sun_path is refused too, since the terminating zero must fit.
  if (path.size() >= sizeof(address.sun_path)) {
    *error = "socket path too long: " + path;
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ::unlink(path.c_str());
  // The unlink() above clears a socket file left at this path, on which bind() would fail with
  // EADDRINUSE.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0) {
    *error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  std::lock_guard lock(mutex_);
  listener_ = fd;
  threads_.emplace_back([this, fd] {
    for (;;) {
      const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0 && errno == EINTR) continue;
      // The shutdown() in stop() makes accept4() fail, which ends this thread.
      if (client < 0) return;
      std::lock_guard inner(mutex_);
      // A client accepted while stop() was running is closed without being served.
      if (stopping_) {
        ::close(client);
        return;
      }
      fds_.push_back(client);
      threads_.emplace_back([this, client] { serve(client); });
    }
  });
  return true;
}

void BoardSimulator::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  // Shut down, not closed: a thread blocked in recv() wakes up, and the number stays taken until
  // serve() closes it. Calling stop() twice does no harm, and the destructor relies on that.
  for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
  changed_.notify_all();
}

void BoardSimulator::setFault(uint32_t code, const Fault& fault) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier fault for the same code and holds for each later request with it until
  // clearFaults().
  faults_[code] = fault;
}

void BoardSimulator::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void BoardSimulator::setStepsPerSecond(uint32_t rate) {
  std::lock_guard lock(mutex_);
  // A rate of 0 is raised to 1.
  stepsPerSecond_ = std::max(1u, rate);
}

void BoardSimulator::startDownload(int board) {
  std::lock_guard lock(mutex_);
  // at() throws std::out_of_range for a board that does not exist; a negative number becomes a
  // huge index and throws as well.
  boards_.at(static_cast<size_t>(board)).status.downloadProgress = 0;
}

void BoardSimulator::addLogLine(int board, const std::string& line) {
  std::lock_guard lock(mutex_);
  boards_.at(static_cast<size_t>(board)).logLines.push_back(line);
}

void BoardSimulator::pressSwitches(uint32_t mask) {
  std::lock_guard lock(mutex_);
  pressed_ = mask;
  // The count goes up even when the mask is the same as before, so two equal presses can be told
  // apart.
  ++pressGeneration_;
  changed_.notify_all();
}

int BoardSimulator::waitsForSwitches() {
  std::lock_guard lock(mutex_);
  return waiting_;
}

std::optional<KeyValue> BoardSimulator::key(int board, const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto& keys = boards_.at(static_cast<size_t>(board)).keys;
  const auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

std::vector<LoggedRequest> BoardSimulator::requests() {
  std::lock_guard lock(mutex_);
  return log_;
}

void BoardSimulator::setRequestObserver(std::function<void(const LoggedRequest&)> observer) {
  std::lock_guard lock(mutex_);
  // handleOne() calls the observer with mutex_ held, before the request is logged or answered. It
  // must not wait for another thread that calls the simulator.
  observer_ = std::move(observer);
}

void BoardSimulator::clearRequests() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// Takes no lock itself; the callers hold mutex_.
int BoardSimulator::boardOfInstance(uint32_t instance) const {
  for (size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i].instance == instance) return static_cast<int>(i);
  return -1;
}

void BoardSimulator::serve(int fd) {
  // No board is open until a Service_Open succeeds on this connection.
  int board = -1;
  std::vector<uint8_t> input;
  while (handleOne(fd, &board, &input)) {
  }
  std::lock_guard lock(mutex_);
  // Leaves the list before it is closed, under one lock; otherwise stop() could shut down an
  // unrelated descriptor that had been given the same number.
  fds_.erase(std::remove(fds_.begin(), fds_.end(), fd), fds_.end());
  ::close(fd);
}

bool BoardSimulator::handleOne(int fd, int* board, std::vector<uint8_t>* input) {
  uint8_t header[kRequestHeaderBytes];
  if (!readAll(fd, header, sizeof(header))) return false;
  uint32_t code, length, capacity;
  // The header is three 32-bit values in the machine's own byte order: code at 0, input length at
  // 4, answer capacity at 8.
  std::memcpy(&code, header, 4);
  std::memcpy(&length, header + 4, 4);
  std::memcpy(&capacity, header + 8, 4);
  if (length > kMaxFrameBytes || capacity > kMaxFrameBytes) return false;  // no such frame: hang up
  input->resize(length);
  if (length > 0 && !readAll(fd, input->data(), length)) return false;

  Fault fault;
  {
    std::lock_guard lock(mutex_);
    // Logged before it is carried out, so the first Service_Open of a connection appears with
    // board -1. For Service_Write only the length is kept, not the data.
    LoggedRequest logged{*board, code, capacity, length, {}};
    if (code != Service_Write) logged.input = *input;
    if (observer_) observer_(logged);
    log_.push_back(std::move(logged));
    const auto it = faults_.find(code);
    // Copied, so that the delay below can run without the lock and other connections go on
    // meanwhile.
    if (it != faults_.end()) fault = it->second;
  }
  if (fault.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
  // Garbage or a drop takes the place of the answer, and the request is never carried out. With
  // both set, the garbage is sent first and then the connection ends.
  if (!fault.garbage.empty()) return writeAll(fd, fault.garbage.data(), fault.garbage.size()) && !fault.drop;
  if (fault.drop) return false;
  return sendAnswer(fd, code, answer(board, code, *input, capacity), fault);
}

bool BoardSimulator::sendAnswer(int fd, uint32_t code, Answer a, const Fault& fault) {
  // The request has already taken effect on the board; only its answer is replaced by the failure.
  if (fault.status != 0) a = Answer{fault.status, 0, {}};
  const bool write = code == Service_Write;
  if (fault.answerDelta != 0 && a.status == 0) {
    // A write answers with a count and no bytes, so the delta shifts the count: 100 with -4 gives
    // 96. For other codes only the sign matters, and the answer grows or shrinks by one byte.
    if (write) {
      a.ret = static_cast<uint32_t>(static_cast<int64_t>(a.ret) + fault.answerDelta);
    } else if (fault.answerDelta > 0) {
      a.bytes.push_back(0);
    } else if (!a.bytes.empty()) {
      a.bytes.pop_back();
    }
  }
  // Set after the delta, so the announced length matches the bytes sent. The next two faults come
  // later on purpose of the order: hugeRet announces more than a frame may hold, and the stray
  // byte is not counted.
  if (!write) a.ret = static_cast<uint32_t>(a.bytes.size());
  if (fault.hugeRet) a.ret = kMaxFrameBytes + 1;
  if (fault.strayByte) a.bytes.push_back(0x5A);
  std::vector<uint8_t> frame(kAnswerHeaderBytes);
  std::memcpy(frame.data(), &a.status, 4);
  std::memcpy(frame.data() + 4, &a.ret, 4);
  frame.insert(frame.end(), a.bytes.begin(), a.bytes.end());
  return writeAll(fd, frame.data(), frame.size());
}

BoardSimulator::Answer BoardSimulator::answer(int* board, uint32_t code, const std::vector<uint8_t>& input,
                                              uint32_t capacity) {
  // Goes off before the lock is taken, because service() and keyRequest() lock mutex_ themselves.
  if (code <= Service_SetDeviceKey && code != Service_Write) return service(board, code, input);
  std::unique_lock lock(mutex_);
  if (*board < 0) return {Status_InvalidFunction, 0, {}};
  BoardState& b = boards_[static_cast<size_t>(*board)];
  if (code == Service_Write) {
    b.bytesWritten += input.size();
    // A word is two bytes and an odd last byte is not counted: 5 bytes add 5 to bytesWritten but 2
    // to the bank. Bank 1 receives them when activeBank is 2, bank 0 otherwise.
    const uint32_t words = static_cast<uint32_t>(input.size() / 2);
    (b.outputStatus.activeBank == 2 ? b.outputStatus.bank1 : b.outputStatus.bank0) += words;
    return {Status_Success, static_cast<uint32_t>(input.size()), {}};
  }
  return device(b, code, input, capacity, lock);
}

BoardSimulator::Answer BoardSimulator::service(int* board, uint32_t code, const std::vector<uint8_t>& input) {
  if (code == Service_GetDeviceKey || code == Service_SetDeviceKey) return keyRequest(code, input);
  std::lock_guard lock(mutex_);
  if (code == Service_List) {
    Answer a;
    // Inactive and removed boards are listed as well, marked by the two flag bytes, so an entry's
    // position equals the board's index.
    for (const BoardState& b : boards_) {
      const auto id = bytesOf(b.instance);
      a.bytes.insert(a.bytes.end(), id.begin(), id.end());
      a.bytes.insert(a.bytes.end(), b.classGuid, b.classGuid + 16);
      a.bytes.push_back(b.active ? 1 : 0);
      a.bytes.push_back(b.removed ? 1 : 0);
    }
    return a;
  }
  // The input must be exactly the four bytes of an instance; another size is answered like an
  // unknown board.
  const int target = input.size() == 4 ? boardOfInstance(u32At(input, 0)) : -1;
  if (target < 0) return {Status_NotFound, 0, {}};
  BoardState& b = boards_[static_cast<size_t>(target)];
  if (!b.active || b.removed) return {Status_NotFound, 0, {}};
  // Opening binds the connection to the board and may be repeated to switch to another. The other
  // codes that get this far restart the board.
  if (code == Service_Open) {
    *board = target;
  } else {
    ++b.restarts;
    b.status.downloadProgress = 0;
  }
  return {};
}

BoardSimulator::Answer BoardSimulator::keyRequest(uint32_t code, const std::vector<uint8_t>& input) {
  // The input holds the instance (4 bytes), the name's length (2 bytes, low byte first) and the
  // name; a set request adds the kind (4 bytes) and the value. With the name "Mode" the kind
  // starts at 10 and the value at 14. Each length is tested before the part it covers is read.
  if (input.size() < 6) return {Status_InvalidParameter, 0, {}};
  const uint16_t nameLength = static_cast<uint16_t>(input[4] | (input[5] << 8));
  if (input.size() < 6u + nameLength) return {Status_InvalidParameter, 0, {}};
  const std::string name(input.begin() + 6, input.begin() + 6 + nameLength);
  std::lock_guard lock(mutex_);
  const int target = boardOfInstance(u32At(input, 0));
  if (target < 0) return {Status_NotFound, 0, {}};
  auto& keys = boards_[static_cast<size_t>(target)].keys;
  if (code == Service_GetDeviceKey) {
    const auto it = keys.find(name);
    if (it == keys.end()) return {Status_NotFound, 0, {}};
    Answer a{0, 0, bytesOf(it->second.kind)};
    a.bytes.insert(a.bytes.end(), it->second.bytes.begin(), it->second.bytes.end());
    return a;
  }
  const size_t at = 6u + nameLength;
  if (input.size() < at + 4) return {Status_InvalidParameter, 0, {}};
  KeyValue value{u32At(input, at), {input.begin() + static_cast<long>(at) + 4, input.end()}};
  // A DWord must have exactly 4 bytes, the other two kinds have an upper limit, and an unknown
  // kind is refused. A refused value leaves the stored key as it was.
  const bool sized = (value.kind == KeyKind_DWord && value.bytes.size() == 4) ||
                     (value.kind == KeyKind_Binary && value.bytes.size() <= 4096) ||
                     (value.kind == KeyKind_String && value.bytes.size() <= kKeyStringBytes);
  if (!sized) return {Status_InvalidParameter, 0, {}};
  keys[name] = std::move(value);
  return {};
}

}  // namespace vornsim
