/*
 * Drives a terminal device through poll, so that each wait is bounded and can be ended from
 * another thread. open() turns the item into a path, takes the device exclusively, applies the
 * parsed settings and last creates the eventfd in wake_. readChar() and sleep() both wait in
 * waitFor(), which watches that eventfd beside the port; interrupt() makes it readable, and
 * close() discards it.
 */
#include "drivers/lumetrasf600/serial_port_p.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "drivers/lumetrasf600/kvd_exception.h"

namespace veyra::lumetrasf600 {
namespace {

constexpr const char* kLineGone = "connection lost, check cable";

struct SpeedName {
  int baud;
  speed_t speed;
};
constexpr SpeedName kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// "name=value" of the configuration text as a whole word; empty when missing.
std::string valueOf(const std::string& text, const std::string& name) {
  // Words are split at white space and the first match wins. An item with nothing after '=' gives
  // the same empty result as a missing one.
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word.size() > name.size() && word.compare(0, name.size() + 1, name + "=") == 0)
      return word.substr(name.size() + 1);
  }
  return {};
}

std::optional<int> number(const std::string& text) {
  // Nine digits at most keep the value within int, as 999999999 is below 2147483647. Signs and
  // blanks are refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::atoi(text.c_str());
}

void apply(termios& t, const PortSettings& s) {
  // cfmakeraw comes first because it rewrites character size, parity and VMIN, which the lines
  // below then set.
  cfmakeraw(&t);
  cfsetispeed(&t, s.speed);
  cfsetospeed(&t, s.speed);
  // CLOCAL ignores the modem status lines and CREAD enables the receiver.
  t.c_cflag |= CLOCAL | CREAD;
  // The size and parity bits are cleared before they are set, or the port's former settings would
  // mix with the new ones.
  t.c_cflag &= ~(CRTSCTS | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
  t.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  if (s.parity != 'N') t.c_cflag |= PARENB;
  if (s.parity == 'O' || s.parity == 'M') t.c_cflag |= PARODD;
  // CMSPAR makes the parity bit constant: with PARODD it is mark (M), without it space (S).
  if (s.parity == 'M' || s.parity == 'S') t.c_cflag |= CMSPAR;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With both at 0 a read returns at once with whatever is there; the waiting is done by poll.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
}

}  // namespace

std::string portDevicePath(const std::string& item) {
  // An embedded NUL would end the path early at ::open, so the name opened would differ from the
  // one checked here.
  if (item.empty() || item.find('\0') != std::string::npos) return {};
  if (item.size() > 3 && (item.compare(0, 3, "COM") == 0 || item.compare(0, 3, "com") == 0)) {
    const auto n = number(item.substr(3));
    // COM3 gives /dev/ttyS2. COM0 and COMx fall through and are taken as plain names in /dev.
    if (n && *n >= 1) return "/dev/ttyS" + std::to_string(*n - 1);
  }
  if (item.find('/') == std::string::npos) return item == "." || item == ".." ? std::string() : "/dev/" + item;
  if (item.compare(0, 5, "/dev/") != 0 || item.find("..") != std::string::npos) return {};
  return item;
}

std::optional<PortSettings> parsePortSettings(const std::string& text) {
  const auto baud = number(valueOf(text, "baud"));
  const std::string parity = valueOf(text, "parity");
  const auto data = number(valueOf(text, "data"));
  const auto stop = number(valueOf(text, "stop"));
  if (!baud || !data || !stop || parity.size() != 1) return std::nullopt;
  // Speed 0 stands for not found until the table supplies a constant; B0 is not in the table. The
  // text "baud=9600 parity=E data=7 stop=1" gives B9600, E, 7 and 1.
  PortSettings s{0, parity[0], *data, *stop};
  for (const SpeedName& known : kSpeeds) {
    if (known.baud == *baud) s.speed = known.speed;
  }
  const bool parityKnown = std::strchr("NEOMS", s.parity) != nullptr;
  if (!s.speed || !parityKnown || s.dataBits < 5 || s.dataBits > 8 || s.stopBits < 1 || s.stopBits > 2)
    return std::nullopt;
  return s;
}

