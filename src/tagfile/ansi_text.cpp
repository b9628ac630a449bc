/*
 * Converts between QString and Windows-1252 bytes, with one strict encoder, one that substitutes,
 * and a decoder that falls back to Latin-1.
 */
#include "ansi_text_p.h"

#include "platform/codepage.h"

namespace veyra::tagfile {

bool toAnsi(const QString& text, QByteArray& out) {
  auto bytes = toWindows1252(text);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

QByteArray toAnsiLossy(const QString& text) {
  if (auto bytes = toWindows1252(text)) return *bytes;
  QByteArray out;
  out.reserve(text.size());
  for (QChar ch : text) {
    // Encoding one UTF-16 unit at a time confines the loss: "A中B" becomes "A?B".
    const auto one = toWindows1252(QString(ch));
    out.append(one && one->size() == 1 ? one->at(0) : '?');
  }
  return out;
}

QString fromAnsi(const char* data, qsizetype n) {
  const QByteArray bytes(data, n);
  if (auto text = fromWindows1252(bytes)) return *text;
  return QString::fromLatin1(bytes);
}

}  // namespace veyra::tagfile
