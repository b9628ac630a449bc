#pragma once
// The messages of start-up. Those that come before the text manager exists are the
// program's own texts; unattended (a background job, or no display a user could answer
// on) every message is logged instead of shown.
#include <QString>

struct ITextManager;

namespace veyra::app {

// Message numbers of start-up that the program itself holds.
enum class OwnMessage : int {
  SettingsFailed = 61462,
  LoggingFailed = 61463,
  OtherInstanceRuns = 61490,
  MessageFilterFailed = 61491,
  HandOverFailed = 61521,
  UserFolderUnwritable = 6580,  // ours: its text names the folder and the cause
};

// The platform shows no window a user could see or answer (offscreen, minimal).
bool windowlessPlatform();

QString ownMessageText(OwnMessage number);

// Shows the text in an error message box, or logs it with its number when unattended.
void tellStartupError(OwnMessage number, const QString& text);

// Text 46 with the log file name: some services could not be created. The fallback
// (the text manager cannot give it) carries its own line break before the name when
// `fallbackBreak` is set, as the plug-in loading failure writes it.
void tellServicesFailed(ITextManager* textManager, const QString& logName, bool fallbackBreak = false);

}  // namespace veyra::app
