// A simulated board service: boards with their state, device keys, a log of the requests it
// received, and knobs that make it answer wrongly. It serves each connection on a thread of its
// own, in-process on a socketpair (unit tests) or on a listening socket (the vorn-sim program).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/engraver_board/vorn_records.h"

namespace vornsim {

// How the service answers one request code wrongly.
struct Fault {
  int answerDelta = 0;           // -1 one byte short, +1 one byte long (a set then reports 1)
  uint32_t status = 0;           // a failing status, with nothing after it
  int delayMs = 0;               // before answering
  bool drop = false;             // close the connection instead of answering
  bool strayByte = false;        // one byte more than the frame announces
  bool hugeRet = false;          // announce more than any frame may carry
  std::vector<uint8_t> garbage;  // sent in place of the answer (then closed when drop is set)
};

struct LoggedRequest {
  int board = -1;  // -1 before the connection was opened on a board
  uint32_t code = 0;
  uint32_t capacity = 0;
  uint64_t length = 0;
  std::vector<uint8_t> input;  // empty for plain writes: they can run to gigabytes
};

struct KeyValue {
  uint32_t kind = 0;
  std::vector<uint8_t> bytes;
};

struct AxisState {
  uint32_t position = 0;
  uint32_t remaining = 0;
  bool moving = false;
  bool stopRequested = false;
};

struct BoardState {
  uint32_t instance = 0;
  uint8_t classGuid[16] = {};
  bool active = true;
  bool removed = false;
  _HardwareInfo info{};
  _HardwareStatus status{};
  _OutputParams output{};
  _OutputStatus outputStatus{};
  _IPGAndEncoderPulses pulses{};
  _SimmerParams simmer{};
  AxisState axisX, axisZ;
  uint32_t drumRpm = 0;
  uint32_t drumMaxRpm = 600;  // at output value 1000
  std::vector<_ChannelStatus> channels;
  std::vector<_GasLaserParams> gasLasers;
  std::map<uint32_t, uint8_t> digital;  // output and input ids → state byte
  std::map<uint32_t, uint32_t> analog;  // ids → per mille
  std::map<uint16_t, uint16_t> ports;
  std::map<uint32_t, uint32_t> extendedPorts;
  std::map<std::string, KeyValue> keys;
  std::string console;                // what the console has to say (it echoes)
  std::vector<std::string> logLines;  // read one at a time
  std::vector<uint8_t> nonVolatile;
  std::vector<uint8_t> flashed;
  uint64_t bytesWritten = 0;
  uint32_t operatingHours = 0, fixingSystem = 0, suction = 0, blowup = 0, heartBeat = 0, facilities = 0;
  uint32_t amuCount = 0;
  uint8_t error = 0, shutter = 0, coverLock = 0, pulseExplicit = 0, syncImpulse = 1;
  int restarts = 0;
};

class BoardSimulator {
 public:
  explicit BoardSimulator(int boards = 1);
  ~BoardSimulator();
  BoardSimulator(const BoardSimulator&) = delete;
  BoardSimulator& operator=(const BoardSimulator&) = delete;

  // The client end of a new connection (the caller owns it), served on a thread.
  int connect();
  // Serves every connection made to `path` until stop().
  bool listen(const std::string& path, std::string* error);
  // Drops every connection and refuses new ones.
  void stop();

  // The state, under the service's lock.
  template <typename F>
  auto withBoard(int board, F f) {
    std::lock_guard lock(mutex_);
    return f(boards_.at(static_cast<size_t>(board)));
  }
  void setFault(uint32_t code, const Fault& fault);
  void clearFaults();
  void setStepsPerSecond(uint32_t rate);
  void startDownload(int board);  // progress from 0, 250 more at each status read
  void addLogLine(int board, const std::string& line);
  void pressSwitches(uint32_t mask);  // ends a pending wait for a sensor or switch
  int waitsForSwitches();             // requests waiting for one now
  std::optional<KeyValue> key(int board, const std::string& name);

  std::vector<LoggedRequest> requests();
  void clearRequests();
  // Called with each request as it arrives, on the connection's thread.
  void setRequestObserver(std::function<void(const LoggedRequest&)> observer);

 private:
  struct Answer {
    uint32_t status = 0;
    uint32_t ret = 0;
    std::vector<uint8_t> bytes;
  };
  struct Connection;

  void serve(int fd);
  bool handleOne(int fd, int* board, std::vector<uint8_t>* input);
  Answer answer(int* board, uint32_t code, const std::vector<uint8_t>& input, uint32_t capacity);
  Answer service(int* board, uint32_t code, const std::vector<uint8_t>& input);
  Answer device(BoardState& b, uint32_t code, const std::vector<uint8_t>& input, uint32_t capacity,
                std::unique_lock<std::mutex>& lock);
  Answer moveAxis(BoardState& b, AxisState BoardState::*axis, const std::vector<uint8_t>& input,
                  std::unique_lock<std::mutex>& lock);
  Answer waitForSwitch(const std::vector<uint8_t>& input, std::unique_lock<std::mutex>& lock);
  Answer keyRequest(uint32_t code, const std::vector<uint8_t>& input);
  bool sendAnswer(int fd, uint32_t code, Answer a, const Fault& fault);
  int boardOfInstance(uint32_t instance) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<BoardState> boards_;
  std::map<uint32_t, Fault> faults_;
  std::vector<LoggedRequest> log_;
  std::function<void(const LoggedRequest&)> observer_;
  std::vector<std::thread> threads_;
  std::vector<int> fds_;
  uint32_t stepsPerSecond_ = 1000;
  uint32_t pressed_ = 0;
  uint64_t pressGeneration_ = 0;
  int waiting_ = 0;
  bool stopping_ = false;
  int listener_ = -1;
};

}  // namespace vornsim
