#pragma once
// A single text without an entry, as the text manager hands it out and as its callers that
// have a text of their own to fall back on recognise it.
#include <QString>

#include "framework/interfaces/text_manager.h"

// What a text without an entry shows ("[n]"), so that the gap stands out where it is shown.
inline QString missingTextMark(int number) { return QStringLiteral("[%1]").arg(number); }

// Single text `number`, empty when it has no entry or there is no text manager.
inline QString singleTextOrEmpty(ITextManager* texts, int number) {
  QString text;
  if (!texts || FAILED(texts->GetString(number, &text)) || text == missingTextMark(number)) return {};
  return text;
}