SerialPort::~SerialPort() { close(); }

void SerialPort::open(const std::string& item, const std::string& settingsText) {
  const std::string path = portDevicePath(item);
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the terminal from
  // becoming the process's controlling one. An empty path leaves fd_ at -1, which the next test
  // turns into the open failure.
  if (!path.empty()) fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A setting names the file opened read-write: it must be a terminal nobody else holds.
  if (fd_ < 0 || !isatty(fd_) || ioctl(fd_, TIOCEXCL) != 0 || flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    close();
    throw kvdException(kErrorPortOpen, "can't open specified comport");
  }
  termios t{};
  if (tcgetattr(fd_, &t) != 0) {
    close();
    throw kvdException(kErrorPortConfig, "failed getting comport configuration");
  }
  // Parsed before anything is changed, so a bad text leaves the terminal's configuration as it
  // was.
  const auto settings = parsePortSettings(settingsText);
  if (!settings) {
    close();
    throw kvdException(kErrorPortConfig, "failed building DCB block");
  }
  apply(t, *settings);
  if (tcsetattr(fd_, TCSANOW, &t) != 0) {
    close();
    throw kvdException(kErrorPortConfig, "failed setting communication device configuration");
  }
  // DTR and RTS dropped; a pseudo-terminal has no modem lines (ENOTTY), which is no failure.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIC, &lines);
  // Created last, so a failed open leaves wake_ at -1 and interrupt() does nothing.
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void SerialPort::close() {
  // Discarding the eventfd also ends the interruption: the next open makes a new one that is not
  // yet readable.
  if (const int wake = wake_.exchange(-1); wake >= 0) ::close(wake);
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

// The written count is read by no one, so the eventfd stays readable and later waits fail as well,
// until close().
void SerialPort::interrupt() {
  const int wake = wake_.load();
  const std::uint64_t one = 1;
  if (wake >= 0) [[maybe_unused]]
    const ssize_t n = ::write(wake, &one, sizeof one);
}

short SerialPort::waitFor(std::chrono::milliseconds wait, bool withPort) {
  // poll ignores a negative descriptor, so -1 leaves the port or a missing eventfd out of the
  // wait.
  pollfd p[2] = {{wake_.load(), POLLIN, 0}, {withPort ? fd_ : -1, POLLIN, 0}};
  const int ready = poll(p, 2, static_cast<int>(wait.count()));
  // Tested before the port's events, so an interruption wins over a character that has already
  // arrived.
  if (ready > 0 && (p[0].revents & POLLIN))
    throw kvdException(kErrorDeviceState, "closed while waiting for the instrument");
  return ready > 0 ? p[1].revents : 0;
}

void SerialPort::sleep(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  // The time left is worked out again after each wait, because poll can return early, for example
  // on a signal.
  for (auto left = wait; left > std::chrono::milliseconds::zero();
       left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()))
    waitFor(left, false);
}

void SerialPort::write(const std::string& line) {
  if (fd_ < 0) return;
  // One write of the whole line; what it answers is not examined, as the instrument's answer is.
  [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
}

std::optional<char> SerialPort::readChar(std::chrono::milliseconds wait) {
  // A closed port answers none at once, without waiting.
  if (fd_ < 0) return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  const short events = waitFor(wait, true);
  // Input is taken before the hang-up test below, so a character received before the cable was
  // pulled is still delivered.
  if (events & POLLIN) {
    char c = 0;
    const ssize_t n = ::read(fd_, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EIO) throw kvdException(kErrorInstrument, "%s", kLineGone);
  }
  // The cable pulled (a hung-up line) ends the dialogue at once: no answer can come any more.
  if (events & (POLLHUP | POLLERR | POLLNVAL)) throw kvdException(kErrorInstrument, "%s", kLineGone);
  // Anything else that answers at once, every time: wait out the attempt rather than spin.
  if (events)
    sleep(std::chrono::duration_cast<std::chrono::milliseconds>(start + wait - std::chrono::steady_clock::now()));
  return std::nullopt;
}

}  // namespace veyra::lumetrasf600
