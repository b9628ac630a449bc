/*
 * Assembles the full text of an error record from the catalog's strings and the record's own
 * fields, in a fixed order, and passes the result through the platform layer's name conversion at
 * the end.
 */
#include "error_message_p.h"

#include "message_catalog.h"
#include "message_numbers_p.h"
#include "platform/byte_names.h"

namespace veyra::textmanager {

QString errorNumberPrefix(int errNumber) {
  if (errNumber >= 4096 && errNumber <= 8191) return QStringLiteral("ZUL");
  if (errNumber >= 8192 && errNumber <= 12287) return QStringLiteral("KVD");
  if (errNumber >= 12288 && errNumber <= 16383) return QStringLiteral("MEV");
  return {};
}

// With number 4100 the text begins with the caption, then " ( ZUL 4100 ): " and the error string;
// 100 lies in no range and gets no prefix.
QString errorRecordMessage(const _QVComError& record, const QString& addString) {
  QString text = GetSingleString(kTextErrorCaption) + QStringLiteral(" ( ");
  const QString prefix = errorNumberPrefix(record.inErrNumber);
  if (!prefix.isEmpty()) text += prefix + u' ';
  text += QString::number(record.inErrNumber) + QStringLiteral(" ): ") + GetErrorString(record.inErrNumber) + u'\n';
  for (int info : record.ainAdditionalInfo)
    if (info != 0) text += u'\n' + GetInfoString(info);
  // Only a null string is left out; an empty one still adds its line feed.
  if (!addString.isNull()) text += u'\n' + addString;
  if (!record.bstrLangIndependant.isEmpty()) {
    // Works on a copy, as the record is const; trailing line feeds go so that the closing bracket
    // stays on the last line of the text.
    QString independent = record.bstrLangIndependant;
    while (independent.endsWith(u'\n')) independent.chop(1);
    text += QStringLiteral(" [") + independent + QStringLiteral("] ");
  }
  // A file reached through a name of the platform layer's is named as the desktop shows it.
  return platform::shownText(text);
}

}  // namespace veyra::textmanager
