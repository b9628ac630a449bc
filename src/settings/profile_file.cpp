#include "settings/profile_file_p.h"

#include <QFile>
#include <QStringDecoder>

namespace veyra::settings {
namespace {

// Profile files are written in UTF-8 here; the few bytes that are not fall back to
// Latin-1 rather than being lost.
QString decode(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QString unquoted(QString value) {
  value = value.trimmed();
  if (value.size() >= 2 &&
      ((value.startsWith('"') && value.endsWith('"')) || (value.startsWith('\'') && value.endsWith('\''))))
    value = value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

QString readProfileString(const QString& filePath, const QString& section, const QString& key,
                          const QString& defaultText) {
  QFile file(filePath);
  // Product default files are a few lines; anything large is not one.
  constexpr qint64 kMaxSize = 1 << 20;
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize) return defaultText;
  const QString text = decode(file.readAll());
  bool inSection = false;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      const qsizetype close = line.indexOf(QLatin1Char(']'));
      inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return unquoted(line.mid(eq + 1));
  }
  return defaultText;
}

}  // namespace veyra::settings
