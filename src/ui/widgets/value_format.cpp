/*
 * Expands a small set of number placeholders by one left-to-right scan.
 */
#include "value_format_p.h"

#include "framework/format_values.h"

namespace veyra::widgets {

QString formatValue(const QString& format, double value) {
  QString out;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    const QString rest = format.mid(i + 1, 3);
    if (c != u'%' || rest.isEmpty()) {
      out += c;
    } else if (rest[0] == u'%') {
      out += u'%';
      i += 1;
    } else if (rest[0] == u'd') {
      // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
      out += QString::number(qint64(value));
      i += 1;
    } else if (rest[0] == u'f') {
      out += fixedNumber(value, 6);
      i += 1;
    } else if (rest.size() == 3 && rest[0] == u'.' && rest[1].isDigit() && rest[2] == u'f') {
      out += fixedNumber(value, rest[1].digitValue());
      // "%.2f" has four characters: three skipped here, one by the loop. A cut-off "%.2" is copied
      // unchanged.
      i += 3;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace veyra::widgets
