/*
 * Plays the instrument's side of a serial line. A thread running serve() polls the master end of a
 * pseudo-terminal, collects bytes in pending_ and hands each complete line to answer(), which
 * updates the instrument's state, composes a reply and sends it. Measured values come from
 * reading(), which turns the presented reflectance into a signal with the static tables, and leave
 * through sendValues(). Tests change the same state from their own thread, so it is guarded by
 * lock_, which is not recursive: it is released before write() or sendValues() is called.
 * closeLine() joins the thread before it closes the descriptors.
 */
#include "testsupport/sf600_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>

namespace veyra::test {
namespace {

using std::chrono::milliseconds;

Sf600Simulator::Table makeTable(float (*value)(int)) {
  Sf600Simulator::Table t{};
  for (int i = 0; i < 40; ++i) t[static_cast<std::size_t>(i)] = value(i);
  return t;
}

// to_chars ignores the locale, so the decimal separator is a dot on every machine. It writes no
// terminating zero, which is why the string is built from the returned end.
std::string fixed(float value, int decimals) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

// The field must be four characters long, or the line loses its length of 20 and the columns
// shift. For "M2@ " and column 12 the result is "M2@ --------x-------" and the line end.
std::string acknowledged(const std::string& field, std::size_t column) {
  std::string line(20, '-');
  line.replace(0, 4, field);
  line[column] = 'x';
  return line + "\r\n";
}

}  // namespace

// Rounded to three decimals so that the table holds the same values that referenceFile() prints.
// As a function's static it is built once, even if the serving thread and a test ask for it
// together.
const Sf600Simulator::Table& Sf600Simulator::whiteReference() {
  static const Table t = makeTable([](int i) { return std::round((82.0f + 9.0f * std::sin(i / 7.0f)) * 1000) / 1000; });
  return t;
}
const Sf600Simulator::Table& Sf600Simulator::whiteReading() {
  static const Table t = makeTable([](int i) { return 61.25f + 0.75f * static_cast<float>(i); });
  return t;
}
const Sf600Simulator::Table& Sf600Simulator::blackReading() {
  static const Table t = makeTable([](int i) { return 0.5f + 0.025f * static_cast<float>(i); });
  return t;
}
const Sf600Simulator::Table& Sf600Simulator::uvFactor() {
  static const Table t = makeTable([](int i) { return 1.0f + 0.0125f * static_cast<float>(i); });
  return t;
}

std::string Sf600Simulator::referenceFile() {
  std::string text = "White tile 4711, absolute reflectance\r\n";
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 10; ++k) {
      // Each number fills six characters, as in "82.000" for the first one. The table lies between
      // 73 and 91, so the padding is empty; a value of 100 or more would wrap the unsigned 6 -
      // size().
      const std::string v = fixed(whiteReference()[static_cast<std::size_t>(row * 10 + k)], 3);
      text += std::string(6 - v.size(), ' ') + v + (k < 9 ? " " : "\r\n");
    }
  }
  return text;
}

Sf600Simulator::Sf600Simulator() {
  char name[256] = {};
  // On failure no thread starts and portPath() stays empty. The slave end is kept open here too,
  // so the driver closing its port does not hang up the master.
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
  slavePath_ = name;
  openLine();
}

Sf600Simulator::~Sf600Simulator() { closeLine(); }

bool Sf600Simulator::openLine() {
  if (master_ < 0) return false;
  // Non-blocking, so that write() gets control back when the terminal's buffer is full.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Must be set before the thread starts: after a closeLine() it is false, and serve() would end
  // at once.
  running_ = true;
  thread_ = std::thread([this] { serve(); });
  return true;
}

// May be called repeatedly, as by the destructor after unplug(): the checks skip what is already
// closed. Only unfinished input and a waiting measurement are dropped; geometry, calibration,
// queued tables and the record of received bytes survive for plugIn().
void Sf600Simulator::closeLine() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
  std::lock_guard guard(lock_);
  pending_.clear();
  measurementWaiting_ = false;
}

void Sf600Simulator::unplug() { closeLine(); }

