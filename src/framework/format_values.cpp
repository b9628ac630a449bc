/*
 * Fills printf-style texts in one pass from left to right, taking values in order, and writes
 * decimals without a negative zero.
 */
#include "framework/format_values.h"

#include <algorithm>

namespace veyra {

QString fixedNumber(double value, int precision) {
  QString text = QString::number(value, 'f', precision);
  // With precision 2, -0.004 becomes "-0.00"; it has no digit from 1 to 9, so the sign goes, while
  // "-0.01" keeps it.
  if (text.startsWith(u'-') && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
    text.remove(0, 1);
  return text;
}

QString formatValues(const QString& format, const QList<QVariant>& values) {
  QString out;
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] != u'%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    int precision = 6;
    if (j < format.size() && format[j] == u'.') {
      qsizetype k = j + 1;
      while (k < format.size() && format[k].isDigit()) ++k;
      // At most 15 decimals; "%.f" has no digits, so toInt gives 0 and no decimals are written.
      precision = qMin(format.mid(j + 1, k - j - 1).toInt(), 15);
      j = k;
    }
    const QChar conv = j < format.size() ? format[j] : QChar();
    if ((conv != u's' && conv != u'd' && conv != u'f' && conv != u'u') || next >= values.size()) {
      // An unknown conversion is copied and uses up no value, so the next valid one still gets it.
      out += format.mid(i, j - i + 1);
      i = j;
      continue;
    }
    const QVariant& v = values[next++];
    if (conv == u'f')
      out += fixedNumber(v.toDouble(), precision);
    else if (conv == u's')
      out += v.toString();
    else
      out += conv == u'u' ? QString::number(v.toULongLong()) : QString::number(v.toLongLong());
    i = j;
  }
  return out;
}

}  // namespace veyra
