// The SF600's line protocol: commands of four characters and "****:", answer lines read by
// fixed columns, the wake-up poll, draining, and the 40 values of a reading.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "drivers/lumetrasf600/serial_port_p.h"
#include "drivers/lumetrasf600/sf600_timing.h"

namespace veyra::lumetrasf600 {

constexpr int kValues = 40;
using Values = std::array<float, kValues>;

// One command row: the line's command field, its extra reads and their pause, the column
// that acknowledges it (-1: none) and its two failure texts.
struct Sf600Command {
  const char* field;
  int extraReads;
  std::chrono::milliseconds pause;
  int ack;
  const char* noResponse;
  const char* incorrect;
};

class Sf600Link {
 public:
  explicit Sf600Link(Sf600Timing timing) : timing_(std::move(timing)) {}

  SerialPort& port() { return port_; }
  const SerialPort& port() const { return port_; }
  const std::string& answer() const { return answer_; }
  // The answer's character at a column, 0 past the line received.
  char column(std::size_t index) const { return index < answer_.size() ? answer_[index] : '\0'; }
  void dropPartialLine() { fill_.clear(); }

  bool readLine();
  void drain();
  void send(const char* field);
  void sendPoll();
  void pause(std::chrono::milliseconds duration);
  // Reads an answer with up to extraReads further reads, pause apart; 259 noResponse else.
  void awaitAnswer(int extraReads, std::chrono::milliseconds pause, const char* noResponse);
  void wakeUp();
  void command(const Sf600Command& row);
  // Forty values from lines of five, other lines skipped; each line gets one read after pause.
  void readValues(Values& out, std::chrono::milliseconds pause, const char* noResponse);

 private:
  SerialPort port_;
  Sf600Timing timing_;
  std::string answer_;
  std::string fill_;
};

}  // namespace veyra::lumetrasf600