// A terminal's number is free again once its last holder has closed it, and a new terminal
// takes the lowest free number: the ones below it are held until ours comes back.
bool Sf600Simulator::plugIn(int timeoutMs) {
  if (master_ >= 0) return true;
  std::vector<std::pair<int, int>> others;
  const auto release = [&others] {
    for (const auto& [master, slave] : others) {
      ::close(master);
      ::close(slave);
    }
    others.clear();
  };
  const auto until = std::chrono::steady_clock::now() + milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) break;
    // If ours was number 5 and 3 is free as well, the first round gets 3 and keeps it open, so
    // that the next one can get 5.
    if (slavePath_ == name) {
      master_ = master;
      slave_ = slave;
      break;
    }
    others.emplace_back(master, slave);
    // The driver may still hold the old line. Letting all sixteen go limits the open descriptors,
    // and the search starts again from the lowest number after a pause.
    if (others.size() >= 16) {
      release();
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  release();
  // Without a match master_ is still -1, and openLine() then returns false.
  return openLine();
}

void Sf600Simulator::setFault(Fault fault, const std::string& field, int delayMs) {
  std::lock_guard guard(lock_);
  fault_ = fault;
  faultField_ = field;
  delayMs_ = delayMs;
}

void Sf600Simulator::setGeometry(char specular, char area, char uvDigit) {
  std::lock_guard guard(lock_);
  specular_ = specular;
  area_ = area;
  uv_ = uvDigit;
}

void Sf600Simulator::setCalibrated(bool calibrated) {
  std::lock_guard guard(lock_);
  calibrated_ = calibrated;
}

// Geometry, UV setting and the presented object are kept; only what the calibration commands set
// is lost.
void Sf600Simulator::restart() {
  std::lock_guard guard(lock_);
  calibrated_ = false;
  blackTaken_ = false;
}

void Sf600Simulator::present(Presented what, const Table& reflectance) {
  std::lock_guard guard(lock_);
  presented_ = what;
  sample_ = reflectance;
}

void Sf600Simulator::holdMeasurements() {
  std::lock_guard guard(lock_);
  hold_ = true;
}

void Sf600Simulator::releaseMeasurement(const Table& reflectance) {
  std::unique_lock guard(lock_);
  // No command is waiting yet, so the table is queued and answer() takes it when the next "M2@ "
  // arrives.
  if (!measurementWaiting_) {
    released_.push_back(reflectance);
    return;
  }
  measurementWaiting_ = false;
  presented_ = Presented::Sample;
  sample_ = reflectance;
  // Computed while the lock is held, because reading() takes none itself. The answer then goes out
  // on the caller's thread, past the fault switch in answer().
  const Table table = reading();
  guard.unlock();
  write(acknowledged("M2@ ", 12));
  sendValues(table);
}

std::string Sf600Simulator::received() const {
  std::lock_guard guard(lock_);
  return received_;
}

std::vector<std::string> Sf600Simulator::fields() const {
  std::lock_guard guard(lock_);
  return fields_;
}

void Sf600Simulator::write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size() && master_ >= 0) {
    const ssize_t n = ::write(master_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      // No room in the terminal: wait up to 10 ms for some, then go on from the first unsent byte.
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 10);
    }
  }
}

void Sf600Simulator::serve() {
  while (running_) {
    Fault fault;
    {
      std::lock_guard guard(lock_);
      fault = fault_;
    }
    if (fault == Fault::Chatter) write("chatter, chatter\r\n");
    pollfd p{master_, POLLIN, 0};
    // The short timeout lets the loop look at running_ again about every 5 ms, so closeLine() does
    // not wait long on an idle line.
    if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
    char buffer[256];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) continue;
    {
      std::lock_guard guard(lock_);
      received_.append(buffer, static_cast<std::size_t>(n));
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    // One read may bring several commands or only part of one. Whatever follows the last line feed
    // stays in pending_ until the next read completes it. The lock ends with the inner block
    // because answer() takes it again.
    for (;;) {
      std::string line;
      {
        std::lock_guard guard(lock_);
        const auto end = pending_.find('\n');
        if (end == std::string::npos) break;
        line = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
      }
      answer(line);
    }
  }
}

// Called with lock_ held. Fresh from construction the line is "SIN-  0  -" followed by blanks,
// with 's' at column 16; once calibrated, columns 3 and 9 become 'R' and 'x'.
std::string Sf600Simulator::status() const {
  std::string s(20, ' ');
  s[0] = 'S';
  s[1] = specular_;
  s[2] = fault_ == Fault::AreaX ? 'X' : area_;
  s[3] = calibrated_ ? 'R' : '-';
  s[6] = uv_;
  s[9] = calibrated_ ? 'x' : '-';
  s[16] = fault_ == Fault::ModelT ? 't' : 's';
  return s + "\r\n";
}

