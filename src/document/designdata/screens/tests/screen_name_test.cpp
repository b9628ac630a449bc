// The name a screen may take.
#include <gtest/gtest.h>

#include "document/designdata/screens/screen_name_p.h"

using veyra::designdata::checkedScreenName;

TEST(ScreenName, NamesAreCleanedAndMadeUnique) {
  const QStringList others = {QStringLiteral("Background"), QStringLiteral("Blue"), QStringLiteral("Red 7"),
                              QStringLiteral("2")};
  struct Case {
    const char* given;
    const char* stored;
  } cases[] = {
      {"  Green  ", "Green"},
      {"Gr*ee?n", "Green 8"},  // lost characters
      {"Blue", "Blue 8"},      // taken
      {" Blue ", "Blue 8"},
      {"Red 7", "Red 8"},  // the tail from the first digit is replaced
      {"", "8"},
      {"A name far longer than twenty", "A name far longer 8"},
      {"Yellow3", "Yellow3"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(checkedScreenName(QString::fromUtf8(k.given), others), QString::fromUtf8(k.stored)) << k.given;
}
