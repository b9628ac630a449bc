#include "app/shell/startup/help_map.h"

#include <QRegularExpression>

#include "framework/veyra_exception.h"
#include "tagfile/text_archiver.h"

namespace veyra::app {

namespace {

bool parseCount(const QString& line, long long* count) {
  bool ok = false;
  *count = line.trimmed().toLongLong(&ok);
  return ok;
}

// "%s%d%d": a name without blanks, then two decimal numbers, anything after them ignored.
bool parseEntry(const QString& line, HelpTopic* topic) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
  if (fields.size() < 3 || fields[0].size() > kMaxHelpFileNameChars) return false;
  bool lowOk = false, highOk = false;
  topic->lowestId = fields[1].toInt(&lowOk);
  topic->highestId = fields[2].toInt(&highOk);
  topic->file = fields[0];
  return lowOk && highOk;
}

}  // namespace

HelpTopicMap parseHelpTopicMap(const std::function<bool(QString& line)>& nextLine) {
  HelpTopicMap map;
  QString line;
  long long count = 0;
  if (!nextLine(line) || !parseCount(line, &count) || count <= 0) return map;
  bool whole = true;
  for (long long i = 0; i < count; ++i) {
    if (!nextLine(line)) {
      whole = false;
      break;
    }
    HelpTopic topic;
    if (parseEntry(line, &topic))
      map.topics.push_back(std::move(topic));
    else
      whole = false;
  }
  map.complete = whole;
  return map;
}

HelpTopicMap readHelpTopicMap(const QString& dataDir) {
  const bool separated = dataDir.endsWith(u'/') || dataDir.endsWith(u'\\');
  const QString path = dataDir + (separated ? QString() : QStringLiteral("/")) + QStringLiteral("Help.txt");
  CTextFileArchiver file;
  try {
    file.Open(path, FileService_Stdio, CFile::modeRead);
  } catch (const CVeyraException&) {
    return {};
  }
  HelpTopicMap map = parseHelpTopicMap([&](QString& line) {
    try {
      file.LoadLine(line);
      return true;
    } catch (const CVeyraException&) {
      return false;  // the end of the file, or a line that cannot be read
    }
  });
  file.Close();
  return map;
}

}  // namespace veyra::app
