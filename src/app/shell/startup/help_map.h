#pragma once
// The help topic map "Help.txt" of the data folder: which help file serves which range of
// help context ids. Line 1 holds the number of entries; each following line a file name
// (no blanks) and the lowest and highest context id of that file.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace veyra::app {

struct HelpTopic {
  QString file;
  int lowestId = 0;
  int highestId = 0;
};

struct HelpTopicMap {
  std::vector<HelpTopic> topics;
  // False when the file was missing or not whole: no count, a count of 0 or less, fewer
  // lines than the count, or a line that is not a valid entry. Start-up then shows
  // warning 12 and keeps the valid entries.
  bool complete = false;
};

// The longest help file name an entry may carry (a file name of the file system).
constexpr qsizetype kMaxHelpFileNameChars = 255;

// Parses the lines the source hands out one by one (false: no further line). The count
// of line 1 is never trusted: entries are kept as they are read, up to the count.
HelpTopicMap parseHelpTopicMap(const std::function<bool(QString& line)>& nextLine);

// Reads the map of the data folder.
HelpTopicMap readHelpTopicMap(const QString& dataDir);

}  // namespace veyra::app
