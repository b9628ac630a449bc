/*
 * Lists the fixed mesh numbers as text and cuts a typed mesh down to its leading digits.
 */
#include "ui/fields/mesh_entries.h"

namespace veyra::fields {

QStringList meshEntries() {
  QStringList entries;
  for (int m = 30; m <= 90; m += 10) entries << QString::number(m);
  for (int m = 125; m <= 245; m += 10) entries << QString::number(m);
  return entries << QStringLiteral("305") << QStringLiteral("405");
}

// "120T" gives "120" with *stopped true; text that starts with another character gives an empty
// string.
QString meshDigits(const QString& typed, bool* stopped) {
  qsizetype n = 0;
  while (n < typed.size() && typed[n] >= u'0' && typed[n] <= u'9') ++n;
  if (stopped) *stopped = n < typed.size();
  return typed.left(n);
}

}  // namespace veyra::fields
