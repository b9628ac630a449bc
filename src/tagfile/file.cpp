/*
 * Scans a path backwards to its last separator, so "C:\a/b.txt" gives "b.txt".
 */
#include "file.h"

QString CFile::GetFileName() const {
  qsizetype start = 0;
  for (qsizetype i = path_.size(); i-- > 0;) {
    const QChar c = path_.at(i);
    if (c == u'/' || c == u'\\' || c == u':') {
      start = i + 1;
      break;
    }
  }
  return path_.mid(start, 255);
}
