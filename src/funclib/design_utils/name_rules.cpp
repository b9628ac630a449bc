#include "funclib/design_utils/name_rules_p.h"

#include <algorithm>
#include <climits>

namespace veyra::design_utils {

namespace {

constexpr QStringView kForbidden = u"\\/:*?\"<>|";

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where the decimal digits at the end of a trimmed name begin (its length without any).
qsizetype digitsStart(const QString& name) {
  qsizetype start = name.size();
  while (start > 0 && isAsciiDigit(name[start - 1])) --start;
  return start;
}

// The decimal digits at the end of a trimmed name as a number, 0 without any; a run too long
// for an int counts as INT_MAX.
int trailingNumber(const QString& name) {
  const qsizetype start = digitsStart(name);
  long long value = 0;
  for (qsizetype i = start; i < name.size(); ++i) {
    value = value * 10 + (name[i].unicode() - u'0');
    if (value >= INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Two trimmed names are the same when they are equal, or when the same text ends in the same
// number written with other leading zeros ("01" is "1", "Red 007" is "Red 7").
bool sameName(const QString& a, const QString& b) {
  if (a == b) return true;
  const qsizetype da = digitsStart(a), db = digitsStart(b);
  if (da == a.size() || db == b.size() || QStringView(a).left(da) != QStringView(b).left(db)) return false;
  auto number = [](QStringView digits) {
    while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);
    return digits;
  };
  return number(QStringView(a).mid(da)) == number(QStringView(b).mid(db));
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
  // Compared as it will be stored: a cut or a removed character may leave blanks at its ends.
  candidate = candidate.trimmed();
  QStringList taken;
  int highest = 0;
  for (int i = 0; i < names.size(); ++i) {
    if (i == own) continue;
    // Stored names may come padded with zeros; a name ends at its first one.
    const QString name = names[i].left(names[i].indexOf(QChar(0))).trimmed();
    if (sameName(name, candidate)) result = NameChanged_Duplicate;
    highest = std::max(highest, trailingNumber(name));
    taken.append(name);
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
    auto isTaken = [&] {
      return std::any_of(taken.cbegin(), taken.cend(), [&](const QString& n) { return sameName(n, candidate); });
    };
    while (isTaken() && number < INT_MAX) candidate = numbered(stem, ++number, limits);
  }
  candidate = candidate.trimmed();
  return result;
}

}  // namespace veyra::design_utils
