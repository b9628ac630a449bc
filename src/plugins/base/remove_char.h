#pragma once
// Removes every occurrence of one character from a text, as menu names lose their "&"
// accelerator marks.
#include <QString>

namespace veyra {

// Removes c from text in place and answers how many were removed.
inline int removeChar(QString& text, QChar c) {
  const qsizetype before = text.size();
  text.remove(c);
  return static_cast<int>(before - text.size());
}

}  // namespace veyra
