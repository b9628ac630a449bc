#pragma once
// The log lines of the messages: each shown error, and every message answered unattended.
#include <QString>

namespace veyra::textmanager {

enum class LoggedKind { Warning = 0, Info = 1, Question = 2, Custom = 3, Confirmation = 4 };

// An error shown from its number alone; line feeds become blanks.
void logErrorShown(const QString& text, int number);
// An error shown from a whole record; line feeds are kept.
void logErrorRecordShown(const QString& text, int number, const char* recordSourceFile, int recordLine);
// A message answered unattended; line feeds become blanks. The number is ignored for
// custom messages.
void logUnattended(LoggedKind kind, const QString& text, int number);
void logLanguageFallback();

}  // namespace veyra::textmanager
