/*
 * Builds the texts of start-up errors and sends each one either to a modal message box or to the
 * log. Both tell functions prepare two versions, one for the user with its line breaks and one on
 * a single line for the log, and leave the choice to show(), which asks isUnattended() each time.
 * The fixed texts need no text manager, so they can be told before one exists.
 */
#include "app/shell/startup/startup_messages.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "framework/interfaces/text_manager.h"
#include "platform/log_hook.h"
#include "services/textmanager/unattended.h"

namespace veyra::app {

bool windowlessPlatform() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The switch has no default; a number outside the enumeration gives an empty text.
QString ownMessageText(OwnMessage number) {
  switch (number) {
    case OwnMessage::SettingsFailed:
      return QStringLiteral("The user settings could not be loaded. The program cannot start.");
    case OwnMessage::LoggingFailed: return QStringLiteral("The log could not be started. The program cannot start.");
    case OwnMessage::OtherInstanceRuns: return QStringLiteral("The program is already running.");
    case OwnMessage::MessageFilterFailed:
      return QStringLiteral("The program's message handling could not be set up. The program cannot start.");
    case OwnMessage::HandOverFailed: return QStringLiteral("The file could not be handed to the running program.");
    case OwnMessage::UserFolderUnwritable:
      return QStringLiteral(
          "A folder of the program's settings, log or database cannot be written. The program "
          "cannot start.");
  }
  return {};
}

namespace {

// The message box blocks until it is answered, which is why an unattended run must return before
// it.
void show(const QString& text, const QString& logged) {
  if (textmanager::isUnattended()) {
    VEYRA_LOG(LogLevel::Error, logged);
    return;
  }
  QMessageBox::critical(nullptr, QStringLiteral("Weftorane"), text);
}

}  // namespace

// SettingsFailed with its own text, for example, is logged as "Error: The user settings could not
// be loaded. The program cannot start. (Number: 61462)".
void tellStartupError(OwnMessage number, const QString& text) {
  QString oneLine = text;
  oneLine.replace(u'\n', u' ');
  show(text, QStringLiteral("Error: %1 (Number: %2)").arg(oneLine).arg(static_cast<int>(number)));
}

void tellServicesFailed(ITextManager* textManager, const QString& logName, bool fallbackBreak) {
  QString format;
  // A null manager, a failed call and an empty text all lead to the fallback, so the message never
  // comes out blank.
  if (!textManager || FAILED(textManager->GetString(46, &format)) || format.isEmpty())
    format = fallbackBreak ? QStringLiteral(
                                 "Initialization of sub components failed !\nFor detailed error information have a "
                                 "look at \n%s")
                           : QStringLiteral(
                                 "Initialization of sub components failed !\nFor detailed error information have a "
                                 "look at %s");
  QString text = format;
  // Plain replacement, not printf formatting: every %s becomes the log name, and a text without
  // one is shown unchanged.
  text.replace(QStringLiteral("%s"), logName);
  QString oneLine = text;
  oneLine.replace(u'\n', u' ');
  show(text, QStringLiteral("Error: %1 (Text: 46)").arg(oneLine));
}

}  // namespace veyra::app