// The signal above the trap's is the sample's share of the tile's; after "B2R " the instrument
// takes its black off by itself, at area N only, where it read the trap.
Sf600Simulator::Table Sf600Simulator::reading() const {
  Table out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float white = whiteReading()[i], black = blackReading()[i];
    const float r = presented_ == Presented::BlackTrap   ? 0.0f
                    : presented_ == Presented::WhiteTile ? whiteReference()[i]
                                                         : sample_[i];
    // Value 0 of a sample at 41, half the tile's 82: 41 / 82 * (61.25 - 0.5) = 30.375, plus the
    // black 0.5 gives 30.875. After "B2R " at area N it stays 30.375.
    float v = r / whiteReference()[i] * (white - black) + (blackTaken_ && area_ == 'N' ? 0.0f : black);
    if (uv_ == '1') v /= uvFactor()[i];
    out[i] = v;
  }
  return out;
}

void Sf600Simulator::sendValues(const Table& values) {
  std::unique_lock guard(lock_);
  const Fault fault = fault_;
  guard.unlock();
  if (fault == Fault::FourNumbers) write(" 1.0000, 2.0000, 3.0000, 4.0000\r\n");
  // Forty values go out as eight lines of five, separated by commas.
  for (int row = 0; row < 8; ++row) {
    // Fifteen values are out by now. With master_ at -1 write() gives up at once, and running_
    // ends serve(); the slave end is left to closeLine().
    if (fault == Fault::HangUpMidValues && row == 3) {
      ::close(master_);
      master_ = -1;
      running_ = false;
      return;
    }
    std::string line;
    for (int k = 0; k < 5; ++k)
      line += " " + fixed(values[static_cast<std::size_t>(row * 5 + k)], 4) + (k < 4 ? "," : "");
    write(line + "\r\n");
  }
}

void Sf600Simulator::answer(const std::string& line) {
  const bool isPoll = line.rfind("****:", 0) == 0;
  // The poll gets the empty field, which is how setFault() addresses it.
  const std::string field = isPoll ? "" : line.substr(0, 4);
  std::unique_lock guard(lock_);
  fields_.push_back(field);
  // A poll leaves a held measurement waiting; any other line cancels it before being handled.
  if (!isPoll) measurementWaiting_ = false;
  const bool faulty = fault_ != Fault::None && (faultField_ == "*" || faultField_ == field);
  const Fault fault = faulty ? fault_ : Fault::None;
  std::string reply;
  bool values = false;
  if (isPoll) {
    reply = fault == Fault::BangToPoll ? "!\r\n" : "?\r\n";
  } else if (field == "S   ") {
    reply = status();
  } else if (field == "R   ") {
    reply = "R ready\r\n";
  } else if (field == "GI  " || field == "GE  ") {
    specular_ = field[1];
    reply = acknowledged(field, 13);
  } else if (field == "AN  " || field == "AS  " || field == "AU  ") {
    area_ = field[1];
    reply = acknowledged(field, 14);
  } else if (field == "F000" || field == "F001") {
    uv_ = field[3];
    reply = acknowledged(field, 15);
  } else if (field == "B2R ") {
    blackTaken_ = true;
    reply = acknowledged(field, 9);
  } else if (field == "W2R ") {
    calibrated_ = true;
    reply = acknowledged(field, 9);
    values = true;
  } else if (field == "M2@ " && hold_ && released_.empty()) {
    measurementWaiting_ = true;
    return;
  } else if (field == "M2@ ") {
    // Tables released early are used up in the order they came, one for each measurement.
    if (hold_) {
      presented_ = Presented::Sample;
      sample_ = released_.front();
      released_.erase(released_.begin());
    }
    reply = acknowledged(field, 12);
    values = true;
  } else {
    reply = "E unknown command\r\n";
  }
  // Taken after the command has changed the state, and before unlocking, so the values belong to
  // this command even if a test presents something else during a delay.
  const Table table = reading();
  const int delay = delayMs_;
  guard.unlock();
  switch (fault) {
    case Fault::Silence: return;
    case Fault::Late: std::this_thread::sleep_for(milliseconds(delay)); break;
    case Fault::Garbage:
      reply = "#~garbage~#\r\n";
      values = false;
      break;
    case Fault::LongLine: write(std::string(300, 'Z')); break;
    case Fault::CutInTwo:
      // The poll's "?\r\n" is split into "?" and "\r\n", since 3 / 2 is 1.
      write(reply.substr(0, reply.size() / 2));
      std::this_thread::sleep_for(milliseconds(80));
      reply = reply.substr(reply.size() / 2);
      break;
    // The remaining faults act elsewhere: in the poll's reply, status(), sendValues() or serve().
    default: break;
  }
  write(reply);
  if (values) sendValues(table);
}

}  // namespace veyra::test
