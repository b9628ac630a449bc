// Reads "name=value" items of an option text, optionally inside "[section]" lines. Keeps a
// position in the caller's text, which must outlive the parser. Failures raise code 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veyra::lumetrasf600 {

class kvdIniParser {
 public:
  explicit kvdIniParser(const char* text);

  // Makes the named section current; an empty or null name is the text from its beginning.
  void setSection(const char* name);
  bool hasItem(const char* item) const;
  // The value as a C integer of automatic base (0x hexadecimal, leading 0 octal).
  int32_t getInt(const char* item) const;
  // The value up to its first white-space character, at most size - 1 characters and a NUL.
  void getText(const char* item, char* buffer, std::ptrdiff_t size) const;

 private:
  const char* findValue(const char* item) const;  // null when missing

  const char* text_;
  const char* section_;
};

}  // namespace veyra::lumetrasf600
