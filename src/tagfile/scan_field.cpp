#include "scan_field_p.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace veyra::tagfile {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the scan set after '['; the position after its ']', or npos when it has none.
std::size_t skipScanSet(const char* f, std::size_t i) {
  if (f[i] == '^') ++i;
  if (f[i] == ']') ++i;
  while (f[i] && f[i] != ']') ++i;
  return f[i] ? i + 1 : std::string::npos;
}

}  // namespace

std::optional<ScanField> scanTextField(const char* format, std::size_t lineLength) {
  if (!format) return std::nullopt;
  // Widths past the line are cut to it: no field can take more than the line holds.
  const std::size_t longest = std::max<std::size_t>(lineLength, 1);
  std::optional<ScanField> field;
  for (std::size_t i = 0; format[i];) {
    if (format[i++] != '%') continue;
    if (format[i] == '%') {
      ++i;
      continue;
    }
    const bool stored = format[i] != '*';
    if (!stored) ++i;
    const std::size_t widthAt = i;
    std::size_t width = 0;
    for (; isDigit(format[i]); ++i)
      width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(format[i] - '0'), longest + 1);
    const std::size_t widthEnd = i;
    if (format[i] == '$' || format[i] == 'm') return std::nullopt;
    const bool modified = std::strchr("hlLqjzt", format[i]) != nullptr && format[i];
    while (format[i] && std::strchr("hlLqjzt", format[i])) ++i;
    const char conversion = format[i];
    if (!conversion) return std::nullopt;
    ++i;
    if (conversion == '[' && (i = skipScanSet(format, i)) == std::string::npos) return std::nullopt;
    if (!stored) continue;
    const bool text = conversion == 's' || conversion == '[' || conversion == 'c';
    if (!text || modified || field) return std::nullopt;
    ScanField f;
    f.format = format;
    std::size_t chars = conversion == 'c' ? 1 : lineLength;
    if (width > 0) {  // a zero width is no width
      chars = std::min(width, longest);
      f.format.replace(static_cast<qsizetype>(widthAt), static_cast<qsizetype>(widthEnd - widthAt),
                       QByteArray::number(static_cast<qulonglong>(chars)));
    }
    f.bytes = chars + 1;
    field = std::move(f);
  }
  return field;
}

}  // namespace veyra::tagfile
