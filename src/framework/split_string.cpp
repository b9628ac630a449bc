// Cutting a text into its pieces at a separator.
#include "framework/split_string.h"

void SplitStringToArray(const QString& text, QChar separator, QStringList* pieces) {
  pieces->clear();
  if (text.isNull()) return;
  // Searching from 1 leaves a separator at index 0 inside the first piece.
  qsizetype found = text.size() > 1 ? text.indexOf(separator, 1) : -1;
  if (found < 0) {
    QString only = text;
    // No separator can lie past index 0 here, so at most the leading one goes.
    only.remove(separator);
    pieces->append(only.isNull() ? QString(QLatin1String("")) : only);
    return;
  }
  qsizetype cut = 0;
  while (found >= 0) {
    pieces->append(text.mid(cut, found - cut));
    cut = found + 1;
    found = text.indexOf(separator, cut);
  }
  // For "5," cut is 2, the size: no last piece.
  if (cut < text.size()) pieces->append(text.mid(cut));
}
