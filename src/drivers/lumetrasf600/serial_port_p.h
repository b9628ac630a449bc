// The serial port of an instrument: opened exclusively as a terminal, configured from a
// "baud=... parity=... data=... stop=..." text, read one character per bounded attempt.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace veyra::lumetrasf600 {

struct PortSettings {
  unsigned speed;  // termios speed constant
  char parity;     // N, E, O, M or S
  int dataBits;    // 5 to 8
  int stopBits;    // 1 or 2
};

// The device file a port item names: "COMn" is /dev/ttyS(n-1), a plain name lies in /dev,
// an absolute path must lie below /dev without "..". Empty for anything else.
std::string portDevicePath(const std::string& item);
// The settings of a configuration text; empty when a value is not one a port takes.
std::optional<PortSettings> parsePortSettings(const std::string& text);

class SerialPort {
 public:
  ~SerialPort();
  bool isOpen() const { return fd_ >= 0; }
  // Failures raise kvdException 257 (open) or 258 (configuration); the port is then closed.
  void open(const std::string& item, const std::string& settingsText);
  void close();
  void write(const std::string& line);
  // One character within wait; none on time-out. A hung-up line (the cable pulled) raises
  // kvdException 259 at once, an interrupted port 256.
  std::optional<char> readChar(std::chrono::milliseconds wait);
  // Waits out a pause of the dialogue; an interrupted port raises kvdException 256 at once.
  void sleep(std::chrono::milliseconds wait);
  // From any thread: every wait on the port, running or to come, ends until it is closed.
  void interrupt();

 private:
  // Polls the port (when withPort) and the interruption for up to wait; the port's events.
  short waitFor(std::chrono::milliseconds wait, bool withPort);

  int fd_ = -1;
  std::atomic<int> wake_{-1};  // an eventfd that interrupt() makes readable
};

}  // namespace veyra::lumetrasf600
