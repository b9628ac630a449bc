#include "framework/drag_formats.h"

#include <algorithm>

namespace veyra::drag {

QString mimeType(const char* clipboardName) {
  QString name = QString::fromLatin1(clipboardName);
  if (name.startsWith(QLatin1String("CF_VEYRA"))) name.remove(0, 8);
  return QStringLiteral("application/x-veyra-") + name.toLower();
}

IDragObjects* dragObjects(const QObject* source) { return dynamic_cast<IDragObjects*>(const_cast<QObject*>(source)); }

bool hasDragFormat(const QMimeData* data, const QObject* source, const char* clipboardName) {
  return data && source && data->hasFormat(mimeType(clipboardName));
}

QString readText(const char16_t* block, std::size_t n) {
  std::size_t length = 0;
  while (length < n && block[length] != 0) ++length;
  return QString(reinterpret_cast<const QChar*>(block), static_cast<qsizetype>(length));
}

void writeText(char16_t* block, std::size_t n, const QString& text) {
  if (n == 0) return;
  std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), n - 1);
  if (length > 0 && length < static_cast<std::size_t>(text.size()) && text.at(length - 1).isHighSurrogate()) --length;
  std::memset(block, 0, n * sizeof(char16_t));
  std::memcpy(block, text.utf16(), length * sizeof(char16_t));
}

}  // namespace veyra::drag
