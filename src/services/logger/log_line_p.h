#pragma once
// The text of one log line.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace veyra::logger {

// "<local time, ISO with ms> <level> <thread id> <source file>:<line> <text>\n" in UTF-8.
// Line breaks inside the file name or the text become the two characters \n or \r, so
// that every event stays one line; the text is otherwise kept exactly.
QByteArray formatLogLine(const QDateTime& when, int level, long long threadId, const QString& sourceFile, int line,
                         const QString& text);

}  // namespace veyra::logger
