#pragma once
// The one text field a caller's scanf format reads from a line: which buffer it needs.
#include <QByteArray>
#include <cstddef>
#include <optional>

namespace veyra::tagfile {

struct ScanField {
  QByteArray format;      // the caller's, with a width beyond the line cut to the line
  std::size_t bytes = 0;  // what the field may store, its terminating zero included
};

// For a format with exactly one stored conversion, an 8-bit %s, %[...] or %c; none for
// any other format (several or no stored fields, numbers, %n, wide or allocated text,
// numbered arguments), which no text buffer can receive safely.
std::optional<ScanField> scanTextField(const char* format, std::size_t lineLength);

}  // namespace veyra::tagfile
