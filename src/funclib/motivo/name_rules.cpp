#include "funclib/motivo/name_rules_p.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace veyra::motivo {

namespace {

constexpr QStringView kForbidden = u"\\/:*?\"<>|";

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The decimal digits at the end of a trimmed name as a number, 0 without any; a run too long
// for an int counts as INT_MAX.
int trailingNumber(const QString& name) {
  qsizetype start = name.size();
  while (start > 0 && isAsciiDigit(name[start - 1])) --start;
  long long value = 0;
  for (qsizetype i = start; i < name.size(); ++i) {
    value = value * 10 + (name[i].unicode() - u'0');
    if (value >= INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

QString numbered(const QString& stem, int number, NameLimits limits) {
  const QString suffix = QStringLiteral(" %1").arg(number);
  return (stem.left(std::max<qsizetype>(limits.longest - suffix.size(), 0)) + suffix).trimmed();
}

}  // namespace

bool hasForbiddenCharacter(const QString& name) {
  for (QChar c : name)
    if (kForbidden.contains(c)) return true;
  return false;
}

QString shortenedName(const QString& name, NameLimits limits) {
  return name.isEmpty() ? name : name.trimmed().left(limits.longest);
}

_ENameChanged uniqueName(QString& candidate, const QStringList& names, int own, NameLimits limits) {
  _ENameChanged result = NameChanged_None;
  if (hasForbiddenCharacter(candidate)) {
    candidate.removeIf([](QChar c) { return kForbidden.contains(c); });
    result = NameChanged_ForbiddenCharacters;
  }
  QSet<QString> taken;
  int highest = 0;
  for (int i = 0; i < names.size(); ++i) {
    if (i == own) continue;
    // Stored names may come padded with zeros; a name ends at its first one.
    const QString name = names[i].left(names[i].indexOf(QChar(0))).trimmed();
    if (name == candidate) result = NameChanged_Duplicate;
    highest = std::max(highest, trailingNumber(name));
    taken.insert(name);
  }
  if (candidate.isEmpty() || result != NameChanged_None) {
    QString stem = candidate;
    const auto digit = std::find_if(stem.cbegin(), stem.cend(), isAsciiDigit);
    if (digit != stem.cend() && digit - stem.cbegin() >= limits.firstDigitCut) {
      stem.truncate(digit - stem.cbegin());
      while (!stem.isEmpty() && stem.back().isSpace()) stem.chop(1);
    }
    // One above every other trailing number is free; past the largest int (or when the
    // shortened stem meets a name anyway) the next free number is searched.
    int number = highest < INT_MAX ? highest + 1 : 1;
    candidate = numbered(stem, number, limits);
    while (taken.contains(candidate) && number < INT_MAX) candidate = numbered(stem, ++number, limits);
  }
  candidate = candidate.trimmed();
  return result;
}

}  // namespace veyra::motivo
