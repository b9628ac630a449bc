#include "drivers/lumetrasf600/sf600_link_p.h"

#include <charconv>

#include "drivers/lumetrasf600/kvd_exception.h"

namespace veyra::lumetrasf600 {
namespace {

constexpr std::size_t kLineCharacters = 255;
constexpr const char* kPollTail = "****:\r\n";

// " %f,%f,%f,%f,%f": five numbers, white space before each, commas between; the C locale's
// numbers whatever the process's locale is.
bool parseFive(const std::string& line, float* out) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (int i = 0; i < 5; ++i) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    if (p < end && *p == '+') ++p;
    const auto [next, error] = std::from_chars(p, end, out[i]);
    if (error != std::errc()) return false;
    p = next;
    if (i < 4) {
      if (p >= end || *p != ',') return false;
      ++p;
    }
  }
  return true;
}

}  // namespace

// The instrument's own pauses are waits on the port, which a close from another thread ends.
Sf600Timing instrumentTiming() { return Sf600Timing{}; }

void Sf600Link::pause(std::chrono::milliseconds duration) {
  if (timing_.pause)
    timing_.pause(duration);
  else
    port_.sleep(duration);
}

bool Sf600Link::readLine() {
  const auto wait = timing_.attempt + timing_.perCharacter;
  while (fill_.size() < kLineCharacters) {
    const auto c = port_.readChar(wait);
    if (!c) return false;  // what came stays, and the next attempt continues the line
    fill_.push_back(*c);
    if (*c == '\n') break;
  }
  answer_ = std::move(fill_);
  fill_.clear();
  return true;
}

void Sf600Link::drain() {
  const auto until = std::chrono::steady_clock::now() + timing_.maxChatter;
  for (int lines = 0; lines < timing_.maxLines && std::chrono::steady_clock::now() < until; ++lines) {
    if (!readLine()) return;
  }
}

void Sf600Link::send(const char* field) {
  std::string line(field);
  line.resize(4, ' ');
  port_.write(line + kPollTail);
}

void Sf600Link::sendPoll() { port_.write(kPollTail); }

void Sf600Link::awaitAnswer(int extraReads, std::chrono::milliseconds wait, const char* noResponse) {
  for (int read = 0; !readLine(); ++read) {
    if (read == extraReads) throw kvdException(kErrorInstrument, "%s", noResponse);
    pause(wait);
  }
}

void Sf600Link::wakeUp() {
  drain();
  sendPoll();
  awaitAnswer(1, std::chrono::milliseconds(100), "no response, check cable and configuration");
  if (column(0) != '?') throw kvdException(kErrorInstrument, "incorrect response (%s)", answer_.c_str());
}

void Sf600Link::command(const Sf600Command& row) {
  send(row.field);
  awaitAnswer(row.extraReads, row.pause, row.noResponse);
  if (row.ack >= 0 && column(static_cast<std::size_t>(row.ack)) != 'x')
    throw kvdException(kErrorInstrument, row.incorrect, answer_.c_str());
}

void Sf600Link::readValues(Values& out, std::chrono::milliseconds wait, const char* noResponse) {
  const auto until = std::chrono::steady_clock::now() + timing_.maxChatter;
  int filled = 0;
  for (int lines = 0; filled < kValues; ++lines) {
    // A port that never stops sending lines that do not parse ends as silence would.
    if (lines == timing_.maxLines || std::chrono::steady_clock::now() >= until)
      throw kvdException(kErrorInstrument, "%s", noResponse);
    awaitAnswer(1, wait, noResponse);
    float five[5];
    if (!parseFive(answer_, five)) continue;
    for (int i = 0; i < 5 && filled < kValues; ++i) out[static_cast<std::size_t>(filled++)] = five[i];
  }
  drain();
}

}  // namespace veyra::lumetrasf600
