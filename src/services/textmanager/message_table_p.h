#pragma once
// One table of numbered texts as translators edit it: UTF-8 lines "number<TAB>text".
// Blank lines and lines starting with '#' are skipped; in a text "\n" is a line feed,
// "\t" a tab and "\\" a backslash.
#include <QHash>
#include <QString>
#include <QStringList>

namespace veyra::textmanager {

struct MessageTable {
  QHash<int, QString> texts;
  // One entry per line that could not be read ("line 12: ..."); such lines are skipped.
  QStringList problems;
};

MessageTable parseMessageTable(const QByteArray& utf8);

}  // namespace veyra::textmanager
