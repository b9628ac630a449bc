// Cutting texts into pieces at a separator.
#include <gtest/gtest.h>

#include "framework/split_string.h"
#include "testsupport/qstring_print.h"

namespace split_string_test {

namespace {

// A null text gives no pieces, an empty one gives a single empty piece, and a trailing separator
// adds none. A leading separator stays in the first piece if another follows (",5,6" gives ",5"
// and "6"), otherwise it is dropped (",5" gives "5").
TEST(SplitStringToArray, CutsAsTheStoredListsHaveAlwaysBeenCut) {
  struct Case {
    QString text;
    QStringList pieces;
  } cases[] = {
      {QStringLiteral("1,2,3"), {"1", "2", "3"}},
      {QStringLiteral("1,,3"), {"1", "", "3"}},
      {QStringLiteral("1,2,"), {"1", "2"}},
      {QStringLiteral("12"), {"12"}},
      {QStringLiteral(""), {""}},
      {QString(), {}},
      {QStringLiteral(",5"), {"5"}},
      {QStringLiteral(",5,6"), {",5", "6"}},
      {QStringLiteral(","), {""}},
      {QStringLiteral(",,"), {","}},
  };
  for (const Case& c : cases) {
    // Starts filled, so a call that appended instead of replacing would fail.
    QStringList pieces{QStringLiteral("left over")};
    SplitStringToArray(c.text, u',', &pieces);
    EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
  }
  QStringList lines;
  SplitStringToArray(QStringLiteral("a\nb"), u'\n', &lines);
  EXPECT_EQ(lines, (QStringList{"a", "b"}));
}

}  // namespace

}  // namespace split_string_test
