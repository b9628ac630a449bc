/*
 * Words the log lines for messages and sends them to the platform log through write(). Every line
 * goes out at level Info, whatever its head says. Texts are flattened to one line by oneLine(),
 * except those of whole error records.
 */
#include "message_log_p.h"

#include "platform/log_hook.h"

namespace veyra::textmanager {

namespace {
// Every line brings its head; the level only fills in for a line without one.
void write(const QString& line, int sourceLine) {
  // The file is always this one; the callers pass their own __LINE__, so the logged position tells
  // which kind of message wrote the line.
  veyra::platformLog(veyra::LogLevel::Info, __FILE__, sourceLine, line);
}

// Takes the text by value because replace() edits in place; the caller's string keeps its line
// feeds.
QString oneLine(QString text) { return text.replace(u'\n', u' '); }
}  // namespace

void logErrorShown(const QString& text, int number) {
  // Text and number go into one arg() call, which fills both places in a single pass: a "%2"
  // inside the message text is not replaced by the number.
  write(QStringLiteral("Info: An error dialog was displayed to user, Error: %1 (Number: %2)")
            .arg(oneLine(text), QString::number(number)),
        __LINE__);
}

void logErrorRecordShown(const QString& text, int number, const char* recordSourceFile, int recordLine) {
  // A null source file is logged as an empty name.
  write(QStringLiteral("Info: An error dialog was displayed to user, Error: %1 (Number: %2) in File: %3 at Line: %4")
            .arg(text, QString::number(number), QString::fromLocal8Bit(recordSourceFile ? recordSourceFile : ""),
                 QString::number(recordLine)),
        __LINE__);
}

void logUnattended(LoggedKind kind, const QString& text, int number) {
  const QString t = oneLine(text);
  // Without a default branch, a kind outside the enumerators writes nothing.
  switch (kind) {
    case LoggedKind::Warning:
      write(QStringLiteral("Warning: A warning dialog was displayed to user, Warning: %1 (Number:%2)")
                .arg(t, QString::number(number)),
            __LINE__);
      break;
    case LoggedKind::Info:
      write(QStringLiteral("Info: An info dialog was displayed to user, Info: %1 (Number:%2)")
                .arg(t, QString::number(number)),
            __LINE__);
      break;
    case LoggedKind::Question:
      write(QStringLiteral("Question: A question dialog was displayed to user and returned with YES, "
                           "Question: %1 (Number:%2)")
                .arg(t, QString::number(number)),
            __LINE__);
      break;
    case LoggedKind::Custom:
      // Custom messages have no number in their line, so the parameter is not used here.
      write(QStringLiteral("Custom: A custom dialog was displayed to user and returned with YES: %1").arg(t), __LINE__);
      break;
    case LoggedKind::Confirmation:
      write(QStringLiteral("Confirmation: An confirmation dialog was displayed to user, Comfirmation: %1 (Number:%2)")
                .arg(t, QString::number(number)),
            __LINE__);
      break;
  }
}

void logLanguageFallback() {
  write(QStringLiteral("Error: Failed to set language ! Language English U.S was set !"), __LINE__);
}

}  // namespace veyra::textmanager
