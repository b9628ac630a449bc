// Numbers of the colour-book exchange files.
#include "exchange_numbers_p.h"

#include <QLocale>
#include <limits>

namespace veyra::colourbooks {

namespace {
// Reads the number at the start of a text and ignores what follows it, so a field such as "12 pt"
// gives 12.
qsizetype skipBlanks(const QString& t) {
  qsizetype i = 0;
  while (i < t.size() && t[i].isSpace()) ++i;
  return i;
}
qsizetype digitsFrom(const QString& t, qsizetype i) {
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
  return i;
}
}  // namespace

long leadingInteger(const QString& text) {
  qsizetype i = skipBlanks(text);
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // Clamping at the first value past the int range also keeps the sum from overflowing, however
    // many digits follow: "3000000000" gives 2147483647.
    if (value > std::numeric_limits<int>::max())
      return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return static_cast<long>(negative ? -value : value);
}

double leadingReal(const QString& text) {
  const qsizetype start = skipBlanks(text);
  qsizetype i = start;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  const qsizetype intEnd = digitsFrom(text, i);
  qsizetype end = intEnd;
  if (end < text.size() && text[end] == u'.') end = digitsFrom(text, end + 1);
  // The second test catches a lone point: "-." has i = 1, intEnd = 1 and end = 2. ".5" has end = 2
  // with i = 0 and goes on.
  if (end == i || (end == i + 1 && intEnd == i)) return 0.0;  // no digits at all
  if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
    qsizetype e = end + 1;
    if (e < text.size() && (text[e] == u'-' || text[e] == u'+')) ++e;
    const qsizetype eEnd = digitsFrom(text, e);
    // An exponent counts only if it has digits, so "2e" and "2e+" are read as 2.
    if (eEnd > e) end = eEnd;
  }
  bool ok = false;
  const double v = QLocale::c().toDouble(QStringView(text).mid(start, end - start), &ok);
  return ok ? v : 0.0;
}

QString sixPlaces(double value) { return QString::asprintf("%f", value); }

}  // namespace veyra::colourbooks
