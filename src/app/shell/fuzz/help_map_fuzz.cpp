// libFuzzer entry for the help topic map: any bytes, split into lines as the text file
// archiver hands them out, must parse without a crash, a hang or an allocation sized by the
// first line's count. Seeds in corpus/.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "app/shell/startup/help_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QList<QByteArray> lines =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n');
  qsizetype next = 0;
  const veyra::app::HelpTopicMap map = veyra::app::parseHelpTopicMap([&](QString& line) {
    if (next >= lines.size()) return false;
    line = QString::fromLatin1(lines[next++]);
    if (line.endsWith(u'\r')) line.chop(1);
    return true;
  });
  return map.topics.size() <= static_cast<std::size_t>(lines.size()) ? 0 : 1;
}
