/*
 * Reads numbers from the start of a text and writes them back with a fixed count of decimals. Both
 * readers skip blanks and a sign first and apply the sign at the end; text without a number gives
 * 0.
 */
#include "ui/widgets/number_text.h"

#include "framework/format_values.h"

#include <locale.h>
#include <climits>
#include <clocale>
#include <cstdlib>

namespace veyra::widgets {
namespace {

bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
// ASCII digits only; QChar's own test would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Index of the first character after the blanks and an optional sign.
qsizetype skipBlanksAndSign(const QString& t, bool* negative) {
  qsizetype i = 0;
  while (i < t.size() && isBlank(t[i])) ++i;
  *negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) *negative = t[i++] == u'-';
  return i;
}

qsizetype skipDigits(const QString& t, qsizetype i) {
  while (i < t.size() && isDigit(t[i])) ++i;
  return i;
}

locale_t cLocale() {
  // Created once on first use and kept for the life of the program.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return c;
}

}  // namespace

int textToInt(const QString& text) {
  bool negative = false;
  qsizetype i = skipBlanksAndSign(text, &negative);
  long long v = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    v = v * 10 + (text[i].unicode() - u'0');
    // 2147483648 itself must pass, since negated it is INT_MIN. Stopping beyond it also keeps v
    // far from overflowing, however long the text is.
    if (v > static_cast<long long>(INT_MAX) + 1) break;  // saturated either way
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double textToDouble(const QString& text) {
  bool negative = false;
  const qsizetype start = skipBlanksAndSign(text, &negative);
  qsizetype end = skipDigits(text, start);
  bool digits = end > start;
  if (end < text.size() && text[end] == u'.') {
    const qsizetype fraction = skipDigits(text, end + 1);
    // ".5" and "5." both count as numbers, a lone "." does not.
    digits = digits || fraction > end + 1;
    end = fraction;
  }
  if (!digits) return 0.0;
  if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
    qsizetype e = end + 1;
    if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) ++e;
    const qsizetype exponent = skipDigits(text, e);
    // An exponent without digits is left out, so "2e+" reads as 2.
    if (exponent > e) end = exponent;
  }
  // Only ASCII is left in [start, end), so the C runtime reads exactly that prefix.
  const QByteArray prefix = text.mid(start, end - start).toLatin1();
  const double v = strtod_l(prefix.constData(), nullptr, cLocale());
  return negative ? -v : v;
}

QString fixedText(double x, int decimals) { return fixedNumber(x, decimals < 0 ? 0 : decimals); }

}  // namespace veyra::widgets
