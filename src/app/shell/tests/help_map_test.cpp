// The help topic map: the valid entries are kept, a map that is not whole is told, and the
// count of the first line is never trusted.
#include <gtest/gtest.h>

#include <QFile>

#include "app/shell/startup/help_map.h"
#include "testsupport/temp_env.h"

namespace help_map_test {

using namespace veyra::app;

namespace {

// Hands the lines out one at a time through the callback and answers false once they run out, as a
// file at its end would, so a case can hold fewer lines than its count claims.
HelpTopicMap parse(const QStringList& lines) {
  qsizetype next = 0;
  return parseHelpTopicMap([&](QString& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  });
}

// One string per topic, so a single list comparison checks the number, the order and all three
// fields of the kept entries.
QStringList files(const HelpTopicMap& map) {
  QStringList out;
  for (const HelpTopic& t : map.topics) out << QStringLiteral("%1 %2 %3").arg(t.file).arg(t.lowestId).arg(t.highestId);
  return out;
}

// A whole map needs a count above 0 and that many valid entries. A count of 3 with two bad lines
// keeps only "Tools.chm 5 6" and is not whole; a count of 1 with two good lines stops after the
// first and is whole.
TEST(HelpTopicMap, KeepsTheValidEntriesAndTellsWhetherTheMapIsWhole) {
  const QString longName = QString(kMaxHelpFileNameChars + 1, u'h');
  const struct Case {
    const char* name;
    QStringList lines;
    QStringList kept;
    bool complete;
  } cases[] = {
      {"whole",
       {"2", "Main.chm 100 199", "Tools.chm\t200  299 ignored"},
       {"Main.chm 100 199", "Tools.chm 200 299"},
       true},
      {"no lines", {}, {}, false},
      {"a count of 0", {"0", "Main.chm 1 2"}, {}, false},
      {"a negative count", {"-3", "Main.chm 1 2"}, {}, false},
      {"a count that is no number", {"two", "Main.chm 1 2"}, {}, false},
      {"a count beyond the lines", {"2000000000", "Main.chm 1 2"}, {"Main.chm 1 2"}, false},
      {"a bad number", {"3", "Main.chm 1 x2", "Tools.chm 5 6", "Edit.chm 99999999999 7"}, {"Tools.chm 5 6"}, false},
      {"a missing number", {"2", "Main.chm 1", "Tools.chm 5 6"}, {"Tools.chm 5 6"}, false},
      {"a long name", {"2", longName + " 1 2", "Tools.chm 5 6"}, {"Tools.chm 5 6"}, false},
      {"more lines than the count", {"1", "Main.chm 1 2", "Tools.chm 5 6"}, {"Main.chm 1 2"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HelpTopicMap map = parse(c.lines);
    EXPECT_EQ(files(map), c.kept);
    EXPECT_EQ(map.complete, c.complete);
  }
}

TEST(HelpTopicMap, IsReadFromTheDataFolderAndAMissingFileIsNotWhole) {
  const QString dir = veyra::test::freshDir(QStringLiteral("help"));
  // Must run before Help.txt is written below, while the folder is still empty.
  EXPECT_FALSE(readHelpTopicMap(dir).complete);
  QFile file(dir + QStringLiteral("/Help.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("1\r\nWeftorane.chm 1000 1999\r\n");
  file.close();
  // The trailing slash and the CR LF line ends of the file must not spoil the path or the numbers.
  const HelpTopicMap map = readHelpTopicMap(dir + QStringLiteral("/"));
  EXPECT_TRUE(map.complete);
  EXPECT_EQ(files(map), QStringList{QStringLiteral("Weftorane.chm 1000 1999")});
}

}  // namespace

}  // namespace help_map_test
