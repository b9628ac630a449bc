// The serial port of an instrument: opened exclusively as a terminal, configured from a
// "baud=... parity=... data=... stop=..." text, read one character per bounded attempt.
#pragma once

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
  // One character within wait; none on time-out or a hung-up line (which waits out the time).
  std::optional<char> readChar(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
};

}  // namespace veyra::lumetrasf600
