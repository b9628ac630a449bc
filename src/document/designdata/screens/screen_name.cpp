/*
 * Cleans a proposed name and, if it can't stand as given, builds a numbered one from its text
 * before the first digit. A name that lost characters is numbered just like a taken one.
 */
#include "screen_name_p.h"

#include <QRegularExpression>
#include <algorithm>

namespace veyra::designdata {

namespace {

// The number a name ends with, 0 when it ends with none.
long long trailingNumber(const QString& name) {
  int i = int(name.size());
  while (i > 0 && name[i - 1].isDigit()) --i;
  if (i == name.size()) return 0;
  // Eighteen digits fit a long long, so a longer run of digits can't overflow.
  return name.mid(i).left(18).toLongLong();
}

}  // namespace

QString checkedScreenName(const QString& name, const QStringList& otherNames, int maxLength) {
  QString n = name.trimmed().left(maxLength);
  const int before = int(n.size());
  n.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
  n = n.trimmed();
  const bool lost = n.size() != before || name.trimmed().size() > maxLength;
  const bool taken =
      std::any_of(otherNames.begin(), otherNames.end(), [&](const QString& other) { return other.trimmed() == n; });
  if (!n.isEmpty() && !lost && !taken) return n;
  long long largest = 0;
  for (const QString& other : otherNames) largest = std::max(largest, trailingNumber(other.trimmed()));
  // With "Sky 3" taken and "Sea 7" the highest number among the others, "Sky 3" becomes "Sky 8".
  const QString number = QString::number(largest + 1);
  int digit = 0;
  while (digit < n.size() && !n[digit].isDigit()) ++digit;
  // Leaves room for the space and the number: of 10 characters, "12" leaves 7.
  const QString base = n.left(digit).left(std::max(0, maxLength - 1 - int(number.size()))).trimmed();
  return (base + QLatin1Char(' ') + number).trimmed();
}

}  // namespace veyra::designdata
