/*
 * Parses lines of the form number, tab, text into a map, and collects a problem for each line it
 * cannot use instead of stopping. Blank lines and lines starting with "#" are passed over.
 */
#include "message_table_p.h"

#include <QList>

namespace veyra::textmanager {

namespace {
QString unescape(QStringView raw) {
  QString out;
  out.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    // A lone backslash at the very end has nothing to escape and stays.
    if (c != u'\\' || i + 1 == raw.size()) {
      out += c;
      continue;
    }
    // Consumes the second character too, so two backslashes followed by n give a backslash and an
    // n, not a line feed.
    const QChar next = raw[++i];
    if (next == u'n')
      out += u'\n';
    else if (next == u't')
      out += u'\t';
    else if (next == u'\\')
      out += u'\\';
    else
      out += c, out += next;  // not an escape: kept as written
  }
  return out;
}
}  // namespace

MessageTable parseMessageTable(const QByteArray& utf8) {
  MessageTable table;
  const QString all = QString::fromUtf8(utf8);
  const QList<QStringView> lines = QStringView(all).split(u'\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QStringView line = lines[n];
    // Files with CRLF line ends leave a carriage return here, which would otherwise end up in the
    // text.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    // A missing tab (-1) or one at the start (0) leaves ok false, and the line is reported.
    const int number = tab > 0 ? line.left(tab).trimmed().toInt(&ok) : 0;
    if (!ok) {
      table.problems << QStringLiteral("line %1: no number and tab").arg(n + 1);
      continue;
    }
    if (table.texts.contains(number)) {
      table.problems << QStringLiteral("line %1: number %2 given twice, first kept").arg(n + 1).arg(number);
      continue;
    }
    // Cuts at the first tab only, so later tabs and outer blanks belong to the text.
    table.texts.insert(number, unescape(line.mid(tab + 1)));
  }
  return table;
}

}  // namespace veyra::textmanager
