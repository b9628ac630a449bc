#include "framework/tail_number.h"

QString IncrementTailNumber(const QString& name) {
  QString out = name;
  qsizetype i = out.size();
  while (i > 0 && out[i - 1] >= u'0' && out[i - 1] <= u'9') {
    --i;
    if (out[i] != u'9') {
      out[i] = QChar(out[i].unicode() + 1);
      return out;
    }
    out[i] = u'0';
  }
  // No digit, or every digit was a 9 and carries into a new leading 1.
  out.insert(i, u'1');
  return out;
}
