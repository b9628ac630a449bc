/*
 * Builds one log line as UTF-8 bytes from values the caller supplies, without reading the clock or
 * the thread itself, so a test can pass fixed values.
 */
#include "log_line_p.h"

namespace veyra::logger {

namespace {
// Works on its own copy; a \r\n pair ends up as four visible characters.
QString oneLine(QString s) {
  s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
  return s;
}
}  // namespace

QByteArray formatLogLine(const QDateTime& when, int level, long long threadId, const QString& sourceFile, int line,
                         const QString& text) {
  QByteArray out = when.toString(Qt::ISODateWithMs).toUtf8();
  out += ' ';
  out += QByteArray::number(level);
  out += ' ';
  out += QByteArray::number(threadId);
  out += ' ';
  out += oneLine(sourceFile).toUtf8();
  out += ':';
  out += QByteArray::number(line);
  out += ' ';
  out += oneLine(text).toUtf8();
  out += '\n';
  return out;
}

}  // namespace veyra::logger
