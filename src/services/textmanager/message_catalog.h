#pragma once
// The message tables of the six kinds, in the current language with English behind it:
// a number missing from a translation is taken from the English table. The tables are
// resources of this library (":/lexivar/<language>/<kind>.txt").
#include <QString>

namespace veyra::textmanager {

enum class MessageKind { Error = 0, Warning = 1, Info = 2, Question = 3, Confirmation = 4, Single = 5 };

// The current language of every lookup: a primary language id (9 English, 7 German ...).
// Unknown ids fall back to English.
void setCatalogLanguage(unsigned short primaryLanguage);
unsigned short catalogLanguage();

// The text of number n; a number no table knows gives "[n]", so that the message still
// names what went wrong.
QString messageText(MessageKind kind, int n);

}  // namespace veyra::textmanager

// The lookups by kind, as the components call them.
QString GetErrorString(int n);
QString GetWarningString(int n);
QString GetInfoString(int n);
QString GetQuestionString(int n);
QString GetConfirmationString(int n);
QString GetSingleString(int n);
