/*
 * Looks items up by scanning the caller's text anew on each call; nothing is copied or indexed.
 * setSection moves section_ to the line after a header, and findValue searches from there to the
 * next header, so the item methods see the current section alone. Until a section is set, that is
 * the part before the first header.
 */
#include "drivers/lumetrasf600/kvd_ini_parser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "drivers/lumetrasf600/kvd_exception.h"

namespace veyra::lumetrasf600 {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

const char* skipBlanks(const char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

// Skips a whole run of line-end characters, so CR LF and empty lines count as one break; at the
// end of the text it stays on the NUL.
const char* nextLine(const char* p) {
  while (*p && !isLineEnd(*p)) ++p;
  while (isLineEnd(*p)) ++p;
  return p;
}

// The first line from p worth examining, past its leading blanks: not empty, not only blanks,
// not a ';' comment. Null at the end of the text.
const char* examinedLine(const char* p) {
  for (; *p; p = nextLine(p)) {
    const char* start = skipBlanks(p);
    if (*start && !isLineEnd(*start) && *start != ';') return start;
  }
  return nullptr;
}

bool startsWithNoCase(const char* text, const char* word, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // The NUL test keeps the scan inside a text that is shorter than the word.
    if (!text[i] ||
        std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

}  // namespace

kvdIniParser::kvdIniParser(const char* text) : text_(text), section_(text) {
  if (!text) throw kvdException(kErrorOptionText, "kvdIniParser: NULL pointer passed to constructor");
}

void kvdIniParser::setSection(const char* name) {
  if (!name || !*name) {
    section_ = text_;
    return;
  }
  const std::size_t length = std::strlen(name);
  for (const char* line = examinedLine(text_); line; line = examinedLine(nextLine(line))) {
    // The bracket must follow the name directly, so port does not match [port2]. The search starts
    // at text_, so sections can be chosen in any order.
    if (line[0] == '[' && startsWithNoCase(line + 1, name, length) && line[1 + length] == ']') {
      section_ = nextLine(line);
      return;
    }
  }
  throw kvdException(kErrorOptionText, "kvdIniParser: section '%s' not found", name);
}

const char* kvdIniParser::findValue(const char* item) const {
  const std::size_t length = std::strlen(item);
  for (const char* line = examinedLine(section_); line; line = examinedLine(nextLine(line))) {
    if (line[0] == '[') return nullptr;
    if (!startsWithNoCase(line, item, length)) continue;
    // A longer name with the same beginning is passed over: for Port, the line PortName=x leaves N
    // here instead of '='.
    const char* after = skipBlanks(line + length);
    if (*after == '=') return skipBlanks(after + 1);
  }
  return nullptr;
}

bool kvdIniParser::hasItem(const char* item) const { return findValue(item) != nullptr; }

int32_t kvdIniParser::getInt(const char* item) const {
  const char* value = findValue(item);
  if (!value) throw kvdException(kErrorOptionText, "kvdIniParser: item '%s' not found", item);
  const long long number = std::strtoll(value, nullptr, 0);
  // An oversized number is clamped rather than wrapped: 3000000000 becomes 2147483647.
  return static_cast<int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
}

void kvdIniParser::getText(const char* item, char* buffer, std::ptrdiff_t size) const {
  const char* value = findValue(item);
  if (!value) throw kvdException(kErrorOptionText, "kvdIniParser: item '%s' not found", item);
  if (size < 1) return;
  std::ptrdiff_t n = 0;
  // One byte is kept for the NUL: size 4 and the value COM12 give COM.
  while (n < size - 1 && value[n] && !std::isspace(static_cast<unsigned char>(value[n]))) {
    buffer[n] = value[n];
    ++n;
  }
  buffer[n] = '\0';
}

}  // namespace veyra::lumetrasf600
